// The operations: every change to the tables, each one step of the history.
#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "archive/document_messages.h"
#include "archive/name_rules.h"
#include "archive/quarry_doc.h"
#include "platform/clock.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {

// Turns requests to insert, copy, delete, move, rename or retime entries into undoable steps. An
// operation checks its input, builds an EditStep through Make, which changes the tables at once,
// notes the folder to show before and after, and commits the step. Inserting files or trees and
// copying share InsertFolderTree, which works out the final folder slots with LayOutFolderTree
// before it changes a table. Operations on a mixed selection run the single ones through
// AsOneStep, which renumbers the folders still to come after each step and joins the steps into
// one.
constexpr const char* kNoSuchFolder = N_("There is no such folder in the archive.");
constexpr const char* kNoSuchFile = N_("There is no such file in the archive.");
constexpr int32_t kFirstId = 10000000;

// `largest` is the highest ID so far in the folder, 0 for a folder without files: 0 gives
// 10000000, and 10000004 gives 10000005.
int32_t NextId(int32_t largest) {
  // The largest ID has no successor; such a folder starts again at the first.
  if (largest <= 0 || largest == std::numeric_limits<int32_t>::max()) return kFirstId;
  return largest + 1;
}

// `many` is a printf format that takes the count, `one` is used as it is: 1 gives "Delete File", 3
// gives "Delete 3 Files". Zero takes the `many` form.
std::string CountedName(const char* one, const char* many, size_t count) {
  return count == 1 ? std::string(one) : Format(many, count);
}

// Indexes in ascending order, each once.
void SortOnce(std::vector<int>& indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
}

// Consecutive slots: first 5 and count 3 give 5, 6, 7. A count of zero gives an empty list, which
// Apply passes over.
std::vector<int> Range(int first, size_t count) {
  std::vector<int> indexes(count);
  for (size_t i = 0; i < count; ++i) indexes[i] = first + static_cast<int>(i);
  return indexes;
}

FolderEntry NewFolderEntry(const std::string& name, int parent, std::optional<int32_t> time = std::nullopt) {
  FolderEntry folder;
  folder.name = name;
  folder.parent = parent;
  // Without a given time the folder is stamped with the current one; a copied folder passes its
  // source's time to keep it.
  folder.time = time ? *time : CurrentTime();
  return folder;
}

// Why an entry named `name` cannot move (or with `copy`, be copied) into
// `folder`, whose names are `taken`; empty when it can.
std::string MoveProblem(const CQuarryDoc& doc, const std::string& name, int folder,
                        const std::unordered_map<std::string, bool>& taken, bool copy = false) {
  // The mapped value is true where a file holds the name and false where a folder does; it picks
  // the wording below.
  const auto there = taken.find(name);
  if (there == taken.end()) return std::string();
  if (copy) {
    return Format(there->second ? N_("Cannot copy '%s' into '%s': that folder holds a file of that name.")
                                : N_("Cannot copy '%s' into '%s': that folder holds a folder of that name."),
                  name.c_str(), doc.Folders()[folder].name.c_str());
  }
  return Format(there->second ? N_("Cannot move '%s' into '%s': that folder holds a file of that name.")
                              : N_("Cannot move '%s' into '%s': that folder holds a folder of that name."),
                name.c_str(), doc.Folders()[folder].name.c_str());
}

// A new entry with the contents of `entry`, for another folder: a stored
// entry's copy reads the same bytes until the next save.
FileEntry CopyOf(const FileEntry& entry) {
  FileEntry copy = entry;
  // A pending entry's contents come from its disk file, so its copy is an ordinary pending entry.
  // The flag makes AcceptFiles keep the offset of a stored entry's copy and skip the check of a
  // disk file name.
  copy.copied = !entry.IsPending();
  return copy;
}

