#pragma once
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

namespace quarry {

// A picture fitted into the window, its aspect kept: scaled down smoothly
// when it is larger, shown at its own size otherwise. It is scaled again
// only when the window's size changes.
class CPreviewPicture : public wxWindow {
 public:
  explicit CPreviewPicture(wxWindow* parent);

  void SetImage(const wxImage& image);
  const wxImage& GetImage() const { return m_image; }
  // The size the picture is drawn at in the window's present size.
  wxSize FittedSize() const;

 private:
  void OnPaint(wxPaintEvent& event);

  wxImage m_image;
  wxBitmap m_scaled;
};

}  // namespace quarry
