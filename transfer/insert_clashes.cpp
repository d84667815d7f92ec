#include "transfer/insert_clashes.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "archive/shown_names.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

// The document's first file and first folder of each name in each folder,
// made once: a large tree asks about every one of its names.
class NameIndex {
 public:
  explicit NameIndex(const CQuarryDoc& doc) {
    for (int i = 0; i < doc.FileCount(); ++i) m_files.emplace(Key{doc.Files()[i].folder, doc.Files()[i].name}, i);
    for (int i = 0; i < doc.FolderCount(); ++i) m_folders.emplace(Key{doc.Folders()[i].parent, doc.Folders()[i].name}, i);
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

// The archive path of a folder in messages, from the top folder's name:
// "textures.rez/walls".
std::string ShownArchivePath(const CQuarryDoc& doc, int folder) {
  const std::string top = DecodeNameForDisplay(doc.FolderCount() > 0 ? doc.Folders()[0].name : doc.RootFolderName());
  const std::string below = FolderArchivePath(doc, folder);
  return below.empty() ? top : top + "/" + below;
}

class Settler {
 public:
  Settler(const CQuarryDoc& doc, const CommandFiles& commandFiles, CReplaceQuestions& questions, Outcome& outcome)
      : m_doc(doc), m_commandFiles(commandFiles), m_questions(questions), m_outcome(outcome) {}

  // A folder about to go under the existing folder `parent` (-1 for a new
  // one) at `parentPath`: into the folder of its name there, or new. False
  // when it stays out.
  bool PlaceFolder(int parent, const std::string& parentName, const std::string& parentPath, NewFolderTree& folder) {
    if (parent >= 0) {
      folder.existing = Index().Folder(parent, folder.name);
      if (folder.existing < 0 && Index().File(parent, folder.name) >= 0) {
        m_outcome.AddProblem(Format(msg::kFolderWhereFileIs, folder.name.c_str(), parentName.c_str()));
        return false;
      }
    }
    return Settle(folder, parentPath + "/" + DecodeNameForDisplay(folder.name));
  }

  // The folder's own sub-folders and files, the folder being at `path`;
  // false when the user cancelled.
  bool Settle(NewFolderTree& node, const std::string& path) {
    const int here = node.existing;
    const std::string& name = here >= 0 ? m_doc.Folders()[here].name : node.name;
    std::vector<NewFolderTree> folders;
    std::unordered_set<std::string> folderNames;
    for (NewFolderTree& sub : node.folders) {
      if (!PlaceFolder(here, name, path, sub)) {
        if (m_cancelled) return false;
        continue;
      }
      folderNames.insert(sub.name);
      folders.push_back(std::move(sub));
    }
    node.folders = std::move(folders);
    return SettleFiles(node, name, path, folderNames);
  }

  bool m_cancelled = false;

 private:
  // Two inputs of one command never take one name: the later stays out,
  // reported. Only an entry from before the command is asked about.
  bool SettleFiles(NewFolderTree& node, const std::string& where, const std::string& path,
                   const std::unordered_set<std::string>& folderNames) {
    const int here = node.existing;
    std::vector<FileEntry> files;
    // The disk file that took each name so far.
    std::unordered_map<std::string, std::string> taken;
    for (FileEntry& file : node.files) {
      const std::string name = file.name;
      if (folderNames.count(name) > 0 || (here >= 0 && Index().Folder(here, name) >= 0)) {
        m_outcome.AddProblem(Format(msg::kFileWhereFolderIs, file.diskPath.c_str(), where.c_str()));
        continue;
      }
      const int old = here >= 0 ? Index().File(here, name) : -1;
      const auto earlier = taken.find(name);
      if (earlier != taken.end() || (old >= 0 && m_commandFiles.count(old) > 0)) {
        const std::string& first = earlier != taken.end() ? earlier->second : m_doc.Files()[old].diskPath;
        const std::string entry = path + "/" + DecodeNameForDisplay(name);
        m_outcome.AddProblem(Format(msg::kTakenInThisCommand, file.diskPath.c_str(), entry.c_str(), first.c_str()));
        continue;
      }
      if (old < 0) {
        taken.emplace(name, file.diskPath);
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
          taken.emplace(name, file.diskPath);
          node.replacements.push_back({old, std::move(file)});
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
  const CommandFiles& m_commandFiles;
  CReplaceQuestions& m_questions;
  Outcome& m_outcome;
  std::optional<NameIndex> m_index;
};

}  // namespace

Settled SettleInsertClashes(const CQuarryDoc& doc, NewFolderTree& tree, int parent, bool intoParent,
                            const CommandFiles& commandFiles, CReplaceQuestions& questions, Outcome& outcome) {
  Settler settler(doc, commandFiles, questions, outcome);
  bool goesIn = false;
  // An archive without its top folder gets a new one: nothing is there to clash with.
  if (parent < 0 || parent >= doc.FolderCount()) {
    const std::string top = ShownArchivePath(doc, 0);
    goesIn = settler.Settle(tree, intoParent ? top : top + "/" + DecodeNameForDisplay(tree.name));
  } else if (intoParent) {
    tree.existing = parent;
    goesIn = settler.Settle(tree, ShownArchivePath(doc, parent));
  } else {
    goesIn = settler.PlaceFolder(parent, doc.Folders()[parent].name, ShownArchivePath(doc, parent), tree);
  }
  if (settler.m_cancelled) return Settled::kCancelled;
  return goesIn ? Settled::kGoesIn : Settled::kStaysOut;
}

}  // namespace quarry
