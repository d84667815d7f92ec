// The commands that only load: list, info, verify.
#include <string>

#include "archive/contents_overlaps.h"
#include "archive/disk_names.h"
#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/text_output.h"
#include "platform/name_match.h"
#include "platform/name_text.h"
#include "platform/text_format.h"

namespace quarry::cli {

int RunList(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const CQuarryDoc& doc = session.Doc();
  const CNameMatcher matcher(inv.match);
  const auto listed = [&](int file) { return matcher.MatchesAll() || matcher.Matches(ShownFileName(doc.m_files[file])); };
  if (inv.json) {
    const std::string json = ArchiveToJson(doc, listed).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return WriteOut(json + "\n") ? kExitDone : kExitNothingDone;
  }
  // Written in pieces: the whole listing of a large archive would cost as
  // much memory as its directory.
  constexpr size_t kPiece = 1 << 20;
  std::string out;
  for (int i = 0; i < doc.FileCount(); ++i) {
    if (!listed(i)) continue;
    const FileEntry& e = doc.m_files[i];
    out += EscapeForLine(FileArchivePath(doc, i));
    out += Format("\t%u\t", e.size);
    out += EscapeForLine(DecodeNameForDisplay(e.type));
    out += Format("\t%d\t%d\t%u\n", e.id, e.time, e.offset);
    if (out.size() >= kPiece) {
      if (!WriteOut(out)) return kExitNothingDone;
      out.clear();
    }
  }
  return WriteOut(out) ? kExitDone : kExitNothingDone;
}

int RunInfo(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const CQuarryDoc& doc = session.Doc();
  const ArchiveHeader& h = doc.m_header;
  std::string out;
  out += Format("reserved0: %u\n", h.reserved0);
  out += Format("rootDirPos: %u\n", h.rootDirPos);
  out += Format("rootDirSize: %u\n", h.rootDirSize);
  out += Format("reserved12: %u\n", h.reserved12);
  out += Format("dataEnd: %u\n", h.dataEnd);
  out += Format("createTime: %d\n", h.createTime);
  out += Format("reserved24: %u\n", h.reserved24);
  out += Format("maxFolderNameLen: %u\n", h.maxFolderNameLen);
  out += Format("maxFileNameLen: %u\n", h.maxFileNameLen);
  out += Format("reserved36: %u\n", h.reserved36);
  out += Format("reservedByte40: %u\n", h.reservedByte40);
  out += Format("padding: %u %u %u\n", h.padding[0], h.padding[1], h.padding[2]);
  out += Format("folders: %d\n", doc.FolderCount());
  out += Format("files: %d\n", doc.FileCount());
  return WriteOut(out) ? kExitDone : kExitNothingDone;
}

// The load already refuses directories and contents that run past the end of
// the file; what it accepts can still claim contents outside the contents
// area, which a save or an extraction would then copy from the wrong bytes,
// or contents that other entries claim too, which an extraction writes again
// for each of them. Names that this system cannot give a disk file are
// reported too: every extraction would skip them.
int RunVerify(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const CQuarryDoc& doc = session.Doc();
  const uint64_t length = doc.m_archiveStamp.size;
  const uint64_t dataEnd = doc.m_header.dataEnd;
  std::string out;
  int problems = 0;
  if (dataEnd < kContentsStart || dataEnd > length) {
    out += Format("header: the contents area ends at %llu, outside the file (%llu bytes)\n",
                  static_cast<unsigned long long>(dataEnd), static_cast<unsigned long long>(length));
    ++problems;
  }
  const uint64_t areaEnd = std::min(dataEnd, length);
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& e = doc.m_files[i];
    const uint64_t end = uint64_t{e.offset} + e.size;
    if (e.offset >= kContentsStart && end <= areaEnd) continue;
    out += Format("%s: contents at %u to %llu lie outside the contents area (%u to %llu)\n",
                  EscapeForLine(FileArchivePath(doc, i)).c_str(), e.offset, static_cast<unsigned long long>(end),
                  kContentsStart, static_cast<unsigned long long>(areaEnd));
    ++problems;
  }
  constexpr size_t kListedOverlaps = 100;
  const ContentsOverlaps overlaps = FindContentsOverlaps(doc, kListedOverlaps);
  for (const auto& [first, second] : overlaps.pairs) {
    const FileEntry& a = doc.m_files[first];
    const FileEntry& b = doc.m_files[second];
    out += Format("%s and %s: their contents overlap (%u to %llu and %u to %llu)\n",
                  EscapeForLine(FileArchivePath(doc, first)).c_str(), EscapeForLine(FileArchivePath(doc, second)).c_str(),
                  a.offset, static_cast<unsigned long long>(uint64_t{a.offset} + a.size), b.offset,
                  static_cast<unsigned long long>(uint64_t{b.offset} + b.size));
  }
  if (overlaps.count > 0) {
    out += Format("%llu pairs of entries overlap in all\n", static_cast<unsigned long long>(overlaps.count));
    ++problems;
  }
  for (const UnwritableName& name : FindUnwritableNames(doc)) {
    out += Format("%s: %s\n", EscapeForLine(name.path).c_str(), name.reason);
    ++problems;
  }
  if (problems == 0) {
    out += Format("%s: no problems in %d folders and %d files\n", inv.archive.c_str(), doc.FolderCount(),
                  doc.FileCount());
  }
  out += Format("an extraction of everything writes %llu bytes in %d files\n",
                static_cast<unsigned long long>(ContentsTotal(doc)), doc.FileCount());
  if (!WriteOut(out)) return kExitNothingDone;
  return problems > 0 ? kExitReported : kExitDone;
}

}  // namespace quarry::cli
