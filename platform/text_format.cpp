/*
 * Formats messages as given, without translation, measuring the result before writing it.
 */
#include "platform/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace quarry {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Measuring uses up a list, so the writing pass needs its own.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    // Room for the terminating null, cut off below: 5 characters need 6.
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
  }
  va_end(args);
  return text;
}

std::string Counted(unsigned long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace quarry
