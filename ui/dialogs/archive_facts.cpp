/*
 * Turns an archive, a selection of its files or the outcome of a check into rows of translated
 * label and formatted value. The builders only read what they are given, and the order in which
 * they push rows is the order of the returned table. Byte counts that deserve precision go through
 * BytesText, and names are decoded for display before they enter a row.
 */
#include "ui/dialogs/archive_facts.h"

#include <string>

#include "archive/archive_check.h"
#include "archive/archive_header.h"
#include "archive/archive_summary.h"
#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "ui/list/file_list_text.h"

namespace quarry {

namespace {

// "48.8 KiB (49971 bytes)": the rounded size for a glance, the exact one beside it.
std::string BytesText(uint64_t bytes) {
  const std::string exact = ExactSizeText(bytes);
  const std::string rounded = SizeText(bytes);
  // Where rounding changes nothing, both texts are equal and the size is given once, without
  // brackets.
  return rounded == exact ? exact : rounded + " (" + exact + ")";
}

// Also passed to FindingLine, so that names in findings read like those in the selection rows.
std::string Shown(std::string_view name) { return DecodeNameForDisplay(name); }

// An entry's fields on one line, as the list's columns show them.
std::string EntryFields(const FileEntry& entry) {
  // An empty type is spelled out, since a blank would leave a gap after "type" in the line.
  const std::string type = entry.type.empty() ? Translated(N_("none")) : DecodeNameForDisplay(entry.type);
  // The strings behind these c_str() calls live until the end of the statement, long enough for
  // Format to read them. A pending entry has no offset to show, so words stand in its place.
  return Format(N_("%s, type %s, modified %s, ID %s, offset %s"), SizeText(entry.size).c_str(), type.c_str(),
                TimeText(entry.time).c_str(), IdText(entry.id).c_str(),
                entry.IsPending() ? Translated(N_("none yet")).c_str() : OffsetText(entry.offset).c_str());
}

}  // namespace

std::vector<FactRow> ArchiveFactRows(const CQuarryDoc& doc) {
  const ArchiveSummary summary = SummarizeArchive(doc);
  const ArchiveHeader& h = doc.Header();
  std::vector<FactRow> rows;
  rows.push_back({Translated(N_("Path")), doc.ArchivePath().empty() ? Translated(N_("not saved yet"))
                                                                    : DecodeNameForDisplay(doc.ArchivePath())});
  rows.push_back({Translated(N_("Size on disk")), BytesText(summary.sizeOnDisk)});
  rows.push_back({Translated(N_("Folders")), std::to_string(summary.folders)});
  rows.push_back({Translated(N_("Files")), std::to_string(summary.files)});
  rows.push_back({Translated(N_("Contents")), BytesText(summary.contentsBytes)});
  rows.push_back({Translated(N_("Unused")), BytesText(summary.unusedBytes)});
  rows.push_back({Translated(N_("Created")), TimeText(h.createTime)});
  // Without a valid stamp the row is left out, so the rows after it have no fixed index.
  if (doc.Stamp().valid) {
    rows.push_back({Translated(N_("Modified")), TimeText(static_cast<int32_t>(doc.Stamp().modifiedSeconds))});
  }
  rows.push_back({Translated(N_("Root directory")), Format(N_("%u bytes at byte %u"), h.rootDirSize, h.rootDirPos)});
  rows.push_back({Translated(N_("Contents area")), Format(N_("bytes %u to %u"), kContentsStart, h.dataEnd)});
  rows.push_back({Translated(N_("Longest folder name")), Counted(h.maxFolderNameLen, "byte", "bytes")});
  rows.push_back({Translated(N_("Longest file name")), Counted(h.maxFileNameLen, "byte", "bytes")});
  return rows;
}

// The indexes are used unchecked and must lie within doc.Files(). Two files of 100 and 50 bytes
// give four rows: the count, the total of 150 and one row for each file. An empty selection still
// gives the first two.
std::vector<FactRow> SelectionFactRows(const CQuarryDoc& doc, const std::vector<int>& files) {
  // Summed in 64 bits, because the sizes of many files together can pass 4 GiB, where a 32-bit sum
  // would wrap.
  uint64_t total = 0;
  for (int file : files) total += doc.Files()[file].size;
  std::vector<FactRow> rows;
  rows.push_back({Translated(N_("Selected")), Counted(files.size(), "file", "files")});
  rows.push_back({Translated(N_("Selected size")), BytesText(total)});
  for (int file : files) rows.push_back({Shown(FileArchivePath(doc, file)), EntryFields(doc.Files()[file])});
  return rows;
}

// Three findings give five rows: three problems, the result and the extraction. The last two are
// there whatever the check found.
std::vector<FactRow> CheckFactRows(const ArchiveCheck& check) {
  std::vector<FactRow> rows;
  for (const CheckFinding& finding : check.findings) {
    rows.push_back({Translated(N_("Problem")), FindingLine(finding, Shown)});
  }
  rows.push_back({Translated(N_("Result")),
                  check.Clean() ? Format(N_("No problems in %d folders and %d files"), check.folders, check.files)
                                : Counted(check.findings.size(), "finding", "findings")});
  rows.push_back({Translated(N_("Extraction")), Format(N_("Extracting everything writes %s in %d files"),
                                                       SizeText(check.extractBytes).c_str(), check.files)});
  return rows;
}

}  // namespace quarry
