/*
 * Turns disk files and folders into pending entries and hands them to the document. Adding files
 * and inserting a folder both gather a NewFolderTree first and end in Insert, which settles name
 * clashes before the document is changed; replacing contents passes a single entry straight to the
 * document. Each file goes through PendingEntry, which checks it and builds the entry. A file or
 * sub-folder that cannot come in leaves a problem in the Outcome passed along while the rest go
 * on, but a cancel during the gathering drops everything gathered.
 */
#include "transfer/importer.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <unordered_map>

#include "archive/limit_messages.h"
#include "archive/name_rules.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text/name_text.h"
#include "platform/interaction/replace_questions.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "platform/work_pool.h"
#include "transfer/insert_clashes.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

// Clamps instead of wrapping: 3000000000 seconds becomes 2147483647, where a plain cast would give
// -1294967296.
int32_t ArchiveTime(int64_t seconds) {
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A choice not made asks.
bool IncludeSubFolders(const TransferSettings& settings, IUiServices& ui) {
  if (settings.AddSubFolders == SubFolderChoice::kInclude) return true;
  if (settings.AddSubFolders == SubFolderChoice::kNever) return false;
  return ui.MessageBox(msg::kIncludeSubFolders, MB_YESNO) == IDYES;
}

// The question is put the other way round from the result: Yes means the selected folder, and any
// other answer starts a new one.
bool StartInNewFolder(const TransferSettings& settings, IUiServices& ui) {
  if (settings.CreateRootFolder == StartFolderChoice::kNewFolder) return true;
  if (settings.CreateRootFolder == StartFolderChoice::kSelectedFolder) return false;
  return ui.MessageBox(msg::kStartInSelectedFolder, MB_YESNO) != IDYES;
}

// "data/" names the folder "data"; the file system's root stays "/".
void TrimTrailingSeparators(std::string& path) {
  while (path.size() > 1 && IsPathSeparator(path.back())) path.pop_back();
}

// A root such as "/" keeps its separator after trimming, so "/" and "a" give "/a". The look and
// the walk both build their paths here, which makes the walk's lookups match the look's keys.
std::string ChildPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && IsPathSeparator(folder.back()) ? folder + name : JoinPath(folder, name);
}

// errno belongs to the thread that made the call and later calls may change it, so it is stored
// with the result at once.
DiskLook LookAt(const std::string& path) {
  DiskLook look;
  look.found = GetFileStatus(path, look.status);
  look.error = look.found ? 0 : errno;
  return look;
}

}  // namespace

// A disk tree's listings and its files' statuses, read ahead: the calling
// thread lists the folders while workers read the statuses of the files
// listed, so that the walk which builds the tree, with its messages in
// their order, waits on neither.
class CDiskTreeLook {
 public:
  struct Folder {
    bool listed = false;
    int listError = 0;
    std::vector<FolderEntryInfo> entries;
    DiskLook self;
    std::vector<DiskLook> files;  // by entry; folders' left empty
  };

  CDiskTreeLook(const std::string& top, bool includeSubFolders, unsigned jobs) {
    COrderedWork work(jobs);
    List(top, includeSubFolders, work);
    work.Finish();
  }
  // Read now if the walk reaches a folder the look did not.
  const Folder& At(const std::string& path) {
    // The returned reference outlives later additions to the map, because each Folder is held by
    // pointer and does not move. ReadFolder relies on this while it recurses.
    if (auto found = m_folders.find(path); found != m_folders.end()) return *found->second;
    COrderedWork work(1);
    List(path, false, work);
    work.Finish();
    return *m_folders.at(path);
  }

 private:
  // One task covers at most this many entries: 600 entries make the ranges 0 to 256, 256 to 512
  // and 512 to 600, each end excluded.
  static constexpr size_t kFilesPerWork = 256;

  void List(const std::string& path, bool includeSubFolders, COrderedWork& work) {
    auto owned = std::make_unique<Folder>();
    Folder& folder = *owned;
    folder.listed = ListFolder(path, folder.entries);
    // Read before the map insertion below, whose allocation could change errno.
    folder.listError = folder.listed ? 0 : errno;
    // The map is changed by the calling thread alone; workers write only inside the Folder they
    // were given.
    m_folders.emplace(path, std::move(owned));
    // Sized before any task is added, so the workers fill separate elements of a vector that no
    // longer grows.
    folder.files.resize(folder.entries.size());
    // `path` is captured by copy because in a recursive call it refers to a temporary that is gone
    // once List returns, possibly before the task runs.
    work.Add([&folder, path] { folder.self = LookAt(path); }, [] {});
    for (size_t begin = 0; begin < folder.entries.size(); begin += kFilesPerWork) {
      const size_t end = std::min(folder.entries.size(), begin + kFilesPerWork);
      work.Add(
          [&folder, path, begin, end] {
            for (size_t i = begin; i < end; ++i) {
              if (!folder.entries[i].isFolder) folder.files[i] = LookAt(ChildPath(path, folder.entries[i].name));
            }
          },
          [] {});
    }
    if (!includeSubFolders) return;
    for (const FolderEntryInfo& entry : folder.entries) {
      if (entry.isFolder) List(ChildPath(path, entry.name), true, work);
    }
  }

