#include "ui/list/file_list_data.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include <wx/clipbrd.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#include <wx/filename.h>

#include "ui/common/wx_text.h"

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

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

// file:/p, file:///p and file://localhost/p name files of this machine.
std::optional<std::string> LocalPathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (!SameLetters(uri.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  if (uri.starts_with("//")) {
    uri.remove_prefix(2);
    const size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    if (!host.empty() && !SameLetters(host, "localhost")) return std::nullopt;
    uri.remove_prefix(slash);
  }
  if (!uri.starts_with('/')) return std::nullopt;
  // Decoded here, not by wxURI::Unescape: that gives nothing for a name that
  // is no UTF-8, and stops at a %00, which would name another file.
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    unsigned value = 0;
    if (uri[i] == '%' && i + 2 < uri.size() &&
        std::from_chars(uri.data() + i + 1, uri.data() + i + 3, value, 16).ptr == uri.data() + i + 3) {
      if (value == 0) return std::nullopt;
      path += static_cast<char>(value);
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

#ifdef __WXGTK__
// GTK answers TIMESTAMP, TARGETS and MULTIPLE itself; wx lists TIMESTAMP
// once more, so other programs saw it twice. The clipboard's targets become
// the data's formats alone.
void ListOnlyTheFormats(const wxDataObject& data) {
  const GdkAtom clipboard = wxTheClipboard->GTKGetClipboardAtom();
  GdkWindow* owner = gdk_selection_owner_get(clipboard);
  gpointer widget = nullptr;
  if (owner) gdk_window_get_user_data(owner, &widget);
  if (!widget || !GTK_IS_WIDGET(widget)) return;
  std::vector<wxDataFormat> formats(data.GetFormatCount(wxDataObject::Get));
  data.GetAllFormats(formats.data(), wxDataObject::Get);
  gtk_selection_clear_targets(GTK_WIDGET(widget), clipboard);
  for (const wxDataFormat& format : formats) {
    gtk_selection_add_target(GTK_WIDGET(widget), clipboard, format.GetFormatId(), 0);
  }
}
#endif

std::string UriOfPath(const std::string& path) {
  return FromWx(wxFileName::FileNameToURL(wxFileName(ToWx(path))));
}

}  // namespace

void CFileListData::AddPath(const std::string& path) {
  AddFile(ToWx(path));
#ifdef __WXGTK__
  m_paths.push_back(path);
#endif
}

#ifdef __WXGTK__
std::string CFileListData::UriList() const {
  // CRLF after each URI and no NUL after the last, as the list is defined;
  // wx's own list ends in a NUL that some programs read as part of a path.
  std::string list;
  for (const std::string& path : m_paths) list += UriOfPath(path) + "\r\n";
  return list;
}

size_t CFileListData::GetDataSize() const { return UriList().size(); }

bool CFileListData::GetDataHere(void* buffer) const {
  const std::string list = UriList();
  std::copy(list.begin(), list.end(), static_cast<char*>(buffer));
  return true;
}

bool CFileListData::SetData(size_t size, const void* data) {
  m_paths = PathsOfUriList(std::string_view(static_cast<const char*>(data), size));
  m_filenames.Clear();
  for (const std::string& path : m_paths) AddFile(ToWx(path));
  return true;
}

std::vector<std::string> CFileListData::Paths() const { return m_paths; }
#else
std::vector<std::string> CFileListData::Paths() const {
  std::vector<std::string> paths;
  for (const wxString& name : GetFilenames()) paths.push_back(FromWx(name));
  return paths;
}
#endif

const wxDataFormat& CutMarkFormat() {
  static const wxDataFormat format("application/x-quarry-cut");
  return format;
}

wxDataObject* NewFileListData(const std::vector<std::string>& paths) {
  auto* files = new CFileListData;
  std::string copied = "copy";
  std::string plain;
  for (const std::string& path : paths) {
    files->AddPath(path);
    copied += "\n" + UriOfPath(path);
    plain += (plain.empty() ? "" : "\n") + path;
  }
  auto* all = new wxDataObjectComposite;
  all->Add(files, true);
  all->Add(new CTextBytesData(GnomeCopiedFilesFormat(), copied));
  // Text editors and terminals take the paths; GTK's text object offers no
  // text/plain of its own.
  all->Add(new wxTextDataObject(ToWx(plain)));
#ifdef __WXGTK__
  all->Add(new CTextBytesData(wxDataFormat("text/plain"), plain));
#endif
  return all;
}

std::vector<std::string> PathsOfUriList(std::string_view text) {
  // wx reads a list as CRLF-ended lines only: LF-ended ones came out as one
  // path with the line ends in it.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> paths;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<std::string> path = LocalPathOfUri(line)) paths.push_back(std::move(*path));
  }
  return paths;
}

std::vector<std::string> ClipboardFileList() {
  std::vector<std::string> paths;
  wxClipboardLocker open;
  if (!open || !wxTheClipboard->IsSupported(wxDF_FILENAME)) return paths;
  CFileListData files;
  if (!wxTheClipboard->GetData(files)) return paths;
  return files.Paths();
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
    delete data;
    return false;
  }
  if (!wxTheClipboard->SetData(data)) return false;
#ifdef __WXGTK__
  ListOnlyTheFormats(*data);
#endif
  return true;
}

}  // namespace quarry
