/*
 * Carries out what drags, drops and pastes ask of the archive. Export writes copies of entries to
 * disk and fills in their paths; TakeDiskPaths goes the other way and either opens archives or
 * inserts files and folders. MoveEntries and CopyEntries stay inside the document. The methods
 * that change it run their work through the frame's RunCommand, report the outcome and then select
 * the folder that received something.
 */
#include "ui/desktop/entry_transfers.h"

#include <algorithm>
#include <cctype>

#include "platform/file_system.h"
#include "transfer/desktop_export.h"
#include "transfer/importer.h"
#include "ui/frame/edit_messages.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry {

bool IsArchiveFileName(const std::string& path) {
  constexpr std::string_view kExtension = ".rez";
  // A bare ".rez" has no name before the extension and is no archive.
  if (path.size() <= kExtension.size()) return false;
  // Compares from the end backwards, lowering only the path's letters, so "A.REZ" matches. The
  // cast is needed because tolower is undefined for negative chars, as in UTF-8 names.
  return std::equal(kExtension.rbegin(), kExtension.rend(), path.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

CEntryTransfers::CEntryTransfers(CMainFrame& frame, const FrameServices& services)
    : m_frame(frame), m_services(services) {}

bool CEntryTransfers::Export(DraggedEntries& entries) {
  CDesktopExport exporter(m_services.doc, m_exports, m_services.ui);
  ExportedCopies copies = exporter.ExportEntries(entries.files, entries.folders);
  ReportOutcome(m_services.ui, copies.outcome);
  entries.paths = std::move(copies.paths);
  return !entries.paths.empty();
}

bool CEntryTransfers::NothingOpen() const {
  const CQuarryDoc& doc = m_services.doc;
  return doc.ArchivePath().empty() && !doc.IsModified();
}

void CEntryTransfers::TakeDiskPaths(const std::vector<std::string>& paths, int folder, bool mayOpen) {
  if (paths.empty()) return;
  // One other file among the paths is enough for all of them, archives included, to be inserted
  // rather than opened.
  if (mayOpen && NothingOpen() && std::all_of(paths.begin(), paths.end(), IsArchiveFileName)) {
    m_frame.OpenDroppedArchives(paths);
    return;
  }
  m_frame.RunCommand([&] {
    CImporter importer(m_services.doc, m_services.settings, m_services.ui);
    // A folder of -1, or one past the end of the table, falls back to folder 0.
    const int target = folder >= 0 && folder < m_services.doc.FolderCount() ? folder : 0;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (const std::string& path : paths) (IsFolder(path) ? folders : files).push_back(path);
    int shown = target;
    if (!files.empty()) {
      const Outcome outcome = importer.AddFiles(files, target);
      ReportOutcome(m_services.ui, outcome);
      // Cancelling among the files drops the folders too, and the shown folder stays.
      if (outcome.kind == Outcome::kCancelled) return;
    }
    for (const std::string& path : folders) {
      const Outcome outcome = importer.InsertDiskFolder(path, target);
      ReportOutcome(m_services.ui, outcome);
      // With several folders, the last one inserted is shown; with none, the target.
      if (outcome.index >= 0) shown = outcome.index;
      if (outcome.kind == Outcome::kCancelled) break;
    }
    ShowFolder(shown);
  });
}

bool CEntryTransfers::IntoOwnTree(const DraggedEntries& entries, int folder) const {
  const CQuarryDoc& doc = m_services.doc;
  return std::any_of(entries.folders.begin(), entries.folders.end(), [&](int moved) {
    if (moved < 0 || moved >= doc.FolderCount()) return false;
    const std::vector<int> tree = doc.FolderTreeIndexes(moved);
    // The binary search relies on FolderTreeIndexes giving its indexes in ascending order.
    return std::binary_search(tree.begin(), tree.end(), folder);
  });
}

bool CEntryTransfers::CanReceive(const DraggedEntries& entries, int folder) const {
  const CQuarryDoc& doc = m_services.doc;
  if (folder < 0 || folder >= doc.FolderCount()) return false;
  if (IntoOwnTree(entries, folder)) return false;
  // One entry from elsewhere is enough. Files of folder 3 dropped on folder 3 are refused, but
  // together with a file of folder 5 they are accepted.
  const bool folderMoves = std::any_of(entries.folders.begin(), entries.folders.end(), [&](int moved) {
    return moved >= 0 && moved < doc.FolderCount() && doc.Folders()[moved].parent != folder;
  });
  return folderMoves || std::any_of(entries.files.begin(), entries.files.end(), [&](int file) {
    return file >= 0 && file < doc.FileCount() && doc.Files()[static_cast<size_t>(file)].folder != folder;
  });
}

void CEntryTransfers::MoveEntries(const DraggedEntries& entries, int folder) {
  m_frame.RunCommand([&] {
    const Outcome outcome = m_services.doc.MoveEntries(entries.files, entries.folders, folder);
    ReportOutcome(m_services.ui, outcome);
    if (outcome.index >= 0) ShowFolder(outcome.index);
  });
}

void CEntryTransfers::CopyEntries(const DraggedEntries& entries, int folder) {
  // Copies over their own originals would only ask to replace them; a
  // folder into its own tree is refused, and told.
  if (!IntoOwnTree(entries, folder) && !CanReceive(entries, folder)) return;
  m_frame.RunCommand([&] {
    const Outcome outcome = m_services.doc.CopyEntries(entries.files, entries.folders, folder);
    ReportOutcome(m_services.ui, outcome);
    // A copy that names no folder of its own shows the receiving one, whereas a move without an
    // index leaves the selection alone.
    if (outcome.Succeeded()) ShowFolder(outcome.index >= 0 ? outcome.index : folder);
  });
}

void CEntryTransfers::ShowFolder(int folder) {
  CLeftView& tree = *m_frame.GetTreePane();
  // Selecting the folder again is skipped when it is already the selected one.
  if (tree.GetSelectedFolder() != folder) tree.SelectFolder(folder);
}

}  // namespace quarry
