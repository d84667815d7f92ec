/*
 * Recognises picture formats by their first bytes and reads the pixel size from the header without
 * decoding the picture. DetectImage tries the distinctive marks first, then formats with weak
 * marks, which also need a readable size. ImagePixelSize picks the reader for a format. The
 * readers go through Bytes for binary fields and end in Sized, so a header that is cut off,
 * malformed or gives a zero side yields no size.
 */
#include "transfer/image_probe.h"

#include <cctype>
#include <climits>
#include <string>
#include <utility>

namespace quarry {

namespace {

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A view of the bytes with readers for both byte orders. The readers check no bounds, so Has must
// cover a range before it is read.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : m_bytes(bytes) {}
  // Subtracts instead of adding position and count, which could wrap for an offset taken from the
  // file. With 10 bytes, position 8 and count 4 fail because only 2 are left.
  bool Has(size_t position, size_t count) const { return position <= m_bytes.size() && count <= m_bytes.size() - position; }
  uint8_t At(size_t i) const { return static_cast<uint8_t>(m_bytes[i]); }
  uint32_t Le16(size_t i) const { return At(i) | At(i + 1) << 8; }
  uint32_t Be16(size_t i) const { return At(i) << 8 | At(i + 1); }
  uint32_t Le32(size_t i) const { return Le16(i) | Le16(i + 2) << 16; }
  uint32_t Be32(size_t i) const { return Be16(i) << 16 | Be16(i + 2); }
  bool StartsWith(std::string_view mark) const { return m_bytes.substr(0, mark.size()) == mark; }
  size_t Size() const { return m_bytes.size(); }

 private:
  std::string_view m_bytes;
};

std::optional<PixelSize> Sized(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return PixelSize{width, height};
}

// The header length at offset 14 decides the layout: 12 means 16-bit sides, 40 or more means
// signed 32-bit sides.
std::optional<PixelSize> BmpSize(const Bytes& b) {
  if (!b.Has(14, 4)) return std::nullopt;
  const uint32_t header = b.Le32(14);
  if (header == 12 && b.Has(18, 4)) return Sized(b.Le16(18), b.Le16(20));
  if (header < 40 || !b.Has(18, 8)) return std::nullopt;
  // A negative height stands for rows stored top down.
  const auto height = static_cast<int32_t>(b.Le32(22));
  const auto width = static_cast<int32_t>(b.Le32(18));
  // INT32_MIN has no positive counterpart, so negating it below would overflow.
  if (width <= 0 || height == INT32_MIN) return std::nullopt;
  return Sized(static_cast<uint32_t>(width), static_cast<uint32_t>(height < 0 ? -height : height));
}

// Walks the segments after the two-byte start mark until one describes the frame. A frame that
// lies beyond the given bytes yields no size.
std::optional<PixelSize> JpegSize(const Bytes& b) {
  size_t i = 2;
  while (b.Has(i, 4)) {
    if (b.At(i) != 0xFF) return std::nullopt;
    const uint8_t marker = b.At(i + 1);
    if (marker == 0xFF) {
      ++i;  // fill byte
      continue;
    }
    // These markers stand alone, with no length field to skip by.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    // C4, C8 and CC lie in the same range but do not start a frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!b.Has(i + 5, 4)) return std::nullopt;
      // Height is stored before width.
      return Sized(b.Be16(i + 7), b.Be16(i + 5));
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 leads
    // to 20. Adding 2 also moves the walk on when the length is 0.
    i += 2 + b.Be16(i + 2);
  }
  return std::nullopt;
}

std::optional<PixelSize> TiffSize(const Bytes& b) {
  const bool little = b.StartsWith(std::string_view("II*\0", 4));
  const auto u16 = [&](size_t i) { return little ? b.Le16(i) : b.Be16(i); };
  const auto u32 = [&](size_t i) { return little ? b.Le32(i) : b.Be32(i); };
  if (!b.Has(4, 4)) return std::nullopt;
  const size_t directory = u32(4);
  if (!b.Has(directory, 2)) return std::nullopt;
  const size_t count = u16(directory);
  uint32_t width = 0;
  uint32_t height = 0;
  // Has ends the loop when the directory claims more 12-byte fields than the bytes hold.
  for (size_t k = 0; k < count && b.Has(directory + 2 + 12 * k, 12); ++k) {
    const size_t field = directory + 2 + 12 * k;
    const uint32_t tag = u16(field);
    const uint32_t kind = u16(field + 2);
    // Kind 3 is a 16-bit value and kind 4 a 32-bit one, both at the start of the value slot.
    // Another kind counts as 0, which Sized refuses for a side.
    const uint32_t value = kind == 3 ? u16(field + 8) : kind == 4 ? u32(field + 8) : 0;
    if (tag == 256) width = value;
    if (tag == 257) height = value;
  }
  return Sized(width, height);
}

std::optional<PixelSize> PnmSize(const Bytes& b, std::string_view bytes) {
  size_t i = 2;
  uint32_t numbers[2] = {0, 0};
  for (uint32_t& number : numbers) {
    // Blanks and comments stand between the header's numbers.
    while (i < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[i])) || bytes[i] == '#')) {
      if (bytes[i] == '#') {
        while (i < bytes.size() && bytes[i] != '\n') ++i;
      } else {
        ++i;
      }
    }
    size_t digits = 0;
    // Nine digits at most, 999999999, keep the number within 32 bits.
    for (; i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) && digits < 9; ++i, ++digits) {
      number = number * 10 + static_cast<uint32_t>(bytes[i] - '0');
    }
    // A number that runs up to the end of the bytes may be cut short, so it is not believed.
    if (digits == 0 || i >= b.Size()) return std::nullopt;
  }
  return Sized(numbers[0], numbers[1]);
}

