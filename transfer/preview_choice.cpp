/*
 * Decides how an entry is previewed from its type code and first bytes, and reads the header of
 * WAVE sounds. ChoosePreview tries the image probe, the WAVE mark, the list of text types and the
 * LooksLikeText heuristic in that order, with hex as the fallback. ReadWaveFormat fills a
 * WaveFormat from the chunks within the bytes given, and Description turns it into one line of
 * text.
 */
#include "transfer/preview_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/text/name_text.h"
#include "transfer/preview_text.h"
#include "transfer/probe_bytes.h"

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

// Bytes 4 to 7 hold the RIFF size, which is not checked; twelve bytes are needed to reach the end
// of the WAVE mark.
bool IsWaveSound(std::string_view firstBytes) {
  return firstBytes.size() >= 12 && firstBytes.substr(0, 4) == "RIFF" && firstBytes.substr(8, 4) == "WAVE";
}

namespace {

const char* CodingName(uint32_t coding) {
  switch (coding) {
    case 1: return "PCM";
    case 2: return "MS ADPCM";
    case 3: return "IEEE float";
    case 6: return "A-law";
    case 7: return "\xC2\xB5-law";
    case 0x11: return "IMA ADPCM";
    case 0x55: return "MP3";
    default: return nullptr;
  }
}

}  // namespace

// Walks the chunks from offset 12, after the RIFF header. With a 16-byte "fmt " chunk there, the
// next header is at 12 + 8 + 16 = 36; an odd size of 5 would take 6 bytes. Offsets are 64-bit, so
// a huge declared size ends the loop instead of wrapping round.
std::optional<WaveFormat> ReadWaveFormat(std::string_view firstBytes, uint64_t fileSize) {
  if (!IsWaveSound(firstBytes)) return std::nullopt;
  const ProbeBytes b(firstBytes);
  std::optional<WaveFormat> format;
  // Chunks follow each other, each padded to an even size.
  for (uint64_t at = 12; b.Has(at, 8); at += 8 + uint64_t{b.Le32(at + 4)} + (b.Le32(at + 4) & 1)) {
    const std::string_view id = b.Text(at, 4);
    const uint32_t size = b.Le32(at + 4);
    // Offsets count from the chunk header, so the fields start at at + 8. A "fmt " chunk that is
    // too short or cut off is passed over like an unknown one.
    if (id == "fmt " && size >= 16 && b.Has(at + 8, 16)) {
      WaveFormat read;
      read.coding = b.Le16(at + 8);
      read.channels = b.Le16(at + 10);
      read.rate = b.Le32(at + 12);
      read.bytesPerSecond = b.Le32(at + 16);
      read.bits = b.Le16(at + 22);
      // WAVE_FORMAT_EXTENSIBLE names its coding by the first two bytes of a GUID.
      if (read.coding == 0xFFFE && size >= 26 && b.Has(at + 8, 26)) read.coding = b.Le16(at + 32);
      format = read;
    } else if (id == "data" && format) {
      // The declared size is limited to what the file holds after the chunk header: with the
      // header at 36 in a file of 1044 bytes, at most 1000. The comparison keeps the subtraction
      // from going below zero.
      format->dataBytes = std::min<uint64_t>(size, fileSize > at + 8 ? fileSize - at - 8 : 0);
      return format;
    }
  }
  return std::nullopt;
}

std::string WaveFormat::Description() const {
  const char* name = CodingName(coding);
  std::string text = name ? name : "format " + std::to_string(coding);
  text += ", " + std::to_string(rate) + " Hz";
  const std::string layout = channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + " channels";
  text += ", " + (bits ? std::to_string(bits) + "-bit " : std::string()) + layout;
  // Without a byte rate there is no length to compute, and the division is avoided.
  if (bytesPerSecond > 0) {
    const double seconds = static_cast<double>(dataBytes) / bytesPerSecond;
    char length[32];
    if (seconds < 60) {
      std::snprintf(length, sizeof length, "%.1f s", seconds);
    } else {
      // Rounded to whole seconds before the split, so 125.6 s becomes 126 and shows as "2:06 min".
      const auto whole = static_cast<uint64_t>(seconds + 0.5);
      std::snprintf(length, sizeof length, "%llu:%02llu min", static_cast<unsigned long long>(whole / 60),
                    static_cast<unsigned long long>(whole % 60));
    }
    text += ", " + std::string(length);
  }
  return text;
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
  // More than one control character in fifty rules text out: 100 bytes may hold two, not three.
  // Empty input passes this test and the next, so it counts as text.
  if (controls * 50 > bytes.size()) return false;
  // The bytes may be cut in the middle of a character, so an unfinished last sequence is left out
  // of the UTF-8 check. Failing that, up to a quarter of the bytes may be 0x80 or above.
  return IsValidUtf8(WholeUtf8Prefix(bytes)) || high * 4 <= bytes.size();
}

PreviewChoice ChoosePreview(std::string_view type, std::string_view firstBytes) {
  if (const ImageFormat image = DetectImage(type, firstBytes); image != ImageFormat::kNone) {
    return {PreviewKind::kImage, image};
  }
  if (IsWaveSound(firstBytes)) return {PreviewKind::kSound};
  const std::string code = Lower(type);
  // A listed type code is enough by itself, whatever the bytes hold; unlisted types depend on
  // LooksLikeText.
  const bool textType = std::find(std::begin(kTextTypes), std::end(kTextTypes), code) != std::end(kTextTypes);
  if (textType || LooksLikeText(firstBytes)) return {PreviewKind::kText};
  return {PreviewKind::kHex};
}

}  // namespace quarry
