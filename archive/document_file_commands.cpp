// Open, Save and Save As: the dialogs, the load through the reader, and the
// store into a file that takes the archive's place only once it is complete.
#include <algorithm>
#include <map>
#include <tuple>

#include "archive/archive_limits.h"
#include "archive/directory_source.h"
#include "archive/disk_names.h"
#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "archive/rez_reader.h"
#include "archive/rez_writer.h"
#include "archive/store_result.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/in_place_update.h"
#include "platform/replacement_file.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {
// How long a save waits for another writer of the same archive to finish.
constexpr double kLockWaitSeconds = 5;

std::string ReadOnlyText(const std::string& path) { return Format(msg::kArchiveReadOnly, path.c_str()); }
}  // namespace

bool CQuarryDoc::OpenDocumentFile(const std::string& path) {
  const Outcome outcome = Open(path);
  ReportOutcome(m_ui, outcome);
  return outcome.Succeeded();
}

Outcome CQuarryDoc::Open(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
    return Outcome::Refused(Format(msg::kErrorOpening, path.c_str(), ErrorReason(file.LastOpenError()).c_str()));
  }
  const std::string title = LastPathComponent(file.GetFilePath());
  // A refused file leaves the document as it was.
  try {
    std::optional<LoadedArchive> loaded = CRezReader(file).Read();
    if (!loaded) return Outcome::Refused(Format(msg::kNotRezFile, title.c_str()));
    // The identity of the file just read, not of whatever the path names by now.
    ApplyLoad(std::move(*loaded), file.GetFilePath(), StampOf(file));
  } catch (const DamagedArchive& damage) {
    return Outcome::Refused(Format(msg::kDamagedArchive, title.c_str(), Translated(damage.what()).c_str()));
  } catch (const CFileException& error) {
    return Outcome::Refused(error.what());
  }
  m_ui.AddToRecentFileList(m_archivePath);
  Outcome outcome;
  // The editor says once what no extraction will write; the command line has verify for it.
  if (!TableViews().empty()) {
    constexpr size_t kListed = 20;  // the rest are counted
    std::string names = UnwritableNamesMessage(title, FindUnwritableNames(*this), kListed);
    if (!names.empty()) outcome.AddProblem(std::move(names));
  }
  return outcome;
}

void CQuarryDoc::ApplyLoad(LoadedArchive loaded, const std::string& path, const ArchiveStamp& stamp) {
  m_folders = std::move(loaded.folders);
  m_files = std::move(loaded.files);
  m_header = loaded.header;
  SetArchivePath(AbsolutePath(path));
  m_archiveStamp = stamp;
  // A lock taken for another archive is not this one's.
  if (!m_lock.Holds(m_archivePath)) m_lock.Release();
  ClearHistory();
  SetTitle(LastPathComponent(path));
  SetModifiedFlag(false);
  Tell([](ITableView& view) { view.OnTablesReplaced(); });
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
  OpenDocumentFile(path);
}

void CQuarryDoc::OnFileSave() { ReportOutcome(m_ui, SaveOrOfferSaveAs()); }

void CQuarryDoc::OnFileSaveAs() { ReportOutcome(m_ui, RunSaveAsDialog()); }

bool CQuarryDoc::DoFileSave() {
  const Outcome outcome = SaveOrOfferSaveAs();
  ReportOutcome(m_ui, outcome);
  return outcome.Succeeded();
}

Outcome CQuarryDoc::Save() {
  // A document never saved has no folder for the temporary file.
  if (m_archivePath.empty()) return RunSaveAsDialog();
  return SaveArchive(m_archivePath, false, m_saveChangesOnly);
}

Outcome CQuarryDoc::SaveWhole() {
  if (m_archivePath.empty()) return RunSaveAsDialog();
  return SaveArchive(m_archivePath, false, false);
}

