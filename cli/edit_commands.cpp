// The commands that change the directory alone: mkdir, rm, rename, cp.
#include <algorithm>
#include <string>
#include <vector>

#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/text/name_text.h"

namespace quarry::cli {

int RunMkdir(const Invocation& inv) {
  std::vector<std::string> names;
  for (size_t start = 0; start <= inv.folder.size();) {
    const size_t slash = std::min(inv.folder.find('/', start), inv.folder.size());
    if (slash > start) names.push_back(inv.folder.substr(start, slash - start));
    start = slash + 1;
  }
  // An empty path is a new folder without a name, which the name rules refuse.
  if (names.empty()) names.emplace_back();

  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  // The deepest folder of the path that exists already, and how many names it takes.
  const auto prefix = [&](size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i) path += names[i] + "/";
    return path;
  };
  size_t existing = inv.parents ? names.size() : names.size() - 1;
  int parent = ResolveFolderPath(doc, prefix(existing));
  while (inv.parents && parent < 0 && existing > 0) parent = ResolveFolderPath(doc, prefix(--existing));
  // With the top folder deleted, the first new folder's parent is the top folder it brings back.
  if (parent < 0 && existing == 0 && doc.FolderCount() == 0) parent = 0;
  if (parent < 0) {
    std::string missing = prefix(existing);
    if (!missing.empty()) missing.pop_back();
    session.Ui().MessageBox(missing + ": no such folder in the archive", MB_OK | MB_ICONERROR);
    return kExitNothingDone;
  }
  // -p: a folder that exists already is no error, and nothing is saved.
  for (size_t i = existing; i < names.size(); ++i) {
    Outcome made = doc.InsertFolder(EncodeTypedName(names[i]), parent);
    parent = made.index;
    const bool stop = !made.Succeeded();
    session.Take(std::move(made));
    if (stop) break;
  }
  return session.SaveAndFinish();
}

int RunRm(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  std::vector<ArchiveTarget> targets;
  // A pattern picks files, never folders: "**" leaves the empty folders.
  if (!ResolveArchivePaths(doc, inv.paths, targets, session.Ui()) || !MatchPatterns(doc, inv.patterns, targets, session.Ui())) {
    return kExitNothingDone;
  }
  // An empty word, such as an unset variable in a script, must not wipe the archive.
  for (size_t i = 0; i < targets.size() && !inv.all; ++i) {
    if (targets[i].isFolder && targets[i].index == 0) {
      PrintError("'" + inv.paths[i] + "' is the top folder: deleting it would empty the archive; add --all to do that");
      return kExitNothingDone;
    }
  }
  std::vector<int> files;
  std::vector<int> folders;
  for (const ArchiveTarget& target : targets) (target.isFolder ? folders : files).push_back(target.index);
  // The files in one step while their indexes hold; then the folders from
  // the highest down, so that deleting one never moves another still to go.
  session.Take(doc.DeleteFiles(files));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    if (*folder < doc.FolderCount()) session.Take(doc.DeleteFolder(*folder));
  }
  return session.SaveAndFinish();
}

int RunRename(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  const auto target = ResolveArchivePath(doc, inv.entry);
  if (!target) {
    session.Ui().MessageBox(inv.entry + ": no such file or folder in the archive", MB_OK | MB_ICONERROR);
    return kExitNothingDone;
  }
  if (target->isFolder && target->index == 0) {
    PrintError("the top folder is named after the archive file; rename the file instead");
    return kExitNothingDone;
  }
  const std::string name = EncodeTypedName(inv.newName);
  session.Take(target->isFolder ? doc.RenameFolder(target->index, name) : doc.RenameFile(target->index, name));
  return session.SaveAndFinish();
}

int RunCp(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  const std::string& destination = inv.paths.back();
  const int folder = ResolveFolderPath(doc, destination);
  if (folder < 0) {
    session.Ui().MessageBox(destination + ": no such folder in the archive", MB_OK | MB_ICONERROR);
    return kExitNothingDone;
  }
  std::vector<ArchiveTarget> targets;
  const std::vector<std::string> sources(inv.paths.begin(), inv.paths.end() - 1);
  if (!ResolveArchivePaths(doc, sources, targets, session.Ui())) return kExitNothingDone;
  std::vector<int> files;
  for (const ArchiveTarget& target : targets) {
    if (!target.isFolder) files.push_back(target.index);
  }
  // The files first, in one step: copies go in after every original.
  if (!files.empty()) session.Take(doc.CopyFiles(files, folder));
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i].isFolder) continue;
    // A copied tree takes slots after its new parent, moving the folders
    // behind it: each source and the destination are found again by path.
    const std::optional<ArchiveTarget> source = ResolveArchivePath(doc, sources[i]);
    if (source) session.Take(doc.CopyFolder(source->index, ResolveFolderPath(doc, destination)));
  }
  return session.SaveAndFinish();
}

}  // namespace quarry::cli
