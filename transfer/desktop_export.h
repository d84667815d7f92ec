#pragma once
#include <string>
#include <vector>

#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/desktop_export_folder.h"
#include "platform/interaction/ui_services.h"

namespace quarry {

// What an export wrote: the outcome of its extraction and the paths of the
// files and folders it left at the top of its folder.
struct ExportedCopies {
  Outcome outcome;
  std::vector<std::string> paths;
};

// Copies of entries for the desktop, extracted into a new sub-folder of the
// private export folder: files under their shown names, a folder with its
// tree, by the names rules of extraction.
class CDesktopExport {
 public:
  CDesktopExport(const CQuarryDoc& doc, CDesktopExportFolder& folder, IUiServices& ui)
      : m_doc(doc), m_folder(folder), m_ui(ui) {}

  // Files under their own names and folders with their trees, side by side.
  ExportedCopies ExportEntries(const std::vector<int>& files, const std::vector<int>& folders);
  ExportedCopies ExportFiles(const std::vector<int>& files) { return ExportEntries(files, {}); }
  ExportedCopies ExportFolder(int folder) { return ExportEntries({}, {folder}); }

  const CQuarryDoc& m_doc;
  CDesktopExportFolder& m_folder;
  IUiServices& m_ui;
};

}  // namespace quarry
