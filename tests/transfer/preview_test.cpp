/*
 * Checks how an entry's bytes become a preview, from single steps up to the whole path. Small
 * builders assemble picture and sound headers byte by byte, mostly without real pixels or samples,
 * and tables of such bytes go to the functions that choose a view, measure a picture, describe a
 * sound or format text. The Preview fixture works through an archive on disk instead: Load writes
 * and opens it, and Read then looks an entry up by name in the open document, so Load has to come
 * first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "support/test_support.h"
#include "transfer/entry_preview.h"
#include "transfer/importer.h"
#include "transfer/preview_choice.h"
#include "transfer/preview_text.h"

namespace quarry::test {
namespace {

// Keeps the low 16 bits and drops the rest, which lets Le32 pass its upper half on as it is.
// Le32(0x01020304) gives the bytes 04 03 02 01, Be32 the reverse.
std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be16(uint32_t v) { return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
// A plain literal ends at its first zero byte when it becomes a string, so zeros are added through
// here or by a literal with an explicit length.
std::string Zeros(size_t n) { return std::string(n, '\0'); }

// Ends after the bit depth and colour type, 26 bytes in all, with no checksum and no further
// chunks. The width starts at byte 16, so a cut at 18 leaves half of it.
std::string Png(uint32_t w, uint32_t h) { return "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h) + "\x08\x02"; }
// An info header as Windows writes it, from its size field on.
std::string Dib(int32_t w, int32_t h, uint32_t bits = 24, int32_t colours = 0, uint32_t coding = 0) {
  // The fields add up to the 40 bytes stated first. A negative height keeps its bits through the
  // cast, which is how a bitmap stored top down is marked.
  return Le32(40) + Le32(static_cast<uint32_t>(w)) + Le32(static_cast<uint32_t>(h)) + Le16(1) + Le16(bits) +
         Le32(coding) + Zeros(12) + Le32(static_cast<uint32_t>(colours)) + Zeros(4);
}
// A BMP of run-length coded 8-bit (or 4-bit) pixels, two colours in its palette.
std::string RunsBmp(int32_t w, int32_t h, const std::string& rows, uint32_t bits = 8) {
  // Pixels start at 62: 14 bytes of file header, 40 of info header and 8 for two palette colours
  // of 4 bytes. The coding is 2 for runs of 4-bit pixels and 1 for runs of 8-bit ones.
  return "BM" + Le32(62 + static_cast<uint32_t>(rows.size())) + Zeros(4) + Le32(62) +
         Dib(w, h, bits, 2, bits == 4 ? 2 : 1) + Zeros(8) + rows;
}
std::string Bmp(int32_t w, int32_t h, uint32_t bits = 24, int32_t colours = 0) {
  // Stops at byte 54, where the pixels would start, though the header states a length of 70.
  return "BM" + Le32(70) + Zeros(4) + Le32(54) + Dib(w, h, bits, colours);
}
// The code size and the blocks of one coded pixel, then the trailer.
std::string GifPixelData() { return "\x02\x02\x44\x01" + Zeros(1) + ";"; }
// A screen, then what comes before the first image, then that image's descriptor and data.
std::string Gif(uint32_t w, uint32_t h, uint32_t frameW = 0, uint32_t frameH = 0, const std::string& before = "") {
  // A frame size of 0 means the screen's own, so Gif(0, 5) has a zero width in both places. The
  // screen takes 13 bytes and the descriptor 10, so the pixel data starts at byte 23.
  return "GIF89a" + Le16(w) + Le16(h) + Zeros(3) + before + "," + Zeros(4) + Le16(frameW ? frameW : w) +
         Le16(frameH ? frameH : h) + Zeros(1) + GifPixelData();
}
// APP0, then a quantisation table, then the frame.
std::string Jpeg(uint32_t w, uint32_t h) {
  // Each segment length counts its own two bytes: 16 is 2 + 4 for JFIF + 10 zeros. The frame
  // stores the height before the width; its height starts at byte 30, so the first 30 bytes hold
  // the frame's start but not its size.
  return std::string("\xFF\xD8\xFF\xE0") + Be16(16) + "JFIF" + Zeros(10) + "\xFF\xDB" + Be16(3) + "x" +
         "\xFF\xC0" + Be16(11) + "\x08" + Be16(h) + Be16(w) + "\x01";
}
std::string TiffLe(uint32_t w, uint32_t h) {
  // The directory follows the 8-byte header. The width is a 16-bit value padded to four bytes and
  // the height a 32-bit one, so a height such as 70000 fits.
  return std::string("II*\0", 4) + Le32(8) + Le16(2) + Le16(256) + Le16(3) + Le32(1) + Le16(w) + Le16(0) +
         Le16(257) + Le16(4) + Le32(1) + Le32(h);
}
std::string TiffBe(uint32_t w, uint32_t h) {
  // The reverse of the little-endian one: the height comes first and is the 16-bit value, the
  // width the 32-bit one. Between them the two builders cover both value types for both tags. A
  // short value sits in the first two of its four bytes, in this byte order too.
  return std::string("MM\0*", 4) + Be32(8) + Be16(2) + Be16(257) + Be16(3) + Be32(1) + Be16(h) + Be16(0) +
         Be16(256) + Be16(4) + Be32(1) + Be32(w);
}
std::string Tga(uint32_t w, uint32_t h) { return std::string("\0\0\x02", 3) + Zeros(9) + Le16(w) + Le16(h) + "\x18\x20"; }
std::string Pcx(uint32_t w, uint32_t h, uint32_t rowBytes = 0) {
  // The bounds are inclusive and start at 10 and 20, so a reader has to subtract and add 1: a
  // width of 33 is stored as 10 to 42. A rowBytes of 0 stands for the width.
  return std::string("\x0A\x05\x01\x08", 4) + Le16(10) + Le16(20) + Le16(10 + w - 1) + Le16(20 + h - 1) +
         Zeros(53) + "\x01" + Le16(rowBytes ? rowBytes : w) + Zeros(60);
}
// One directory entry per (width, height) of the directory, each image
// described by its own header as `images` gives it.
std::string Icons(const std::vector<std::pair<uint8_t, uint8_t>>& entries, const std::vector<std::string>& images) {
  // images must hold an item for each entry, at the same index. The first image starts after 6
  // bytes of header and 16 for each entry, so at 54 for three entries; the images are then
  // appended in the order in which their offsets were counted.
  std::string directory = Le16(0) + Le16(1) + Le16(static_cast<uint32_t>(entries.size()));
  uint32_t at = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    directory += std::string{char(entries[k].first), char(entries[k].second)} + Zeros(6) +
                 Le32(static_cast<uint32_t>(images[k].size())) + Le32(at);
    at += static_cast<uint32_t>(images[k].size());
  }
  for (const std::string& image : images) directory += image;
  return directory;
}
// An icon's header states twice the height, as the picture is followed by its mask. The directory
// has one byte a side, so 0 stands for 256 there: Ico(0, 48) carries a header of 256 x 96.
std::string Ico(uint8_t w, uint8_t h) { return Icons({{w, h}}, {Dib(w ? w : 256, 2 * (h ? h : 256))}); }
// States a format chunk of 16 bytes but ends after the first 8, at the sample rate. That is enough
// to choose a view, though not to describe the sound.
std::string Wave() { return "RIFF" + Le32(36) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(1) + Le32(22050); }

TEST(PreviewChoice, ComesFromTheMarkTheTypeCodeAndTheBytes) {
  // Has no known mark, and its zero and control bytes keep it from passing for text, so what it is
  // shown as depends on the type code alone.
  const std::string binary = "\x01\x02\x03\x04\xFE\xFF" + Zeros(10) + "\x7F\x80";
  struct Case {
    const char* type;
    std::string bytes;
    PreviewKind kind;
    ImageFormat image;
  };
  // The order of precedence shows in pairs of rows. A strong mark beats the type code, as with the
  // PNG called DAT, while txt beats bytes that do not look like text. Without either, the bytes
  // decide: two high bytes among ten still pass as Windows-1252 text, seven among nine do not, and
  // one zero byte is enough for hex. Literals such as "\x9F" "e" are split because a hex escape
  // would take the following e as another digit.
  const Case cases[] = {
      {"png", Png(2, 2), PreviewKind::kImage, ImageFormat::kPng},
      {"DAT", Png(2, 2), PreviewKind::kImage, ImageFormat::kPng},
      {"bmp", Bmp(4, 4), PreviewKind::kImage, ImageFormat::kBmp},
      {"jpg", Jpeg(3, 5), PreviewKind::kImage, ImageFormat::kJpeg},
      {"gif", Gif(1, 1), PreviewKind::kImage, ImageFormat::kGif},
      {"tif", TiffLe(8, 9), PreviewKind::kImage, ImageFormat::kTiff},
      {"", TiffBe(8, 9), PreviewKind::kImage, ImageFormat::kTiff},
      {"ppm", "P6\n2 2\n255\n", PreviewKind::kImage, ImageFormat::kPnm},
      {"TGA", Tga(7, 3), PreviewKind::kImage, ImageFormat::kTga},
      {"pcx", Pcx(5, 6), PreviewKind::kImage, ImageFormat::kPcx},
      {"ico", Ico(16, 16), PreviewKind::kImage, ImageFormat::kIco},
      // The weak marks count only with their type code.
      {"dat", Tga(7, 3), PreviewKind::kHex, ImageFormat::kNone},
      {"dat", Ico(16, 16), PreviewKind::kHex, ImageFormat::kNone},
      {"tga", binary, PreviewKind::kHex, ImageFormat::kNone},
      // A bitmap PNM is not among the kinds the decoder reads.
      {"pbm", "P1\n2 2\n0 1\n1 0\n", PreviewKind::kText, ImageFormat::kNone},
      {"wav", Wave(), PreviewKind::kSound, ImageFormat::kNone},
      {"snd", Wave(), PreviewKind::kSound, ImageFormat::kNone},
      {"wav", binary, PreviewKind::kHex, ImageFormat::kNone},
      {"txt", binary, PreviewKind::kText, ImageFormat::kNone},
      {"dat", "hello\r\n\tworld\n", PreviewKind::kText, ImageFormat::kNone},
      {"", "gr\xC3\xBC\xC3\x9F" "e", PreviewKind::kText, ImageFormat::kNone},
      {"", "caf\xE9 cr\xE8me", PreviewKind::kText, ImageFormat::kNone},
      {"", "BMW cars\n", PreviewKind::kText, ImageFormat::kNone},
      {"", "", PreviewKind::kText, ImageFormat::kNone},
      {"dtx", binary, PreviewKind::kHex, ImageFormat::kNone},
      {"", std::string("text with a zero\0byte", 21), PreviewKind::kHex, ImageFormat::kNone},
      {"", "\xE9\xE8\xFF\xFE\xFD\xFC\xFB" "ab", PreviewKind::kHex, ImageFormat::kNone},
  };
  for (const Case& c : cases) {
    // Type codes repeat in the table, so the trace adds the first 16 bytes to tell the rows apart.
    SCOPED_TRACE(std::string(c.type) + ": " + HexViewText(c.bytes.substr(0, 16)));
    EXPECT_EQ(ChoosePreview(c.type, c.bytes), (PreviewChoice{c.kind, c.image}));
  }
}

TEST(PreviewChoice, PixelSizesComeFromEachHeader) {
  struct Case {
    const char* what;
    ImageFormat format;
    std::string bytes;
    // Empty where no size may be given, either because the header cannot be read or because its
    // data would fail in the decoder.
    std::optional<PixelSize> size;
  };
  // Some sizes come from arithmetic. The OS/2 header's 16-bit fields 9 and 7 are read as one
  // 32-bit width, 9 + 7 * 65536 = 458761, and 1 and 24 as the height 1572865. A TGA of 10 x 4 with
  // its origin at 6, 1 measures 4 x 3. A PNM maximum of 65536 is 0 in 16 bits. The GIF whose first
  // code names no string has 3-bit codes, and the low bits of 0xFF give 7, while just 0 to 5 are
  // defined at that point.
  const Case cases[] = {
      {"png", ImageFormat::kPng, Png(640, 480), PixelSize{640, 480}},
      {"png without its header chunk", ImageFormat::kPng, Png(640, 480).substr(0, 18), std::nullopt},
      {"gif", ImageFormat::kGif, Gif(300, 2), PixelSize{300, 2}},
      {"bmp", ImageFormat::kBmp, Bmp(64, 32), PixelSize{64, 32}},
      {"bmp stored top down", ImageFormat::kBmp, Bmp(64, -32), PixelSize{64, 32}},
      // The decoder reads a Windows info header whatever size it states.
      {"bmp of OS/2", ImageFormat::kBmp,
       "BM" + Zeros(12) + Le32(12) + Le16(9) + Le16(7) + Le16(1) + Le16(24) + Le16(0) + Le16(24) + Zeros(24),
       PixelSize{458761, 1572865}},
      {"bmp with a palette of negative length", ImageFormat::kBmp, Bmp(4, 4, 8, -1), std::nullopt},
      {"bmp with a palette longer than any", ImageFormat::kBmp, Bmp(4, 4, 8, 100000000), std::nullopt},
      {"bmp of an unknown depth", ImageFormat::kBmp, Bmp(4, 4, 7), std::nullopt},
      // Runs, a row ended early, a literal run and a move right, all inside.
      {"bmp run-length coded", ImageFormat::kBmp,
       RunsBmp(3, 3, "\x01\x01" + Zeros(2) + Zeros(1) + "\x03\x01" + Zeros(1) + "\x01" + Zeros(2) + "\x02\x01" +
                         Zeros(1) + "\x02\x01" + Zeros(1) + "\x01"),
       PixelSize{3, 3}},
      {"bmp whose move leaves the picture", ImageFormat::kBmp,
       RunsBmp(1, 2, Zeros(1) + "\x02" + Zeros(1) + "\x02\x01\x01"), std::nullopt},
      {"bmp of 4-bit pixels run-length coded", ImageFormat::kBmp,
       RunsBmp(3, 2, "\x03\x12" + Zeros(1) + "\x03\x12\x10" + Zeros(1) + "\x01", 4), PixelSize{3, 2}},
      // Each row's end mark follows a row that filled up; the third row's literal run overruns.
      {"bmp of 4-bit pixels whose last literal run passes its row's end", ImageFormat::kBmp,
       RunsBmp(3, 3, "\x03\x12" + Zeros(2) + Zeros(1) + "\x03\x12\x10" + Zeros(2) + Zeros(1) + "\x96\x21", 4),
       std::nullopt},
      {"bmp whose literal run passes its row's end", ImageFormat::kBmp,
       RunsBmp(1, 1, Zeros(1) + "\xC8" + std::string(200, '\x01') + Zeros(1) + "\x01"), std::nullopt},
      {"bmp whose literal run follows a run in its row", ImageFormat::kBmp,
       RunsBmp(4, 2, "\x01\x01" + Zeros(1) + "\x04\x01\x01\x01\x01" + Zeros(1) + "\x01"), std::nullopt},
      {"jpeg past its other segments", ImageFormat::kJpeg, Jpeg(1920, 1080), PixelSize{1920, 1080}},
      {"jpeg whose frame is not among the bytes", ImageFormat::kJpeg, Jpeg(1920, 1080).substr(0, 30), std::nullopt},
      {"tiff little-endian", ImageFormat::kTiff, TiffLe(100, 70000), PixelSize{100, 70000}},
      {"tiff big-endian", ImageFormat::kTiff, TiffBe(5, 6), PixelSize{5, 6}},
      {"pnm with a comment", ImageFormat::kPnm, "P3\n# made by hand\n12 34\n255\n", PixelSize{12, 34}},
      {"tga", ImageFormat::kTga, Tga(256, 128), PixelSize{256, 128}},
      {"pcx", ImageFormat::kPcx, Pcx(33, 44), PixelSize{33, 44}},
      {"ico, 0 stands for 256", ImageFormat::kIco, Ico(0, 48), PixelSize{256, 48}},
      {"zero width", ImageFormat::kGif, Gif(0, 5), std::nullopt},
      // What the decoder allocates by, not what other fields claim.
      {"gif whose image is larger than its screen", ImageFormat::kGif, Gif(1, 1, 26000, 26000), PixelSize{26000, 26000}},
      {"gif past its palette and extensions", ImageFormat::kGif,
       "GIF89a" + Le16(9) + Le16(9) + "\x81" + Zeros(2 + 12) + "!\xF9\x04" + Zeros(5) + "!\xFE\x02hi" + Zeros(1) + "," +
           Zeros(4) + Le16(7) + Le16(5) + "\x80" + Zeros(6) + GifPixelData(),
       PixelSize{7, 5}},
      {"gif whose image data is cut short", ImageFormat::kGif, Gif(4, 4).substr(0, 24), std::nullopt},
      {"gif whose first code names no string yet", ImageFormat::kGif,
       "GIF89a" + Le16(1) + Le16(3) + Zeros(3) + "," + Zeros(4) + Le16(1) + Le16(3) + "\x40\x02\x02\xFF\x01" + Zeros(1),
       std::nullopt},
      {"gif of codes wider than the format's", ImageFormat::kGif,
       "GIF89a" + Le16(1) + Le16(1) + Zeros(3) + "," + Zeros(4) + Le16(1) + Le16(1) + Zeros(1) + "\x0C\x01\x01" + Zeros(1),
       std::nullopt},
      {"gif without an image", ImageFormat::kGif, "GIF89a" + Le16(9) + Le16(9) + Zeros(3) + ";", std::nullopt},
      {"ico whose image header is larger than its entry", ImageFormat::kIco, Icons({{16, 16}}, {Dib(30000, 60000)}),
       PixelSize{30000, 30000}},
      {"ico of several images, the widest chosen", ImageFormat::kIco,
       Icons({{16, 16}, {48, 48}, {32, 32}}, {Dib(16, 32), Dib(48, 96), Dib(32, 64)}), PixelSize{48, 48}},
      {"ico holding a png", ImageFormat::kIco, Icons({{0, 0}}, {Png(512, 384)}), PixelSize{512, 384}},
      {"ico whose image lies past the end", ImageFormat::kIco, Icons({{16, 16}}, {""}), std::nullopt},
      {"pnm whose largest value is 0", ImageFormat::kPnm, "P6\n4 4\n0\n" + Zeros(48), std::nullopt},
      {"pnm whose largest value is 0 in 16 bits", ImageFormat::kPnm, "P5\n4 4\n65536\n" + Zeros(16), std::nullopt},
      {"pnm without its largest value", ImageFormat::kPnm, "P6\n4 4\n", std::nullopt},
      {"pnm whose first line holds more", ImageFormat::kPnm, "P6 4 4 255\n2 3 255\n", PixelSize{2, 3}},
      {"pnm grey in text", ImageFormat::kPnm, "P2\n# c\n3 1\n# c\n7\n0 3 7\n", PixelSize{3, 1}},
      {"pnm with a zero byte in a comment", ImageFormat::kPnm, "P3\n2 2\n#5" + Zeros(1) + "\n1 2 3 4\n", std::nullopt},
      {"pnm with a byte that is not text in a comment", ImageFormat::kPnm, "P2\n#\xFF\n1 1\n9\n5\n", std::nullopt},
      {"pnm whose largest value runs into its samples", ImageFormat::kPnm, "P5\n1 1\n9" + Zeros(1), std::nullopt},
      {"tga less its origin", ImageFormat::kTga,
       std::string("\0\0\x02", 3) + Zeros(5) + Le16(6) + Le16(1) + Le16(10) + Le16(4) + "\x18\x20", PixelSize{4, 3}},
      {"tga whose origin lies past its size", ImageFormat::kTga,
       std::string("\0\0\x02", 3) + Zeros(5) + Le16(20) + Le16(0) + Le16(10) + Le16(4) + "\x18\x20", std::nullopt},
      {"tga whose palette starts late", ImageFormat::kTga,
       std::string("\0\x01\x01", 3) + Le16(5) + Le16(2) + "\x18" + Zeros(4) + Le16(4) + Le16(4) + "\x08\x20",
       std::nullopt},
      {"tga of indexed pixels without a colour map", ImageFormat::kTga,
       std::string("\0\0\x01", 3) + Le16(0) + Le16(128) + "\x18" + Zeros(4) + Le16(2) + Le16(2) + "\x08\x20",
       std::nullopt},
      {"tga with a colour map of opaque entries and pixels with alpha", ImageFormat::kTga,
       std::string("\0\x01\x02", 3) + Le16(0) + Le16(2) + "\x18" + Zeros(4) + Le16(1) + Le16(1) + "\x20\x20",
       std::nullopt},
      {"tga with a colour map and pixels with alpha", ImageFormat::kTga,
       std::string("\0\x01\x02", 3) + Le16(0) + Le16(2) + "\x20" + Zeros(4) + Le16(1) + Le16(1) + "\x20\x20",
       PixelSize{1, 1}},
      {"pcx whose rows are shorter than its width", ImageFormat::kPcx, Pcx(33, 44, 8), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing the optionals as a whole checks a missing size and a wrong one in the same line.
    EXPECT_EQ(ImagePixelSize(c.format, c.bytes), c.size);
  }
}

// extra lengthens the chunk past its 16 basic bytes, as compressed codings do. For 4-bit mono the
// block size would come out as 4 / 8 = 0, so it is raised to 1; the byte rate is rounded down,
// 11025 * 4 / 8 giving 5512.
std::string WaveFmt(uint32_t coding, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t extra = 0) {
  return "fmt " + Le32(16 + extra) + Le16(coding) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
         Le16(std::max(1u, channels * bits / 8)) + Le16(bits) + Zeros(extra);
}
// The stated length covers the four letters of WAVE as well as the chunks.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

TEST(WaveFormat, TheHeaderGivesTheCodingTheLayoutAndTheLength) {
  // WAVE_FORMAT_EXTENSIBLE: 22 bytes more, the sub-format's coding at their eighth.
  const std::string extensible = "fmt " + Le32(40) + Le16(0xFFFE) + Le16(2) + Le32(48000) + Le32(192000) + Le16(4) +
                                 Le16(16) + Le16(22) + Le16(16) + Le32(3) + Le16(1) + Zeros(14);
  struct Case {
    const char* what;
    std::string bytes;
    // Passed apart from the bytes, because a reader may hold just the start of a long file. It
    // also limits the length: a data chunk stating 80000 bytes in a file with 4000 left after its
    // 44 bytes of headers lasts 4000 / 8000 = 0.5 s.
    uint64_t fileSize;
    std::optional<std::string> description;
    bool pcm;
  };
  // Durations are data bytes divided by the byte rate: 220500 / 88200 = 2.5 s for 16-bit stereo at
  // 22050 Hz, and 826875 / 5512 = 150 s, shown as 2:30 min. The LIST chunk states 3 bytes but
  // takes 4, so a reader that skips the padding byte wrongly would miss the format. An unlisted
  // coding is named by its decimal number, 0x1234 being 4660.
  const Case cases[] = {
      {"8-bit mono", Riff(WaveFmt(1, 1, 8000, 8) + "data" + Le32(800)), 844, "PCM, 8000 Hz, 8-bit mono, 0.1 s", true},
      {"a chunk before the format, odd-sized and padded",
       Riff("LIST" + Le32(3) + std::string("abc\0", 4) + WaveFmt(1, 2, 22050, 16) + "data" + Le32(220500)), 1u << 20,
       "PCM, 22050 Hz, 16-bit stereo, 2.5 s", true},
      {"a data chunk longer than the file", Riff(WaveFmt(1, 1, 8000, 8) + "data" + Le32(80000)), 44 + 4000,
       "PCM, 8000 Hz, 8-bit mono, 0.5 s", true},
      {"compressed", Riff(WaveFmt(2, 1, 11025, 4, 2) + "data" + Le32(11025 * 75)), 1u << 20,
       "MS ADPCM, 11025 Hz, 4-bit mono, 2:30 min", false},
      {"extensible", Riff(extensible + "data" + Le32(192000)), 1u << 20, "PCM, 48000 Hz, 16-bit stereo, 1.0 s", true},
      {"unknown coding", Riff(WaveFmt(0x1234, 6, 44100, 24) + "data" + Le32(0)), 100,
       "format 4660, 44100 Hz, 24-bit 6 channels, 0.0 s", false},
      {"no format chunk", Riff("data" + Le32(4) + "abcd"), 100, std::nullopt, false},
      {"a format cut short", Riff("fmt " + Le32(16) + Le16(1)), 100, std::nullopt, false},
      {"not RIFF", "RIFX" + Zeros(40), 100, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<WaveFormat> format = ReadWaveFormat(c.bytes, c.fileSize);
    ASSERT_EQ(format.has_value(), c.description.has_value());
    // Rows without a description end here, since an empty optional must not be dereferenced.
    if (!format) continue;
    EXPECT_EQ(format->Description(), *c.description);
    EXPECT_EQ(format->IsPcm(), c.pcm);
  }
}

TEST(PreviewText, HexLinesShowOffsetBytesAndText) {
  // The second argument is the offset of the first byte, so the next line of 16 starts at 0x110.
  // The short line is padded to keep its text in the same column, and the line feed, 0x01 and 0xFF
  // appear as dots.
  EXPECT_EQ(HexViewText("Hello, world!\n\x01\xFFXY", 0x100),
            "00000100  48 65 6c 6c 6f 2c 20 77  6f 72 6c 64 21 0a 01 ff  Hello, world!...\n"
            "00000110  58 59                                             XY\n");
  EXPECT_EQ(HexViewText(""), "");
}

TEST(PreviewText, DecodesAsNamesAreAndKeepsACutSequenceOutOfTheWay) {
  struct Case {
    const char* what;
    std::string bytes;
    bool cut;
    std::string text;
  };
  // The same four bytes appear with both flags. When cut, the unfinished E2 82 is dropped and the
  // rest stays UTF-8; as a whole file they are not valid UTF-8, so all four are decoded as
  // Windows-1252. A zero byte becomes the replacement character, which keeps it from ending the
  // text early.
  const Case cases[] = {
      {"utf-8", "gr\xC3\xBC\xC3\x9F" "e", false, "gr\xC3\xBC\xC3\x9F" "e"},
      {"windows-1252", "caf\xE9 \x80", false, "caf\xC3\xA9 \xE2\x82\xAC"},
      {"utf-8 cut inside its last character", "\xC3\xBC\xE2\x82", true, "\xC3\xBC"},
      {"a whole file that ends badly is windows-1252", "\xC3\xBC\xE2\x82", false, "\xC3\x83\xC2\xBC\xC3\xA2\xE2\x80\x9A"},
      {"zero bytes", std::string("a\0b", 3), false, "a\xEF\xBF\xBD" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PreviewText(c.bytes, c.cut), c.text);
  }
}

// Bytes this process has read from files so far.
uint64_t BytesReadByProcess() {
  // The rchar line counts bytes handed over by read calls, including those served from the page
  // cache. The result is 0 if the file cannot be opened or lacks that line. Reading the counter
  // adds to it as well, so a difference between two calls is slightly too high.
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

class Preview : public ::testing::Test {
 public:
  // The ASSERT leaves Load but not the test that called it, and it is the reason why Load returns
  // nothing.
  void Load(const TestFolder& root) {
    WriteFileBytes(dir / "sample.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "sample.rez"));
  }
  int File(const std::string& name) const { return FileNamed(f.doc, name); }
  EntryPreview Read(const std::string& name, std::optional<PreviewKind> forced = std::nullopt,
                    bool decodable = true) {
    // The callback tells the loader whether a format can be decoded here. It gives the same answer
    // for each format, so the outcome does not depend on the decoders of the machine.
    return LoadEntryPreview(f.doc, File(name), forced, [decodable](ImageFormat) { return decodable; });
  }

  TempDir dir;
  DocFixture f;
};

TEST_F(Preview, ReadsAsMuchAsItsKindShows) {
  const std::string big(3 * kTextPreviewBytes, 'a');
  std::string binary(200 * 1024, '\0');
  // Starts with a zero byte and, as 7 is odd, runs through all 256 values before repeating, so it
  // cannot pass for text.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  const std::string picture = Png(4, 4) + std::string(100 * 1024, 'p');
  TestFolder root;
  root.files = {{"notes", "TXT", big}, {"blob", "DTX", binary}, {"small", "TXT", "hi"}, {"pic", "PNG", picture}};
  Load(root);
  struct Case {
    const char* name;
    PreviewKind kind;
    size_t shown;
    std::string firstBytes;
  };
  // Text and hex stop at their own limits, while a picture is read to its end because a decoder
  // needs all of it. The small entry shows that a limit does not pad.
  const Case cases[] = {
      {"notes.TXT", PreviewKind::kText, kTextPreviewBytes, big},
      {"blob.DTX", PreviewKind::kHex, kHexPreviewBytes, binary},
      {"small.TXT", PreviewKind::kText, 2, "hi"},
      {"pic.PNG", PreviewKind::kImage, picture.size(), picture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntryPreview preview = Read(c.name);
    EXPECT_EQ(preview.problem, "");
    EXPECT_EQ(preview.choice.kind, c.kind);
    EXPECT_EQ(preview.bytes.size(), c.shown);
    EXPECT_EQ(preview.bytes, c.firstBytes.substr(0, c.shown));
    // The size is that of the whole entry, even where fewer bytes were loaded.
    EXPECT_EQ(preview.size, c.firstBytes.size());
  }
}

TEST_F(Preview, TheUserChoosesTheViewAndPicturesItCannotShowStayInHex) {
  TestFolder root;
  root.files = {{"blob", "DTX", std::string(100, '\x07')}, {"huge", "PNG", Png(100000, 100000) + "rest"},
                {"pic", "PNG", Png(4, 4)}, {"notes", "TXT", std::string(70 * 1024, 'x')}};
  Load(root);
  // A forced view changes how many bytes are loaded and how they are to be shown, not the bytes:
  // the 0x07 characters come back as they are.
  const EntryPreview text = Read("blob.DTX", PreviewKind::kText);
  EXPECT_EQ(text.choice.kind, PreviewKind::kText);
  EXPECT_EQ(text.bytes, std::string(100, '\x07'));
  const EntryPreview hex = Read("notes.TXT", PreviewKind::kHex);
  EXPECT_EQ(hex.choice.kind, PreviewKind::kHex);
  EXPECT_EQ(hex.bytes.size(), kHexPreviewBytes);

  struct Case {
    const char* name;
    std::optional<PreviewKind> forced;
    bool decodable;
    std::string note;
  };
  // Three ways to end in hex with a note: dimensions over the limit, a format the decoder
  // declines, and a picture view forced on bytes without a picture's mark. The last one passes
  // decodable as true, so the note there comes from the bytes.
  const Case cases[] = {
      {"huge.PNG", std::nullopt, true, "The picture is too large to show (100000 x 100000 pixels)."},
      {"pic.PNG", std::nullopt, false, "Not a picture Quarry can show."},
      {"blob.DTX", PreviewKind::kImage, true, "Not a picture Quarry can show."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntryPreview preview = Read(c.name, c.forced, c.decodable);
    EXPECT_EQ(preview.choice.kind, PreviewKind::kHex);
    EXPECT_EQ(preview.note, c.note);
  }
}

TEST_F(Preview, PicturesAreMeasuredAsTheirDecoderWillReadThem) {
  TestFolder root;
  root.files = {{"zero", "DAT", "P6\n4 4\n0\n" + Zeros(48)},
                {"giant", "GIF", Gif(1, 1, 26000, 26000)},
                {"icon", "ICO", Icons({{16, 16}}, {Dib(30000, 60000)})},
                {"small", "ICO", Ico(16, 16)},
                {"photo", "PNG", Png(5000, 5000)},
                {"photo", "BMP", Bmp(5000, 5000)}};
  Load(root);
  struct Case {
    const char* name;
    PreviewKind kind;
    std::string note;
  };
  // A file that states small dimensions in one place can be large in another: the GIF's screen is
  // 1 x 1 but its frame 26000 x 26000, and the icon's entry says 16 x 16 but its header 30000 x
  // 60000, halved to 30000 for the mask. The PNM has a picture's mark, so it gets a note about its
  // size and not the plain hex view.
  const Case cases[] = {
      {"zero.DAT", PreviewKind::kHex, "The picture's size cannot be read."},
      {"giant.GIF", PreviewKind::kHex, "The picture is too large to show (26000 x 26000 pixels)."},
      {"icon.ICO", PreviewKind::kHex, "The picture is too large to show (30000 x 30000 pixels)."},
      {"small.ICO", PreviewKind::kImage, ""},
      // The same size costs a PNG decoder thrice the memory of a BMP's.
      {"photo.PNG", PreviewKind::kHex, "The picture is too large to show (5000 x 5000 pixels)."},
      {"photo.BMP", PreviewKind::kImage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntryPreview preview = Read(c.name);
    EXPECT_EQ(preview.choice.kind, c.kind);
    EXPECT_EQ(preview.note, c.note);
  }
}

TEST_F(Preview, APendingEntryOfTwoGigabytesIsReadOnlyAsFarAsShown) {
  Load(TestFolder{});
  const std::string path = dir / "huge.bin";
  {
    // The inner block closes the stream, so that the three bytes are in the file before it is
    // resized.
    std::ofstream out(path, std::ios::binary);
    out << "\x01\x02\x03";
  }
  std::error_code error;
  std::filesystem::resize_file(DiskPath(path), 2ull * 1024 * 1024 * 1024, error);  // sparse
  ASSERT_FALSE(error) << error.message();
  // The import puts the file into the top folder without a save, so the preview reads from the
  // file on disk and not from the archive.
  ASSERT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({path}, 0).Succeeded());
  // Taken after the import, so that whatever the import read does not count.
  const uint64_t before = BytesReadByProcess();
  const EntryPreview preview = Read("huge.bin");
  const uint64_t read = BytesReadByProcess() - before;
  EXPECT_EQ(preview.choice.kind, PreviewKind::kHex);
  EXPECT_EQ(preview.size, 2ull * 1024 * 1024 * 1024);
  // The fourth byte comes from the extended part of the file, which reads as zeros.
  EXPECT_EQ(preview.bytes.substr(0, 4), std::string("\x01\x02\x03\0", 4));
  EXPECT_EQ(preview.bytes.size(), kHexPreviewBytes);
  // Twice the shown amount leaves room for the counter's own reads and for choosing the view, yet
  // lies far below the file's 2 GiB.
  EXPECT_LT(read, 2 * kHexPreviewBytes);
}

TEST_F(Preview, APictureTooLargeToReadWholeStaysInHex) {
  Load(TestFolder{});
  const std::string path = dir / "huge.png";
  WriteFileText(path, Png(1024, 1024));
  // One byte over the limit. The stated 1024 x 1024 pixels are fewer than those of the 5000 x 5000
  // bitmap that is shown elsewhere, so it is the length of the file that rules the picture out;
  // the note still gives the pixels.
  ASSERT_EQ(::truncate(path.c_str(), kImagePreviewBytes + 1), 0);
  ASSERT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({path}, 0).Succeeded());
  const EntryPreview preview = Read("huge.png");
  EXPECT_EQ(preview.choice.kind, PreviewKind::kHex);
  EXPECT_EQ(preview.note, "The picture is too large to show (1024 x 1024 pixels).");
  EXPECT_EQ(preview.bytes.size(), kHexPreviewBytes);
}

TEST_F(Preview, AnArchiveChangedOnDiskIsNotRead) {
  TestFolder root;
  root.files = {{"notes", "TXT", "old text"}};
  Load(root);
  root.files[0].contents = "new text, longer";
  // Rewrites the archive while the document still has the old one open. The contents grow from 8
  // to 16 bytes, so reading at the remembered positions could return bytes that belong to
  // something else; the loader has to report a problem and return no bytes.
  WriteFileBytes(dir / "sample.rez", BuildRez(root));
  const EntryPreview preview = Read("notes.TXT");
  EXPECT_NE(preview.problem.find("changed"), std::string::npos) << preview.problem;
  EXPECT_TRUE(preview.bytes.empty());
}

}  // namespace
}  // namespace quarry::test
