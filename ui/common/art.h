#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/brush.h>
#include <wx/iconbndl.h>
#include <wx/imaglist.h>
#include <wx/pen.h>

namespace quarry {

// The program's own pictures, drawn in code; stock pictures where they fit.

// A transparent bitmap of `size` pixels painted by `paint`.
wxBitmap PaintBitmap(wxSize size, const std::function<void(wxGraphicsContext&)>& paint);
// A stock picture at exactly `size`; a blank one when the theme has none, so
// that image indexes never shift.
wxBitmap StockBitmap(const wxString& artId, wxSize size);

// Image indexes of the list shared by the tree and the file list.
enum SharedImage { kImageFolder, kImageOpenFolder, kImageModel, kImageGameData, kImageTexture, kImageWave, kImageModule };
inline constexpr int kSharedImageSize = 16;
std::unique_ptr<wxImageList> CreateSharedImageList();
// The same pictures at another size, at the same indexes (the large icons).
std::unique_ptr<wxImageList> CreateTypeImageList(int side);
inline constexpr int kLargeImageSize = 32;
// A blank page: a file of a type that has no picture of its own.
wxBitmap GenericFileBitmap(int side);

// The 17 toolbar pictures, in the order of the buttons.
std::vector<wxBitmap> ToolbarImages();

// The application's icon (also in the about box) and the archive's icon.
wxBitmap AppIconBitmap(int size);
wxIconBundle AppIcons();
wxBitmap DocumentIconBitmap(int size);

}  // namespace quarry
