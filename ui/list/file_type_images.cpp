#include "ui/list/file_type_images.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/mimetype.h>

#include "ui/common/art.h"
#include "ui/list/file_list_text.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// A themed icon at exactly `side` pixels; not ok when the theme has none.
wxBitmap ThemeBitmap(const wxString& name, int side) {
  wxBitmap bitmap = wxArtProvider::GetBitmap(name, wxART_LIST, wxSize(side, side));
  if (bitmap.IsOk() && bitmap.GetSize() != wxSize(side, side)) {
    bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(side, side, wxIMAGE_QUALITY_HIGH), 32);
  }
  return bitmap;
}

// The desktop's icon names for a type code, most particular first:
// "image-png", then "image-x-generic".
wxArrayString IconNamesOf(const std::string& folded) {
  wxArrayString names;
  if (folded.empty() || !wxTheMimeTypesManager) return names;
  std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(ToWx(folded)));
  wxString mime;
  if (!type || !type->GetMimeType(&mime) || mime.empty()) return names;
  wxString icon = mime;
  icon.Replace("/", "-");
  names.Add(icon);
  names.Add(mime.BeforeFirst('/') + "-x-generic");
  return names;
}

}  // namespace

CFileTypeImages::CFileTypeImages(wxImageList* small)
    : m_small(small), m_large(CreateTypeImageList(kLargeImageSize)) {}

int CFileTypeImages::ImageOf(const std::string& typeCode) {
  const int own = LookUpFileType(typeCode).image;
  if (own >= 0) return own;
  std::string folded = typeCode;
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const auto known = m_byCode.find(folded);
  if (known != m_byCode.end()) return known->second;
  const int image = AddDesktopImage(folded);
  m_byCode.emplace(folded, image);
  return image;
}

int CFileTypeImages::AddDesktopImage(const std::string& folded) {
  if (!m_small) return -1;
  // An earlier list of an earlier window may have added to the shared list:
  // the large list keeps the small one's indexes.
  while (m_large->GetImageCount() < m_small->GetImageCount()) m_large->Add(GenericFileBitmap(kLargeImageSize));
  for (const wxString& name : IconNamesOf(folded)) {
    const wxBitmap small = ThemeBitmap(name, m_small->GetSize().x);
    const wxBitmap large = ThemeBitmap(name, kLargeImageSize);
    if (small.IsOk() && large.IsOk()) {
      m_large->Add(large);
      return m_small->Add(small);
    }
  }
  // One generic picture serves every type the desktop knows no icon for.
  if (m_generic < 0) {
    wxBitmap small = ThemeBitmap(wxART_NORMAL_FILE, m_small->GetSize().x);
    wxBitmap large = ThemeBitmap(wxART_NORMAL_FILE, kLargeImageSize);
    if (!small.IsOk() || !large.IsOk()) {
      small = GenericFileBitmap(m_small->GetSize().x);
      large = GenericFileBitmap(kLargeImageSize);
    }
    m_large->Add(large);
    m_generic = m_small->Add(small);
  }
  return m_generic;
}

}  // namespace quarry
