/*
 * Paints an image in the middle of the window and keeps the scaled bitmap between paints. SetImage
 * empties that cache, and OnPaint fills it again when FittedSize no longer matches.
 */
#include "ui/preview/preview_picture.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace quarry {

CPreviewPicture::CPreviewPicture(wxWindow* parent) : wxWindow(parent, wxID_ANY) {
  // wxAutoBufferedPaintDC requires this style; it also stops the background being erased before
  // each paint, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CPreviewPicture::OnPaint, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Refresh();
    event.Skip();
  });
}

void CPreviewPicture::SetImage(const wxImage& image) {
  m_image = image;
  m_scaled = wxBitmap();
  Refresh();
}

wxSize CPreviewPicture::FittedSize() const {
  if (!m_image.IsOk()) return wxSize();
  const wxSize room = GetClientSize();
  const double w = m_image.GetWidth(), h = m_image.GetHeight();
  // Never enlarged: a small picture blown up shows blocks, not its pixels.
  const double scale = std::min({1.0, room.x / w, room.y / h});
  // An 800 x 600 image in a 400 x 400 window gets scale 0.5 and becomes 400 x 300. At least one
  // pixel is kept, as a very thin image would otherwise round to 0.
  return wxSize(std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale)));
}

void CPreviewPicture::OnPaint(wxPaintEvent&) {
  const wxSize room = GetClientSize();
  // A hidden or squeezed pane has nothing to draw into.
  if (room.x <= 0 || room.y <= 0) {
    // A paint handler must create a paint DC even when it draws nothing, or Windows keeps sending
    // the event.
    wxPaintDC unused(this);
    return;
  }
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
  dc.Clear();
  if (!m_image.IsOk()) return;
  const wxSize fitted = FittedSize();
  if (!m_scaled.IsOk() || m_scaled.GetSize() != fitted) {
    m_scaled = wxBitmap(fitted == m_image.GetSize() ? m_image : m_image.Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH));
  }
  dc.DrawBitmap(m_scaled, (room.x - fitted.x) / 2, (room.y - fitted.y) / 2, true);
}

}  // namespace quarry
