/*
 * Hands one file to the system's Open With dialog and turns the returned HRESULT into a
 * ProgramChoice.
 */
#include "ui/desktop/program_chooser.h"

#include <windows.h>
#include <shlobj.h>

#include <wx/log.h>
#include <wx/window.h>

#include "ui/common/wx_text.h"

namespace quarry {

ProgramChoice OpenWithChosenProgram(wxWindow* parent, const ProgramRequest& request) {
  // Needs a name of its own: info.pcszFile only points into it, so it has to outlive the dialog
  // call.
  const std::wstring path = ToWx(request.path).ToStdWstring();
  OPENASINFO info{};
  info.pcszFile = path.c_str();
  // The system's "Always use this app" box is the only way a choice is kept.
  info.oaifInFlags = OAIF_EXEC | OAIF_ALLOW_REGISTRATION;
  wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
  const HRESULT result = SHOpenWithDialog(top ? static_cast<HWND>(top->GetHandle()) : nullptr, &info);
  ProgramChoice choice;
  // A cancelled dialog takes neither branch and keeps the default kCancelled with an empty
  // problem.
  if (SUCCEEDED(result)) {
    choice.result = ProgramChoice::Result::kOpened;
  } else if (result != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
    choice.result = ProgramChoice::Result::kFailed;
    choice.problem = FromWx(wxSysErrorMsgStr(static_cast<unsigned long>(result)));
  }
  return choice;
}

}  // namespace quarry
