#include "ui/list/focus_renderer.h"

#include <cmath>

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace quarry {

namespace {

class CFocusRenderer : public wxDelegateRendererNative {
 public:
  CFocusRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}

  void DrawItemSelectionRect(wxWindow* window, wxDC& dc, const wxRect& rect, int flags) override {
    if (!(flags & wxCONTROL_SELECTED) || (flags & wxCONTROL_FOCUSED)) {
      wxDelegateRendererNative::DrawItemSelectionRect(window, dc, rect, flags);
      return;
    }
    const wxDCBrushChanger brush(dc, wxBrush(UnfocusedSelectionColour()));
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
  }
};

}  // namespace

wxColour UnfocusedSelectionColour() {
  const wxColour focus = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const auto grey = static_cast<unsigned char>(
      std::lround(0.299 * focus.Red() + 0.587 * focus.Green() + 0.114 * focus.Blue()));
  return wxColour(grey, grey, grey);
}

void InstallFocusRenderer() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The first Get() puts the platform's choice in place, and would replace ours.
  wxRendererNative::Get();
  // wx owns the renderer from here on; there was none of ours before it.
  delete wxRendererNative::Set(new CFocusRenderer);
}

}  // namespace quarry