  std::unordered_map<std::string, std::unique_ptr<Folder>> m_folders;
};

std::optional<FileEntry> CImporter::PendingEntry(const std::string& path, Outcome& outcome) {
  return PendingEntry(path, LookAt(path), outcome);
}

// An empty result means either a problem or a cancel, so callers in a loop must look at
// `outcome.kind` to know whether to go on.
std::optional<FileEntry> CImporter::PendingEntry(const std::string& path, const DiskLook& look, Outcome& outcome) {
  const FileStatus& status = look.status;
  const bool found = look.found;
  const int statError = look.error;
  // The step comes before the checks, so a file that will be refused still counts as progress,
  // with size 0 if it has no status, and can still be cancelled.
  if (!m_ui.StepProgress(path, found ? status.size : 0)) {
    outcome.kind = Outcome::kCancelled;
    return std::nullopt;
  }
  // Tested ahead of the general failure, which would otherwise report a link without a target by
  // its errno.
  if (!found && IsSymbolicLink(path)) {
    outcome.AddProblem(Format(msg::kDanglingLink, path.c_str()));
    return std::nullopt;
  }
  if (!found) {
    outcome.AddProblem(Format(msg::kCannotAdd, path.c_str(), ErrorReason(statError).c_str()));
    return std::nullopt;
  }
  if (!status.isRegular) {
    outcome.AddProblem(Format(msg::kNotAFile, path.c_str()));
    return std::nullopt;
  }
  // 4294967295 bytes still fit and 4294967296 do not; the cast below loses nothing because of this
  // check.
  if (status.size > std::numeric_limits<uint32_t>::max()) {
    outcome.AddProblem(msg::ImportFileTooLarge(path));
    return std::nullopt;
  }
  FileEntry entry;
  entry.size = static_cast<uint32_t>(status.size);
  entry.time = ArchiveTime(status.modifiedSeconds);
  EntryNaming naming = NameFromDiskPath(path);
  entry.name = std::move(naming.name);
  entry.type = std::move(naming.type);
  entry.diskPath = path;
  return entry;
}

Outcome CImporter::AddFiles(const std::vector<std::string>& paths, int folder) {
  Outcome outcome;
  std::vector<FileEntry> entries;
  for (const std::string& path : paths) {
    if (std::optional<FileEntry> entry = PendingEntry(path, outcome)) entries.push_back(std::move(*entry));
    // Stopped before anything went in: nothing goes in.
    if (outcome.kind == Outcome::kCancelled) return Outcome::Cancelled();
  }
  // The tree needs no name, since its files go directly into `folder`.
  NewFolderTree tree;
  tree.files = std::move(entries);
  return Insert(std::move(tree), folder, true, std::move(outcome));
}

Outcome CImporter::Insert(NewFolderTree tree, int target, bool intoTarget, Outcome outcome) {
  CReplaceQuestions questions(m_ui);
  switch (SettleInsertClashes(m_doc, tree, target, intoTarget, m_commandFiles, questions, outcome)) {
    case Settled::kCancelled: return Outcome::Cancelled();
    case Settled::kStaysOut: outcome.RefuseIfNothingChanged(false); return outcome;
    case Settled::kGoesIn: break;
  }
  std::vector<int> replaced;
  // Takes itself as a parameter because a lambda cannot name itself to recurse. It must run before
  // the tree is moved into the document.
  const auto collect = [&replaced](const auto& self, const NewFolderTree& node) -> void {
    for (const auto& [file, entry] : node.replacements) replaced.push_back(file);
    for (const NewFolderTree& sub : node.folders) self(self, sub);
  };
  collect(collect, tree);
  const int filesBefore = m_doc.FileCount(), foldersBefore = m_doc.FolderCount();
  const Outcome inserted = m_doc.InsertFolderTree(std::move(tree), target, intoTarget);
  // A successful insert may still change nothing, so growth in files or folders, or a replacement,
  // is required. Replacements are tested separately because they need not raise either count.
  const bool changed = inserted.Succeeded() &&
                       (m_doc.FileCount() > filesBefore || m_doc.FolderCount() > foldersBefore || !replaced.empty());
  outcome.Absorb(inserted);
  // Problems alone, with nothing that went in, are a refusal.
  outcome.RefuseIfNothingChanged(changed);
  if (changed) {
    // New files take the indexes from the old count up: with 10 files before and 13 after, 10, 11
    // and 12 are recorded.
    for (int i = filesBefore; i < m_doc.FileCount(); ++i) m_commandFiles.insert(i);
    m_commandFiles.insert(replaced.begin(), replaced.end());
  }
  return outcome;
}

