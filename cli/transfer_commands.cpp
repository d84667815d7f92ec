// The commands that move content between disk and archive: create, add,
// extract, and repack, which copies an archive through the store.
#include <cerrno>
#include <filesystem>
#include <map>

#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "transfer/extractor.h"
#include "transfer/importer.h"

namespace quarry::cli {

namespace {

// A disk path as the import wants it: absolute, and without the trailing
// separator or "." that would leave the inserted folder without its name.
std::string InsertablePath(const std::string& path) {
  std::error_code error;
  std::string normal = std::filesystem::absolute(path, error).lexically_normal().string();
  if (error) normal = path;
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Every disk path must exist before anything is inserted.
bool GatherDiskPaths(const Invocation& inv, std::vector<std::string>& paths) {
  for (const std::string& path : inv.paths) {
    FileStatus status;
    if (!GetFileStatus(path, status)) {
      PrintError(path + ": " + ErrorReason(errno));
      return false;
    }
    paths.push_back(InsertablePath(path));
  }
  return true;
}

// Inserts as Insert does: a disk file by the file branch, a disk folder by
// the folder branch.
void InsertDiskPaths(CCommandSession& session, const std::vector<std::string>& paths, int target) {
  CImporter importer(session.Doc(), session.Settings(), session.Ui());
  for (const std::string& path : paths) {
    session.Take(IsFolder(path) ? importer.InsertDiskFolder(path, target) : importer.AddFiles({path}, target));
  }
}

}  // namespace

int RunCreate(const Invocation& inv) {
  std::vector<std::string> paths;
  if (!GatherDiskPaths(inv, paths)) return kExitNothingDone;
  CCommandSession session(inv);
  session.New();
  session.Doc().NameTopFolderFor(AbsolutePath(inv.archive));
  InsertDiskPaths(session, paths, 0);
  // Inputs that were all refused leave no archive; inputs with nothing in
  // them (an empty folder) still give the archive asked for, empty.
  if (session.Finish() == kExitNothingDone) return kExitNothingDone;
  return session.SaveAndFinish(inv.archive, true);
}

int RunAdd(const Invocation& inv) {
  std::vector<std::string> paths;
  if (!GatherDiskPaths(inv, paths)) return kExitNothingDone;
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  // With the top folder deleted, the top folder the insert brings back is the target.
  const int target = doc.FolderCount() == 0 && (inv.folder.empty() || inv.folder == "/") ? 0 : ResolveFolderPath(doc, inv.folder);
  if (target < 0) {
    session.Ui().MessageBox(inv.folder + ": no such folder in the archive", MB_OK | MB_ICONERROR);
    return kExitNothingDone;
  }
  InsertDiskPaths(session, paths, target);
  return session.SaveAndFinish();
}

int RunExtract(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.Open(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();

  std::vector<ArchiveTarget> targets;
  if (!ResolveArchivePaths(doc, inv.paths, targets, session.Ui()) || !MatchPatterns(doc, inv.patterns, targets, session.Ui())) {
    return kExitNothingDone;
  }
  if (targets.empty()) {
    if (doc.FolderCount() == 0) return kExitDone;
    targets.push_back({true, 0});
  }
  std::error_code error;
  std::filesystem::create_directories(inv.destination, error);
  if (!IsFolder(inv.destination)) {
    PrintError(inv.destination + ": cannot make the destination folder: " +
               ErrorReason(error ? error.value() : ENOTDIR));
    return kExitNothingDone;
  }

  // Every entry lands at its archive path: files named in one folder go
  // together, at the place of the first of them, and whatever a named
  // folder holds already is not written twice.
  CExtractor extractor(doc, session.Settings(), session.Ui());
  extractor.KeepArchivePaths(inv.stripComponents);
  std::vector<bool> named(doc.FolderCount(), false);
  for (const ArchiveTarget& t : targets) {
    if (t.isFolder) named[t.index] = true;
  }
  const auto insideNamed = [&](int folder, bool self) {
    for (int f = folder; f >= 0 && f < doc.FolderCount(); f = doc.Folders()[f].parent) {
      if (named[f] && (self || f != folder)) return true;
      if (doc.Folders()[f].parent >= f) break;
    }
    return false;
  };
  std::vector<bool> done(doc.FolderCount(), false);
  std::map<int, std::vector<int>> selections;
  for (const ArchiveTarget& t : targets) {
    if (!t.isFolder && !insideNamed(doc.Files()[t.index].folder, true)) {
      selections[doc.Files()[t.index].folder].push_back(t.index);
    }
  }
  try {
    for (const ArchiveTarget& t : targets) {
      if (t.isFolder) {
        if (!insideNamed(t.index, false) && !done[t.index]) session.Take(extractor.ExtractFolder(t.index));
        done[t.index] = true;
        continue;
      }
      auto selection = selections.find(doc.Files()[t.index].folder);
      if (selection == selections.end()) continue;
      session.Take(extractor.ExtractFiles(selection->second));
      selections.erase(selection);
    }
  } catch (const CFileException& error) {
    // A folder that took nothing ends the extraction: nothing written is
    // nothing done, as when DEST itself refuses every file.
    return EndedBy(inv, error, extractor.Written() > 0);
  }
  return session.Finish();
}

int RunRepack(const Invocation& inv) {
  CCommandSession session(inv);
  // Repacked in place, the archive is changed like by any other command.
  const bool inPlace = inv.output.empty();
  if (!(inPlace ? session.OpenForChanges(inv.archive) : session.Open(inv.archive))) return kExitNothingDone;
  // Written even though nothing changed: that is what repack is for.
  return session.SaveAndFinish(inv.output, true);
}

}  // namespace quarry::cli
