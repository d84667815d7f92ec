// Loading an archive file into the document's tables.
#include <algorithm>

#include "archive/directory_records.h"
#include "archive/directory_source.h"
#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "archive/rez_banner.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text_format.h"

namespace quarry {

bool CQuarryDoc::Serialize(CArchive& ar) { return ar.IsLoading() ? Load(ar) : Store(ar); }

// Damage is reported here and gives false, while any other exception is passed on once the old
// tables are back. Path, title and stamp change only after the whole directory has been read.
bool CQuarryDoc::Load(CArchive& ar) {
  CFile& file = *ar.GetFile();
  const std::string title = LastPathComponent(file.GetFilePath());

  std::array<uint8_t, kBannerSize + kHeaderSize> start{};
  const size_t got = file.ReadAt(0, start.data(), start.size());
  // The signature is tested before the length, so a short file without it is called no Rez file,
  // and one that has it but ends early is called damaged. The buffer starts zeroed, so the bytes a
  // short read leaves out are defined.
  if (!HasRezSignature(start.data())) {
    m_ui.MessageBox(Format(msg::kNotRezFile, title.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }

  // Read into emptied tables; on damage or a read error the previous ones
  // come back untouched.
  auto oldFolders = m_folders;
  auto oldFiles = std::move(m_files);
  const int32_t oldFolderCount = m_folderCount;
  const int32_t oldFileCount = m_fileCount;
  const ArchiveHeader oldHeader = m_header;
  const auto restore = [&] {
    m_folders = oldFolders;
    m_files = std::move(oldFiles);
    m_folderCount = oldFolderCount;
    m_fileCount = oldFileCount;
    m_header = oldHeader;
  };
  try {
    if (got < start.size()) throw DamagedArchive("the file is too short to hold a header");
    m_header = DecodeHeader(start.data() + kBannerSize);
    m_folders.fill(FolderEntry{});
    m_files.assign(kMaxFiles, FileEntry{});
    // The top folder has to be counted before the first ReadDirectory, which takes the last
    // counted folder as the owner of the block.
    m_folderCount = 1;
    m_fileCount = 0;
    FolderEntry& root = m_folders[0] = RootFolderEntry(title);
    root.dirPos = m_header.rootDirPos;
    root.dirSize = m_header.rootDirSize;
    DirectorySource source(file, m_header.dataEnd);
    std::vector<uint32_t> openBlocks;
    ReadDirectory(source, m_header.rootDirPos, m_header.rootDirSize, openBlocks);
  } catch (const DamagedArchive& damage) {
    restore();
    m_ui.MessageBox(Format(msg::kDamagedArchive, title.c_str(), damage.what()), MB_OK | MB_ICONERROR);
    return false;
  } catch (...) {
    restore();
    throw;
  }

  TakeSnapshot();
  SetTitle(title);
  m_archivePath = AbsolutePath(file.GetFilePath());
  SetModifiedFlag(false);
  // The stamp is taken from m_archivePath, so the path must be set first.
  RecordArchiveStamp();
  return true;
}

// Reads one block of records into the last folder counted so far and descends into each sub-folder
// as soon as its record is read. Folders therefore lie in the table with each one directly
// followed by everything below it.
void CQuarryDoc::ReadDirectory(DirectorySource& source, uint32_t position, uint32_t size,
                               std::vector<uint32_t>& openBlocks) {
  // An empty block reads nothing: its position need not lie inside the file,
  // as after a save whose folder table was empty.
  if (size > 0 && uint64_t{position} + size > source.Length()) {
    throw DamagedArchive("a directory block lies outside the file");
  }
  // A block that contains itself, directly or further down, would never end.
  if (size > 0) {
    // Only the blocks now being read are listed, so two folders may share a block without counting
    // as a cycle.
    if (std::find(openBlocks.begin(), openBlocks.end(), position) != openBlocks.end()) {
      throw DamagedArchive("its directory blocks nest in a cycle");
    }
    openBlocks.push_back(position);
  }

  // Fixed before the loop, because m_folderCount grows with each sub-folder while the later
  // records still belong to this one.
  const int32_t p = m_folderCount - 1;
  uint64_t at = position;
  uint64_t consumed = 0;
  bool inFiles = false;
  while (consumed < size) {
    const uint32_t kind = source.ReadU32(at);
    // Folder records come before file records. Once a file has been read, any other kind ends the
    // block without an error.
    if (kind != kFileRecordKind && inFiles) break;
    if (kind != kFileRecordKind) {
      FolderRecord record;
      record.dirPos = source.ReadU32(at + 4);
      record.dirSize = source.ReadU32(at + 8);
      record.time = static_cast<int32_t>(source.ReadU32(at + 12));
      record.name = source.ReadText(at + kFolderRecordFixedSize);
      // The extra byte is the zero that ends the name: a name of 5 characters takes the fixed size
      // plus 6.
      const uint64_t length = kFolderRecordFixedSize + record.name.size() + 1;
      at += length;
      consumed += length;
      // The top folder already takes one of the kMaxFolders slots.
      if (m_folderCount >= kMaxFolders) throw DamagedArchive("it holds more than 255 folders");
      FolderEntry& folder = m_folders[m_folderCount];
      folder.name = std::move(record.name);
      folder.parent = p;
      folder.time = record.time;
      // Where the block lies in this file; a save computes them afresh.
      folder.dirPos = record.dirPos;
      folder.dirSize = record.dirSize;
      // A nameless folder is fine (importing "/" makes one), but not one
      // that would sit in the table as an empty slot below the count.
      if (IsSlotEmpty(true, m_folderCount)) throw DamagedArchive("a folder record is blank");
      // Counted only once the entry is filled, yet before descending, so that the nested call
      // finds this folder as its owner.
      ++m_folderCount;
      ReadDirectory(source, record.dirPos, record.dirSize, openBlocks);
    } else {
      inFiles = true;
      FileRecord record;
      record.offset = source.ReadU32(at + 4);
      record.size = source.ReadU32(at + 8);
      record.time = static_cast<int32_t>(source.ReadU32(at + 12));
      record.id = static_cast<int32_t>(source.ReadU32(at + 16));
      uint8_t typeField[kTypeFieldSize];
      source.Read(at + 20, typeField, kTypeFieldSize);
      record.type = DecodeTypeField(typeField);
      record.storedName = source.ReadText(at + kFileRecordFixedSize);
      // Two bytes for two terminators, that of the name and that of the empty second text: a name
      // of 4 characters takes the fixed size plus 6.
      const uint64_t length = kFileRecordFixedSize + record.storedName.size() + 2;
      source.Read(at + length - 1, typeField, 1);  // the empty second text must be in the file
      at += length;
      consumed += length;
      // Offset 0 marks a pending entry; contents never lie in the banner or header.
      if (record.offset < kContentsStart || uint64_t{record.offset} + record.size > source.Length()) {
        throw DamagedArchive("an entry's contents lie outside the file");
      }
      if (m_fileCount >= kMaxFiles) throw DamagedArchive("it holds more than 10000 files");
      FileEntry& entry = m_files[m_fileCount];
      // The record keeps name and type apart, and the table holds them joined: "readme" with type
      // "TXT" becomes "readme.TXT".
      entry.name = record.storedName + "." + record.type;
      entry.type = std::move(record.type);
      entry.folder = p;
      entry.time = record.time;
      entry.size = record.size;
      entry.id = record.id;
      entry.offset = record.offset;
      ++m_fileCount;
    }
  }
  // Matches the push above, which an empty block skips. When an exception passes by here, the list
  // is dropped along with Load's try block.
  if (size > 0) openBlocks.pop_back();
}

// Catches the file errors that Load passes on after restoring the tables, so a failed open leaves
// the previous document in place. The recent list gets the absolute path Load stored, not the one
// passed in.
bool CQuarryDoc::OpenDocumentFile(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
    m_ui.MessageBox(Format(msg::kErrorOpening, path.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  try {
    CArchive ar(file, CArchive::load);
    if (!Serialize(ar)) return false;
  } catch (const CFileException& error) {
    m_ui.MessageBox(error.what(), MB_OK | MB_ICONERROR);
    return false;
  }
  m_ui.AddToRecentFileList(m_archivePath);
  return true;
}

void CQuarryDoc::OnFileOpen() {
  FileDialogRequest request;
  request.filter = msg::kArchiveFilter;
  request.mustExist = true;
  request.initialFolder = m_profile.GetProfileString(kProfileSection, "LastOpenFolder");
  std::vector<std::string> chosen;
  if (!m_ui.OpenFileDialog(request, chosen) || chosen.empty()) return;
  const std::string& path = chosen.front();
  // The folder is remembered even when the open then fails.
  m_profile.WriteProfileString(kProfileSection, "LastOpenFolder", ParentPath(path));
  if (OpenDocumentFile(path)) UpdateAllViews(nullptr);
}

namespace {
// The identity of the file at `path`; not valid when there is none.
ArchiveStamp StampOf(const std::string& path) {
  FileStatus status;
  if (path.empty() || !GetFileStatus(path, status)) return ArchiveStamp{};
  // Device and inode tell apart a file put in place of the old one, even with equal size and time.
  return {true, status.size, status.modifiedSeconds, status.modifiedNanoseconds, status.device, status.inode};
}
}  // namespace

bool CQuarryDoc::ArchiveChangedOnDisk() const {
  // With no valid stamp there is nothing to compare, so no change is reported. An archive that has
  // since vanished yields an invalid stamp and counts as changed.
  return m_archiveStamp.valid && StampOf(m_archivePath) != m_archiveStamp;
}

// True means the user has been told and the caller must write nothing.
bool CQuarryDoc::RefuseIfArchiveChanged() {
  if (!ArchiveChangedOnDisk()) return false;
  m_ui.MessageBox(Format(msg::kArchiveChanged, m_archivePath.c_str()), MB_OK | MB_ICONERROR);
  return true;
}

void CQuarryDoc::RecordArchiveStamp() { m_archiveStamp = StampOf(m_archivePath); }

}  // namespace quarry
