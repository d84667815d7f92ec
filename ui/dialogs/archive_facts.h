#pragma once
#include <vector>

#include "platform/interaction/ui_services.h"

namespace quarry {

class CQuarryDoc;
struct ArchiveCheck;

// What Properties shows of the archive: its path, sizes, counts, times and
// header fields.
std::vector<FactRow> ArchiveFactRows(const CQuarryDoc& doc);
// Of the selected files (table indexes): their count and size, then each
// entry's fields.
std::vector<FactRow> SelectionFactRows(const CQuarryDoc& doc, const std::vector<int>& files);
// What Test Archive found: one row a finding, then the verdict and what an
// extraction of everything writes.
std::vector<FactRow> CheckFactRows(const ArchiveCheck& check);

}  // namespace quarry
