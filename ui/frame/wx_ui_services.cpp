/*
 * Answers the program's questions through modal wx dialogs and passes its progress calls on to
 * m_progress. Messages and titles go through Translate before they are shown, while paths are only
 * converted between std::string and wxString. The message, facts, extraction, replace and problem
 * dialogs suspend the progress display before they open and resume it after they close, so the two
 * calls must stay paired on every path. The file pickers turn the caller's filter into a wx
 * wildcard, and saving may ask a further question through MessageBox.
 */
#include "ui/frame/wx_ui_services.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "ui/desktop/desktop_language.h"
#include "ui/dialogs/facts_dlg.h"
#include "ui/dialogs/problems_dlg.h"
#include "ui/dialogs/replace_dlg.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// A null owner falls back to the application's top window, so callers without a window at hand can
// pass nullptr.
wxWindow* OwnerOf(OwnerWindow owner) {
  return owner ? static_cast<wxWindow*>(owner) : wxTheApp->GetTopWindow();
}

// Adds the lower and upper case form of each pattern and drops repeats: "*.Rez;*.rez" becomes
// "*.Rez;*.rez;*.REZ". Index compares with case by default, which keeps these forms apart.
wxString CaseCoveringPattern(const wxString& pattern) {
  wxArrayString forms;
  for (const wxString& one : wxStringTokenize(pattern, ";")) {
    for (const wxString& form : {one, one.Lower(), one.Upper()}) {
      if (forms.Index(form) == wxNOT_FOUND) forms.Add(form);
    }
  }
  return wxJoin(forms, ';');
}

}  // namespace

std::string SavePathFor(const std::string& chosen, const FileDialogRequest& request, IUiServices& ui) {
  wxFileName name(ToWx(chosen));
  // Any extension counts, not just the default one: "notes.v2" is returned as typed.
  if (name.HasExt() || request.defaultExtension.empty()) return chosen;
  // SetExt wants the extension without its dot. AfterFirst turns ".rez" into "rez", but gives an
  // empty string for text that has no dot, so the request must include it.
  name.SetExt(ToWx(request.defaultExtension).AfterFirst('.'));
  const std::string path = FromWx(name.GetFullPath());
  if (request.confirmOverwrite && FileExists(path) &&
      ui.MessageBox(Format(N_("%s already exists.\nDo you want to replace it?"), path.c_str()),
                    MB_YESNO | MB_ICONWARNING) != IDYES) {
    // The empty path sends SaveFileDialog round its loop again.
    return std::string();
  }
  return path;
}

wxString ToWildcard(const std::string& filter) {
  // Translated as a whole before it is split, so a translation must keep the bars and the order of
  // names and patterns.
  wxString text = Translate(filter);
  while (text.EndsWith("|")) text.RemoveLast();
  // Empty parts are kept, otherwise one empty name or pattern would shift all later pairs by one.
  const wxArrayString parts = wxStringTokenize(text, "|", wxTOKEN_RET_EMPTY_ALL);
  wxString wildcard;
  // Takes name and pattern together and drops a last name without a pattern. "Quarry|*.REZ||"
  // loses its closing bars above and comes out as "Quarry|*.REZ;*.rez".
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += parts[i] + "|" + CaseCoveringPattern(parts[i + 1]);
  }
  return wildcard;
}

CWxUiServices::CWxUiServices(wxFileHistory& history, std::function<void()> onRecentFilesChanged)
    : m_history(history), m_onRecentFilesChanged(std::move(onRecentFilesChanged)) {}

CWxUiServices::~CWxUiServices() = default;

