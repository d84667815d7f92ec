#pragma once
#include <string>

namespace quarry {

// printf-style formatting into a std::string; the program's messages are
// printf formats ("Error opening: %s"), so they are applied as they stand.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quarry
