/*
 * Walks an incoming tree depth first and compares its names with the document's, which it only
 * reads. The results are written into the tree itself: `existing` marks folders to merge into,
 * files that replace an entry move from `files` to `replacements`, and what stays out is dropped.
 * In each folder the sub-folders are settled before the files, because files are checked against
 * the folder names that remained. After a cancel the tree is partly moved from and must be
 * discarded.
 */
#include "transfer/insert_clashes.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/text_format.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

// The document's first file and first folder of each name in each folder,
// made once: a large tree asks about every one of its names.
class NameIndex {
 public:
  explicit NameIndex(const CQuarryDoc& doc) {
    // emplace leaves a key that is present alone, so of two files with one name the lower index is
    // kept.
    for (int i = 0; i < doc.FileCount(); ++i) m_files.emplace(Key{doc.m_files[i].folder, doc.m_files[i].DisplayName()}, i);
    for (int i = 0; i < doc.FolderCount(); ++i) m_folders.emplace(Key{doc.m_folders[i].parent, doc.m_folders[i].name}, i);
  }
  int File(int folder, const std::string& name) const { return Find(m_files, folder, name); }
  int Folder(int parent, const std::string& name) const { return Find(m_folders, parent, name); }

 private:
  using Key = std::pair<int, std::string>;
  struct KeyHash {
    // Equal hashes do no harm, since the map also compares the whole key.
    size_t operator()(const Key& key) const { return std::hash<std::string>()(key.second) * 31 + key.first; }
  };
  using Map = std::unordered_map<Key, int, KeyHash>;
  static int Find(const Map& map, int folder, const std::string& name) {
    const auto found = map.find(Key{folder, name});
    return found == map.end() ? -1 : found->second;
  }
  Map m_files;
  Map m_folders;
};

// Serves one insert: the cancelled flag is not reset, and the index would go stale if the document
// changed.
class Settler {
 public:
  Settler(const CQuarryDoc& doc, CReplaceQuestions& questions, Outcome& outcome)
      : m_doc(doc), m_questions(questions), m_outcome(outcome) {}

  // A folder about to go under the existing folder `parent` (-1 for a new
  // one): into the folder of its name there, or new. False when it stays out.
  bool PlaceFolder(int parent, const std::string& parentName, NewFolderTree& folder) {
    // Below a new folder the document has nothing to clash with, so no lookup is made.
    if (parent >= 0) {
      folder.existing = Index().Folder(parent, folder.name);
      // A folder of that name is preferred; a file is in the way only when there is no such
      // folder.
      if (folder.existing < 0 && Index().File(parent, folder.name) >= 0) {
        m_outcome.AddProblem(Format(msg::kFolderWhereFileIs, folder.name.c_str(), parentName.c_str()));
        return false;
      }
    }
    return Settle(folder);
  }

  // The folder's own sub-folders and files; false when the user cancelled.
  bool Settle(NewFolderTree& node) {
    const int here = node.existing;
    const std::string& name = here >= 0 ? m_doc.m_folders[here].name : node.name;
    std::vector<NewFolderTree> folders;
    std::unordered_set<std::string> folderNames;
    for (NewFolderTree& sub : node.folders) {
      if (!PlaceFolder(here, name, sub)) {
        // False has two meanings here: a cancel ends the whole walk, a folder that stays out is
        // merely passed over.
        if (m_cancelled) return false;
        continue;
      }
      // The name must be copied before `sub` is moved away.
      folderNames.insert(sub.name);
      folders.push_back(std::move(sub));
    }
    node.folders = std::move(folders);
    return SettleFiles(node, name, folderNames);
  }

  bool m_cancelled = false;

 private:
  bool SettleFiles(NewFolderTree& node, const std::string& where, const std::unordered_set<std::string>& folderNames) {
    const int here = node.existing;
    std::vector<FileEntry> files;
    // Where each name taken so far went: a new file, or a replacement.
    std::unordered_map<std::string, std::pair<bool, size_t>> taken;
    for (FileEntry& file : node.files) {
      const std::string name = file.DisplayName();
      // The folder may come from the incoming tree or already be in the document; either way the
      // file stays out without a question.
      if (folderNames.count(name) > 0 || (here >= 0 && Index().Folder(here, name) >= 0)) {
        m_outcome.AddProblem(Format(msg::kFileWhereFolderIs, file.diskPath.c_str(), where.c_str()));
        continue;
      }
      const auto earlier = taken.find(name);
      // An earlier new file of this name takes precedence over the document's entry. Say entry 7
      // is "a.txt" and two new files have that name: Replace for the first records {7, first} at
      // position 0, and Replace for the second overwrites the file in that pair, so entry 7 is not
      // replaced twice. After Skip nothing is recorded, and the second file is again asked about
      // against entry 7.
      const int old = earlier == taken.end() && here >= 0 ? Index().File(here, name) : -1;
      if (earlier == taken.end() && old < 0) {
        taken.emplace(name, std::make_pair(false, files.size()));
        files.push_back(std::move(file));
        continue;
      }
      switch (m_questions.Ask(Format(msg::kAlreadyExistsIn, name.c_str(), where.c_str()))) {
        case CReplaceQuestions::Decision::kCancel: m_cancelled = true; return false;
        case CReplaceQuestions::Decision::kSkip:
          m_outcome.skipped.push_back(Format(msg::kKeptIn, name.c_str(), where.c_str(), file.diskPath.c_str()));
          break;
        case CReplaceQuestions::Decision::kReplace:
          m_outcome.replaced.push_back(Format(msg::kReplacedIn, name.c_str(), where.c_str(), file.diskPath.c_str()));
          if (earlier != taken.end()) {
            const auto [replacement, at] = earlier->second;
            (replacement ? node.replacements[at].second : files[at]) = std::move(file);
          } else {
            taken.emplace(name, std::make_pair(true, node.replacements.size()));
            node.replacements.push_back({old, std::move(file)});
          }
          break;
      }
    }
    node.files = std::move(files);
    return true;
  }

  // Built at the first lookup, so a tree that goes into a new folder throughout does not pay for
  // indexing the document.
  const NameIndex& Index() {
    if (!m_index) m_index.emplace(m_doc);
    return *m_index;
  }

  const CQuarryDoc& m_doc;
  CReplaceQuestions& m_questions;
  Outcome& m_outcome;
  std::optional<NameIndex> m_index;
};

}  // namespace

Settled SettleInsertClashes(const CQuarryDoc& doc, NewFolderTree& tree, int parent, bool intoParent,
                            CReplaceQuestions& questions, Outcome& outcome) {
  Settler settler(doc, questions, outcome);
  bool goesIn = false;
  // An archive without its top folder gets a new one: nothing is there to clash with.
  if (parent < 0 || parent >= doc.FolderCount()) {
    goesIn = settler.Settle(tree);
  } else if (intoParent) {
    // Marking the tree as the existing parent makes Settle compare its contents with what that
    // folder holds.
    tree.existing = parent;
    goesIn = settler.Settle(tree);
  } else {
    goesIn = settler.PlaceFolder(parent, doc.m_folders[parent].name, tree);
  }
  // Checked first, because a false `goesIn` alone would read as staying out.
  if (settler.m_cancelled) return Settled::kCancelled;
  return goesIn ? Settled::kGoesIn : Settled::kStaysOut;
}

}  // namespace quarry