bool IsPnmMark(const Bytes& b) {
  return b.Has(0, 3) && b.At(0) == 'P' && b.At(1) >= '1' && b.At(1) <= '6' && std::isspace(b.At(2));
}

}  // namespace

ImageFormat DetectImage(std::string_view type, std::string_view firstBytes, bool anyType) {
  const Bytes b(firstBytes);
  if (b.StartsWith("\x89PNG\r\n\x1a\n")) return ImageFormat::kPng;
  if (b.StartsWith("GIF87a") || b.StartsWith("GIF89a")) return ImageFormat::kGif;
  if (b.StartsWith("\xFF\xD8\xFF")) return ImageFormat::kJpeg;
  if (b.StartsWith(std::string_view("II*\0", 4)) || b.StartsWith(std::string_view("MM\0*", 4))) {
    return ImageFormat::kTiff;
  }
  // Two letters can open a text as well, so the header must also give a size.
  if (b.StartsWith("BM") && BmpSize(b)) return ImageFormat::kBmp;
  if (IsPnmMark(b)) return ImageFormat::kPnm;
  // Weak marks: a text or a table may begin the same way.
  static constexpr std::pair<ImageFormat, std::string_view> kByType[] = {
      {ImageFormat::kTga, "tga"}, {ImageFormat::kPcx, "pcx"}, {ImageFormat::kIco, "ico"}};
  for (const auto& [format, code] : kByType) {
    // The entry's type must agree unless `anyType` is set; then the first format in the table
    // whose header gives a size wins.
    if ((anyType || SameText(type, code)) && ImagePixelSize(format, firstBytes)) return format;
  }
  return ImageFormat::kNone;
}

std::optional<PixelSize> ImagePixelSize(ImageFormat format, std::string_view firstBytes) {
  const Bytes b(firstBytes);
  switch (format) {
    case ImageFormat::kPng:
      // The sides are read only when the first chunk is IHDR, which holds them big-endian at 16
      // and 20.
      if (!b.Has(16, 8) || firstBytes.substr(12, 4) != "IHDR") return std::nullopt;
      return Sized(b.Be32(16), b.Be32(20));
    case ImageFormat::kGif:
      if (!b.Has(6, 4)) return std::nullopt;
      return Sized(b.Le16(6), b.Le16(8));
    case ImageFormat::kBmp: return BmpSize(b);
    case ImageFormat::kJpeg: return JpegSize(b);
    case ImageFormat::kTiff: return TiffSize(b);
    case ImageFormat::kPnm: return IsPnmMark(b) ? PnmSize(b, firstBytes) : std::nullopt;
    case ImageFormat::kTga: {
      // Colour-mapped, true-colour or grey, plain or run-length coded.
      if (!b.Has(0, 18) || b.At(1) > 1) return std::nullopt;
      const uint8_t kind = b.At(2);
      if (kind != 1 && kind != 2 && kind != 3 && kind != 9 && kind != 10 && kind != 11) return std::nullopt;
      return Sized(b.Le16(12), b.Le16(14));
    }
    case ImageFormat::kPcx: {
      if (!b.Has(0, 12) || b.At(0) != 0x0A || b.At(1) > 5 || b.At(2) != 1) return std::nullopt;
      const uint32_t left = b.Le16(4), top = b.Le16(6), right = b.Le16(8), bottom = b.Le16(10);
      if (right < left || bottom < top) return std::nullopt;
      // The corners are inclusive: left 0 and right 319 make a width of 320.
      return Sized(right - left + 1, bottom - top + 1);
    }
    case ImageFormat::kIco:
      // Needs the 6-byte header with at least one image and its first 16-byte entry, whose size is
      // the one returned.
      if (!b.Has(0, 22) || b.Le16(0) != 0 || b.Le16(2) != 1 || b.Le16(4) == 0) return std::nullopt;
      // 0 stands for 256 pixels.
      return Sized(b.At(6) ? b.At(6) : 256, b.At(7) ? b.At(7) : 256);
    case ImageFormat::kNone: break;
  }
  return std::nullopt;
}

}  // namespace quarry
