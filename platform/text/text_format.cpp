#include "platform/text/text_format.h"

#include <cstdarg>
#include <cstdio>

#include "platform/text/translation.h"

namespace quarry {

std::string Format(const char* format, ...) {
  // The user's language where the front end has one; the catalogs' tools
  // check that a translation takes the same arguments.
  const std::string translated = Translated(format);
  format = translated.c_str();
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
  }
  va_end(args);
  return text;
}

std::string Counted(unsigned long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + TranslatedCount(one, many, count);
}

}  // namespace quarry
