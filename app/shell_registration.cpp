#include "app/shell_registration.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "app/shell_files.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "ui/art.h"
#include "ui/wx_text.h"

namespace quarry {

namespace {

std::string ReadWhole(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool WriteIfChanged(const std::string& path, const std::string& contents) {
  if (FileExists(path) && ReadWhole(path) == contents) return false;
  wxFileName::Mkdir(ToWx(ParentPath(path)), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  const std::string temporary = path + ".new";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    TryRemoveFile(temporary);
    return false;
  }
  return true;
}

std::string PngBytes(const wxBitmap& bitmap) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryOutputStream stream;
  if (!bitmap.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_PNG)) return std::string();
  std::string bytes(stream.GetLength(), '\0');
  stream.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

// Quoted as the desktop entry format asks for an Exec argument.
std::string QuoteExecArgument(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // The string escape of the entry file comes on top of the quoting rule.
    if (c == '\\') {
      quoted += "\\\\\\\\";
      continue;
    }
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

void RunIfPresent(const char* tool, const std::string& folder) {
  wxString found;
  if (!wxFindFileInPath(&found, wxGetenv("PATH"), tool)) return;
  const wxString folderText = ToWx(folder);
  const wchar_t* argv[] = {found.wc_str(), folderText.wc_str(), nullptr};
  wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
}

}  // namespace

std::string UserDataHome() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return dataHome;
  const char* home = std::getenv("HOME");
  return JoinPath(JoinPath(home ? home : "", ".local"), "share");
}

std::string DesktopEntryText(const std::string& executable) {
  std::string text = kDesktopEntryTemplate;
  const std::string marker = "@EXEC@";
  text.replace(text.find(marker), marker.size(), QuoteExecArgument(executable));
  return text;
}

std::vector<std::string> RegisterShellTypes(const std::string& executable) {
  const std::string home = UserDataHome();
  const std::string applications = JoinPath(home, "applications");
  const std::string mime = JoinPath(home, "mime");
  const std::string icons = JoinPath(JoinPath(JoinPath(home, "icons"), "hicolor"), "48x48");
  std::vector<std::string> written;
  auto write = [&](const std::string& path, const std::string& contents) {
    if (!contents.empty() && WriteIfChanged(path, contents)) written.push_back(path);
  };
  write(JoinPath(applications, "quarry.desktop"), DesktopEntryText(executable));
  write(JoinPath(JoinPath(mime, "packages"), "quarry-rez.xml"), kMimeTypeXml);
  write(JoinPath(JoinPath(icons, "apps"), "quarry.png"), PngBytes(AppIconBitmap(48)));
  write(JoinPath(JoinPath(icons, "mimetypes"), "application-x-rez.png"), PngBytes(DocumentIconBitmap(48)));
  if (!written.empty()) {
    RunIfPresent("update-mime-database", mime);
    RunIfPresent("update-desktop-database", applications);
  }
  return written;
}

}  // namespace quarry