int CWxUiServices::MessageBox(const std::string& text, unsigned type) {
  long style = 0;
  // `type` packs the buttons and the icon into separate bits, so each is masked out and mapped on
  // its own. Unlisted buttons become a plain OK, and an unlisted icon adds none.
  switch (type & MB_BUTTONMASK) {
    case MB_OKCANCEL: style = wxOK | wxCANCEL; break;
    case MB_YESNO: style = wxYES_NO; break;
    case MB_YESNOCANCEL: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK; break;
  }
  switch (type & 0xF0) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
  }
  // Neither the progress dialog nor a busy cursor may stay over a question.
  m_progress.Suspend();
  wxMessageDialog dialog(OwnerOf(nullptr), Translate(text), "Quarry", style);
  if (style & wxYES_NO) dialog.SetYesNoLabels(_("&Yes"), _("&No"));
  const int answer = dialog.ShowModal();
  m_progress.Resume();
  switch (answer) {
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    case wxID_CANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

void CWxUiServices::ShowFacts(const std::string& title, const std::vector<FactRow>& rows) {
  m_progress.Suspend();
  CFactsDlg dialog(OwnerOf(nullptr), FromWx(Translate(title)), rows);
  dialog.ShowModal();
  m_progress.Resume();
}

void CWxUiServices::ShowExtracted(const std::string& text, const std::string& folder) {
  m_progress.Suspend();
  CExtractedDlg dialog(OwnerOf(nullptr), FromWx(Translate(text)), folder, ShowFolderOnDesktop);
  dialog.ShowModal();
  m_progress.Resume();
}

ReplaceAnswer CWxUiServices::AskReplace(const std::string& question) {
  m_progress.Suspend();
  CReplaceDlg dialog(OwnerOf(nullptr), FromWx(Translate(question)));
  dialog.ShowModal();
  // The choice comes from the dialog object, not from ShowModal's result, so it must be read
  // before the dialog goes out of scope.
  const ReplaceAnswer answer = dialog.Answer();
  m_progress.Resume();
  return answer;
}

void CWxUiServices::ShowProblems(const std::vector<std::string>& problems, unsigned icon) {
  m_progress.Suspend();
  std::vector<std::string> shown;
  for (const std::string& problem : problems) shown.push_back(FromWx(Translate(problem)));
  // Only the error icon sets this flag; a warning or any other icon passes false.
  CProblemsDlg dialog(OwnerOf(nullptr), shown, (icon & 0xF0) == MB_ICONERROR);
  dialog.ShowModal();
  m_progress.Resume();
}

std::string CWxUiServices::BrowseForFolder(OwnerWindow owner, const std::string& title) {
  wxDirDialog dialog(OwnerOf(owner), Translate(title), wxString(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  return dialog.ShowModal() == wxID_OK ? FromWx(dialog.GetPath()) : std::string();
}

bool CWxUiServices::OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) {
  long style = wxFD_OPEN;
  if (request.mustExist) style |= wxFD_FILE_MUST_EXIST;
  if (request.multiSelect) style |= wxFD_MULTIPLE;
  wxFileDialog dialog(OwnerOf(request.owner), _("Open"), ToWx(request.initialFolder), wxString(),
                      ToWildcard(request.filter), style);
  if (dialog.ShowModal() != wxID_OK) return false;
  wxArrayString chosen;
  dialog.GetPaths(chosen);
  // Cleared only after OK, so a cancelled dialog leaves the caller's list as it was.
  paths.clear();
  for (const wxString& path : chosen) paths.push_back(FromWx(path));
  return !paths.empty();
}

// Callers must go by the result, not by `path`: declining a replacement and then cancelling
// returns false with `path` already emptied.
bool CWxUiServices::SaveFileDialog(const FileDialogRequest& request, std::string& path) {
  long style = wxFD_SAVE;
  if (request.confirmOverwrite) style |= wxFD_OVERWRITE_PROMPT;
  wxFileDialog dialog(OwnerOf(request.owner), _("Save As"), ToWx(request.initialFolder), wxString(),
                      ToWildcard(request.filter), style);
  // Declining to replace a file goes back to the dialog.
  while (dialog.ShowModal() == wxID_OK) {
    path = SavePathFor(FromWx(dialog.GetPath()), request, *this);
    if (!path.empty()) return true;
  }
  return false;
}

void CWxUiServices::AddToRecentFileList(const std::string& path) {
  m_history.AddFileToHistory(ToWx(path));
  // Runs after the history has the new entry, so the callback sees the updated list; an empty
  // function is skipped.
  if (m_onRecentFilesChanged) m_onRecentFilesChanged();
}

void CWxUiServices::BeginProgress(const std::string& title) { m_progress.Begin(FromWx(Translate(title))); }

// The item is passed on untranslated, unlike the title in BeginProgress.
bool CWxUiServices::StepProgress(const std::string& currentItem, uint64_t bytes) {
  return m_progress.Step(currentItem, bytes);
}

void CWxUiServices::SetProgressTotal(uint64_t items, uint64_t bytes) { m_progress.SetTotal(items, bytes); }

void CWxUiServices::EndProgress() { m_progress.End(); }

bool CWxUiServices::AdvanceProgress(uint64_t bytes) { return m_progress.Advance(bytes); }

}  // namespace quarry
