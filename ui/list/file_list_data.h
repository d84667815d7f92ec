#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <wx/dataobj.h>

namespace quarry {

// Disk paths as the desktop hands them over: a URI list that file managers
// and other programs take, and GNOME's "copied files" that some file
// managers read alone when pasting.
wxDataObject* NewFileListData(const std::vector<std::string>& paths);

// The file list among what the clipboard holds; empty when it holds none.
std::vector<std::string> ClipboardFileList();

// The local paths that a text/uri-list names, in order. Lines end in CRLF
// or LF alone, and the text may end in a NUL; comments, other schemes and
// other hosts' files are left out.
std::vector<std::string> PathsOfUriList(std::string_view text);

// A file list for the clipboard or a drag, or received from them. Where
// file lists travel as a uri-list, PathsOfUriList reads it and the paths
// keep their bytes.
class CFileListData : public wxFileDataObject {
 public:
  void AddPath(const std::string& path);
  std::vector<std::string> Paths() const;
#ifdef __WXGTK__
  using wxFileDataObject::GetDataHere;
  using wxFileDataObject::GetDataSize;
  using wxFileDataObject::SetData;
  size_t GetDataSize() const override;
  bool GetDataHere(void* buffer) const override;
  bool SetData(size_t size, const void* data) override;

 private:
  std::string UriList() const;

  std::vector<std::string> m_paths;
#endif
};

// The mark a Cut leaves on the clipboard: it says which Cut of this program
// the clipboard still belongs to, so that a later copy elsewhere wins.
wxDataObject* NewCutMarkData(const std::string& mark);
// The mark on the clipboard; empty when the clipboard holds none.
std::string ClipboardCutMark();
// The format of the mark, for telling whether the clipboard holds one.
const wxDataFormat& CutMarkFormat();

// Puts `data` on the clipboard (which takes it); false when the clipboard
// could not be opened.
bool PutOnClipboard(wxDataObject* data);

}  // namespace quarry
