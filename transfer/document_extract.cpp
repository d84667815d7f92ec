// Extraction of selected entries and of whole folders to disk.
#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "platform/text_format.h"
#include "transfer/entry_copy.h"
#include "transfer/output_paths.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {
// File extraction recreates at most this many folder names above the files.
constexpr size_t kMaxChainNames = 20;
}  // namespace

// False means the caller must stop without copying. RefuseIfArchiveChanged returns true to refuse,
// hence the negation.
bool CQuarryDoc::OpenArchiveForExtraction(CFile& archive) {
  if (!archive.Open(m_archivePath, CFile::modeRead | CFile::typeBinary)) {
    m_ui.MessageBox(Format(msg::kErrorOpening, m_archivePath.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  return !RefuseIfArchiveChanged();
}

// The archive is opened before the destination is asked for, so nobody picks a folder for an
// archive that can't be read. Progress starts only once a destination is known.
void CQuarryDoc::ExtractFiles(const std::vector<int>& indexes) {
  CFile archive;
  if (!OpenArchiveForExtraction(archive)) return;
  const std::optional<std::string> destination = GetExtractionFolder();
  if (!destination) return;
  ProgressScope progress(m_ui, msg::kExtractingFiles);

  // A list row that maps to no entry has nothing to copy.
  std::vector<int> entries;
  for (int i : indexes) {
    if (i >= 0 && i < m_fileCount) entries.push_back(i);
  }

  OutputFolder folder{*destination};
  // All files go into one folder, whose path is taken from the first entry alone. The walk runs
  // upwards and stops before folder 0, so the top folder's name is left out. For a file in
  // Maps/Deep the chain is Deep, Maps, and the loop below enters it backwards. The length cap also
  // ends the walk if the parents form a loop.
  if (m_settings.ExtractFolder == 1 && !entries.empty()) {
    std::vector<const std::string*> chain;
    for (int f = m_files[entries.front()].folder; f > 0 && f < m_folderCount && chain.size() < kMaxChainNames;
         f = m_folders[f].parent) {
      chain.push_back(&m_folders[f].name);
    }
    for (auto name = chain.rbegin(); name != chain.rend(); ++name) {
      // A name that fails the check is skipped, and the names after it are entered one level
      // higher.
      if (IsSafeOutputName(**name)) folder = EnterOutputFolder(folder, **name);
    }
  }
  for (int i : entries) ExtractEntry(m_ui, archive, m_files[i], folder);
  archive.Close();
}

void CQuarryDoc::ExtractFolderItem(HTREEITEM item) { ExtractFolderIndex(FindFolderByItem(item)); }

void CQuarryDoc::ExtractFolderIndex(int folder) {
  if (folder < 0 || folder >= m_folderCount) return;
  CFile archive;
  if (!OpenArchiveForExtraction(archive)) return;
  const std::optional<std::string> destination = GetExtractionFolder();
  if (!destination) return;
  ProgressScope progress(m_ui, msg::kExtractingFiles);
  ExtractFolderTree(archive, folder, *destination);
  archive.Close();
}

void CQuarryDoc::ExtractFolderTree(CFile& archive, int folder, std::string destination) {
  ExtractFolderInto(archive, folder, OutputFolder{std::move(destination)});
}

// Writes a whole branch depth first, sub-folders before the folder's own files. A folder that gets
// no directory of its own, because names are off, its name contains ".rez" or the name check
// fails, puts its contents straight into the destination.
void CQuarryDoc::ExtractFolderInto(CFile& archive, int folder, const OutputFolder& destination) {
  const std::string& name = m_folders[folder].name;
  OutputFolder here = destination;
  if (m_settings.ExtractFolder == 1 && name.find(".rez") == std::string::npos && IsSafeOutputName(name)) {
    here = EnterOutputFolder(destination, name);
  }
  // A sub-folder always stands after its parent in the table.
  for (int i = folder + 1; i < m_folderCount; ++i) {
    // Starting after the folder itself means each recursion has a higher index, so it must end.
    if (m_folders[i].parent == folder) ExtractFolderInto(archive, i, here);
  }
  for (int i = 0; i < m_fileCount; ++i) {
    if (m_files[i].folder == folder) ExtractEntry(m_ui, archive, m_files[i], here);
  }
}

}  // namespace quarry
