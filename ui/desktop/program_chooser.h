#pragma once
#include <string>

class wxWindow;

namespace quarry {

// A file to open with a program the user picks among the desktop's.
struct ProgramRequest {
  std::string path;
  std::string contentType;  // the desktop's; empty when it cannot tell
  std::string shownName;    // for the chooser's title
};

struct ProgramChoice {
  enum class Result { kOpened, kCancelled, kFailed };
  Result result = Result::kCancelled;
  std::string problem;  // why the chosen program could not open the file
};

// Offers the desktop's programs for the file's type and opens the file with
// the chosen one. The choice becomes the type's program only when the user
// asks for that in the chooser; otherwise nothing is remembered.
ProgramChoice OpenWithChosenProgram(wxWindow* parent, const ProgramRequest& request);

}  // namespace quarry
