#include "transfer/desktop_export.h"

#include <cerrno>

#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text_format.h"
#include "transfer/extractor.h"
#include "transfer/transfer_messages.h"

namespace quarry {

template <typename Extraction>
ExportedCopies CDesktopExport::Export(bool withTree, Extraction&& extraction) {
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
  settings.ExtractFolder = withTree ? 1 : 0;
  CExtractor extractor(m_doc, settings, m_ui);
  copies.outcome = extraction(extractor);
  std::vector<FolderEntryInfo> written;
  if (ListFolder(destination, written)) {
    for (const FolderEntryInfo& entry : written) copies.paths.push_back(JoinPath(destination, entry.name));
  }
  return copies;
}

ExportedCopies CDesktopExport::ExportFiles(const std::vector<int>& files) {
  return Export(false, [&](CExtractor& extractor) { return extractor.ExtractFiles(files); });
}

ExportedCopies CDesktopExport::ExportFolder(int folder) {
  return Export(true, [&](CExtractor& extractor) { return extractor.ExtractFolder(folder); });
}

}  // namespace quarry
