#pragma once
#include "archive/table_entries.h"
#include "platform/file.h"
#include "platform/ui_services.h"
#include "transfer/output_paths.h"

namespace quarry {


// Copies one entry's contents into `folder`: from the archive, or for a
// pending entry from its disk file. A failure is reported, leaves no output
// file, and returns false so that the caller goes on with the next entry.
bool ExtractEntry(IUiServices& ui, CFile& archive, const FileEntry& entry, const OutputFolder& folder);

}  // namespace quarry
