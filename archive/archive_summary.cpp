#include "archive/archive_summary.h"

#include "archive/contents_overlaps.h"
#include "archive/quarry_doc.h"
#include "archive/rez_writer.h"

namespace quarry {

ArchiveSummary SummarizeArchive(const CQuarryDoc& doc) {
  ArchiveSummary summary;
  summary.folders = doc.FolderCount();
  summary.files = doc.FileCount();
  summary.contentsBytes = ContentsTotal(doc);
  if (!doc.Stamp().valid) return summary;
  const uint64_t length = doc.Stamp().size;
  summary.sizeOnDisk = length;
  // A store in place counts the directory it appends as used and the one
  // in the file as unused; here the directory in the file is the one in use.
  uint64_t pending = 0;
  for (const FileEntry& entry : doc.Files()) {
    if (entry.IsPending()) pending += entry.size;
  }
  const CRezWriter::InPlaceSize after = CRezWriter(doc, doc.Ui()).InPlaceSizeFrom(length);
  const uint64_t directory = after.length - length - pending;
  summary.unusedBytes = after.unused > directory ? after.unused - directory : 0;
  return summary;
}

}  // namespace quarry
