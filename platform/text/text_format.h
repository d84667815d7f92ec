#pragma once
#include <string>

#include "platform/text/translation.h"

namespace quarry {

// printf-style formatting into a std::string; the program's messages are
// printf formats ("Error opening: %s"), applied in the user's language when
// the front end installed a translator (platform/text/translation.h).
#ifdef __MINGW32__
// MinGW's own printf, not the system's that lacks %zu.
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
#endif

// "1 file", "2 files": a count with the noun it takes.
std::string Counted(unsigned long long count, const char* one, const char* many);

}  // namespace quarry
