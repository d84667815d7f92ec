#pragma once
#include <string>
#include <vector>

#include <wx/dialog.h>

class wxTextCtrl;

namespace quarry {

// Several problems of one command in one dialog: how many, and each with its
// reason in a text the user can scroll through and copy.
class CProblemsDlg : public wxDialog {
 public:
  CProblemsDlg(wxWindow* parent, const std::vector<std::string>& problems, bool errors);

  wxTextCtrl* Text() const { return m_text; }

 private:
  wxTextCtrl* m_text = nullptr;
};

}  // namespace quarry
