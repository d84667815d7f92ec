#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "platform/interaction/ui_services.h"

class wxListCtrl;

namespace quarry {

// A table of facts to read and copy from: Properties, what Test Archive found.
class CFactsDlg : public wxDialog {
 public:
  CFactsDlg(wxWindow* parent, const std::string& title, const std::vector<FactRow>& rows);

  wxListCtrl* Table() const { return m_table; }

 private:
  wxListCtrl* m_table = nullptr;
};

// Says that an extraction is done, with "Show the Files", which opens the
// folder written to in the file manager, and Close.
class CExtractedDlg : public wxDialog {
 public:
  // `open` hands a folder to the desktop; false when nothing could open it.
  CExtractedDlg(wxWindow* parent, const std::string& text, const std::string& folder,
                std::function<bool(const std::string&)> open);

  static constexpr int kShowFiles = 1101;

 private:
  void OnShowFiles();

  std::string m_folder;
  std::function<bool(const std::string&)> m_open;
};

// Opens a folder in the desktop's file manager.
bool ShowFolderOnDesktop(const std::string& folder);

}  // namespace quarry
