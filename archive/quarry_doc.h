#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/document_views.h"
#include "archive/store_result.h"
#include "archive/table_entries.h"
#include "archive/transfer_settings.h"
#include "platform/archive_stream.h"
#include "platform/document.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/ui_services.h"

namespace quarry {

inline constexpr int kMaxFolders = 255;
inline constexpr int kMaxFiles = 10000;

class DirectorySource;
struct OutputFolder;

// Identity of the archive file as it was last loaded or saved, so that a
// change by another program is noticed before the file is read again.
struct ArchiveStamp {
  bool valid = false;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  uint64_t device = 0;
  uint64_t inode = 0;

  bool operator==(const ArchiveStamp&) const = default;
};

// The open archive: its whole directory in two fixed tables, their snapshot
// for Undo, the header and the path of the file the offsets refer to.
// Contents are never held here; they stay in the archive or the disk files.
class CQuarryDoc : public CDocument {
 public:
  CQuarryDoc(IUiServices& ui, IProfile& profile, TransferSettings& settings);
  ~CQuarryDoc() override;

  // --- Life cycle (document_slots.cpp, document_load.cpp)
  bool OnNewDocument() override;
  // Loads or stores by the archive's mode; false when the file was refused
  // or the store was abandoned (the message has been shown).
  bool Serialize(CArchive& ar);

  // --- File commands (57601, 57603, 57604)
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // Opening by path (command line, recent files, a drop); false when refused.
  bool OpenDocumentFile(const std::string& path);
  // Save, or Save As when the document has no archive path; true when saved.
  bool DoFileSave();
  // Save As to a chosen path, the part of Save As after its dialog.
  bool DoSaveAs(const std::string& chosen);

  // --- Slot operations (document_slots.cpp)
  void ClearSlot(bool isFolder, int i);
  bool IsSlotEmpty(bool isFolder, int i) const;
  int RecountTable(bool isFolder);
  int FindNextUsedSlot(bool isFolder, int from) const;
  void MoveSlot(bool isFolder, int from, int to);
  void RenumberFolder(int from, int to);
  int CompactTable(bool isFolder);
  void CopyTable(bool isFolder, bool toSaved);
  void DeleteFiles(const int* indexes, int count);
  void DeleteFolder(HTREEITEM item);
  void DeleteFolderTree(int folder);
  // The new folder's index, or -1 (after a message) when the table is full.
  int InsertFolder(const std::string& name, int parent);
  int FindFile(int folder, const std::string& name) const;
  int FindFolderByItem(HTREEITEM item) const;
  void MarkModified();
  // Working tables to saved tables, and back (Undo).
  void TakeSnapshot();
  void RestoreSnapshot();
  // The root's name: the archive's file name, or "Untitled" without one.
  std::string RootFolderName() const;
  // Recreates the top folder when the folder table is empty; false when it was not empty.
  bool RecreateTopFolder();

  // --- Import (transfer/)
  // False when an archive limit stopped the import (after a message).
  bool AddFiles(const std::vector<std::string>& paths, int folder);
  bool AddFolderTree(std::string path, int parent, bool includeSubFolders, bool topLevel);
  // Inserts a disk folder into `target`, asking or deciding by the settings
  // whether its sub-folders come along.
  bool InsertDiskFolder(const std::string& path, int target);

  // --- Extraction (transfer/)
  // The destination folder, or nothing when the user cancelled the picker.
  std::optional<std::string> GetExtractionFolder();
  void ExtractFiles(const std::vector<int>& indexes);
  void ExtractFolderItem(HTREEITEM item);
  // The whole folder at a table index, for callers without a tree.
  void ExtractFolderIndex(int folder);
  void ExtractFolderTree(CFile& archive, int folder, std::string destination);

  // --- The archive on disk
  // True when the file at m_archivePath is no longer the one loaded or saved.
  bool ArchiveChangedOnDisk() const;
  // Shows the message and returns true when the archive changed on disk.
  bool RefuseIfArchiveChanged();
  // Records the identity of the file at m_archivePath.
  void RecordArchiveStamp();

  IUiServices& Ui() const { return m_ui; }
  IProfile& Profile() const { return m_profile; }
  TransferSettings& Settings() const { return m_settings; }
  // The document's first and second views, when it has them.
  IFolderTreeView* FolderTree() const;
  IFileListView* FileList() const;

  // The tables, public in the framework's style: the views and the commands
  // read them; they change only through the operations above.
  std::array<FolderEntry, kMaxFolders> m_folders;
  std::vector<FileEntry> m_files;
  std::array<FolderEntry, kMaxFolders> m_savedFolders;
  std::vector<FileEntry> m_savedFiles;
  int32_t m_folderCount = 0;
  int32_t m_fileCount = 0;
  int32_t m_savedFolderCount = 0;
  int32_t m_savedFileCount = 0;
  ArchiveHeader m_header;
  std::string m_archivePath;
  ArchiveStamp m_archiveStamp;

 private:
  // --- Load (document_load.cpp)
  bool Load(CArchive& ar);
  void ReadDirectory(DirectorySource& source, uint32_t position, uint32_t size,
                     std::vector<uint32_t>& openBlocks);

  // --- Store (document_store.cpp)
  // Writes the archive into ar's file and keeps what it wrote in m_stored;
  // the tables do not change until ApplyStore.
  bool Store(CArchive& ar);
  bool WriteContents(CArchive& ar, StoreResult& result);
  bool WriteDirectories(CArchive& ar, StoreResult& result);
  // Refuses, with a message, a table the format cannot hold.
  bool CheckStorable();

  // --- Saving (document_file_commands.cpp)
  bool RunSaveAsDialog();
  // Stores into a file that replaces (or creates) `path`; `newRootName`
  // renames the root once the file is in place (Save As).
  bool SaveArchive(const std::string& path, const std::string* newRootName);
  void ApplyStore(const StoreResult& result);

  std::optional<StoreResult> m_stored;

  // --- Extraction (transfer/document_extract.cpp)
  // Opens the archive for reading; false (after a message) when it cannot be
  // opened or was changed by another program.
  bool OpenArchiveForExtraction(CFile& archive);
  void ExtractFolderInto(CFile& archive, int folder, const OutputFolder& destination);

  IUiServices& m_ui;
  IProfile& m_profile;
  TransferSettings& m_settings;
};

}  // namespace quarry