// Pending entries that a record can hold, with their folder and IDs; the
// others become problems.
std::vector<FileEntry> AcceptFiles(std::vector<FileEntry> entries, int folder, int32_t largestId, Outcome& outcome) {
  std::vector<FileEntry> accepted;
  accepted.reserve(entries.size());
  for (FileEntry& entry : entries) {
    // Refused by its disk file's own name, which the message names by its
    // path; a copy's name is one the archive holds already.
    if (std::string problem = entry.copied ? std::string() : ImportNameProblem(entry.diskPath); !problem.empty()) {
      outcome.AddProblem(std::move(problem));
      continue;
    }
    entry.folder = folder;
    if (!entry.copied) entry.offset = 0;
    // `largestId` runs along with the accepted entries, so a refused one uses up no ID. With
    // 10000007 as the largest, two accepted files get 10000008 and 10000009.
    entry.id = largestId = NextId(largestId);
    accepted.push_back(std::move(entry));
  }
  return accepted;
}

// A file with the contents of the pending entry `replacement`: its size,
// time and disk file; name, type, ID and folder stay.
FileEntry WithNewContents(FileEntry file, const FileEntry& replacement) {
  file.size = replacement.size;
  file.time = replacement.time;
  file.offset = 0;
  file.diskPath = replacement.diskPath;
  return file;
}

// The new folders of a tree in table order: each folder, then its
// sub-folders last met first, as inserting them one by one right after
// their parent gives.
void LayOutFolders(const NewFolderTree& node, int parent, int& next, std::vector<FolderEntry>& folders,
                   std::vector<std::pair<const NewFolderTree*, int>>& placed) {
  // The slot is taken before the sub-folders are visited, so a parent stands before its children.
  // `next` is shared through the recursion and ends one past the last folder laid out. A node at
  // slot 4 with plain sub-folders A and B puts B at 5 and A at 6.
  const int index = next++;
  folders.push_back(NewFolderEntry(node.name, parent, node.time));
  placed.push_back({&node, index});
  for (auto child = node.folders.rbegin(); child != node.folders.rend(); ++child) {
    LayOutFolders(*child, index, next, folders, placed);
  }
}

// Where the folder at `folder` stands once `step` is made; -1 when the step
// took it out.
int FollowFolder(const EditStep& step, int folder) {
  for (const TableChange& change : step.changes) {
    if (folder < 0) break;
    if (change.kind == TableChange::kInsertFolders) {
      // The slots are final positions in ascending order, so each is compared with the index as
      // already shifted. Folder 3 with insertions at 2, 3 and 4 goes to 4, then 5, then 6.
      for (int at : change.indexes) folder += at <= folder ? 1 : 0;
    } else if (change.kind == TableChange::kEraseFolders) {
      const auto end = std::lower_bound(change.indexes.begin(), change.indexes.end(), folder);
      // Erased slots below the folder move it down by their number: with 2 and 3 erased, folder 5
      // becomes 3. The binary search needs the erased indexes in ascending order.
      folder = end != change.indexes.end() && *end == folder ? -1 : folder - static_cast<int>(end - change.indexes.begin());
    }
  }
  return folder;
}

}  // namespace

// Blocks must stand in ascending order of their start, which is a slot in the final table. With
// blocks {3, 2} and {7, 1}, existing folder 5 moves to 7 past the first block and to 8 past the
// second.
int FolderTreeLayout::FinalIndex(int existing) const {
  int index = existing;
  for (const auto& [start, count] : blocks) {
    if (start <= index) index += count;
  }
  return index;
}

int FolderTreeLayout::IndexOf(const NewFolderTree* node) const {
  // `placed` is sorted by node address, and slot 0 is the lowest possible partner, so the search
  // lands on the node's own pair. The node must be one that was laid out and must still be at the
  // same address: there is no check for a miss.
  return std::lower_bound(placed.begin(), placed.end(), std::make_pair(node, 0))->second;
}

