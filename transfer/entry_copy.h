#pragma once
#include <string>

#include "archive/table_entries.h"
#include "platform/file.h"
#include "platform/ui_services.h"
#include "transfer/output_paths.h"

namespace quarry {

// Copies one entry's contents into `folder`: from the archive, or for a
// pending entry from its disk file. The contents go to a temporary file that
// is renamed over the output name once whole, so the name holds the old file
// or the new one, never a part of it. A failure leaves no output file and
// returns its message, so that the caller goes on with the next entry; an
// empty text means the file was written. A CFileException that ends the
// command leaves no temporary file either.
std::string ExtractEntry(CFile& archive, const FileEntry& entry, const OutputFolder& folder);

}  // namespace quarry
