#include "transfer/image_probe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

#include "transfer/probe_bytes.h"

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

using Bytes = ProbeBytes;

std::optional<PixelSize> Sized(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return PixelSize{width, height};
}

// A signed size as wx takes it: a negative one counts as none.
std::optional<PixelSize> SizedSigned(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > UINT32_MAX || height > UINT32_MAX) return std::nullopt;
  return Sized(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

constexpr std::string_view kPngMark = "\x89PNG\r\n\x1a\n";

std::optional<PixelSize> PngSize(const Bytes& b, std::string_view bytes) {
  if (!b.Has(16, 8) || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  return Sized(b.Be32(16), b.Be32(20));
}

// Whether run-length coded rows keep every pixel the decoder writes inside
// the picture. The decoder trusts a literal run and a move: a literal run
// past the end of its row, or pixels after a move below the last row, are
// written outside the picture's memory. It stops where the bytes end.
bool RunsStayInside(const Bytes& b, size_t at, int64_t width, int64_t height, bool bottomUp, uint32_t bits) {
  size_t i = at;
  const auto next = [&](uint32_t& byte) {
    if (i >= b.Size()) return false;
    byte = b.At(i++);
    return true;
  };
  for (int64_t row = 0; row < height; ++row) {
    int64_t column = 0;
    while (column < width) {
      uint32_t count = 0;
      uint32_t code = 0;
      if (!next(count) || !next(code)) return true;
      const int64_t line = bottomUp ? height - 1 - row : row;
      const bool lineInside = line >= 0 && line < height;
      if (count != 0) {
        // A repeated pixel stops at the end of the row.
        if (!lineInside) return false;
        column = std::min(width, column + count);
      } else if (code == 0) {
        // The end of a row; at its start, the end of the row that filled up before.
        if (column > 0) column = width;
      } else if (code == 1) {  // end of the picture
        column = width;
        row = height;
      } else if (code == 2) {
        uint32_t right = 0;
        uint32_t down = 0;
        if (!next(right) || !next(down)) return true;
        column += right;
        row += down;
      } else {
        if (!lineInside || column + code > width) return false;
        column += code;
        const size_t bytes = bits == 4 ? (code + 1) / 2 : code;
        i += bytes + bytes % 2;  // literal runs are padded to whole words
      }
    }
  }
  return true;
}

// A device-independent bitmap whose info header starts at `at`, as the
// decoder reads it for a BMP file and for an icon (whose height counts the
// mask too): the fields of a Windows info header whatever its stated size.
std::optional<PixelSize> DibSize(const Bytes& b, size_t at, bool icon) {
  if (!b.Has(at, 40)) return std::nullopt;
  const int64_t width = static_cast<int32_t>(b.Le32(at + 4));
  int64_t height = static_cast<int32_t>(b.Le32(at + 8));
  if (icon) height /= 2;
  // A negative height stands for rows stored top down.
  const bool bottomUp = height >= 0;
  if (height < 0) height = -height;
  const uint32_t bits = b.Le16(at + 14);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  const uint32_t coding = b.Le32(at + 16);
  const bool runs = (coding == 1 && bits == 8) || (coding == 2 && bits == 4);
  if (coding != 0 && !runs && !(coding == 3 && (bits == 16 || bits == 32))) return std::nullopt;
  // The palette is allocated as long as the header says, before any pixel.
  const auto colours = static_cast<int32_t>(b.Le32(at + 32));
  if (bits < 16 && (colours < 0 || colours > 256)) return std::nullopt;
  const std::optional<PixelSize> size = SizedSigned(width, height);
  if (!size || !runs) return size;
  // The rows follow the palette, in a BMP file from where its header points on.
  size_t rows = at + 40 + 4 * static_cast<size_t>(colours ? colours : 1 << bits);
  if (!icon) rows = std::max<int64_t>(static_cast<int64_t>(rows), static_cast<int32_t>(b.Le32(10)));
  return RunsStayInside(b, rows, width, height, bottomUp, bits) ? size : std::nullopt;
}

std::optional<PixelSize> BmpSize(const Bytes& b) { return DibSize(b, 14, false); }

// The icon the decoder picks (the widest, then the one of most colours, the
// last of equals), measured by its own image header.
std::optional<PixelSize> IcoSize(const Bytes& b, std::string_view bytes) {
  if (!b.Has(0, 6) || b.Le16(0) != 0 || b.Le16(2) != 1 || b.Le16(4) == 0) return std::nullopt;
  const size_t count = b.Le16(4);
  if (!b.Has(6, 16 * count)) return std::nullopt;
  uint32_t widest = 0;
  uint32_t colours = 0;
  size_t chosen = 0;
  for (size_t k = 0; k < count; ++k) {
    const size_t entry = 6 + 16 * k;
    const uint32_t width = b.At(entry) ? b.At(entry) : 256;  // 0 stands for 256 pixels
    if (width < widest) continue;
    const uint32_t entryColours = b.At(entry + 2) ? b.At(entry + 2) : 255;
    if (entryColours >= colours) {
      chosen = entry;
      widest = width;
      colours = entryColours;
    }
  }
  const size_t image = b.Le32(chosen + 12);
  if (!b.Has(image, 0)) return std::nullopt;
  if (bytes.substr(image, kPngMark.size()) == kPngMark) {
    const std::string_view png = bytes.substr(image);
    return PngSize(Bytes(png), png);
  }
  return DibSize(b, image, true);
}

// Whether every code of a GIF image's LZW data (its blocks starting at
// `at`, known to be whole) names a string the decoder's table holds. The
// decoder follows a code it does not know through table entries it never
// set, reading memory at whatever those hold; it also never adds entries
// once the table's first width is full, as for 1-bit codes.
bool CodesAreKnown(const Bytes& b, size_t at, uint32_t codeBits) {
  size_t i = at;
  size_t blockLeft = 0;
  uint32_t bitsLeft = 0;
  uint32_t lastByte = 0;
  const uint32_t clear = 1u << codeBits;
  const uint32_t end = clear + 1;
  // Reads the next code as the decoder does: low bits first, across
  // blocks, an empty block standing for the end code.
  const auto next = [&](uint32_t width) {
    uint32_t code = (lastByte >> (8 - bitsLeft)) & ((1u << width) - 1);
    while (width > bitsLeft) {
      if (blockLeft == 0) {
        blockLeft = b.At(i++);
        if (blockLeft == 0) return end;
      }
      lastByte = b.At(i++);
      --blockLeft;
      code += (lastByte & ((1u << (width - bitsLeft)) - 1)) << bitsLeft;
      bitsLeft += 8;
    }
    bitsLeft -= width;
    return code;
  };
  uint32_t width = codeBits + 1;
  uint32_t free = clear + 2;
  int64_t last = -1;
  for (;;) {
    const uint32_t code = next(width);
    if (code == end) return true;
    if (code == clear) {
      width = codeBits + 1;
      free = clear + 2;
      last = -1;
      continue;
    }
    const bool adds = last >= 0 && free < (1u << width);
    if (code > free || (code == free && !adds)) return false;
    if (adds && ++free == (1u << width) && width < 12) ++width;
    last = code;
  }
}

// The first image of a GIF: the decoder sizes it by its own descriptor,
// not by the screen the file declares, and reads its data to the end.
std::optional<PixelSize> GifSize(const Bytes& b) {
  if (!b.Has(6, 7)) return std::nullopt;
  size_t i = 13;
  if (b.At(10) & 0x80) i += 3 * (size_t{2} << (b.At(10) & 0x07));
  const auto skipBlocks = [&] {
    while (i < b.Size()) {
      const size_t length = b.At(i++);
      if (length == 0) return true;
      i += length;
    }
    return false;
  };
  while (i < b.Size()) {
    const uint8_t kind = b.At(i++);
    if (kind == ';') return std::nullopt;
    if (kind == ',') {
      if (!b.Has(i, 9)) return std::nullopt;
      const std::optional<PixelSize> size = Sized(b.Le16(i + 4), b.Le16(i + 6));
      const uint8_t flags = b.At(i + 8);
      i += 9;
      if (flags & 0x80) i += 3 * (size_t{2} << (flags & 0x07));
      // Codes wider than the format's make the decoder's tables overflow.
      if (i >= b.Size() || b.At(i) < 1 || b.At(i) > 8) return std::nullopt;
      const uint32_t codeBits = b.At(i++);
      const size_t data = i;
      // Data cut short makes the decoder read past the end of its buffer.
      if (!skipBlocks()) return std::nullopt;
      return CodesAreKnown(b, data, codeBits) ? size : std::nullopt;
    }
    if (kind != '!') continue;  // the decoder passes over stray bytes
    if (i >= b.Size()) return std::nullopt;
    // A graphic control block is read as its usual six bytes.
    if (b.At(i++) == 0xF9) {
      i += 6;
    } else if (!skipBlocks()) {
      return std::nullopt;
    }
  }
  return std::nullopt;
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

// The PNM header as the decoder's text reader takes it: the rest of the
// first line after the mark is passed over, comment lines only stand
// before the width and before the largest value, and each number is the
// leading digits of a word, cut to the decoder's integer width.
class PnmHeader {
 public:
  explicit PnmHeader(std::string_view bytes) : m_bytes(bytes) {}

  std::optional<PixelSize> Size() {
    m_at = 2;
    SkipLine();
    SkipComments();
    const std::optional<unsigned long> width = Number();
    const std::optional<unsigned long> height = Number();
    SkipComments();
    const std::optional<unsigned long> largest = Number();
    // Every sample is scaled by the largest value: 0 would divide by zero.
    if (!width || !height || !largest || static_cast<uint16_t>(*largest) == 0) return std::nullopt;
    // The text reader ends a line or a word early at a zero byte or a byte
    // that is not text, and then reads other fields than these.
    if (!m_endedByBlank || !IsPlainText(m_bytes.substr(0, m_at))) return std::nullopt;
    return Sized(static_cast<uint32_t>(*width), static_cast<uint32_t>(*height));
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; });
  }
  void SkipLine() {
    while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r') ++m_at;
    if (m_bytes.substr(m_at, 2) == "\r\n") ++m_at;
    if (m_at < m_bytes.size()) ++m_at;
  }
  void SkipComments() {
    while (m_at < m_bytes.size() && m_bytes[m_at] == '#') SkipLine();
  }
  std::optional<unsigned long> Number() {
    while (m_at < m_bytes.size() && IsBlank(m_bytes[m_at])) ++m_at;
    std::string word;
    m_endedByBlank = false;
    for (; m_at < m_bytes.size() && m_bytes[m_at] != '\0'; ++m_at) {
      if (IsBlank(m_bytes[m_at])) {
        ++m_at;
        m_endedByBlank = true;
        break;
      }
      word += m_bytes[m_at];
    }
    if (word.empty()) return std::nullopt;
    return std::strtoul(word.c_str(), nullptr, 10);
  }

  std::string_view m_bytes;
  size_t m_at = 0;
  bool m_endedByBlank = false;
};

// The decoder reads grey and colour maps, in text or raw.
bool IsPnmMark(const Bytes& b) {
  if (!b.Has(0, 3) || b.At(0) != 'P' || !std::isspace(b.At(2))) return false;
  const uint8_t kind = b.At(1);
  return kind == '2' || kind == '3' || kind == '5' || kind == '6';
}

std::optional<PixelSize> TgaSize(const Bytes& b) {
  // Colour-mapped, true-colour or grey, plain or run-length coded.
  if (!b.Has(0, 18) || b.At(1) > 1) return std::nullopt;
  const uint8_t kind = b.At(2);
  if (kind != 1 && kind != 2 && kind != 3 && kind != 9 && kind != 10 && kind != 11) return std::nullopt;
  // A palette that does not start at its first entry would be stored past
  // its end; indexed pixels without one are looked up in none.
  const bool mapped = b.At(1) == 1;
  if (mapped && b.Le16(3) != 0) return std::nullopt;
  if ((kind == 1 || kind == 9) && !mapped) return std::nullopt;
  const uint8_t bits = b.At(16);
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  // The decoder makes an alpha channel for a colour map only when its entries
  // carry alpha, yet writes the alpha of pixels that carry their own into it.
  const bool pixelAlpha = bits == 16 || (bits == 32 && (kind == 2 || kind == 10));
  if (mapped && pixelAlpha && b.At(7) != 16 && b.At(7) != 32) return std::nullopt;
  // The decoder takes the origin off the size.
  return SizedSigned(int64_t{b.Le16(12)} - b.Le16(8), int64_t{b.Le16(14)} - b.Le16(10));
}

std::optional<PixelSize> PcxSize(const Bytes& b) {
  // Version 5 with 8-bit pixels in one plane (a palette) or three.
  if (!b.Has(0, 128) || b.At(0) != 0x0A || b.At(1) != 5 || b.At(2) != 1 || b.At(3) != 8) return std::nullopt;
  if (b.At(65) != 1 && b.At(65) != 3) return std::nullopt;
  const uint32_t left = b.Le16(4), top = b.Le16(6), right = b.Le16(8), bottom = b.Le16(10);
  if (right < left || bottom < top) return std::nullopt;
  const uint32_t width = right - left + 1;
  // Each row is read through a buffer of the stated row length.
  if (b.Le16(66) < width) return std::nullopt;
  return Sized(width, bottom - top + 1);
}

}  // namespace

