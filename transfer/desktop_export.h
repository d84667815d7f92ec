#pragma once
#include <string>
#include <vector>

#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/desktop_export_folder.h"
#include "platform/ui_services.h"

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

  ExportedCopies ExportFiles(const std::vector<int>& files);
  ExportedCopies ExportFolder(int folder);

 private:
  // `withTree` keeps folder names, as a folder extraction with them does.
  template <typename Extraction>
  ExportedCopies Export(bool withTree, Extraction&& extraction);

  const CQuarryDoc& m_doc;
  CDesktopExportFolder& m_folder;
  IUiServices& m_ui;
};

}  // namespace quarry
