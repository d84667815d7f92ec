// Insert, Extract and Settings in the window: what the active pane selects is handed
// to the import and the extraction.
#include "transfer/extractor.h"
#include "transfer/folder_browser.h"
#include "transfer/importer.h"
#include "platform/text/text_format.h"
#include "ui/frame/edit_messages.h"
#include "ui/list/file_list_text.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry {

namespace {

// After the problems, if any: what the extraction wrote, and where.
void ReportExtraction(IUiServices& ui, const CExtractor& extractor, const Outcome& outcome) {
  ReportOutcome(ui, outcome);
  // A cancelled folder choice wrote nowhere and has nothing to say.
  if (extractor.Destination().empty()) return;
  const size_t files = extractor.WrittenFiles();
  const std::string what =
      Format(msg::kExtractedWhat, Counted(files, "file", "files").c_str(), SizeText(extractor.WrittenBytes()).c_str());
  const std::string folder = extractor.Destination();
  if (outcome.kind == Outcome::kCancelled) {
    if (files == 0) {
      ui.MessageBox(msg::kExtractionStoppedEmpty, MB_OK | MB_ICONINFORMATION);
    } else {
      ui.ShowExtracted(Format(msg::kExtractionStopped, what.c_str(), folder.c_str()), folder);
    }
  } else if (files > 0) {
    ui.ShowExtracted(Format(msg::kExtractionDone, what.c_str(), folder.c_str()), folder);
  }
}

}  // namespace

void CMainFrame::OnInsert() {
  CQuarryDoc& doc = m_services.doc;
  IUiServices& ui = m_services.ui;
  // With no folder selected, things go into the top folder.
  const int selected = SelectedFolder();
  const int target = selected >= 0 ? selected : 0;
  CImporter importer(doc, m_services.settings, ui);

  if (IsListActive()) {
    FileDialogRequest request;
    request.filter = msg::kInsertFilter;
    request.mustExist = true;
    request.multiSelect = true;
    request.owner = this;
    std::vector<std::string> paths;
    if (!ui.OpenFileDialog(request, paths) || paths.empty()) return;
    ReportOutcome(ui, importer.AddFiles(paths, target));
    // The list now shows the top folder's files; with no folder selected in
    // the tree no command could reach the rows it shows.
    if (selected < 0) m_tree->SelectFolder(target);
    return;
  }

  CFolderBrowser browser(ui);
  const std::string path = browser.BrowseForFolder(this, msg::kSelectInsertFolder);
  if (path.empty()) return;
  const Outcome outcome = importer.InsertDiskFolder(path, target);
  ReportOutcome(ui, outcome);
  if (outcome.index >= 0) m_tree->SelectFolder(outcome.index);
}

void CMainFrame::OnExtract() {
  CExtractor extractor(m_services.doc, m_services.settings, m_services.ui);
  if (IsListActive()) {
    const std::optional<std::vector<long>> rows = SelectedRowsOrReport(msg::kSelectToExtract);
    // A row that shows no entry has nothing to copy; a folder row brings its tree.
    if (rows) {
      const Outcome outcome = extractor.ExtractEntries(m_list->FilesOfRows(*rows), m_list->FoldersOfRows(*rows));
      ReportExtraction(m_services.ui, extractor, outcome);
    }
    return;
  }

  const std::optional<int> folder = SelectedFolderOrReport(msg::kSelectToExtract);
  if (!folder) return;
  if (m_services.ui.MessageBox(msg::kConfirmExtractFolder, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  ReportExtraction(m_services.ui, extractor, extractor.ExtractFolder(*folder));
}

void CMainFrame::OnSettings() { m_services.app.OnSettings(); }

}  // namespace quarry
