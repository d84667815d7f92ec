// The commands that only load: list, info, verify, cat.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_check.h"
#include "archive/document_messages.h"
#include "archive/entry_contents.h"
#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/text_output.h"
#include "platform/text/name_match.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"

namespace quarry::cli {

namespace {

// Output written in pieces: the whole listing of a large archive would cost
// as much memory as its directory.
class PiecedOutput {
 public:
  // False once the output could not be written.
  bool Add(const std::string& text) {
    // The text is appended before the size is tested, so a piece can run past kPiece by the length
    // of the last text. Below that size nothing is written, and true means only that no write
    // failed in this call.
    m_text += text;
    return m_text.size() < kPiece || Flush();
  }
  // The buffer is cleared even when the write fails, so a caller cannot retry and has to stop. No
  // destructor writes the rest: without a last Flush the tail of the output would be lost.
  bool Flush() {
    const bool written = WriteOut(m_text);
    m_text.clear();
    return written;
  }

 private:
  static constexpr size_t kPiece = 1 << 20;
  std::string m_text;
};

// The long listing: each folder below the top one, then its files, then its
// sub-folders, so that a folder's contents follow it as in a tree.
bool WriteLongListing(const CQuarryDoc& doc, const std::function<bool(int)>& listed, bool withFolders,
                      PiecedOutput& out) {
  // Children are grouped by folder index in one pass over each table, so the walk below need not
  // search the tables again for every folder.
  std::vector<std::vector<int>> subFolders(doc.FolderCount());
  std::vector<std::vector<int>> files(doc.FolderCount());
  uint32_t largest = 0;
  for (int i = 1; i < doc.FolderCount(); ++i) {
    const int parent = doc.Folders()[i].parent;
    // Only a parent with a lower index is linked. Each folder then hangs under at most one other
    // and no chain can loop, so the walk ends.
    if (parent >= 0 && parent < i) subFolders[parent].push_back(i);
  }
  for (int i = 0; i < doc.FileCount(); ++i) {
    const int folder = doc.Files()[i].folder;
    // The range is tested before the folder is used as an index. Files not listed are dropped here
    // too, so they do not widen the size column.
    if (folder < 0 || folder >= doc.FolderCount() || !listed(i)) continue;
    files[folder].push_back(i);
    largest = std::max(largest, doc.Files()[i].size);
  }
  // The digits of the largest listed size set the column width: 1234567 gives 7, and with no files
  // the "0" gives 1, enough for the folders' size of 0.
  const int width = static_cast<int>(std::to_string(largest).size());
  const auto line = [&](uint32_t size, int32_t time, const std::string& type, const std::string& path) {
    return out.Add(Format("%*u  %s  %-6s  %s\n", width, size, LocalTimeText(time).c_str(), EscapeForLine(type).c_str(),
                          EscapeForLine(path).c_str()));
  };
  // An explicit stack takes the place of recursion, so deeply nested folders cost heap memory and
  // not a call per level.
  std::vector<int> pending;
  if (doc.FolderCount() > 0) pending.push_back(0);
  while (!pending.empty()) {
    const int folder = pending.back();
    pending.pop_back();
    // Folder 0 gets no line of its own, but its files are still listed.
    if (folder > 0 && withFolders &&
        !line(0, doc.Folders()[folder].time, "folder", FolderArchivePath(doc, folder) + "/")) {
      return false;
    }
    for (int file : files[folder]) {
      const FileEntry& e = doc.Files()[file];
      if (!line(e.size, e.time, DecodeNameForDisplay(e.type), FileArchivePath(doc, file))) return false;
    }
    // Pushed in reverse because the last one in is taken first: with sub-folders 3 and 7, 7 goes
    // in before 3, so 3 and everything under it is listed before 7.
    pending.insert(pending.end(), subFolders[folder].rbegin(), subFolders[folder].rend());
  }
  return out.Flush();
}

}  // namespace

int RunList(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const CQuarryDoc& doc = session.Doc();
  // Without patterns every file starts as matched. With patterns each one only adds files, so a
  // file picked by two of them is still listed once, in table order.
  std::vector<bool> matched(doc.FileCount(), inv.patterns.empty());
  for (const std::string& pattern : inv.patterns) {
    // The pattern is unescaped first, so a name copied from the listing, escapes included, finds
    // its file again.
    for (int file : MatchedFiles(doc, CNameMatcher(UnescapeLine(pattern)))) matched[file] = true;
  }
  const auto listed = [&](int file) { return matched[file] == true; };
  if (inv.json) {
    // By default dump throws on text that is not valid UTF-8; with replace such bytes become the
    // replacement character and the listing still comes out.
    const std::string json = ArchiveToJson(doc, listed).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return WriteOut(json + "\n") ? kExitDone : kExitNothingDone;
  }
  PiecedOutput out;
  // Folders hold no name a pattern picks; a filtered listing shows files.
  if (inv.longListing) return WriteLongListing(doc, listed, inv.patterns.empty(), out) ? kExitDone : kExitNothingDone;
  for (int i = 0; i < doc.FileCount(); ++i) {
    if (!listed(i)) continue;
    const FileEntry& e = doc.Files()[i];
    // Names are escaped before they join the line, so a tab or newline in one cannot add a column
    // or a row. The columns are path, size, type, id, time and offset, with the numbers
    // unformatted.
    std::string line = EscapeForLine(FileArchivePath(doc, i));
    line += Format("\t%u\t", e.size);
    line += EscapeForLine(DecodeNameForDisplay(e.type));
    line += Format("\t%d\t%d\t%u\n", e.id, e.time, e.offset);
    if (!out.Add(line)) return kExitNothingDone;
  }
  return out.Flush() ? kExitDone : kExitNothingDone;
}

int RunInfo(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const CQuarryDoc& doc = session.Doc();
  const ArchiveHeader& h = doc.Header();
  std::string out;
  // Header values go out under their field names, exactly as stored, and the whole report is
  // written in one call at the end.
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
  // The same values again as a person reads them.
  out += Format("created: %s\n", LocalTimeText(h.createTime).c_str());
  out += Format("root directory: %u bytes at byte %u\n", h.rootDirSize, h.rootDirPos);
  // Only the end comes from the header; the start is a constant. A stored dataEnd of 0 is printed
  // as it is, giving a range that ends before it begins.
  out += Format("contents: bytes %u to %u\n", kContentsStart, h.dataEnd);
  out += Format("longest folder name: %u bytes\n", h.maxFolderNameLen);
  out += Format("longest file name: %u bytes\n", h.maxFileNameLen);
  out += Format("folders: %d\n", doc.FolderCount());
  out += Format("files: %d\n", doc.FileCount());
  return WriteOut(out) ? kExitDone : kExitNothingDone;
}

// Contents go out piece by piece, binary as they are stored; a folder or a
// file the archive holds too few bytes for is reported and passed over.
int RunCat(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const CQuarryDoc& doc = session.Doc();
  std::vector<ArchiveTarget> targets;
  // Paths are resolved before patterns add their matches, because the label in the loop pairs
  // targets[i] with inv.paths[i] for as long as i is below the number of paths.
  if (!ResolveArchivePaths(doc, inv.paths, targets, session.Ui()) || !MatchPatterns(doc, inv.patterns, targets, session.Ui())) {
    return kExitNothingDone;
  }
  CFile archive;
  if (!session.OpenContents(archive)) return kExitNothingDone;
  Outcome outcome;
  // Set only when an entry has gone out whole. One that breaks off partway does not count, though
  // some of its bytes may already be on the output.
  bool written = false;
  try {
    for (size_t i = 0; i < targets.size(); ++i) {
      // Files a pattern picked come after the paths named.
      const std::string shown =
          EscapeForLine(i < inv.paths.size() ? inv.paths[i] : FileArchivePath(doc, targets[i].index));
      if (targets[i].isFolder) {
        outcome.AddProblem(shown + ": is a folder; cat writes the contents of files only");
        continue;
      }
      const FileEntry& entry = doc.Files()[targets[i].index];
      CEntryContents contents(archive, entry);
      // An empty piece ends the loop for a complete entry and a short one alike, which is why
      // Whole() is asked afterwards.
      for (std::string_view piece = contents.Next(); !piece.empty(); piece = contents.Next()) {
        if (!WriteOut(piece)) return kExitNothingDone;
      }
      if (contents.Whole()) {
        written = true;
      } else {
        outcome.AddProblem(Format("%s: the archive holds fewer than its %u bytes", shown.c_str(), entry.size));
      }
    }
  } catch (const CFileException& error) {
    // The entries written out before it are done.
    return EndedBy(inv, error, written);
  }
  // This has to come before Take, which is handed the outcome by move.
  outcome.RefuseIfNothingChanged(written);
  session.Take(std::move(outcome));
  return session.Finish();
}

// The findings one to a line, then what an extraction of everything writes.
int RunVerify(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  const ArchiveCheck check = CheckArchive(session.Doc());
  std::string out;
  for (const CheckFinding& finding : check.findings) out += FindingLine(finding, EscapeForLine) + "\n";
  // The line saying there are no problems appears only without findings; the extraction totals
  // follow in either case.
  if (check.Clean()) {
    out += inv.archive + ": no problems in " + Counted(check.folders, "folder", "folders") + " and " +
           Counted(check.files, "file", "files") + "\n";
  }
  out += "an extraction of everything writes " + Counted(check.extractBytes, "byte", "bytes") + " in " +
         Counted(check.files, "file", "files") + "\n";
  if (!WriteOut(out)) return kExitNothingDone;
  // Findings have their own exit code, so a script can tell them from an archive that did not open
  // or output that failed.
  return check.Clean() ? kExitDone : kExitReported;
}

}  // namespace quarry::cli
