// The commands that change the directory alone: mkdir, rm, rename.
#include <algorithm>

#include "archive/quarry_doc.h"
#include "cli/archive_paths.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/name_text.h"

namespace quarry::cli {

int RunMkdir(const Invocation& inv) {
  std::string path = inv.folder;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  const std::string parentPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  // With the top folder deleted, the new folder's parent is the top folder it brings back.
  const int parent = doc.FolderCount() == 0 && parentPath.empty() ? 0 : ResolveFolderPath(doc, parentPath);
  if (parent < 0) {
    PrintError(parentPath + ": no such folder in the archive");
    return kExitNothingDone;
  }
  session.Take(doc.InsertFolder(EncodeTypedName(name), parent));
  return session.SaveAndFinish();
}

int RunRm(const Invocation& inv) {
  CCommandSession session(inv);
  if (!session.OpenForChanges(inv.archive)) return kExitNothingDone;
  CQuarryDoc& doc = session.Doc();
  std::vector<ArchiveTarget> targets;
  // A pattern picks files, never folders: "**" leaves the empty folders.
  if (!ResolveArchivePaths(doc, inv.paths, targets) || !MatchPatterns(doc, inv.patterns, targets)) {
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
    PrintError(inv.entry + ": no such file or folder in the archive");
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

}  // namespace quarry::cli
