#pragma once
#include <string>

#include <wx/string.h>

namespace quarry {

// Texts cross between the core's byte strings and wx strings here. Archive
// names, disk paths and profile texts are shown decoded (UTF-8 when valid,
// otherwise Windows-1252); what the user types goes back as UTF-8.
wxString ToWx(const std::string& bytes);
std::string FromWx(const wxString& text);

}  // namespace quarry
