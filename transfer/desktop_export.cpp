#include "transfer/desktop_export.h"

#include "platform/disk_path.h"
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
    copies.outcome = Outcome::Refused(Format(msg::kCantCreateOutput, m_folder.Path().c_str()));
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
