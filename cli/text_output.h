#pragma once
#include <string>
#include <string_view>

namespace quarry::cli {

// A name made safe for one line of tab-separated output: control characters
// and the backslash are written as escapes, the way tar lists odd names.
std::string EscapeForLine(std::string_view text);

// Writes the whole text to standard output; false (after a message) when it
// could not be written.
bool WriteOut(const std::string& text);

}  // namespace quarry::cli
