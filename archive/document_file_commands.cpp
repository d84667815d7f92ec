// Save and Save As: the dialog, and the store into a file that takes the
// archive's place only once it is complete.
#include <algorithm>

#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "platform/text_format.h"

namespace quarry {

namespace {
constexpr const char* kTempName = "Quarry.tmp";
}

void CQuarryDoc::OnFileSave() { DoFileSave(); }

void CQuarryDoc::OnFileSaveAs() { RunSaveAsDialog(); }

bool CQuarryDoc::DoFileSave() {
  // A document never saved has no folder for the temporary file.
  if (m_archivePath.empty()) return RunSaveAsDialog();
  return SaveArchive(m_archivePath, nullptr);
}

bool CQuarryDoc::RunSaveAsDialog() {
  FileDialogRequest request;
  request.filter = msg::kArchiveFilter;
  request.defaultExtension = ".rez";
  request.confirmOverwrite = true;
  request.initialFolder = m_profile.GetProfileString(kProfileSection, "LastSaveFolder");
  std::string chosen;
  if (!m_ui.SaveFileDialog(request, chosen) || chosen.empty()) return false;
  m_profile.WriteProfileString(kProfileSection, "LastSaveFolder", ParentPath(chosen));
  return DoSaveAs(chosen);
}

bool CQuarryDoc::DoSaveAs(const std::string& chosen) {
  const std::string path = AbsolutePath(chosen);
  const std::string rootName = LastPathComponent(path);
  return SaveArchive(path, &rootName);
}

bool CQuarryDoc::SaveArchive(const std::string& path, const std::string* newRootName) {
  // Save replaces the archive, and both copy old contents out of it: it must be the file
  // that was loaded. Save As of entries that are all on disk reads nothing from it.
  const bool readsArchive = std::any_of(m_files.begin(), m_files.begin() + m_fileCount,
                                        [](const FileEntry& entry) { return !entry.IsPending(); });
  if ((!newRootName || readsArchive) && RefuseIfArchiveChanged()) return false;
  if (!CheckStorable()) return false;
  CReplacementFile out(path, kTempName);
  if (!out.Open()) {
    m_ui.MessageBox(Format(msg::kErrorOpening, out.WritePath().c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  std::optional<CFileException> lateError;
  ProgressScope progress(m_ui, Format("Saving %s", LastPathComponent(path).c_str()));
  try {
    CArchive ar(out.File(), CArchive::store);
    if (!Serialize(ar)) return false;
    lateError = out.Commit();
  } catch (const CFileException& error) {
    m_stored.reset();
    out.Discard();
    m_ui.MessageBox(error.what(), MB_OK | MB_ICONERROR);
    return false;
  }

  // The new archive is in place: from here on the document describes it.
  const StoreResult result = std::move(*m_stored);
  m_stored.reset();
  if (newRootName && m_folderCount > 0) {
    m_folders[0].name = *newRootName;
    if (IFolderTreeView* tree = FolderTree()) tree->SetItemText(m_folders[0].treeItem, *newRootName);
  }
  m_archivePath = path;
  ApplyStore(result);
  if (lateError) m_ui.MessageBox(lateError->what(), MB_OK | MB_ICONWARNING);
  return true;
}

void CQuarryDoc::ApplyStore(const StoreResult& result) {
  for (int i = 0; i < m_fileCount; ++i) {
    FileEntry& entry = m_files[i];
    if (result.offsets[i] == 0) continue;
    if (entry.IsPending()) {
      entry.name = entry.DisplayName();
      entry.diskPath.clear();
    }
    entry.offset = result.offsets[i];
  }
  for (int d = 0; d < m_folderCount; ++d) {
    m_folders[d].dirPos = result.dirPos[d];
    m_folders[d].dirSize = result.dirSize[d];
  }
  m_header = result.header;
  TakeSnapshot();
  SetTitle(LastPathComponent(m_archivePath));
  SetModifiedFlag(false);
  // A pending entry that could not be read waits for the next save.
  if (result.leftOutPending) MarkModified();
  RecordArchiveStamp();
}

}  // namespace quarry