Outcome CImporter::ReplaceFileContents(int file, const std::string& path) {
  Outcome outcome;
  const std::optional<FileEntry> entry = PendingEntry(path, outcome);
  if (!entry) {
    outcome.RefuseIfNothingChanged(false);
    return outcome;
  }
  // Returning the document's outcome loses no problem, as PendingEntry adds one only when it gives
  // no entry.
  return m_doc.ReplaceFileContents(file, *entry);
}

// Walks depth first. False means unreadable or cancelled, and `outcome.kind` tells which; after a
// cancel the tree is only partly filled.
bool CImporter::ReadFolder(const std::string& path, bool includeSubFolders, CDiskTreeLook& disk, NewFolderTree& tree,
                           Outcome& outcome) {
  const CDiskTreeLook::Folder& folder = disk.At(path);
  if (!folder.listed) {
    outcome.AddProblem(Format(msg::kCannotReadFolder, path.c_str(), ErrorReason(folder.listError).c_str()));
    return false;
  }
  tree.name = LastPathComponent(path);
  // A folder brought in from the disk keeps the disk folder's time.
  if (folder.self.found) tree.time = ArchiveTime(folder.self.status.modifiedSeconds);
  for (size_t i = 0; i < folder.entries.size(); ++i) {
    const FolderEntryInfo& entry = folder.entries[i];
    const std::string child = ChildPath(path, entry.name);
    // Links to folders are not followed inside a tree, as `cp -H` does not:
    // a loop cannot recur, and nothing outside the tree comes in unasked.
    const bool folderLink = entry.isSymlink && IsFolder(child);
    if (entry.isFolder || folderLink) {
      // Without sub-folders, folders and links to them are passed over with no problem recorded.
      if (!includeSubFolders) continue;
      if (folderLink) {
        outcome.AddProblem(Format(msg::kFolderLinkSkipped, child.c_str()));
        continue;
      }
      // Checked before descending, so a refused name leaves out its whole subtree with one
      // problem. The top folder's name is not checked here, as it matters only if it becomes a new
      // folder.
      if (std::string problem = NameRuleProblem(entry.name); !problem.empty()) {
        outcome.AddProblem(
            Format(msg::kFolderNameRefused, EscapeControls(child).c_str(), Translated(problem.c_str()).c_str()));
        continue;
      }
      NewFolderTree sub;
      // An unreadable sub-folder is left out, with its problem.
      if (ReadFolder(child, true, disk, sub, outcome)) tree.folders.push_back(std::move(sub));
      // Passes a cancel up through each level of the recursion instead of going on with the next
      // entry.
      if (outcome.kind == Outcome::kCancelled) return false;
      continue;
    }
    // The status at `i` has been filled in, because entries marked as folders never reach this
    // line.
    if (std::optional<FileEntry> file = PendingEntry(child, folder.files[i], outcome)) {
      tree.files.push_back(std::move(*file));
    }
    if (outcome.kind == Outcome::kCancelled) return false;
  }
  return true;
}

Outcome CImporter::InsertDiskFolder(std::string path, int target) {
  // Asked first, as the answer decides how deep the look reads.
  const bool include = IncludeSubFolders(m_settings, m_ui);
  ProgressScope progress(m_ui, N_("Inserting files"));
  // Done before the look, so that it and the walk use the same string as key.
  TrimTrailingSeparators(path);
  Outcome outcome;
  NewFolderTree tree;
  CDiskTreeLook disk(path, include, JobsFor(m_settings.Jobs));
  if (!ReadFolder(path, include, disk, tree, outcome)) {
    if (outcome.kind == Outcome::kCancelled) return Outcome::Cancelled();
    outcome.RefuseIfNothingChanged(false);
    return outcome;
  }
  // Settled only after the reading, so an unreadable folder or a cancel ends the command without
  // this question.
  const bool intoTarget = !StartInNewFolder(m_settings, m_ui);
  // A folder of its own takes the disk folder's name, which must be one ("/" has none).
  if (!intoTarget) {
    if (std::string problem = NameRuleProblem(tree.name); !problem.empty()) {
      return Outcome::Refused(
          Format(msg::kFolderNameRefused, EscapeControls(path).c_str(), Translated(problem.c_str()).c_str()));
    }
  }
  // Into the target, a folder with nothing that could go in changes nothing.
  if (intoTarget && tree.folders.empty() && tree.files.empty()) {
    // With a folder of its own, an empty disk folder still goes on to Insert, since the folder
    // itself is then what is added.
    outcome.RefuseIfNothingChanged(false);
    return outcome;
  }
  return Insert(std::move(tree), target, intoTarget, std::move(outcome));
}

}  // namespace quarry
