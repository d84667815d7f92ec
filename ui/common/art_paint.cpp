/*
 * Makes bitmaps from a painting callback or from the theme's stock pictures, and falls back on an
 * unpainted, transparent one when the theme has none.
 */
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "ui/common/art.h"

namespace quarry {

wxBitmap PaintBitmap(wxSize size, const std::function<void(wxGraphicsContext&)>& paint) {
  wxImage image(size);
  image.InitAlpha();
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) image.SetAlpha(x, y, 0);
  }
  wxBitmap bitmap(image, 32);
  {
    // The inner block destroys the graphics context and then the DC, which finishes the drawing
    // and releases the bitmap before it is returned.
    wxMemoryDC dc(bitmap);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) {
      gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
      paint(*gc);
    }
  }
  return bitmap;
}

wxBitmap StockBitmap(const wxString& artId, wxSize size) {
  wxBitmap bitmap = wxArtProvider::GetBitmap(artId, wxART_OTHER, size);
  if (!bitmap.IsOk()) return PaintBitmap(size, [](wxGraphicsContext&) {});
  if (bitmap.GetSize() != size) {
    bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH), 32);
  }
  return bitmap;
}

}  // namespace quarry
