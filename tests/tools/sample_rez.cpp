// Writes a small sample archive, shaped like a game's, for screenshots and
// trying the editor out: sample_rez <output.rez>
#include <cstdio>
#include <string>

#include "support/test_support.h"

using quarry::test::TestFile;
using quarry::test::TestFolder;

namespace {

constexpr int32_t kTime = 1046512800;  // March 2003

TestFile File(const std::string& name, const std::string& type, size_t size, int32_t id) {
  return {name, type, std::string(size, static_cast<char>('a' + id % 26)), kTime + id * 3671, id};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_rez <output.rez>\n");
    return 2;
  }
  TestFolder root;
  root.folders = {
      {"Models", kTime, {{"Characters", kTime, {}, {File("Guard", "ABC", 48213, 101), File("Pilot", "ABC", 52877, 102),
                                                     File("Scientist", "ABC", 39920, 103)}},
                         {"Props", kTime, {}, {File("Crate", "ABC", 6120, 110), File("Barrel", "ABC", 7338, 111)}}},
       {}},
      {"Textures", kTime, {{"Skins", kTime, {}, {File("Guard", "DTX", 87412, 201), File("Pilot", "DTX", 87412, 202)}}},
       {File("Sky", "DTX", 262272, 210), File("Concrete", "dtx", 65664, 211), File("Metal", "DTX", 65664, 212),
        File("Water", "DTX", 131200, 213)}},
      {"Sounds", kTime, {}, {File("Footstep", "WAV", 17640, 301), File("Door", "WAV", 44100, 302),
                            File("Alarm", "WAV", 88200, 303), File("Ambience", "WAV", 529200, 304)}},
      {"Worlds", kTime, {}, {File("Harbour", "DAT", 1208331, 401), File("Tower", "DAT", 904220, 402)}},
      {"Code", kTime, {}, {File("Object", "LTO", 212992, 501), File("ClientShell", "DLL", 430080, 502),
                          File("Readme", "TXT", 1533, 503)}},
  };
  root.files = {File("Game", "DAT", 4096, 1), File("Credits", "TXT", 2210, 2)};
  try {
    quarry::test::WriteFileBytes(argv[1], quarry::test::BuildRez(root));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sample_rez: %s\n", error.what());
    return 1;
  }
  return 0;
}
