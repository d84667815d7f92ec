/*
 * Turns names and times into text that fits on one output line, and writes text to standard
 * output. EscapeForLine and UnescapeLine are a pair: a change to the escapes of one needs the same
 * change in the other, or listed names no longer work when typed back. WriteOut flushes on every
 * call, so callers with much to write should gather it first.
 */
#include "cli/text_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "cli/command_line_ui.h"

namespace quarry::cli {

std::string EscapeForLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        // Three octal digits are always written, so a digit that follows in the name is not read
        // as part of the escape: byte 0x1B before "7" gives \0337. Bytes from 0x80 up pass
        // unchanged.
        if (b < 0x20 || b == 0x7F) {
          char octal[5];
          std::snprintf(octal, sizeof octal, "\\%03o", b);
          out += octal;
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

std::string UnescapeLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] != '\\' || next == '\0') {
      out.push_back(text[i]);
      continue;
    }
    switch (next) {
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      default:
        // A first digit of at most 3 keeps the value within a byte: \377 is 3*64 + 7*8 + 7 = 255.
        if (i + 3 < text.size() && next >= '0' && next <= '3' && text[i + 2] >= '0' && text[i + 2] <= '7' &&
            text[i + 3] >= '0' && text[i + 3] <= '7') {
          out.push_back(static_cast<char>((next - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
          i += 2;
        } else {
          out.push_back(text[i]);
          // Skips the extra step below, so the character after a lone backslash is read in its own
          // right.
          continue;
        }
    }
    ++i;
  }
  return out;
}

std::string LocalTimeText(int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
#ifdef _WIN32
  const bool converted = ::localtime_s(&local, &t) == 0;
#else
  const bool converted = ::localtime_r(&t, &local) != nullptr;
#endif
  char text[32];
  if (!converted || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return std::to_string(seconds);
  return text;
}

bool WriteOut(std::string_view text) {
  // Without the flush, a full disk might show only after success was reported.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!written) PrintError(std::string("cannot write the output: ") + std::strerror(errno));
  return written;
}

}  // namespace quarry::cli
