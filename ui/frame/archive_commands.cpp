// Properties and Test Archive of the File menu.
#include "archive/archive_check.h"
#include "platform/text/translation.h"
#include "ui/dialogs/archive_facts.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry {

namespace {
constexpr const char* kPropertiesTitle = N_("Properties");
constexpr const char* kTestTitle = N_("Test Archive");
constexpr const char* kTesting = N_("Testing the archive");
}  // namespace

void CMainFrame::OnProperties() {
  std::vector<FactRow> rows = ArchiveFactRows(m_services.doc);
  // The selected files join the archive's facts only where the list has them.
  const std::vector<int> files = IsListActive() ? m_list->FilesOfRows(m_list->SelectedRows()) : std::vector<int>{};
  if (!files.empty()) {
    std::vector<FactRow> selection = SelectionFactRows(m_services.doc, files);
    rows.push_back({"", ""});
    rows.insert(rows.end(), selection.begin(), selection.end());
  }
  m_services.ui.ShowFacts(kPropertiesTitle, rows);
}

void CMainFrame::OnTestArchive() {
  ArchiveCheck check;
  {
    ProgressScope progress(m_services.ui, kTesting);
    check = CheckArchive(m_services.doc, &m_services.ui);
  }
  m_services.ui.ShowFacts(kTestTitle, CheckFactRows(check));
}

}  // namespace quarry
