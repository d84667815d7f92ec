#pragma once
#include <wx/string.h>

namespace quarry {

// A command's prompt: the status-bar text, and the tooltip after "\n".
struct CommandPrompt {
  wxString status;
  wxString tooltip;
};

CommandPrompt PromptFor(int id);

}  // namespace quarry
