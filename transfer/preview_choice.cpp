/*
 * Picks how to show an entry by trying the most specific evidence first: a picture format, then
 * the WAV mark, then a known text type code or bytes that read as text. Hex takes what is left.
 */
#include "transfer/preview_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "platform/name_text.h"
#include "transfer/preview_text.h"

namespace quarry {

namespace {

// Type codes of text files among game data, scripts and sources.
constexpr std::string_view kTextTypes[] = {"txt", "ini", "cfg", "xml", "htm", "html", "json", "csv", "log",
                                           "lua", "bat", "sh", "c", "h", "cpp", "md", "inf", "lst", "fx",
                                           "hlsl", "glsl", "vs", "ps", "nfo", "def", "mtl", "obj", "script"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool IsWaveSound(std::string_view firstBytes) {
  // The size test comes first because substr throws when its start lies past the end. Bytes 4 to 7
  // hold a length and are not compared.
  return firstBytes.size() >= 12 && firstBytes.substr(0, 4) == "RIFF" && firstBytes.substr(8, 4) == "WAVE";
}

bool LooksLikeText(std::string_view bytes) {
  size_t controls = 0;
  size_t high = 0;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b == 0) return false;
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1B) ++controls;
    if (b >= 0x80) ++high;
  }
  // Up to one control character in 50 passes: 200 bytes may hold 4, but not 5.
  if (controls * 50 > bytes.size()) return false;
  // The prefix may end inside a character, so an incomplete tail is cut before the UTF-8 test.
  // Failing that, up to a quarter of high bytes is accepted. Empty input passes as text.
  return IsValidUtf8(WholeUtf8Prefix(bytes)) || high * 4 <= bytes.size();
}

PreviewChoice ChoosePreview(std::string_view type, std::string_view firstBytes) {
  if (const ImageFormat image = DetectImage(type, firstBytes); image != ImageFormat::kNone) {
    return {PreviewKind::kImage, image};
  }
  if (IsWaveSound(firstBytes)) return {PreviewKind::kSound};
  const std::string code = Lower(type);
  const bool textType = std::find(std::begin(kTextTypes), std::end(kTextTypes), code) != std::end(kTextTypes);
  // A listed type code is enough, even if the bytes contain zeros.
  if (textType || LooksLikeText(firstBytes)) return {PreviewKind::kText};
  return {PreviewKind::kHex};
}

}  // namespace quarry
