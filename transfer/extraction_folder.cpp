// Where an Extract command writes: the default or a picked folder, and in it
// the project folder named after the archive.
#include "archive/quarry_doc.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "transfer/folder_browser.h"
#include "transfer/output_paths.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

// The title up to its first ".rez"; empty when it has none.
std::string ProjectName(const std::string& title) {
  const size_t end = title.find(".rez");
  return end == std::string::npos ? std::string() : title.substr(0, end);
}

}  // namespace

std::optional<std::string> CQuarryDoc::GetExtractionFolder() {
  std::string base;
  if (m_settings.ExtractDefault == 1) {
    // An empty default would put every output file at the file system's root.
    if (m_settings.DefaultFolder.empty()) {
      m_ui.MessageBox(msg::kNoDefaultFolder, MB_OK | MB_ICONERROR);
      return std::nullopt;
    }
    base = m_settings.DefaultFolder;
  } else {
    base = CFolderBrowser(m_ui).BrowseForFolder(nullptr, msg::kSelectExtractionFolder);
    if (base.empty()) return std::nullopt;
  }
  if (m_settings.ProjectFolder != 1) return base;
  const std::string project = ProjectName(GetTitle());
  if (!IsSafeOutputName(project)) return base;
  std::string destination = JoinPath(base, project);
  MakeFolder(destination);
  return destination;
}

}  // namespace quarry
