#pragma once
#include <string>
#include <vector>

namespace quarry {

// The desktop entry, the MIME type of ".rez" and their icons under the user's
// data folder ($XDG_DATA_HOME, default ~/.local/share), written when missing
// or out of date. Returns the files it wrote.
std::vector<std::string> RegisterShellTypes(const std::string& executable);

// The user's data folder as the desktop defines it.
std::string UserDataHome();

// The desktop entry for `executable`, its path quoted for the Exec key.
std::string DesktopEntryText(const std::string& executable);

}  // namespace quarry
