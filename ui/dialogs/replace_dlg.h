#pragma once
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "platform/interaction/ui_services.h"

class wxButton;
class wxStaticText;

namespace quarry {

// "Replace it?" about one name of several, with Replace, Skip, Replace All,
// Skip All and Cancel. Escape and closing the window answer Cancel.
class CReplaceDlg : public wxDialog {
 public:
  CReplaceDlg(wxWindow* parent, const std::string& question);

  // The answer of the button pressed; Cancel until one is.
  ReplaceAnswer Answer() const { return m_answer; }
  const std::vector<wxButton*>& Buttons() const { return m_buttons; }
  wxStaticText* Question() const { return m_question; }

 private:
  void Choose(ReplaceAnswer answer);

  ReplaceAnswer m_answer = ReplaceAnswer::kCancel;
  std::vector<wxButton*> m_buttons;
  wxStaticText* m_question = nullptr;
};

}  // namespace quarry
