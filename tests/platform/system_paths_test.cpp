/*
 * Checks file-name rules, path splitting and file replacement, working in a TempDir wherever a
 * real disk is needed. The reserved-name table runs on every system, while the path tests and the
 * step-aside test are compiled for Windows alone. The replacement tests look at a save from two
 * sides: a handle already open must go on reading the old contents, and an open made during the
 * swap must end up with the new file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/disk_path.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

TEST(ReservedNames, WindowsRefusesDevicesTrailingDotsAndSpacesAndItsMarks) {
  struct Case {
    const char* name;
    bool reserved;
  };
  // The literal for the control character is split in two because a hex escape takes in all hex
  // digits that follow: "\x01b" would be the single character 0x1B. The bytes C2 B9 are a
  // superscript one in UTF-8, which counts as a device number just as a plain 1 does.
  const Case cases[] = {
      {"CON", true},         {"con", true},       {"Nul.txt", true},     {"aux.tar.gz", true},
      {"PRN", true},         {"COM1", true},      {"com9.dtx", true},    {"LPT1", true},
      {"lpt9", true},        {"COM0", true},      {"COM\xC2\xB9", true}, {"CON .txt", true},
      {"name.", true},       {"name ", true},     {"a<b", true},         {"a>b", true},
      {"a\"b", true},        {"a|b", true},       {"a?b", true},         {"a*b", true},
      {"a\x01" "b", true},   {"CONSOLE", false},  {"COM10", false},      {"LPT", false},
      {"xCON", false},       {"sky.dtx", false},  {".hidden", false},    {"caf\xC3\xA9", false},
      {"a.b.c", false},      {" lead", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWindowsReservedName(c.name), c.reserved) << c.name;
#ifdef _WIN32
  // IsReservedFileName answers for the system it is built on, so the same name must give opposite
  // results in the two branches.
  EXPECT_TRUE(IsReservedFileName("NUL"));
#else
  // Linux makes files of any of these names.
  EXPECT_FALSE(IsReservedFileName("NUL"));
  EXPECT_FALSE(IsReservedFileName("name."));
#endif
}

#ifdef _WIN32
TEST(DiskPath, BothSlashesSeparateAndRootsStayWhole) {
  EXPECT_EQ(JoinPath("C:\\data", "sky.dtx"), "C:\\data\\sky.dtx");
  EXPECT_EQ(JoinPath("C:\\", "x"), "C:\\x");
  // A bare "C:x" would mean x in the drive's current folder, so the join has to put in the
  // separator.
  EXPECT_EQ(JoinPath("C:", "x"), "C:\\x");
  EXPECT_EQ(LastPathComponent("C:/data/sky.dtx"), "sky.dtx");
  EXPECT_EQ(LastPathComponent("C:\\data\\sky.dtx"), "sky.dtx");
  EXPECT_EQ(LastPathComponent("C:sky.dtx"), "sky.dtx");
  EXPECT_EQ(LastPathComponent("C:\\"), "");
  EXPECT_EQ(ParentPath("C:\\data\\sky.dtx"), "C:\\data");
  EXPECT_EQ(ParentPath("C:/data/sky.dtx"), "C:/data");
  EXPECT_EQ(ParentPath("C:\\sky.dtx"), "C:\\");
  EXPECT_EQ(ParentPath("C:\\"), "");
  // The server and share together form the root, which keeps its closing backslash just as "C:\"
  // does.
  EXPECT_EQ(ParentPath("\\\\server\\share\\sky.dtx"), "\\\\server\\share\\");
  EXPECT_EQ(ParentPath("\\\\server\\share\\"), "");
  EXPECT_EQ(LastPathComponent("\\\\server\\share"), "");
  EXPECT_EQ(ParentPath("\\\\?\\C:\\data\\sky.dtx"), "\\\\?\\C:\\data");
  EXPECT_EQ(ParentPath("\\\\?\\C:\\sky.dtx"), "\\\\?\\C:\\");
  EXPECT_EQ(ParentPath("\\\\?\\UNC\\server\\share\\sky.dtx"), "\\\\?\\UNC\\server\\share\\");
}

TEST(DiskPath, PathsLongerThanTheOldLimitWork) {
  TempDir dir;
  std::string folder = dir.path();
  // Past 260 characters, which Win32 calls refuse without the \\?\ prefix.
  for (int i = 0; i < 6; ++i) {
    // Six names of 60 characters with their separators add 366 to the temporary folder's own
    // length.
    folder = JoinPath(folder, std::string(60, static_cast<char>('a' + i)));
    ASSERT_TRUE(MakeFolder(folder)) << folder;
  }
  // Guards the test itself: with a shorter path the calls below would pass without proving
  // anything.
  ASSERT_GT(folder.size(), 300u);
  const std::string file = JoinPath(folder, "sky.dtx");
  CFile out;
  ASSERT_TRUE(out.Open(file, CFile::modeWrite | CFile::modeCreate));
  out.Write("sky", 3);
  out.Close();
  std::vector<FolderEntryInfo> entries;
  ASSERT_TRUE(ListFolder(folder, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "sky.dtx");
  FileStatus status;
  ASSERT_TRUE(GetFileStatus(file, status));
  EXPECT_EQ(status.size, 3u);
}
#endif

TEST(Replacement, AFileThisProgramHoldsOpenIsReplacedAndStaysReadable) {
  TempDir dir;
  const std::string path = dir / "arch.rez";
  WriteFileText(path, "old contents");
  CFile held;
  ASSERT_TRUE(held.Open(path, CFile::modeRead));
  // The handle holds a lock as well, so the commit below must succeed on a file that is both open
  // and locked by this process.
  ASSERT_TRUE(held.TryLock());
  {
    CReplacementFile replacement(path);
    ASSERT_TRUE(replacement.Open());
    replacement.File().Write("new", 3);
    // Commit returns a value only on failure; an empty result means the new contents are in place.
    EXPECT_FALSE(replacement.Commit().has_value());
  }
  EXPECT_EQ(ReadFileText(path), "new");
  // What was open goes on reading the file it opened.
  char buffer[12] = {};
  EXPECT_EQ(held.ReadAt(0, buffer, sizeof buffer), sizeof buffer);
  // The buffer holds exactly the 12 characters of "old contents" and no terminator, so the length
  // is passed explicitly.
  EXPECT_EQ(std::string(buffer, sizeof buffer), "old contents");
  // Where the old file had to step aside (Wine), it goes once let go of.
  held.Abort();
  // The exact listing also proves that no temporary or stepped-aside file is left in the folder.
  EXPECT_EQ(ListTree(dir.path()), std::vector<std::string>{"arch.rez"});
}

#ifdef _WIN32
// Where the old file has to step aside (Wine), the path names nothing for
// a moment; another process's open in that moment must not find it gone.
TEST(Replacement, AnOpenWhileAnotherSaveStepsTheOldFileAsideWaitsForTheNewOne) {
  TempDir dir;
  const std::string path = dir / "arch.rez";
  // The name carries "arch.rez" inside it, which ties the stepped-aside file to the path that is
  // missing for now.
  const std::string aside = dir / ".arch.rez.quarry-4242-0123456789abcdef-replaced";
  WriteFileText(aside, "old");
  std::thread save([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    WriteFileText(path, "new");
  });
  FileStatus status;
  // The results go into locals and are checked only after the join: leaving the test early with
  // the thread still joinable would terminate the program.
  const bool found = GetFileStatus(path, status);
  CFile file;
  const bool opened = file.Open(path, CFile::modeRead);
  save.join();
  EXPECT_TRUE(found);
  EXPECT_TRUE(opened) << file.LastOpenError();

  // Without a file stepped aside, a missing file is missing.
  RemoveFile(aside);
  CFile missing;
  // With nothing stepped aside there is no save to wait for, so the open must fail with the plain
  // ENOENT.
  EXPECT_FALSE(missing.Open(dir / "other.rez", CFile::modeRead));
  EXPECT_EQ(missing.LastOpenError(), ENOENT);
}
#endif

}  // namespace
}  // namespace quarry::test
