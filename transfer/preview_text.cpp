/*
 * Turns raw contents into displayable text, either decoded as characters or laid out as a hex
 * dump. PreviewText relies on WholeUtf8Prefix to keep a cut in the middle of a character from
 * spoiling the decoding.
 */
#include "transfer/preview_text.h"

#include <cstdio>

#include "platform/text/name_text.h"

namespace quarry {

std::string_view WholeUtf8Prefix(std::string_view bytes) {
  // A sequence is at most four bytes: look back over three continuation bytes at most.
  for (size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
    const auto b = static_cast<uint8_t>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    // The lead byte tells the sequence's length. For bytes ending in E2 82, the lead is found at
    // back = 2 and needs 3, so both bytes are dropped.
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  return bytes;
}

std::string PreviewText(std::string_view bytes, bool cut) {
  if (cut) {
    const std::string_view whole = WholeUtf8Prefix(bytes);
    // Shortened only if the rest is valid UTF-8; otherwise the last bytes may be whole
    // Windows-1252 characters and stay.
    if (whole.size() != bytes.size() && IsValidUtf8(whole)) bytes = whole;
  }
  const std::string decoded = DecodeNameForDisplay(bytes);
  std::string text;
  text.reserve(decoded.size());
  for (char c : decoded) {
    if (c == '\0') {
      text += "\xEF\xBF\xBD";
    } else {
      text.push_back(c);
    }
  }
  return text;
}

std::string HexViewText(std::string_view bytes, uint64_t firstOffset) {
  constexpr size_t kPerLine = 16;
  std::string text;
  // A line with an eight-digit offset takes 77 characters: 9 for the offset, 49 for the hex, 2
  // spaces, 16 for the text and the line end.
  text.reserve((bytes.size() / kPerLine + 1) * 78);
  char piece[24];
  for (size_t line = 0; line < bytes.size(); line += kPerLine) {
    std::snprintf(piece, sizeof piece, "%08llx ", static_cast<unsigned long long>(firstOffset + line));
    text += piece;
    for (size_t k = 0; k < kPerLine; ++k) {
      if (k == 8) text.push_back(' ');
      if (line + k < bytes.size()) {
        std::snprintf(piece, sizeof piece, " %02x", static_cast<uint8_t>(bytes[line + k]));
        text += piece;
      } else {
        // Missing bytes of the last line take the same three columns, which keeps its text part
        // aligned.
        text += "   ";
      }
    }
    text += "  ";
    for (size_t k = 0; k < kPerLine && line + k < bytes.size(); ++k) {
      const char c = bytes[line + k];
      text.push_back(c >= 0x20 && c < 0x7F ? c : '.');
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace quarry
