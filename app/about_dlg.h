#pragma once
#include <wx/dialog.h>

namespace quarry {

// "About Quarry": the icon, the version and the notice, and OK.
class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent);
};

}  // namespace quarry
