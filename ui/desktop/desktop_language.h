#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

namespace quarry {

// The languages the desktop asks for, best first, as gettext reads them:
// LANGUAGE's list, then the first set of LC_ALL, LC_MESSAGES and LANG,
// without encoding or modifier ("de_DE.UTF-8" gives "de_DE", "C" gives "en").
std::vector<std::string> DesktopLanguages();

// Shows the editor and the core's messages in the desktop's language, with
// the catalogs found beside the program (a build folder, the Windows
// package) or under its installed share/locale.
void UseDesktopLanguage(const std::string& programFolder);

// An English text of the core (or a text already translated) as the user's
// language shows it.
wxString Translate(const std::string& english);

// Back to the English texts (for tests).
void UseEnglish();

}  // namespace quarry
