/*
 * Packs disk paths and cut marks into clipboard data objects and reads them back. The cut mark is
 * written and read through one format function, so both sides stay matched. Readers answer with an
 * empty result on failure, and the New functions hand out heap objects that the caller owns until
 * PutOnClipboard takes them.
 */
#include "ui/file_list_data.h"

#include <wx/clipbrd.h>
#include <wx/filename.h>

#include "ui/wx_text.h"

namespace quarry {

namespace {

// A custom format carries bytes; these are UTF-8 text.
class CTextBytesData : public wxCustomDataObject {
 public:
  CTextBytesData(const wxDataFormat& format, const std::string& text) : wxCustomDataObject(format) {
    SetData(text.size(), text.data());
  }
  explicit CTextBytesData(const wxDataFormat& format) : wxCustomDataObject(format) {}
  std::string Text() const { return std::string(static_cast<const char*>(GetData()), GetSize()); }
};

const wxDataFormat& GnomeCopiedFilesFormat() {
  static const wxDataFormat format("x-special/gnome-copied-files");
  return format;
}

}  // namespace

const wxDataFormat& CutMarkFormat() {
  static const wxDataFormat format("application/x-quarry-cut");
  return format;
}

wxDataObject* NewFileListData(const std::vector<std::string>& paths) {
  auto* files = new wxFileDataObject;
  std::string copied = "copy";
  for (const std::string& path : paths) {
    files->AddFile(ToWx(path));
    copied += "\n" + FromWx(wxFileName::FileNameToURL(wxFileName(ToWx(path))));
  }
  // The composite owns both parts and deletes them with itself; `true` marks the file list as the
  // preferred one.
  auto* all = new wxDataObjectComposite;
  all->Add(files, true);
  all->Add(new CTextBytesData(GnomeCopiedFilesFormat(), copied));
  return all;
}

std::vector<std::string> ClipboardFileList() {
  std::vector<std::string> paths;
  wxClipboardLocker open;
  if (!open || !wxTheClipboard->IsSupported(wxDF_FILENAME)) return paths;
  wxFileDataObject files;
  if (!wxTheClipboard->GetData(files)) return paths;
  for (const wxString& name : files.GetFilenames()) paths.push_back(FromWx(name));
  return paths;
}

wxDataObject* NewCutMarkData(const std::string& mark) { return new CTextBytesData(CutMarkFormat(), mark); }

std::string ClipboardCutMark() {
  wxClipboardLocker open;
  if (!open || !wxTheClipboard->IsSupported(CutMarkFormat())) return std::string();
  CTextBytesData mark(CutMarkFormat());
  if (!wxTheClipboard->GetData(mark)) return std::string();
  return mark.Text();
}

bool PutOnClipboard(wxDataObject* data) {
  wxClipboardLocker open;
  if (!open) {
    // Ownership passed to this function with the call, so the object is freed here when the
    // clipboard never gets it.
    delete data;
    return false;
  }
  return wxTheClipboard->SetData(data);
}

}  // namespace quarry
