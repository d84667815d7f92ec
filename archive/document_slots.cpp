// The document's tables: the slot moves that the operations and the history
// are made of, and lookups.
#include <algorithm>

#include "archive/quarry_doc.h"
#include "platform/clock.h"
#include "platform/disk_path.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {

// A new document's title and top folder, in the user's language; a save
// names the top folder after the archive.
constexpr const char* kUntitled = N_("Untitled");

// Merges `entries` into `table` at the ascending final `indexes`. Returns
// where each entry that was already there went.
template <typename Entry>
std::vector<int> MergeIn(std::vector<Entry>& table, const std::vector<int>& indexes, std::vector<Entry>& entries) {
  const size_t oldSize = table.size();
  std::vector<int> moved;
  // Appending moves nothing.
  if (indexes.empty() || static_cast<size_t>(indexes.front()) >= oldSize) {
    for (Entry& entry : entries) table.push_back(std::move(entry));
  } else {
    moved.resize(oldSize);
    std::vector<Entry> merged;
    merged.reserve(oldSize + entries.size());
    size_t old = 0;
    size_t next = 0;
    for (size_t at = 0; at < oldSize + entries.size(); ++at) {
      if (next < indexes.size() && static_cast<size_t>(indexes[next]) == at) {
        merged.push_back(std::move(entries[next++]));
      } else {
        moved[old] = static_cast<int>(at);
        merged.push_back(std::move(table[old++]));
      }
    }
    table = std::move(merged);
  }
  entries.clear();
  return moved;
}

// Takes the entries at ascending `indexes` out of `table`; `moved`, when
// given, receives where each old slot went (-1 for one taken out).
template <typename Entry>
std::vector<Entry> TakeOut(std::vector<Entry>& table, const std::vector<int>& indexes, std::vector<int>* moved) {
  std::vector<Entry> taken;
  taken.reserve(indexes.size());
  if (moved) moved->assign(table.size(), -1);
  size_t kept = 0;
  size_t next = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    if (next < indexes.size() && static_cast<size_t>(indexes[next]) == i) {
      taken.push_back(std::move(table[i]));
      ++next;
      continue;
    }
    if (moved) (*moved)[i] = static_cast<int>(kept);
    if (kept != i) table[kept] = std::move(table[i]);
    ++kept;
  }
  table.resize(kept);
  return taken;
}

int Remapped(const std::vector<int>& moved, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < moved.size() ? moved[index] : index;
}

}  // namespace

CQuarryDoc::CQuarryDoc(IUiServices& ui, IProfile& profile) : m_ui(ui), m_profile(profile) {}

CQuarryDoc::~CQuarryDoc() = default;

std::vector<ITableView*> CQuarryDoc::TableViews() const {
  std::vector<ITableView*> views;
  for (size_t i = 0; CView* view = GetView(i); ++i) {
    if (auto* tableView = dynamic_cast<ITableView*>(view)) views.push_back(tableView);
  }
  return views;
}

void CQuarryDoc::Tell(const std::function<void(ITableView&)>& notice) const {
  for (ITableView* view : TableViews()) notice(*view);
}

void CQuarryDoc::InsertFolderSlots(const std::vector<int>& indexes, std::vector<FolderEntry>& entries) {
  const std::vector<int> moved = MergeIn(m_folders, indexes, entries);
  if (moved.empty()) return;
  // The new entries already name their parents by their final indexes.
  for (size_t old = 0; old < moved.size(); ++old) {
    FolderEntry& folder = m_folders[moved[old]];
    folder.parent = Remapped(moved, folder.parent);
  }
  for (FileEntry& file : m_files) file.folder = Remapped(moved, file.folder);
}

void CQuarryDoc::InsertFileSlots(const std::vector<int>& indexes, std::vector<FileEntry>& entries) {
  MergeIn(m_files, indexes, entries);
}

std::vector<FolderEntry> CQuarryDoc::EraseFolderSlots(const std::vector<int>& indexes) {
  std::vector<int> moved;
  std::vector<FolderEntry> taken = TakeOut(m_folders, indexes, &moved);
  for (FolderEntry& folder : m_folders) folder.parent = Remapped(moved, folder.parent);
  for (FileEntry& file : m_files) file.folder = Remapped(moved, file.folder);
  return taken;
}

std::vector<FileEntry> CQuarryDoc::EraseFileSlots(const std::vector<int>& indexes) {
  return TakeOut(m_files, indexes, nullptr);
}

int CQuarryDoc::FindFile(int folder, const std::string& name) const {
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (m_files[i].folder == folder && m_files[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> CQuarryDoc::FolderTreeIndexes(int folder) const {
  // Sub-folders stand after their parents, so one pass upward finds them all.
  std::vector<bool> inTree(m_folders.size(), false);
  std::vector<int> tree;
  if (folder < 0 || folder >= FolderCount()) return tree;
  inTree[folder] = true;
  tree.push_back(folder);
  for (int i = folder + 1; i < FolderCount(); ++i) {
    const int parent = m_folders[i].parent;
    if (parent >= folder && parent < i && inTree[parent]) {
      inTree[i] = true;
      tree.push_back(i);
    }
  }
  return tree;
}

int32_t CQuarryDoc::LargestId(int folder) const {
  int32_t largest = 0;
  for (const FileEntry& file : m_files) {
    if (file.folder == folder) largest = std::max(largest, file.id);
  }
  return largest;
}

void CQuarryDoc::MarkModified() {
  if (IsModified()) return;
  SetTitle(GetTitle() + " *");
  SetModifiedFlag(true);
}

namespace {
// No folder record holds the root's name: it is always the archive's.
std::string TopFolderName(const std::string& archivePath) {
  return archivePath.empty() ? Translated(kUntitled) : LastPathComponent(archivePath);
}
}  // namespace

std::string CQuarryDoc::RootFolderName() const { return TopFolderName(m_archivePath); }

void CQuarryDoc::NameTopFolderFor(const std::string& archivePath) {
  if (!m_folders.empty()) m_folders[0].name = TopFolderName(archivePath);
}

void CQuarryDoc::SetArchivePath(std::string path) {
  m_archivePath = std::move(path);
  NameTopFolderFor(m_archivePath);
}

bool CQuarryDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  m_folders.assign(1, RootFolderEntry({}));
  m_files.clear();
  m_header = NewArchiveHeader(CurrentTime());
  SetArchivePath({});
  m_archiveStamp = ArchiveStamp{};
  m_lock.Release();
  ClearHistory();
  SetTitle(Translated(kUntitled));
  Tell([](ITableView& view) { view.OnTablesReplaced(); });
  return true;
}

}  // namespace quarry
