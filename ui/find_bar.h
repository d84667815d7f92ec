#pragma once
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

namespace quarry {

// The row above the file list that finds files by name: the text or
// pattern typed, and whether every folder of the archive is searched.
// Escape empties the text; Enter hands the keyboard to the rows.
class CFindBar : public wxPanel {
 public:
  // `changed` runs after every change of the text or of the check box;
  // `done` when Enter is pressed in the text.
  CFindBar(wxWindow* parent, std::function<void()> changed, std::function<void()> done);

  std::string Text() const;
  bool WholeArchive() const { return m_wholeArchive->GetValue(); }
  // Empties the text and unchecks "Whole archive".
  void Reset();
  void FocusText();
  wxTextCtrl* TextBox() const { return m_text; }
  wxCheckBox* WholeArchiveBox() const { return m_wholeArchive; }

 private:
  wxTextCtrl* m_text;
  wxCheckBox* m_wholeArchive;
  std::function<void()> m_changed;
  bool m_resetting = false;
};

}  // namespace quarry
