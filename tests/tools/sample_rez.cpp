// Writes a small sample archive, shaped like a game's, for screenshots and
// trying the editor out: sample_rez <output.rez>
#include <cstdio>
#include <string>

#include "support/test_support.h"

using quarry::test::TestFile;
using quarry::test::TestFolder;

namespace {

// Base of the stored times. File, Text and Picture add id * 3671 seconds, a little over an hour
// per id, so entries with different ids get different times: id 101 lands 370771 seconds, about
// four days, later.
constexpr int32_t kTime = 1046512800;  // March 2003

// Contents that look like a game's binary data.
TestFile File(const std::string& name, const std::string& type, size_t size, int32_t id) {
  std::string contents(size, '\0');
  // The seed depends on the id alone, so a rerun writes the same bytes, while different ids start
  // from different states. The arithmetic is unsigned, so overflow wraps instead of being
  // undefined.
  uint32_t state = static_cast<uint32_t>(id) * 2654435761u;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // In a block of 64 bytes the first 16 hold small values from 0 to 6 and the other 48 take the
    // top byte of the state; the low bits of such a generator repeat after short cycles.
    contents[i] = static_cast<char>(i % 64 < 16 ? i % 7 : state >> 24);
  }
  return {name, type, contents, kTime + id * 3671, id};
}

TestFile Text(const std::string& name, const std::string& text, int32_t id) {
  return {name, "TXT", text, kTime + id * 3671, id};
}


// Appends `value` with its lowest byte first, the order that WAV and BMP headers use: 22050 is
// 0x5622, so with a count of 4 it becomes the bytes 22 56 00 00 in hex.
void Put(std::string& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// 8-bit mono PCM at 22050 Hz: a WAV file of `size` bytes.
TestFile Sound(const std::string& name, size_t size, int32_t id) {
  // File fills the full `size` first and the 44 header bytes replace the start of it below, so the
  // length stays `size`. With a size under 44 the data length in the header would wrap round.
  TestFile sound = File(name, "WAV", size, id);
  std::string header = "RIFF";
  Put(header, static_cast<uint32_t>(size - 8), 4);
  header += "WAVEfmt ";
  Put(header, 16, 4);
  Put(header, 1, 2);
  Put(header, 1, 2);
  Put(header, 22050, 4);
  Put(header, 22050, 4);
  Put(header, 1, 2);
  Put(header, 8, 2);
  header += "data";
  Put(header, static_cast<uint32_t>(size - 44), 4);
  sound.contents.replace(0, header.size(), header);
  return sound;
}

// A 24-bit picture of a harbour at dusk, stored bottom row first.
TestFile Picture(const std::string& name, int32_t id) {
  constexpr int kWidth = 120, kHeight = 80;
  // BMP rows are padded to a multiple of 4 bytes. At width 120 a row is 360 bytes and needs no
  // padding; at 121 it would be 363, rounded up to 364.
  constexpr int kRow = (kWidth * 3 + 3) / 4 * 4;
  std::string bytes = "BM";
  Put(bytes, 54 + kRow * kHeight, 4);
  Put(bytes, 0, 4);
  Put(bytes, 54, 4);
  Put(bytes, 40, 4);
  Put(bytes, kWidth, 4);
  Put(bytes, kHeight, 4);
  Put(bytes, 1, 2);
  Put(bytes, 24, 2);
  Put(bytes, 0, 4);
  Put(bytes, kRow * kHeight, 4);
  Put(bytes, 2835, 4);
  Put(bytes, 2835, 4);
  Put(bytes, 0, 8);
  for (int y = 0; y < kHeight; ++y) {
    const int top = kHeight - 1 - y;  // rows from the top of the picture
    for (int x = 0; x < kWidth; ++x) {
      int r, g, b;
      const int dx = x - 84, dy = top - 34;
      if (top > 50) {  // water
        r = 20, g = 60 + (top * 3 + x / 8 % 3 * 9) % 40, b = 110 + (x + top) % 30;
      } else if (dx * dx + dy * dy < 100) {  // sun
        r = 255, g = 200, b = 80;
      } else if (x > 10 && x < 40 && top > 28 && top <= 50 && (x < 18 || top > 40)) {  // crane and quay
        r = 40, g = 40, b = 50;
      } else {  // sky
        // Here `top` is at most 50, so the channels fit in a byte: red falls from 250 to 150 while
        // blue climbs from 90 to 190.
        r = 250 - top * 2, g = 120 + top, b = 90 + top * 2;
      }
      bytes.push_back(static_cast<char>(b));
      bytes.push_back(static_cast<char>(g));
      bytes.push_back(static_cast<char>(r));
    }
    bytes.append(kRow - kWidth * 3, '\0');
  }
  return {name, "BMP", bytes, kTime + id * 3671, id};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_rez <output.rez>\n");
    return 2;
  }
  TestFolder root;
  // The braces hold name, time, sub-folders and files in that order, and an empty pair keeps the
  // place of a list with no entries.
  root.folders = {
      {"Models", kTime, {{"Characters", kTime, {}, {File("Guard", "ABC", 48213, 101), File("Pilot", "ABC", 52877, 102),
                                                     File("Scientist", "ABC", 39920, 103)}},
                         {"Props", kTime, {}, {File("Crate", "ABC", 6120, 110), File("Barrel", "ABC", 7338, 111)}}},
       {}},
      {"Textures", kTime, {{"Skins", kTime, {}, {File("Guard", "DTX", 87412, 201), File("Pilot", "DTX", 87412, 202)}}},
       {File("Sky", "DTX", 262272, 210), File("Concrete", "dtx", 65664, 211), File("Metal", "DTX", 65664, 212),
        File("Water", "DTX", 131200, 213), Picture("Logo", 214)}},
      {"Sounds", kTime, {}, {Sound("Footstep", 17640, 301), Sound("Door", 44100, 302),
                            Sound("Alarm", 88200, 303), Sound("Ambience", 529200, 304)}},
      {"Worlds", kTime, {}, {File("Harbour", "DAT", 1208331, 401), File("Tower", "DAT", 904220, 402)}},
      {"Code", kTime, {}, {File("Object", "LTO", 212992, 501), File("ClientShell", "DLL", 430080, 502),
                          Text("Readme",
                               "Harbour - game code\r\n===================\r\n\r\n"
                               "Object.lto holds the objects of the levels; ClientShell.dll the client.\r\n"
                               "Both are built from the sources of release 1.2 (March 2003).\r\n\r\n"
                               "Caf\xe9 sign textures: see Textures\\Skins.\r\n",
                               503)}},
  };
  root.files = {File("Game", "DAT", 4096, 1),
                Text("Credits", "Harbour\nLevel design, textures and sounds by the Harbour team.\n", 2)};
  try {
    quarry::test::WriteFileBytes(argv[1], quarry::test::BuildRez(root));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sample_rez: %s\n", error.what());
    return 1;
  }
  return 0;
}
