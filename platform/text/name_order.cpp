#include "platform/text/name_order.h"

namespace quarry {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NaturalSortKey(std::string_view name) {
  std::string key;
  key.reserve(name.size() + 8);
  for (size_t i = 0; i < name.size();) {
    const char c = name[i];
    if (!IsDigit(c)) {
      key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < name.size() && IsDigit(name[end])) ++end;
    size_t first = i;
    while (first + 1 < end && name[first] == '0') ++first;
    // "0", then the count of significant digits, then the digits: a longer
    // number is a larger one, and a digit still sorts where "0" sorts
    // among the other characters.
    const size_t digits = end - first;
    key += '0';
    key += static_cast<char>(digits < 255 ? digits : 255);
    key.append(name.substr(first, digits));
    i = end;
  }
  return key;
}

}  // namespace quarry
