#pragma once
#include <string>
#include <vector>

namespace quarry {

// The desktop entry, the MIME type of ".rez" and their icons under the user's
// data folder ($XDG_DATA_HOME, default ~/.local/share), written when missing
// or out of date under the build's own id (BuildEntryId); nothing when
// `executable` is installed: below a prefix that holds the installed entry,
// or started by an installed entry. What was registered for builds that
// have gone is removed. Returns the files it wrote.
std::vector<std::string> RegisterShellTypes(const std::string& executable);

// Whether an installed quarry.desktop, in the user's data folder or a system
// one ($XDG_DATA_DIRS, default /usr/local/share and /usr/share), starts
// `executable`: its Exec names a program without a path, and the one PATH
// finds is that very file. The entry RegisterShellTypes writes names a path,
// so it never counts.
bool InstalledEntryLaunches(const std::string& executable);

// The desktop id a build at `executable` registers under, never "quarry".
std::string BuildEntryId(const std::string& executable);

// The user's data folder as the desktop defines it.
std::string UserDataHome();

// The desktop entry for `executable`, its path quoted for the Exec key.
std::string DesktopEntryText(const std::string& executable);

}  // namespace quarry
