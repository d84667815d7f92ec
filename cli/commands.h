#pragma once
#include "cli/arguments.h"

// One function per command; each returns the exit status.
namespace quarry::cli {

int RunList(const Invocation& inv);
int RunInfo(const Invocation& inv);
int RunVerify(const Invocation& inv);

}  // namespace quarry::cli