ImageFormat DetectImage(std::string_view type, std::string_view firstBytes, bool anyType) {
  const Bytes b(firstBytes);
  if (b.StartsWith(kPngMark)) return ImageFormat::kPng;
  if (b.StartsWith("GIF87a") || b.StartsWith("GIF89a")) return ImageFormat::kGif;
  if (b.StartsWith("\xFF\xD8\xFF")) return ImageFormat::kJpeg;
  if (b.StartsWith(std::string_view("II*\0", 4)) || b.StartsWith(std::string_view("MM\0*", 4))) {
    return ImageFormat::kTiff;
  }
  if (b.StartsWith("BM") && BmpSize(b)) return ImageFormat::kBmp;
  if (IsPnmMark(b)) return ImageFormat::kPnm;
  // Weak marks: a text or a table may begin the same way.
  static constexpr std::pair<ImageFormat, std::string_view> kByType[] = {
      {ImageFormat::kTga, "tga"}, {ImageFormat::kPcx, "pcx"}, {ImageFormat::kIco, "ico"}};
  for (const auto& [format, code] : kByType) {
    if ((anyType || SameText(type, code)) && ImagePixelSize(format, firstBytes)) return format;
  }
  return ImageFormat::kNone;
}

std::optional<PixelSize> ImagePixelSize(ImageFormat format, std::string_view bytes) {
  const Bytes b(bytes);
  switch (format) {
    case ImageFormat::kPng: return PngSize(b, bytes);
    case ImageFormat::kGif: return GifSize(b);
    case ImageFormat::kBmp: return BmpSize(b);
    case ImageFormat::kJpeg: return JpegSize(b);
    case ImageFormat::kTiff: return TiffSize(b);
    case ImageFormat::kPnm: return IsPnmMark(b) ? PnmHeader(bytes).Size() : std::nullopt;
    case ImageFormat::kTga: return TgaSize(b);
    case ImageFormat::kPcx: return PcxSize(b);
    case ImageFormat::kIco: return IcoSize(b, bytes);
    case ImageFormat::kNone: break;
  }
  return std::nullopt;
}

uint32_t DecodingBytesPerPixel(ImageFormat format) {
  constexpr uint32_t kPicture = 4;  // colour and alpha
  switch (format) {
    case ImageFormat::kPng: return kPicture + 8;   // rows of up to 16-bit colour and alpha
    case ImageFormat::kJpeg: return kPicture + 6;  // a progressive picture's coefficients
    case ImageFormat::kGif: return kPicture + 1;   // the frame's palette indexes
    case ImageFormat::kIco: return kPicture + 8;   // the mask, or the rows of a PNG inside
    case ImageFormat::kTga: return kPicture + 4;   // the pixels as stored
    case ImageFormat::kTiff: return kPicture + 4;  // the library's raster
    case ImageFormat::kBmp:
    case ImageFormat::kPcx:
    case ImageFormat::kPnm:
    case ImageFormat::kNone: break;
  }
  return kPicture;
}

}  // namespace quarry
