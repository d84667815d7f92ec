#pragma once
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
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
  // Tells beside the box how many of the searched files a find keeps.
  void ShowCount(long shown, long searched);
  wxString CountText() const { return m_count->GetLabel(); }
  wxTextCtrl* TextBox() const { return m_text; }
  wxCheckBox* WholeArchiveBox() const { return m_wholeArchive; }

 private:
  wxTextCtrl* m_text;
  wxCheckBox* m_wholeArchive;
  wxStaticText* m_count;
  std::function<void()> m_changed;
  bool m_resetting = false;
};

}  // namespace quarry