Outcome CQuarryDoc::SaveOrOfferSaveAs() {
  if (m_archivePath.empty() || !CReplacementFile(m_archivePath).TargetIsReadOnly()) return Save();
  const std::string refusal = ReadOnlyText(m_archivePath);
  if (m_ui.MessageBox(Format(msg::kOfferSaveAs, refusal.c_str()), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return Outcome::Cancelled();
  }
  return RunSaveAsDialog();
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
  return SaveArchive(AbsolutePath(chosen), true, false);
}

Outcome CQuarryDoc::SaveArchive(const std::string& path, bool saveAs, bool changesOnly) {
  // One writer at a time: another save of this archive finishes first.
  CArchiveLock ownLock;
  if (!m_lock.Holds(path)) {
    switch (ownLock.Acquire(path, kLockWaitSeconds)) {
      case CArchiveLock::kLocked: break;
      case CArchiveLock::kBusy: return Outcome::Refused(Format(msg::kArchiveBusy, path.c_str()));
      case CArchiveLock::kCannotOpen:
        return Outcome::Refused(Format(msg::kErrorOpening, path.c_str(), ErrorReason(ownLock.LastOpenError()).c_str()));
    }
  }
  // Save replaces the archive, and both copy old contents out of it: it must be the file
  // that was loaded. Save As of entries that are all on disk reads nothing from it.
  const bool readsArchive =
      std::any_of(m_files.begin(), m_files.end(), [](const FileEntry& entry) { return !entry.IsPending(); });
  const bool checksArchive = !saveAs || readsArchive;
  if (checksArchive) {
    if (std::string problem = ArchiveChangedProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
  }
  CRezWriter writer(*this, m_ui, m_saveJobs);
  if (std::string problem = writer.StoreProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
  CReplacementFile out(path);
  // A folder or anything else that is no file is never replaced.
  if (!out.TargetIsReplaceable())
    return Outcome::Refused(Format(msg::kErrorOpening, path.c_str(), Translated(msg::kNotAPlainFile).c_str()));
  // What its owner made read-only for this user is not replaced behind its back.
  if (out.TargetIsReadOnly()) return Outcome::Refused(ReadOnlyText(path));
  if (SavesInPlace(path, saveAs, changesOnly, writer)) return SaveInPlace(writer);
  if (!out.Open()) {
    return Outcome::Refused(
        Format(msg::kCantSave, path.c_str(), ErrorReason(out.File().LastOpenError()).c_str()));
  }

  StoreResult result;
  Outcome outcome;
  std::optional<CFileException> lateError;
  ArchiveStamp written;
  ProgressScope progress(m_ui, Format(N_("Saving %s"), LastPathComponent(path).c_str()));
  try {
    outcome = writer.Write(out.File(), result);
    if (!outcome.Succeeded()) return outcome;
    // A program that does not take the lock may still have replaced the archive meanwhile.
    if (checksArchive) {
      if (std::string problem = ArchiveChangedProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
    }
    lateError = out.Commit();
    written = StampOf(out.File());
  } catch (const CFileException& error) {
    out.Discard();
    if (error.Error() == EEXIST) return Outcome::Refused(Format(msg::kArchiveAppeared, out.TargetPath().c_str()));
    // The temporary file is gone: what the user knows is the archive, which is as it was.
    if (error.Path() == out.WritePath()) {
      return Outcome::Refused(Format(msg::kCantSave, path.c_str(), ErrorReason(error.Error()).c_str()));
    }
    return Outcome::Refused(error.what());
  }

  // The new archive is in place: from here on the document describes it.
  // A save to the loaded archive keeps the root as it is, renamed or not.
  if (saveAs) {
    SetArchivePath(path);
    if (FolderCount() > 0) Tell([](ITableView& view) { view.OnFolderRenamed(0); });
  }
  m_archiveStamp = written;
  // A lock held on the file just replaced guards nothing any more; the new
  // file has been locked since it was made, and the lock goes over to it.
  if (m_lock.Holds(path)) {
    m_lock.TakeOver(out.File(), path);
  } else {
    m_lock.Release();
  }
  ApplyStore(result, false);
  if (lateError) outcome.AddProblem(lateError->what());
  // The other names of the old file still reach it, not the saved archive.
  // A save in place never gets here: it keeps them.
  if (out.TargetHasOtherLinks()) {
    m_ui.MessageBox(Format(msg::kOtherLinksKeepOld, path.c_str()), MB_OK | MB_ICONWARNING);
  }
  return outcome;
}

bool CQuarryDoc::SavesInPlace(const std::string& path, bool saveAs, bool changesOnly, const CRezWriter& writer) const {
  // Save As and a new archive get the compact layout a fresh create gives.
  if (!changesOnly || saveAs || path != m_archivePath || !m_archiveStamp.valid) return false;
  // Past a quarter of unused bytes the file is compacted instead.
  const CRezWriter::InPlaceSize size = writer.InPlaceSizeFrom(m_archiveStamp.size);
  return size.length <= kLargestArchiveEnd && size.unused * 4 <= size.length;
}

Outcome CQuarryDoc::SaveInPlace(CRezWriter& writer) {
  CInPlaceUpdate update(m_archivePath);
  if (!update.Open()) {
    return Outcome::Refused(
        Format(msg::kErrorOpening, m_archivePath.c_str(), ErrorReason(update.File().LastOpenError()).c_str()));
  }
  const std::string changed = Format(msg::kArchiveChanged, m_archivePath.c_str());
  // Only the very file that was loaded is written to.
  if (StampOf(update.File()) != m_archiveStamp) return Outcome::Refused(changed);

  StoreResult result;
  Outcome outcome;
  ProgressScope progress(m_ui, Format(N_("Saving %s"), LastPathComponent(m_archivePath).c_str()));
  try {
    outcome = writer.Append(update.File(), update.OldLength(), result);
    if (outcome.Succeeded()) {
      update.SyncAppended();
      // A program that does not take the lock may have put another file at the path.
      if (StampOf(m_archivePath) != StampOf(update.File())) outcome = Outcome::Refused(changed);
    }
    if (outcome.Succeeded()) {
      const auto old = EncodeHeader(m_header);
      const auto header = EncodeHeader(result.header);
      update.Switch(kHeaderPosition, old, header);
    }
  } catch (const CFileException& error) {
    outcome = Outcome::Refused(error.what());
  }
  if (!outcome.Succeeded()) {
    update.Discard();
    // The file is still the archive the document describes, though its
    // length or time may show the attempt.
    if (StampOf(m_archivePath) == StampOf(update.File())) m_archiveStamp = StampOf(update.File());
    return outcome;
  }
  // The file is still the one loaded, and a lock held on it goes on guarding it.
  m_archiveStamp = StampOf(update.File());
  ApplyStore(result, true);
  return outcome;
}

namespace {

// What an entry's contents are: a range of the archive, or a disk file.
using ContentsKey = std::tuple<uint32_t, uint32_t, std::string>;
ContentsKey ContentsOf(const FileEntry& entry) { return {entry.offset, entry.size, entry.diskPath}; }

// The entry as the save stored it at `offset`.
void MoveToStored(FileEntry& entry, uint32_t offset) {
  if (entry.IsPending()) entry.diskPath.clear();
  entry.offset = offset;
}

}  // namespace

void CQuarryDoc::ApplyStore(const StoreResult& result, bool oldBytesKept) {
  std::map<ContentsKey, uint32_t> stored;
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (result.offsets[i] == 0) continue;
    stored.emplace(ContentsOf(m_files[i]), result.offsets[i]);
    MoveToStored(m_files[i], result.offsets[i]);
    // Its bytes are its own now; a copy in the history keeps its mark, to get its own again.
    m_files[i].copied = false;
  }
  // Entries out of the tables follow theirs, known by their contents; one
  // whose bytes the save did not keep takes its steps out of the history.
  m_history.RebaseFiles([&stored, oldBytesKept](FileEntry& entry) {
    const auto found = stored.find(ContentsOf(entry));
    if (found != stored.end()) {
      MoveToStored(entry, found->second);
      return true;
    }
    return entry.IsPending() || oldBytesKept;
  });
  for (size_t d = 0; d < m_folders.size(); ++d) {
    m_folders[d].dirPos = result.dirPos[d];
    m_folders[d].dirSize = result.dirSize[d];
  }
  m_header = result.header;
  Tell([](ITableView& view) { view.OnEntriesStored(); });
  m_history.MarkSaved();
  SetTitle(LastPathComponent(m_archivePath));
  SetModifiedFlag(false);
  // A pending entry that could not be read waits for the next save.
  if (result.leftOutPending) {
    m_history.ForgetSavedState();
    MarkModified();
  }
  TellChangesDone();
}

std::string CQuarryDoc::ArchiveChangedProblem() const {
  if (!m_archiveStamp.valid || StampOf(m_archivePath) == m_archiveStamp) return std::string();
  return Format(msg::kArchiveChanged, m_archivePath.c_str());
}

CQuarryDoc::ArchiveAccess CQuarryDoc::OpenArchive(CFile& file) const {
  if (m_archivePath.empty() || !file.Open(m_archivePath, CFile::modeRead | CFile::typeBinary)) {
    return ArchiveAccess::kCannotOpen;
  }
  if (m_archiveStamp.valid && StampOf(file) != m_archiveStamp) {
    file.Abort();
    return ArchiveAccess::kChanged;
  }
  return ArchiveAccess::kOpen;
}

std::string CQuarryDoc::CannotOpenArchiveText(const CFile& file) const {
  const std::string reason = m_archivePath.empty() ? std::string(msg::kNotSavedYet) : ErrorReason(file.LastOpenError());
  return Format(msg::kErrorOpening, m_archivePath.c_str(), Translated(reason.c_str()).c_str());
}

bool CQuarryDoc::LockArchive(const std::string& path) {
  return m_lock.Acquire(path, kLockWaitSeconds) != CArchiveLock::kBusy;
}

}  // namespace quarry
