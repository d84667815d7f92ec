#pragma once
#include <optional>
#include <string>

#include <wx/string.h>

#include "platform/ui_services.h"

namespace quarry {

// The bytes to store for a name typed in place, or nothing (after telling the
// user) when an archive record cannot hold it.
std::optional<std::string> StorableTypedName(const wxString& typed, IUiServices& ui);

}  // namespace quarry
