#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quarry::cli {

// A name made safe for one line of tab-separated output: control characters
// and the backslash are written as escapes, the way tar lists odd names.
std::string EscapeForLine(std::string_view text);

// The text a name was before EscapeForLine, so that a name is typed back as
// it is listed; a backslash that starts no escape stays as it is.
std::string UnescapeLine(std::string_view text);

// A stored time (seconds since 1970 UTC) in the local time zone, as
// "YYYY-MM-DD HH:MM:SS".
std::string LocalTimeText(int64_t seconds);

// Writes the whole text to standard output; false (after a message) when it
// could not be written.
bool WriteOut(std::string_view text);

}  // namespace quarry::cli
