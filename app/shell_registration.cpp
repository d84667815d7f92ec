#include "app/shell_registration.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "app/shell_files.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "ui/common/art.h"
#include "ui/common/wx_text.h"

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

// The program named first in the Exec key of the entry's main group.
std::string ExecProgram(const std::string& entry) {
  bool mainGroup = false;
  size_t start = 0;
  while (start < entry.size()) {
    const size_t end = std::min(entry.find('\n', start), entry.size());
    std::string_view line(entry.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.front() == '[') {
      mainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!mainGroup || !line.starts_with("Exec")) continue;
    line.remove_prefix(4);
    // Blanks may stand around the "=".
    while (line.starts_with(' ')) line.remove_prefix(1);
    if (!line.starts_with('=')) continue;
    line.remove_prefix(1);
    while (line.starts_with(' ')) line.remove_prefix(1);
    return std::string(line.substr(0, line.find(' ')));
  }
  return std::string();
}

// The absolute folders of a list such as PATH; relative ones would depend
// on where the program was started.
std::vector<std::string> AbsoluteFolders(std::string_view list) {
  std::vector<std::string> folders;
  while (!list.empty()) {
    const size_t colon = std::min(list.find(':'), list.size());
    if (list.front() == '/') folders.emplace_back(list.substr(0, colon));
    list.remove_prefix(std::min(colon + 1, list.size()));
  }
  return folders;
}

// The file the desktop starts for a program's bare name: the first in PATH.
std::string FindProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  for (const std::string& folder : AbsoluteFolders(path ? path : "")) {
    const std::string candidate = JoinPath(folder, program);
    FileStatus status;
    if (GetFileStatus(candidate, status) && status.isRegular && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::string();
}

bool SameFile(const std::string& a, const std::string& b) {
  FileStatus first, second;
  return GetFileStatus(a, first) && GetFileStatus(b, second) && first.device == second.device &&
         first.inode == second.inode;
}

void RunIfPresent(const char* tool, const std::string& folder) {
  const std::string program = FindProgram(tool);
  if (program.empty()) return;
  const wxString found = ToWx(program), folderText = ToWx(folder);
  const wchar_t* argv[] = {found.wc_str(), folderText.wc_str(), nullptr};
  wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
}

// The folders of the user's registration.
struct UserFolders {
  std::string applications, mimePackages, mime, appIcons, typeIcons;
  UserFolders() {
    const std::string home = UserDataHome();
    applications = JoinPath(home, "applications");
    mime = JoinPath(home, "mime");
    mimePackages = JoinPath(mime, "packages");
    const std::string icons = JoinPath(JoinPath(JoinPath(home, "icons"), "hicolor"), "48x48");
    appIcons = JoinPath(icons, "apps");
    typeIcons = JoinPath(icons, "mimetypes");
  }
};

constexpr std::string_view kBuildIdPrefix = "quarry-build-";
// The key of a build's entry that names its program plainly, to tell when
// that build has gone.
constexpr std::string_view kProgramKey = "X-Quarry-Program=";

// The program a build's entry was written for; empty when the entry has none.
std::string EntryProgram(const std::string& entry) {
  const size_t at = entry.find("\n" + std::string(kProgramKey));
  if (at == std::string::npos) return std::string();
  const size_t start = at + 1 + kProgramKey.size();
  return entry.substr(start, entry.find('\n', start) - start);
}

// Removes the file when it holds exactly `contents`: a file of the user's
// own stays.
bool RemoveIfOurs(const std::string& path, const std::string& contents) {
  return !contents.empty() && FileExists(path) && ReadWhole(path) == contents && TryRemoveFile(path);
}

// What builds registered whose program has gone, and what an editor of
// before wrote under the installed names (quarry.desktop with the path of a
// build), which hides the installed entry; true when anything went.
bool RemoveStaleRegistrations(const UserFolders& folders, const std::string& keepId) {
  bool removed = false;
  std::vector<FolderEntryInfo> entries;
  ListFolder(folders.applications, entries);
  for (const FolderEntryInfo& file : entries) {
    if (!file.name.starts_with(kBuildIdPrefix) || !file.name.ends_with(".desktop")) continue;
    const std::string id = file.name.substr(0, file.name.size() - std::string_view(".desktop").size());
    const std::string entryPath = JoinPath(folders.applications, file.name);
    const std::string program = EntryProgram(ReadWhole(entryPath));
    if (id == keepId || program.empty() || FileExists(program)) continue;
    TryRemoveFile(entryPath);
    TryRemoveFile(JoinPath(folders.mimePackages, id + ".xml"));
    TryRemoveFile(JoinPath(folders.appIcons, id + ".png"));
    removed = true;
  }
  const std::string legacyEntry = JoinPath(folders.applications, "quarry.desktop");
  const std::string legacyProgram = ExecProgram(ReadWhole(legacyEntry));
  if (legacyProgram.size() > 2 && legacyProgram.front() == '"' && legacyProgram.back() == '"' &&
      RemoveIfOurs(legacyEntry, DesktopEntryText(legacyProgram.substr(1, legacyProgram.size() - 2)))) {
    RemoveIfOurs(JoinPath(folders.mimePackages, "quarry-rez.xml"), kMimeTypeXml);
    RemoveIfOurs(JoinPath(folders.appIcons, "quarry.png"), PngBytes(AppIconBitmap(48)));
    removed = true;
  }
  // The type's icon is shared by the builds; it goes with the last of them.
  ListFolder(folders.applications, entries);
  const bool buildsLeft = !keepId.empty() || std::any_of(entries.begin(), entries.end(), [](const FolderEntryInfo& file) {
    return file.name.starts_with(kBuildIdPrefix);
  });
  if (!buildsLeft && RemoveIfOurs(JoinPath(folders.typeIcons, "application-x-rez.png"), PngBytes(DocumentIconBitmap(48)))) {
    removed = true;
  }
  return removed;
}

// An install puts the program into PREFIX/bin and its entry below PREFIX/share.
bool InstalledBelowPrefix(const std::string& executable) {
  const std::string bin = ParentPath(executable);
  if (bin.empty() || bin.substr(bin.find_last_of('/') + 1) != "bin") return false;
  return FileExists(JoinPath(JoinPath(JoinPath(ParentPath(bin), "share"), "applications"), "quarry.desktop"));
}

}  // namespace

