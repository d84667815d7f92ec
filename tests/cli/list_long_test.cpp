// Listings a person reads: list -l, the paths of list --json, info's readable lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

// The local time zone of the programs run while it lives: three hours east
// of UTC, given as a POSIX rule so that no zone database is needed.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    // The pointer from getenv may stop being valid once the environment changes, so the old value
    // is copied before Set runs.
    if (const char* old = std::getenv("TZ")) m_old = old;
    Set(zone);
  }
  ~LocalZone() {
    if (m_old) {
      Set(m_old->c_str());
    } else {
#ifdef _WIN32
      ::_putenv_s("TZ", "");
#else
      ::unsetenv("TZ");
#endif
    }
  }

 private:
  static void Set(const char* zone) {
#ifdef _WIN32
    ::_putenv_s("TZ", zone);
#else
    ::setenv("TZ", zone, 1);
#endif
  }
  // Empty when TZ was not set at all; the destructor then removes the variable instead of putting
  // a value back.
  std::optional<std::string> m_old;
};

using ListLong = CliTest;

TestFolder TreeWithEmptyFolder() {
  TestFolder root = SampleTree();
  root.folders.push_back({"empty", 500, {}, {}});
  return root;
}

TEST_F(ListLong, ShowsFoldersAndFilesInTreeOrderWithLocalTimes) {
  // POSIX counts hours west of UTC as positive, so -3 lies east.
  const LocalZone zone("QST-3");
  const std::string archive = Archive(BuildRez(TreeWithEmptyFolder()));
  // Times are seconds since 1970 plus three hours: the empty folder's 500 is 8 minutes 20 seconds,
  // shown as 03:08:20. A folder's own files come before its subfolders.
  const std::vector<std::string> expected{
      "7  1970-01-01 03:50:00  TXT     readme.TXT",
      "0  1970-01-01 03:03:20  folder  textures/",
      "6  1970-01-01 03:16:40  DTX     textures/sky.DTX",
      "0  1970-01-01 03:05:00  folder  textures/walls/",
      "5  1970-01-01 03:20:34  DTX     textures/walls/brick.DTX",
      "0  1970-01-01 03:06:40  folder  sounds/",
      "5  1970-01-01 03:33:20  WAV     sounds/boom.WAV",
      "0  1970-01-01 03:08:20  folder  empty/",
  };
  for (const char* flag : {"-l", "--long"}) {
    const CliResult r = RunCli({"list", flag, archive});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), expected) << flag;
  }
  // A pattern picks files; the folders stay out.
  const CliResult matched = RunCli({"list", "-l", archive, "--match", "*.dtx"});
  EXPECT_EQ(matched.status, 0) << matched.err;
  // Rows 2 and 4 are sky.DTX and brick.DTX: the lower-case pattern matches upper-case types and
  // reaches into subfolders, and the type column keeps its width without a folder row.
  EXPECT_EQ(Lines(matched.out), (std::vector<std::string>{expected[2], expected[4]}));
}

TEST_F(ListLong, AlignsSizesAndEscapesOddNames) {
  const LocalZone zone("UTC0");
  // The widest size, 1234, makes the size column four characters wide. The tab must come out as a
  // backslash and a t, and a file without a type leaves that column blank and gets no dot.
  TestFolder root{"", 0, {{"a\tb", 60, {}, {{"big", "", std::string(1234, 'x'), 0, 1}}}}, {{"x", "DAT", "y", 0, 2}}};
  const CliResult r = RunCli({"list", "-l", Archive(BuildRez(root))});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "   1  1970-01-01 00:00:00  DAT     x.DAT",
                              "   0  1970-01-01 00:01:00  folder  a\\tb/",
                              "1234  1970-01-01 00:00:00          a\\tb/big",
                          }));
}

TEST_F(ListLong, JsonGivesEveryFolderAndFileItsPath) {
  const CliResult r = RunCli({"list", "--json", Archive(BuildRez(TreeWithEmptyFolder()))});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json listing = nlohmann::json::parse(r.out);
  std::vector<std::string> folders;
  for (const auto& folder : listing.at("folders")) folders.push_back(folder.at("path"));
  std::vector<std::string> files;
  for (const auto& file : listing.at("files")) files.push_back(file.at("path"));
  // The root is listed too, with an empty path. The files of subfolders come before a folder's own
  // here, unlike the order of list -l.
  EXPECT_EQ(folders, (std::vector<std::string>{"", "textures", "textures/walls", "sounds", "empty"}));
  EXPECT_EQ(files, (std::vector<std::string>{"textures/walls/brick.DTX", "textures/sky.DTX", "sounds/boom.WAV",
                                             "readme.TXT"}));
}

TEST_F(ListLong, InfoAddsReadableHeaderValues) {
  const LocalZone zone("QST-3");
  ArchiveHeader h = DefaultTestHeader();
  h.createTime = 1000000000;
  const Bytes bytes = BuildRez(SampleTree(), h);
  const CliResult r = RunCli({"info", Archive(bytes)});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // Taken from the built bytes, so the expected line follows the layout that BuildRez chose.
  const std::string rootDir = "root directory: " + std::to_string(Get32(bytes, kHeaderPosition + 8)) +
                              " bytes at byte " + std::to_string(Get32(bytes, kHeaderPosition + 4));
  // The four sample files hold 7 + 6 + 5 + 5 = 23 bytes, so contents that start at 171 end just
  // before 194. The raw createTime must stay beside its readable form, 01:46:40 UTC moved three
  // hours on.
  for (const std::string& expected :
       {std::string("created: 2001-09-09 04:46:40"), rootDir, std::string("contents: bytes 171 to 194"),
        std::string("longest file name: 255 bytes"), std::string("createTime: 1000000000")}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << r.out;
  }
}

}  // namespace
}  // namespace quarry::test
