#pragma once
#include <sys/stat.h>

#include "platform/file_system.h"

// Inside the platform layer: a system status record as the program's own.
namespace quarry {

void FillStatus(const struct stat& st, FileStatus& status);

}  // namespace quarry
