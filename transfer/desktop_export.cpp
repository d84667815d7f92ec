#include "transfer/desktop_export.h"

#include <cerrno>

#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "transfer/extractor.h"
#include "transfer/transfer_messages.h"

namespace quarry {

ExportedCopies CDesktopExport::ExportEntries(const std::vector<int>& files, const std::vector<int>& folders) {
  ExportedCopies copies;
  const std::string destination = m_folder.NewSubFolder();
  if (destination.empty()) {
    // No folder to make them in: the last mkdir says why, or there is no base folder at all.
    const int error = m_folder.Path().empty() ? ENOENT : errno;
    copies.outcome = Outcome::Refused(Format(msg::kCantCreateOutput, m_folder.Path().c_str(), ErrorReason(error).c_str()));
    return copies;
  }
  // Straight into the new folder: no picker, no project folder.
  TransferSettings settings;
  settings.DefaultFolder = destination;
  settings.ExtractDefault = 1;
  settings.ProjectFolder = 0;
  // Files without the names of their folders, folders with the names below them.
  settings.ExtractFolder = 0;
  if (!files.empty()) copies.outcome = CExtractor(m_doc, settings, m_ui).ExtractFiles(files);
  settings.ExtractFolder = 1;
  if (!folders.empty()) {
    Outcome trees = CExtractor(m_doc, settings, m_ui).ExtractEntries({}, folders);
    if (files.empty()) {
      copies.outcome = std::move(trees);
    } else {
      copies.outcome.Absorb(std::move(trees));
    }
  }
  std::vector<FolderEntryInfo> written;
  if (ListFolder(destination, written)) {
    for (const FolderEntryInfo& entry : written) copies.paths.push_back(JoinPath(destination, entry.name));
  }
  return copies;
}

}  // namespace quarry
