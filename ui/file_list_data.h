#pragma once
#include <string>
#include <vector>

#include <wx/dataobj.h>

namespace quarry {

// Disk paths as the desktop hands them over: a URI list that file managers
// and other programs take, and GNOME's "copied files" that some file
// managers read alone when pasting.
wxDataObject* NewFileListData(const std::vector<std::string>& paths);

// The file list among what the clipboard holds; empty when it holds none.
std::vector<std::string> ClipboardFileList();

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