std::string BuildEntryId(const std::string& executable) {
  return Format("%s%016zx", std::string(kBuildIdPrefix).c_str(), std::hash<std::string>{}(executable));
}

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

bool InstalledEntryLaunches(const std::string& executable) {
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::vector<std::string> folders{UserDataHome()};
  for (std::string& folder : AbsoluteFolders(dataDirs && *dataDirs ? dataDirs : "/usr/local/share/:/usr/share/")) {
    folders.push_back(std::move(folder));
  }
  for (const std::string& folder : folders) {
    const std::string entry = JoinPath(JoinPath(folder, "applications"), "quarry.desktop");
    if (!FileExists(entry)) continue;
    // An install names the program plainly, to be found in PATH; the entry
    // written below names a path, and quoting or escapes mean neither.
    const std::string program = ExecProgram(ReadWhole(entry));
    if (program.empty() || program.find_first_of("/\\\"'") != std::string::npos) continue;
    const std::string found = FindProgram(program);
    if (!found.empty() && SameFile(found, executable)) return true;
  }
  return false;
}

std::vector<std::string> RegisterShellTypes(const std::string& executable) {
  const UserFolders folders;
  // An installed editor has its entry, MIME type and icons from the package or
  // `cmake --install`; a user entry would hide them and point at an old path
  // after the next upgrade.
  const bool installed = InstalledBelowPrefix(executable) || InstalledEntryLaunches(executable);
  const std::string id = installed ? std::string() : BuildEntryId(executable);
  const bool removed = RemoveStaleRegistrations(folders, id);
  std::vector<std::string> written;
  auto write = [&](const std::string& path, const std::string& contents) {
    if (!contents.empty() && WriteIfChanged(path, contents)) written.push_back(path);
  };
  if (!installed) {
    // A build registers under a name of its own, which never hides an
    // installed quarry.desktop and goes once the build has gone.
    std::string entry = DesktopEntryText(executable);
    const std::string icon = "\nIcon=quarry\n";
    if (const size_t at = entry.find(icon); at != std::string::npos) entry.replace(at, icon.size(), "\nIcon=" + id + "\n");
    entry += std::string(kProgramKey) + executable + "\n";
    write(JoinPath(folders.applications, id + ".desktop"), entry);
    write(JoinPath(folders.mimePackages, id + ".xml"), kMimeTypeXml);
    write(JoinPath(folders.appIcons, id + ".png"), PngBytes(AppIconBitmap(48)));
    write(JoinPath(folders.typeIcons, "application-x-rez.png"), PngBytes(DocumentIconBitmap(48)));
  }
  if (removed || !written.empty()) {
    RunIfPresent("update-mime-database", folders.mime);
    RunIfPresent("update-desktop-database", folders.applications);
  }
  return written;
}

}  // namespace quarry
