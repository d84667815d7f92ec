#pragma once
#include <map>
#include <memory>
#include <string>

#include <wx/imaglist.h>

namespace quarry {

// The file list's pictures: the type table's own, and for every other type
// code the desktop's icon for its MIME type, or a generic file picture.
// Each picture has one index in the small list (shared with the tree) and
// the same index in the large one.
class CFileTypeImages {
 public:
  // `small` is the application's list; pictures are added at its end.
  explicit CFileTypeImages(wxImageList* small);

  int ImageOf(const std::string& typeCode);
  wxImageList* Small() const { return m_small; }
  wxImageList* Large() const { return m_large.get(); }

 private:
  int AddDesktopImage(const std::string& folded);

  wxImageList* m_small;
  std::unique_ptr<wxImageList> m_large;
  std::map<std::string, int> m_byCode;  // folded type code -> index
  int m_generic = -1;
};

}  // namespace quarry
