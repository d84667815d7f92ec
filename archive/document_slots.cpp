// The document's tables and the operations that alone add, move, renumber
// and remove their slots.
#include <algorithm>

#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "platform/clock.h"
#include "platform/disk_path.h"
#include "platform/text_format.h"

namespace quarry {

namespace {
constexpr const char* kUntitled = "Untitled";
}

CQuarryDoc::CQuarryDoc(IUiServices& ui, IProfile& profile, TransferSettings& settings)
    : m_files(kMaxFiles), m_savedFiles(kMaxFiles), m_ui(ui), m_profile(profile), m_settings(settings) {}

CQuarryDoc::~CQuarryDoc() = default;

IFolderTreeView* CQuarryDoc::FolderTree() const { return dynamic_cast<IFolderTreeView*>(GetView(0)); }

IFileListView* CQuarryDoc::FileList() const { return dynamic_cast<IFileListView*>(GetView(1)); }

void CQuarryDoc::ClearSlot(bool isFolder, int i) {
  if (isFolder) {
    m_folders[i] = FolderEntry{};
  } else {
    m_files[i] = FileEntry{};
  }
}

bool CQuarryDoc::IsSlotEmpty(bool isFolder, int i) const {
  return isFolder ? m_folders[i] == FolderEntry{} : m_files[i] == FileEntry{};
}

int CQuarryDoc::RecountTable(bool isFolder) {
  const int size = isFolder ? kMaxFolders : kMaxFiles;
  for (int i = 0; i < size; ++i) {
    if (IsSlotEmpty(isFolder, i)) {
      (isFolder ? m_folderCount : m_fileCount) = i;
      return i;
    }
  }
  return size;
}

int CQuarryDoc::FindNextUsedSlot(bool isFolder, int from) const {
  const int count = isFolder ? m_folderCount : m_fileCount;
  for (int i = from; i < count; ++i) {
    if (!IsSlotEmpty(isFolder, i)) return i;
  }
  return -1;
}

void CQuarryDoc::MoveSlot(bool isFolder, int from, int to) {
  if (isFolder) {
    m_folders[to] = std::move(m_folders[from]);
    RenumberFolder(from, to);
  } else {
    m_files[to] = std::move(m_files[from]);
  }
  ClearSlot(isFolder, from);
}

void CQuarryDoc::RenumberFolder(int from, int to) {
  for (FolderEntry& folder : m_folders) {
    if (folder.parent == from) folder.parent = to;
  }
  for (FileEntry& file : m_files) {
    if (file.folder == from) file.folder = to;
  }
}

int CQuarryDoc::CompactTable(bool isFolder) {
  const int n = isFolder ? m_folderCount : m_fileCount;
  for (int i = 0; i < n; ++i) {
    if (!IsSlotEmpty(isFolder, i)) continue;
    const int j = FindNextUsedSlot(isFolder, i);
    if (j == -1) break;
    MoveSlot(isFolder, j, i);
  }
  return RecountTable(isFolder);
}

void CQuarryDoc::CopyTable(bool isFolder, bool toSaved) {
  if (toSaved) {
    m_savedFolderCount = m_folderCount;
    m_savedFileCount = m_fileCount;
    if (isFolder) {
      m_savedFolders = m_folders;
    } else {
      m_savedFiles = m_files;
    }
  } else {
    m_folderCount = m_savedFolderCount;
    m_fileCount = m_savedFileCount;
    if (isFolder) {
      m_folders = m_savedFolders;
    } else {
      m_files = m_savedFiles;
    }
  }
}

void CQuarryDoc::TakeSnapshot() {
  CopyTable(true, true);
  CopyTable(false, true);
}

void CQuarryDoc::RestoreSnapshot() {
  CopyTable(true, false);
  CopyTable(false, false);
}

void CQuarryDoc::DeleteFiles(const int* indexes, int count) {
  for (int k = 0; k < count; ++k) ClearSlot(false, indexes[k]);
  CompactTable(false);
}

void CQuarryDoc::DeleteFolder(HTREEITEM item) {
  const int folder = FindFolderByItem(item);
  if (folder < 0) return;
  DeleteFolderTree(folder);
  CompactTable(true);
  CompactTable(false);
}

void CQuarryDoc::DeleteFolderTree(int folder) {
  for (int i = 0; i < kMaxFolders; ++i) {
    // A cleared slot has parent 0; the root's own slot must not recurse into itself.
    if (m_folders[i].parent == folder && i != folder) DeleteFolderTree(i);
  }
  for (int i = 0; i < kMaxFiles; ++i) {
    if (m_files[i].folder == folder) ClearSlot(false, i);
  }
  ClearSlot(true, folder);
}

int CQuarryDoc::InsertFolder(const std::string& name, int parent) {
  if (m_folderCount >= kMaxFolders) {
    m_ui.MessageBox(Format(msg::kFolderLimit, name.c_str()), MB_OK | MB_ICONERROR);
    return -1;
  }
  const int k = parent + 1;
  // Every folder from k on moves up by one. Renumbering their references in
  // one pass gives what moving them slot by slot gives, without a scan of the
  // whole file table per moved folder, which made tree imports slow.
  for (int i = m_folderCount - 1; i >= k; --i) m_folders[i + 1] = std::move(m_folders[i]);
  ClearSlot(true, k);
  ++m_folderCount;
  for (int i = k + 1; i < m_folderCount; ++i) {
    if (m_folders[i].parent >= k) ++m_folders[i].parent;
  }
  for (int i = 0; i < m_fileCount; ++i) {
    if (m_files[i].folder >= k) ++m_files[i].folder;
  }
  FolderEntry& folder = m_folders[k];
  folder.name = name;
  folder.parent = parent;
  folder.dirPos = 0;
  folder.dirSize = 0;
  folder.time = CurrentTime();
  if (IFolderTreeView* tree = FolderTree()) {
    const HTREEITEM parentItem = m_folders[parent].treeItem;
    folder.treeItem = tree->InsertFolderItem(name, parentItem);
    tree->ExpandItem(parentItem);
  }
  return k;
}

int CQuarryDoc::FindFile(int folder, const std::string& name) const {
  for (int i = 0; i < kMaxFiles; ++i) {
    if (m_files[i].folder == folder && m_files[i].name == name) return i;
  }
  for (int i = 0; i < kMaxFiles; ++i) {
    if (m_files[i].folder == folder && LastPathComponent(m_files[i].name) == name) return i;
  }
  return -1;
}

int CQuarryDoc::FindFolderByItem(HTREEITEM item) const {
  for (int i = 0; i < kMaxFolders; ++i) {
    if (m_folders[i].treeItem == item) return i;
  }
  return -1;
}

void CQuarryDoc::MarkModified() {
  if (IsModified()) return;
  SetTitle(Format("%s %s", GetTitle().c_str(), "*"));
  SetModifiedFlag(true);
}

std::string CQuarryDoc::RootFolderName() const {
  return m_archivePath.empty() ? std::string(kUntitled) : LastPathComponent(m_archivePath);
}

bool CQuarryDoc::RecreateTopFolder() {
  if (m_folderCount != 0) return false;
  FolderEntry& root = m_folders[0] = RootFolderEntry(RootFolderName());
  m_folderCount = 1;
  if (IFolderTreeView* tree = FolderTree()) {
    root.treeItem = tree->InsertFolderItem(root.name, TVI_ROOT);
    tree->ExpandItem(root.treeItem);
  }
  return true;
}

bool CQuarryDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  for (int i = 0; i < kMaxFolders; ++i) ClearSlot(true, i);
  for (int i = 0; i < kMaxFiles; ++i) ClearSlot(false, i);
  m_folderCount = 1;
  m_fileCount = 0;
  m_folders[0] = RootFolderEntry(kUntitled);
  m_header.reserved0 = 1;
  m_header.reserved12 = 0;
  m_header.createTime = CurrentTime();
  m_header.reserved24 = 0;
  m_header.maxFolderNameLen = 255;
  m_header.maxFileNameLen = 255;
  m_header.reserved36 = 0;
  m_header.reservedByte40 = 1;
  m_header.padding = {0, 0, 0};
  m_archivePath.clear();
  m_archiveStamp = ArchiveStamp{};
  TakeSnapshot();
  SetTitle(kUntitled);
  return true;
}

}  // namespace quarry