FolderTreeLayout LayOutFolderTree(const NewFolderTree& tree, int parent, bool noTop) {
  // Where new folders hang below existing ones, by the existing folder. The
  // top folder made again counts as existing at slot 0.
  std::vector<std::pair<int, std::vector<const NewFolderTree*>>> attached;
  std::vector<const NewFolderTree*> merged;
  // Walks down through the nodes that stand for existing folders and gathers their new children. A
  // new child is hung up whole, because everything below it is new too. With `noTop` no child
  // counts as existing, whatever its index says.
  const auto collect = [&](const auto& self, const NewFolderTree& node) -> void {
    merged.push_back(&node);
    std::vector<const NewFolderTree*> fresh;
    for (const NewFolderTree& child : node.folders) {
      if (child.existing >= 0 && !noTop) {
        self(self, child);
      } else {
        fresh.push_back(&child);
      }
    }
    if (!fresh.empty()) attached.push_back({node.existing, std::move(fresh)});
  };
  if (tree.existing >= 0) {
    collect(collect, tree);
  } else {
    // The tree's own top is new, so the whole tree becomes a single block below `parent`.
    attached.push_back({parent, {&tree}});
  }
  // Ascending order lets FinalIndex work on the blocks laid out so far, since later blocks start
  // behind the folder asked for. Two new folders below folder 1 give block {2, 2}; folder 4 then
  // stands at 6, and one new folder below it gives block {7, 1}.
  std::sort(attached.begin(), attached.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  FolderTreeLayout layout;
  for (const auto& [existing, fresh] : attached) {
    const int at = layout.FinalIndex(existing);
    int next = at + 1;
    // Inserted one by one right after their parent, the last met comes first.
    for (auto child = fresh.rbegin(); child != fresh.rend(); ++child) {
      LayOutFolders(**child, at, next, layout.folders, layout.placed);
    }
    layout.blocks.push_back({at + 1, next - at - 1});
  }
  // The merged folders are placed last, when the blocks that shift them are complete. The sort
  // that follows is what IndexOf searches by.
  for (const NewFolderTree* node : merged) layout.placed.push_back({node, layout.FinalIndex(node->existing)});
  std::sort(layout.placed.begin(), layout.placed.end());
  return layout;
}

// Puts the top folder back at slot 0 as the first change of the caller's own step, so one Undo
// removes it together with what was inserted below it.
void CQuarryDoc::RecreateTopFolder(EditStep& step) {
  Make(step, {TableChange::kInsertFolders, {0}, {RootFolderEntry(RootFolderName())}, {}});
}

Outcome CQuarryDoc::InsertFolder(const std::string& name, int parent) {
  const bool noTop = FolderCount() == 0;
  // With an empty folder table the given parent means nothing; the new folder goes below the top
  // folder that is made again at slot 0.
  if (noTop) parent = 0;
  if (!noTop && (parent < 0 || parent >= FolderCount())) return Outcome::Refused(kNoSuchFolder);
  if (std::string problem = FolderNameProblem(*this, parent, name, -1); !problem.empty()) {
    return Outcome::Refused(std::move(problem));
  }
  EditStep step{N_("Insert Folder")};
  if (noTop) RecreateTopFolder(step);
  // A new folder goes directly after its parent.
  const int index = parent + 1;
  Make(step, {TableChange::kInsertFolders, {index}, {NewFolderEntry(name, parent)}, {}});
  step.folderBefore = parent;
  step.folderAfter = index;
  Commit(std::move(step));
  Outcome outcome;
  outcome.index = index;
  return outcome;
}

Outcome CQuarryDoc::InsertFiles(std::vector<FileEntry> entries, int folder) {
  // The files hang on a node that stands for `folder` itself. Its name stays empty and is not
  // used, because `intoParent` makes the node an existing folder.
  NewFolderTree tree;
  tree.files = std::move(entries);
  return InsertFolderTree(std::move(tree), folder, true);
}

// Works in two phases. The first lays out the folders and collects the accepted files and
// replacements without touching a table, so it can still return with nothing done. The second
// makes the changes in the order folders, replacements, new files, all in one step. A parent out
// of range falls back to the top folder.
Outcome CQuarryDoc::InsertFolderTree(NewFolderTree tree, int parent, bool intoParent, bool copies) {
  const bool noTop = FolderCount() == 0;
  if (noTop || parent < 0 || parent >= FolderCount()) parent = 0;
  // Without a top folder nothing exists yet that the tree could go into.
  if (intoParent) {
    tree.existing = parent;
  } else if (noTop || tree.existing >= FolderCount()) {
    tree.existing = -1;
  }

  // The layout and the replacements below keep pointers into `tree`, so the tree must stay
  // unchanged where it is until the changes are made.
  FolderTreeLayout layout = LayOutFolderTree(tree, parent, noTop);
  // Files go in after the existing ones: each folder's files after those of
  // its sub-folders, as met.
  Outcome outcome;
  std::vector<FileEntry> files;
  std::vector<std::pair<int, const FileEntry*>> replacements;
  const auto addFiles = [&](const auto& self, const NewFolderTree& node) -> void {
    for (const NewFolderTree& child : node.folders) self(self, child);
    const bool existing = node.existing >= 0 && !noTop;
    // The entries get the folder's slot in the final table, which is right because they go in
    // after the new folders. IDs go on from the largest one of an existing folder and start afresh
    // in a new one.
    for (FileEntry& entry :
         AcceptFiles(node.files, layout.IndexOf(&node), existing ? LargestId(node.existing) : 0, outcome)) {
      files.push_back(std::move(entry));
    }
    // A folder made by this step holds no files yet that could be replaced.
    if (!existing) return;
    for (const auto& [file, replacement] : node.replacements) {
      if (file >= 0 && file < FileCount()) replacements.push_back({file, &replacement});
    }
  };
  addFiles(addFiles, tree);

  const size_t newFolders = layout.folders.size();
  const int shown = tree.existing >= 0 ? layout.FinalIndex(tree.existing) : parent + 1;
  const bool changed = newFolders > 0 || !files.empty() || !replacements.empty();
  // Leaves before the top folder is made again, so an insertion that comes to nothing records no
  // step. Problems gathered on the way stay in the outcome.
  if (!changed) {
    outcome.RefuseIfNothingChanged(false);
    return outcome;
  }
  const size_t count = files.size() + replacements.size();
  EditStep step{copies      ? (intoParent ? CountedName(N_("Copy File"), N_("Copy %zu Files"), count)
                                          : std::string(N_("Copy Folder")))
                : intoParent ? CountedName(N_("Insert File"), N_("Insert %zu Files"), count)
                             : std::string(N_("Insert Folder"))};
  // Must come first: the slots of the layout count the top folder as already standing at 0.
  if (noTop) RecreateTopFolder(step);
  std::vector<int> folderSlots;
  for (const auto& [start, count] : layout.blocks) {
    // Spells the blocks out as single slots: {2, 2} and {7, 1} give 2, 3, 7, in ascending order.
    for (int i = 0; i < count; ++i) folderSlots.push_back(start + i);
  }
  Make(step, {TableChange::kInsertFolders, std::move(folderSlots), std::move(layout.folders), {}});
  // Taken after the folders went in, so that each keeps its renumbered folder.
  for (const auto& [file, replacement] : replacements) {
    // A disk file inserted over an entry brings its type along.
    FileEntry replaced = WithNewContents(m_files[file], *replacement);
    replaced.type = replacement->type;
    Make(step, {TableChange::kReplaceFile, {file}, {}, {std::move(replaced)}});
  }
  // The braces are evaluated from left to right, so the size is read before `files` is moved away.
  // New files go at the end of the table, which leaves the indexes of existing files as they were.
  Make(step, {TableChange::kInsertFiles, Range(FileCount(), files.size()), {}, std::move(files)});
  step.folderBefore = parent;
  step.folderAfter = shown;
  Commit(std::move(step));
  // The folder to select: the one the tree went into or became, or the
  // last made directly below the target.
  if (!intoParent) {
    outcome.index = shown;
  } else if (newFolders > 0) {
    outcome.index = parent + 1;
  }
  return outcome;
}

Outcome CQuarryDoc::CopyFiles(std::vector<int> files, int folder) {
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  SortOnce(files);
  Outcome outcome;
  // A file that is already in `folder` finds its own name taken here and becomes a problem,
  // whereas MoveFiles passes over such a file.
  std::unordered_map<std::string, bool> taken = NamesInFolder(*this, folder);
  NewFolderTree tree;
  for (int i : files) {
    if (i < 0 || i >= FileCount()) continue;
    std::string name = m_files[i].name;
    if (std::string problem = MoveProblem(*this, name, folder, taken, true); !problem.empty()) {
      outcome.AddProblem(std::move(problem));
      continue;
    }
    // An accepted name counts as taken from here on, so of two selected files with the same name,
    // from different folders, the second is refused.
    taken.emplace(std::move(name), true);
    tree.files.push_back(CopyOf(m_files[i]));
  }
  if (tree.files.empty()) {
    outcome.RefuseIfNothingChanged(false);
    return outcome;
  }
  Outcome copied = InsertFolderTree(std::move(tree), folder, true, true);
  copied.Absorb(std::move(outcome));
  return copied;
}

Outcome CQuarryDoc::CopyFolder(int folder, int parent) {
  if (folder < 0 || folder >= FolderCount() || parent < 0 || parent >= FolderCount()) {
    return Outcome::Refused(kNoSuchFolder);
  }
  const std::vector<int> below = FolderTreeIndexes(folder);
  // The list holds `folder` itself as well as the folders below it, so copying a folder into
  // itself is caught too. The search relies on its ascending order.
  if (std::binary_search(below.begin(), below.end(), parent)) {
    return Outcome::Refused(msg::kCopyIntoOwnTree);
  }
  if (std::string problem = MoveProblem(*this, m_folders[folder].name, parent, NamesInFolder(*this, parent), true);
      !problem.empty()) {
    return Outcome::Refused(std::move(problem));
  }
  // Each folder's sub-folders and files in table order, from one pass over each table.
  std::vector<std::vector<int>> subFolders(static_cast<size_t>(FolderCount()));
  std::vector<std::vector<int>> filesOf(static_cast<size_t>(FolderCount()));
  for (int d : below) {
    // The copied folder itself is left out: its parent lies outside the tree.
    if (d != folder) subFolders[m_folders[d].parent].push_back(d);
  }
  for (int i = 0; i < FileCount(); ++i) {
    const int32_t holder = m_files[i].folder;
    if (holder >= 0 && holder < FolderCount()) filesOf[holder].push_back(i);
  }
  // Builds the whole tree of copies before InsertFolderTree changes a table, so the indexes
  // collected above still hold while it reads them.
  const auto treeOf = [&](const auto& self, int from) -> NewFolderTree {
    NewFolderTree node;
    node.name = m_folders[from].name;
    node.time = m_folders[from].time;
    for (int d : subFolders[from]) node.folders.push_back(self(self, d));
    for (int i : filesOf[from]) node.files.push_back(CopyOf(m_files[i]));
    return node;
  };
  return InsertFolderTree(treeOf(treeOf, folder), parent, false, true);
}

Outcome CQuarryDoc::DeleteFiles(std::vector<int> files) {
  SortOnce(files);
  files.erase(std::remove_if(files.begin(), files.end(), [this](int i) { return i < 0 || i >= FileCount(); }),
              files.end());
  // Nothing left to delete counts as done, and no empty step is recorded.
  if (files.empty()) return Outcome{};
  EditStep step{CountedName(N_("Delete File"), N_("Delete %zu Files"), files.size())};
  // Read before the erasure, while the index of the first file still points to that file.
  step.folderBefore = step.folderAfter = m_files[files.front()].folder;
  Make(step, {TableChange::kEraseFiles, std::move(files), {}, {}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::DeleteFolder(int folder) {
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  std::vector<int> folders = FolderTreeIndexes(folder);
  // Marks the folders of the tree by index, so one pass over the file table finds their files.
  std::vector<bool> inTree(m_folders.size(), false);
  for (int f : folders) inTree[f] = true;
  std::vector<int> files;
  for (int i = 0; i < FileCount(); ++i) {
    const int32_t holder = m_files[i].folder;
    if (holder >= 0 && holder < FolderCount() && inTree[holder]) files.push_back(i);
  }
  EditStep step{N_("Delete Folder")};
  step.folderBefore = folder;
  step.folderAfter = m_folders[folder].parent;
  // Files first: while they are out, no file names a folder that is gone.
  Make(step, {TableChange::kEraseFiles, std::move(files), {}, {}});
  // Undo goes through the changes in reverse, so the folders are back before the files that name
  // them.
  Make(step, {TableChange::kEraseFolders, folders, {}, {}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::AsOneStep(const char* name, const std::function<Outcome()>& files, std::vector<int> folders,
                              int target, const std::function<Outcome(int folder, int target)>& each) {
  const size_t start = m_history.Position();
  // Files go first, while their indexes still fit the table: deleting a folder would take files
  // out and shift the rest. The operations on files leave the folder slots alone, so `folders`
  // needs no renumbering here.
  Outcome outcome = files();
  for (size_t i = 0; i < folders.size(); ++i) {
    // A folder that an earlier step took out with its parent, or moved along with it, has become
    // -1 and has been dealt with already.
    if (folders[i] < 0) continue;
    const size_t before = m_history.Position();
    outcome.Absorb(each(folders[i], target));
    // An unchanged position means that nothing was recorded, and LastStep would be the step of
    // some earlier operation.
    if (m_history.Position() == before) continue;
    const EditStep& step = m_history.LastStep();
    target = FollowFolder(step, target);
    // Deleting folder 2 with its sub-folder 3 turns a waiting 5 into 3 and a waiting 3 into -1.
    for (size_t k = i + 1; k < folders.size(); ++k) folders[k] = FollowFolder(step, folders[k]);
  }
  const bool made = m_history.Position() != start;
  // The operations each committed a step of their own; joined under one name, they are taken back
  // by a single Undo.
  m_history.JoinSince(start, name);
  // Something done makes the whole a success with problems, not a refusal.
  if (made && !outcome.Succeeded()) outcome.kind = outcome.problems.empty() ? Outcome::kDone : Outcome::kDoneWithProblems;
  return outcome;
}

Outcome CQuarryDoc::DeleteEntries(std::vector<int> files, std::vector<int> folders) {
  // Deleting needs no target, so -1 is passed; FollowFolder leaves a negative index as it is.
  return AsOneStep(
      N_("Delete"), [&] { return DeleteFiles(std::move(files)); }, std::move(folders), -1,
      [this](int folder, int) { return DeleteFolder(folder); });
}

Outcome CQuarryDoc::MoveEntries(const std::vector<int>& files, std::vector<int> folders, int folder) {
  // The check for an empty list matters when folders alone are moved: MoveFiles refuses a call
  // that moves nothing, and that refusal would end up in the outcome.
  return AsOneStep(
      N_("Move"), [&] { return files.empty() ? Outcome{} : MoveFiles(files, folder); }, std::move(folders), folder,
      [this](int moved, int target) { return MoveFolder(moved, target); });
}

Outcome CQuarryDoc::CopyEntries(const std::vector<int>& files, std::vector<int> folders, int folder) {
  return AsOneStep(
      N_("Copy"), [&] { return files.empty() ? Outcome{} : CopyFiles(files, folder); }, std::move(folders), folder,
      [this](int copied, int target) { return CopyFolder(copied, target); });
}

Outcome CQuarryDoc::RenameFile(int file, const std::string& name) {
  if (file < 0 || file >= FileCount()) return Outcome::Refused(kNoSuchFile);
  const FileEntry& old = m_files[file];
  EntryNaming naming = NameFileEntry(name);
  // The name compared is the one NameFileEntry makes of the text, so another spelling that gives
  // the same stored name records no step.
  if (naming.name == old.name) return Outcome{};
  if (std::string problem = FileNameProblem(*this, old.folder, name, file); !problem.empty()) {
    return Outcome::Refused(std::move(problem));
  }
  // The type follows the new name; a pending entry keeps its disk file.
  FileEntry renamed = old;
  renamed.name = std::move(naming.name);
  renamed.type = std::move(naming.type);
  EditStep step{N_("Rename")};
  // `old` refers to the entry in the table, which Make swaps for the new one, so its folder is
  // read before that.
  step.folderBefore = step.folderAfter = old.folder;
  Make(step, {TableChange::kReplaceFile, {file}, {}, {std::move(renamed)}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::RenameFolder(int folder, const std::string& name) {
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  const FolderEntry& old = m_folders[folder];
  if (name == old.name) return Outcome{};
  if (std::string problem = FolderNameProblem(*this, old.parent, name, folder); !problem.empty()) {
    return Outcome::Refused(std::move(problem));
  }
  FolderEntry renamed = old;
  renamed.name = name;
  EditStep step{N_("Rename")};
  // A rename leaves the folder in its slot, so the same index serves Undo and Redo.
  step.folderBefore = step.folderAfter = folder;
  Make(step, {TableChange::kReplaceFolder, {folder}, {std::move(renamed)}, {}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::ReplaceFileContents(int file, const FileEntry& replacement) {
  if (file < 0 || file >= FileCount()) return Outcome::Refused(kNoSuchFile);
  EditStep step{N_("Replace File")};
  step.folderBefore = step.folderAfter = m_files[file].folder;
  // Name and type stay, even if the disk file is of another type; a replacement made by
  // InsertFolderTree takes the type over.
  Make(step, {TableChange::kReplaceFile, {file}, {}, {WithNewContents(m_files[file], replacement)}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::MoveFiles(std::vector<int> files, int folder) {
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  SortOnce(files);
  Outcome outcome;
  std::unordered_map<std::string, bool> taken = NamesInFolder(*this, folder);
  EditStep step;
  size_t moved = 0;
  for (int i : files) {
    // Files already in the target are passed over without a problem. If nothing else was asked
    // for, the call still ends as a refusal.
    if (i < 0 || i >= FileCount() || m_files[i].folder == folder) continue;
    std::string name = m_files[i].name;
    if (std::string problem = MoveProblem(*this, name, folder, taken); !problem.empty()) {
      outcome.AddProblem(std::move(problem));
      continue;
    }
    if (moved == 0) step.folderBefore = m_files[i].folder;
    taken.emplace(std::move(name), true);
    FileEntry entry = m_files[i];
    entry.folder = folder;
    // Moving a file rewrites its folder in place. No slot shifts, so the indexes still to come in
    // the loop stay valid.
    Make(step, {TableChange::kReplaceFile, {i}, {}, {std::move(entry)}});
    ++moved;
  }
  outcome.RefuseIfNothingChanged(moved > 0);
  if (moved == 0) return outcome;
  // The name waits until the loop is over, because refused and skipped files do not count.
  step.name = CountedName(N_("Move File"), N_("Move %zu Files"), moved);
  step.folderAfter = folder;
  Commit(std::move(step));
  return outcome;
}

Outcome CQuarryDoc::MoveFile(int file, int folder, const std::string& name) {
  if (file < 0 || file >= FileCount()) return Outcome::Refused(kNoSuchFile);
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  const FileEntry& old = m_files[file];
  // A move that changes just the name or just the folder goes to the simpler operation. What
  // remains changes both in a single replacement, so the file never stands under its old name in
  // the new folder.
  if (old.folder == folder) return RenameFile(file, name);
  EntryNaming naming = NameFileEntry(name);
  if (naming.name == old.name) return MoveFiles({file}, folder);
  if (std::string problem = FileNameProblem(*this, folder, name, file); !problem.empty()) {
    return Outcome::Refused(std::move(problem));
  }
  FileEntry moved = old;
  moved.folder = folder;
  moved.name = std::move(naming.name);
  moved.type = std::move(naming.type);
  EditStep step{N_("Move File")};
  step.folderBefore = old.folder;
  step.folderAfter = folder;
  Make(step, {TableChange::kReplaceFile, {file}, {}, {std::move(moved)}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::MoveFolder(int folder, int parent) {
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  // The name is passed as a copy: the other overload takes a reference and uses it after the
  // folder has left the table.
  return MoveFolder(folder, parent, std::string(m_folders[folder].name));
}

Outcome CQuarryDoc::MoveFolder(int folder, int parent, const std::string& name) {
  if (folder < 0 || folder >= FolderCount() || parent < 0 || parent >= FolderCount()) {
    return Outcome::Refused(kNoSuchFolder);
  }
  if (folder == 0) return Outcome::Refused(N_("The top folder cannot be moved."));
  const std::vector<int> tree = FolderTreeIndexes(folder);
  if (std::binary_search(tree.begin(), tree.end(), parent)) {
    return Outcome::Refused(N_("A folder cannot be moved into itself or into a folder below it."));
  }
  // With the same parent and the same name this ends in RenameFolder, which then records nothing.
  if (m_folders[folder].parent == parent) return RenameFolder(folder, name);
  const bool renamed = name != m_folders[folder].name;
  std::string problem = renamed ? FolderNameProblem(*this, parent, name, folder)
                                : MoveProblem(*this, name, parent, NamesInFolder(*this, parent));
  if (!problem.empty()) return Outcome::Refused(std::move(problem));

  // The tree leaves its slots and comes back as one block right after its new
  // parent, in the same order; its files keep their places in the file table.
  std::vector<int> blockOf(m_folders.size(), -1);
  for (size_t k = 0; k < tree.size(); ++k) blockOf[tree[k]] = static_cast<int>(k);
  std::vector<int> files;
  for (int i = 0; i < FileCount(); ++i) {
    const int32_t holder = m_files[i].folder;
    if (holder >= 0 && holder < FolderCount() && blockOf[holder] >= 0) files.push_back(i);
  }
  // The parent's index once the tree is out: with folders 2 and 3 moved below 5, two slots below
  // it vanish, so the parent becomes 3 and the block starts at 4.
  const int newParent = parent - static_cast<int>(std::lower_bound(tree.begin(), tree.end(), parent) - tree.begin());
  const int first = newParent + 1;

  EditStep step{N_("Move Folder")};
  step.folderBefore = m_folders[folder].parent;
  step.folderAfter = first;
  Make(step, {TableChange::kEraseFiles, files, {}, {}});
  // A copy, because the change must keep the entries with their old folders for Undo. The files
  // were taken out before the folders, so they still carry the old numbers that `blockOf` is
  // indexed by.
  std::vector<FileEntry> movedFiles = step.changes.back().files;
  Make(step, {TableChange::kEraseFolders, tree, {}, {}});
  std::vector<FolderEntry> block = step.changes.back().folders;
  for (size_t k = 0; k < block.size(); ++k) {
    // The head of the block hangs below the new parent, the others below their old parent's new
    // slot. In the example folder 3, a child of 2, gets parent 4 + 0 = 4.
    block[k].parent = k == 0 ? newParent : first + blockOf[block[k].parent];
  }
  block.front().name = name;
  for (FileEntry& file : movedFiles) file.folder = first + blockOf[file.folder];
  Make(step, {TableChange::kInsertFolders, Range(first, block.size()), std::move(block), {}});
  // The files return to the very slots they left, so the file table keeps its order and other
  // files keep their indexes.
  Make(step, {TableChange::kInsertFiles, std::move(files), {}, std::move(movedFiles)});
  Commit(std::move(step));
  Outcome outcome;
  outcome.index = first;
  return outcome;
}

Outcome CQuarryDoc::SetFileTime(int file, int32_t time) {
  if (file < 0 || file >= FileCount()) return Outcome::Refused(kNoSuchFile);
  // An unchanged time records no step, so neither the history nor the modified state is touched.
  if (m_files[file].time == time) return Outcome{};
  FileEntry touched = m_files[file];
  touched.time = time;
  EditStep step{N_("Change Time")};
  step.folderBefore = step.folderAfter = touched.folder;
  Make(step, {TableChange::kReplaceFile, {file}, {}, {std::move(touched)}});
  Commit(std::move(step));
  return Outcome{};
}

Outcome CQuarryDoc::SetFolderTime(int folder, int32_t time) {
  if (folder < 0 || folder >= FolderCount()) return Outcome::Refused(kNoSuchFolder);
  if (m_folders[folder].time == time) return Outcome{};
  FolderEntry touched = m_folders[folder];
  touched.time = time;
  EditStep step{N_("Change Time")};
  // The folder's own index is noted here, where SetFileTime notes the folder that holds the file.
  step.folderBefore = step.folderAfter = folder;
  Make(step, {TableChange::kReplaceFolder, {folder}, {std::move(touched)}, {}});
  Commit(std::move(step));
  return Outcome{};
}

}  // namespace quarry
