// Open, Save and Save As: the dialogs, the load through the reader, and the
// store into a file that takes the archive's place only once it is complete.
#include <algorithm>

#include "archive/directory_source.h"
#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "archive/rez_reader.h"
#include "archive/rez_writer.h"
#include "archive/store_result.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "platform/text_format.h"

namespace quarry {

namespace {
constexpr const char* kTempName = "Quarry.tmp";
}

bool CQuarryDoc::OpenDocumentFile(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
    m_ui.MessageBox(Format(msg::kErrorOpening, path.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  const std::string title = LastPathComponent(file.GetFilePath());
  // A refused file leaves the document as it was.
  try {
    std::optional<LoadedArchive> loaded = CRezReader(file).Read(title);
    if (!loaded) {
      m_ui.MessageBox(Format(msg::kNotRezFile, title.c_str()), MB_OK | MB_ICONERROR);
      return false;
    }
    ApplyLoad(std::move(*loaded), file.GetFilePath());
  } catch (const DamagedArchive& damage) {
    m_ui.MessageBox(Format(msg::kDamagedArchive, title.c_str(), damage.what()), MB_OK | MB_ICONERROR);
    return false;
  } catch (const CFileException& error) {
    m_ui.MessageBox(error.what(), MB_OK | MB_ICONERROR);
    return false;
  }
  m_ui.AddToRecentFileList(m_archivePath);
  return true;
}

void CQuarryDoc::ApplyLoad(LoadedArchive loaded, const std::string& path) {
  m_folders = std::move(loaded.folders);
  m_files = std::move(loaded.files);
  m_header = loaded.header;
  m_archivePath = AbsolutePath(path);
  ClearHistory();
  SetTitle(LastPathComponent(path));
  SetModifiedFlag(false);
  RecordArchiveStamp();
}

void CQuarryDoc::OnFileOpen() {
  FileDialogRequest request;
  request.filter = msg::kArchiveFilter;
  request.mustExist = true;
  request.initialFolder = m_profile.GetProfileString(kProfileSection, "LastOpenFolder");
  std::vector<std::string> chosen;
  if (!m_ui.OpenFileDialog(request, chosen) || chosen.empty()) return;
  const std::string& path = chosen.front();
  m_profile.WriteProfileString(kProfileSection, "LastOpenFolder", ParentPath(path));
  if (OpenDocumentFile(path)) UpdateAllViews(nullptr);
}

void CQuarryDoc::OnFileSave() { ReportOutcome(m_ui, Save()); }

void CQuarryDoc::OnFileSaveAs() { ReportOutcome(m_ui, RunSaveAsDialog()); }

bool CQuarryDoc::DoFileSave() {
  const Outcome outcome = Save();
  ReportOutcome(m_ui, outcome);
  return outcome.Succeeded();
}

Outcome CQuarryDoc::Save() {
  // A document never saved has no folder for the temporary file.
  if (m_archivePath.empty()) return RunSaveAsDialog();
  return SaveArchive(m_archivePath, nullptr);
}

Outcome CQuarryDoc::RunSaveAsDialog() {
  FileDialogRequest request;
  request.filter = msg::kArchiveFilter;
  request.defaultExtension = ".rez";
  request.confirmOverwrite = true;
  request.initialFolder = m_profile.GetProfileString(kProfileSection, "LastSaveFolder");
  std::string chosen;
  if (!m_ui.SaveFileDialog(request, chosen) || chosen.empty()) return Outcome::Cancelled();
  m_profile.WriteProfileString(kProfileSection, "LastSaveFolder", ParentPath(chosen));
  return SaveAs(chosen);
}

Outcome CQuarryDoc::SaveAs(const std::string& chosen) {
  const std::string path = AbsolutePath(chosen);
  const std::string rootName = LastPathComponent(path);
  return SaveArchive(path, &rootName);
}

Outcome CQuarryDoc::SaveArchive(const std::string& path, const std::string* newRootName) {
  // Save replaces the archive, and both copy old contents out of it: it must be the file
  // that was loaded. Save As of entries that are all on disk reads nothing from it.
  const bool readsArchive =
      std::any_of(m_files.begin(), m_files.end(), [](const FileEntry& entry) { return !entry.IsPending(); });
  if (!newRootName || readsArchive) {
    if (std::string problem = ArchiveChangedProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
  }
  CRezWriter writer(*this, m_ui);
  if (std::string problem = writer.StoreProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
  CReplacementFile out(path, kTempName);
  if (!out.Open()) return Outcome::Refused(Format(msg::kErrorOpening, out.WritePath().c_str()));

  StoreResult result;
  Outcome outcome;
  std::optional<CFileException> lateError;
  ProgressScope progress(m_ui, Format("Saving %s", LastPathComponent(path).c_str()));
  try {
    outcome = writer.Write(out.File(), result);
    if (!outcome.Succeeded()) return outcome;
    lateError = out.Commit();
  } catch (const CFileException& error) {
    out.Discard();
    return Outcome::Refused(error.what());
  }

  // The new archive is in place: from here on the document describes it.
  if (newRootName && FolderCount() > 0) {
    m_folders[0].name = *newRootName;
    if (IFolderTreeView* tree = FolderTree()) tree->OnFolderRenamed(0);
  }
  m_archivePath = path;
  ApplyStore(result);
  if (lateError) outcome.AddProblem(lateError->what());
  return outcome;
}

void CQuarryDoc::ApplyStore(const StoreResult& result) {
  for (size_t i = 0; i < m_files.size(); ++i) {
    FileEntry& entry = m_files[i];
    if (result.offsets[i] == 0) continue;
    if (entry.IsPending()) {
      entry.name = entry.DisplayName();
      entry.diskPath.clear();
    }
    entry.offset = result.offsets[i];
  }
  for (size_t d = 0; d < m_folders.size(); ++d) {
    m_folders[d].dirPos = result.dirPos[d];
    m_folders[d].dirSize = result.dirSize[d];
  }
  m_header = result.header;
  // The offsets now refer to the new file: no step before the save applies to it.
  ClearHistory();
  SetTitle(LastPathComponent(m_archivePath));
  SetModifiedFlag(false);
  // A pending entry that could not be read waits for the next save.
  if (result.leftOutPending) {
    m_history.ForgetSavedState();
    MarkModified();
  }
  RecordArchiveStamp();
}

std::string CQuarryDoc::ArchiveChangedProblem() const {
  if (!m_archiveStamp.valid || StampOf(m_archivePath) == m_archiveStamp) return std::string();
  return Format(msg::kArchiveChanged, m_archivePath.c_str());
}

void CQuarryDoc::RecordArchiveStamp() { m_archiveStamp = StampOf(m_archivePath); }

}  // namespace quarry
