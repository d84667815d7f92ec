/*
 * Runs three checks over a loaded archive in turn: contents against the bounds of their area,
 * contents claimed by two entries, and names the disk can't take. Their faults gather in one list,
 * whose findings FindingLine turns into text one at a time. Before each check the progress
 * service, if given, may end the run.
 */
#include "archive/archive_check.h"

#include <algorithm>

#include "archive/contents_overlaps.h"
#include "archive/disk_names.h"
#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "platform/interaction/ui_services.h"

namespace quarry {

namespace {

unsigned long long Wide(uint64_t value) { return static_cast<unsigned long long>(value); }

}  // namespace

ArchiveCheck CheckArchive(const CQuarryDoc& doc, IUiServices* progress) {
  ArchiveCheck check;
  // Taken before the first step, so a stopped check still carries full totals.
  check.folders = doc.FolderCount();
  check.files = doc.FileCount();
  check.extractBytes = ContentsTotal(doc);
  const auto step = [progress](const char* what) { return !progress || progress->StepProgress(Translated(what)); };
  std::vector<CheckFinding>& found = check.findings;

  if (!step(N_("the contents area"))) return check;
  const uint64_t length = doc.Stamp().size;
  const uint64_t dataEnd = doc.Header().dataEnd;
  if (dataEnd < kContentsStart || dataEnd > length) {
    found.push_back({{},
                     Format(N_("header: the contents area ends at %llu, outside the file (%llu bytes)"), Wide(dataEnd),
                            Wide(length))});
  }
  // The smaller bound counts: with dataEnd 5000 in a file of 4000 bytes, entries must end by 4000.
  // A dataEnd below kContentsStart leaves no room, so even empty entries are reported.
  const uint64_t areaEnd = std::min(dataEnd, length);
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& e = doc.Files()[i];
    // Widened before adding: offset 4294967290 plus size 10 is 4294967300, which 32 bits would
    // wrap to 4, within the bound.
    const uint64_t end = uint64_t{e.offset} + e.size;
    if (e.offset >= kContentsStart && end <= areaEnd) continue;
    found.push_back({{FileArchivePath(doc, i)},
                     Format(N_("contents at %u to %llu lie outside the contents area (%u to %llu)"), e.offset,
                            Wide(end), kContentsStart, Wide(areaEnd))});
  }

  if (!step(N_("contents shared by entries"))) return check;
  // Limits the pairs asked for; the closing line takes its total from count instead.
  constexpr size_t kListedOverlaps = 100;
  const ContentsOverlaps overlaps = FindContentsOverlaps(doc, kListedOverlaps);
  for (const auto& [first, second] : overlaps.pairs) {
    const FileEntry& a = doc.Files()[first];
    const FileEntry& b = doc.Files()[second];
    found.push_back({{FileArchivePath(doc, first), FileArchivePath(doc, second)},
                     Format(N_("their contents overlap (%u to %llu and %u to %llu)"), a.offset,
                            Wide(uint64_t{a.offset} + a.size), b.offset, Wide(uint64_t{b.offset} + b.size))});
  }
  if (overlaps.count > 0) found.push_back({{}, Format(N_("%s in all"), Counted(overlaps.count, "pair of entries overlaps",
                                                                   "pairs of entries overlap").c_str())});

  if (!step(N_("names for the disk"))) return check;
  for (const UnwritableName& name : FindUnwritableNames(doc)) found.push_back({{name.path}, name.reason});
  return check;
}

// Two paths give "a and b: what"; a finding without paths is its text alone.
std::string FindingLine(const CheckFinding& finding, const std::function<std::string(std::string_view)>& shown) {
  std::string line;
  for (const std::string& path : finding.paths) line += (line.empty() ? "" : " and ") + shown(path);
  return line.empty() ? finding.what : line + ": " + finding.what;
}

}  // namespace quarry
