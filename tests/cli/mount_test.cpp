// quarry-cli mount and unmount: an archive as a read-only folder that other
// programs read, mounted for real where the system lets the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_runner.h"

#if QUARRY_HAS_FUSE
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/file_system.h"
#endif

namespace quarry::test {
namespace {

#if QUARRY_HAS_FUSE

// True when the mount table lists a mount at `path`.
bool IsMounted(const std::string& path) {
  std::ifstream table("/proc/self/mountinfo");
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    if (point == path) return true;
  }
  return false;
}

bool OnPath(const std::string& program) {
  std::istringstream folders(::getenv("PATH") ? ::getenv("PATH") : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A 300 KiB file that differs from byte to byte, so that a read from the
// wrong place shows.
std::string LargeContents() {
  std::string text;
  for (int i = 0; i < 300 * 1024; ++i) text.push_back(static_cast<char>((i * 131 + i / 251) & 0xFF));
  return text;
}

// The sample tree with a large file and a name stored in Windows-1252.
TestFolder MountTree() {
  TestFolder root = SampleTree();
  root.files.push_back({"large", "BIN", LargeContents(), 1600000000, 20});
  root.files.push_back({"caf\xe9", "TXT", "menu", 1700000000, 21});
  root.files.push_back({"a/b", "TXT", "left out", 0, 22});
  return root;
}

class Mount : public CliTest {
 protected:
  void SetUp() override {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no usable /dev/fuse on this system";
    if (!OnPath("fusermount3")) GTEST_SKIP() << "fusermount3 (Debian: fuse3) is not installed";
    archive = Archive(BuildRez(MountTree()));
    ASSERT_TRUE(MakeFolder(point));
  }
  // A failed test leaves no mount behind: unmounted as a user would, then lazily.
  void TearDown() override {
    if (IsMounted(point)) RunCli({"unmount", point});
    if (IsMounted(point)) {
      const std::string lazy = "fusermount3 -uz '" + point + "'";
      EXPECT_EQ(std::system(lazy.c_str()), 0);
    }
  }
  void MountIt() {
    const CliResult mounted = RunCli({"mount", archive, point});
    ASSERT_EQ(mounted.status, 0) << mounted.err;
    ASSERT_TRUE(IsMounted(point));
  }
  std::string archive;
  std::string point = dir / "mnt";
};

TEST_F(Mount, EveryFileReadsAsExtractWritesIt) {
  MountIt();
  const std::string out = dir / "out";
  // Extraction reports a/b.TXT, which it cannot write and the mount leaves out.
  const CliResult extracted = RunCli({"extract", archive, out});
  ASSERT_LE(extracted.status, 1) << extracted.err;
  // Extraction names a disk file with the stored bytes; the mount, as list does, with the decoded name.
  const std::string stored = "caf\xe9.TXT", shown = "caf\xc3\xa9.TXT";
  std::vector<std::string> files = ListTree(out);
  std::replace(files.begin(), files.end(), stored, shown);
  std::sort(files.begin(), files.end());
  ASSERT_EQ(ListTree(point), files);
  EXPECT_EQ(files.size(), 9u);
  for (const std::string& file : files) {
    if (file.back() == '/') continue;
    EXPECT_EQ(ReadFileBytes(PathUnder(point, file)), ReadFileBytes(PathUnder(out, file == shown ? stored : file)))
        << file;
  }

  // 4 KiB at an offset, without reading what comes before.
  const std::string large = LargeContents();
  const int fd = ::open((point + "/large.BIN").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string piece(4096, '\0');
  EXPECT_EQ(::pread(fd, piece.data(), piece.size(), 200001), 4096);
  EXPECT_EQ(piece, large.substr(200001, 4096));
  EXPECT_EQ(::pread(fd, piece.data(), piece.size(), large.size() - 100), 100);
  ::close(fd);
  // Nothing can be written there.
  EXPECT_LT(::open((point + "/large.BIN").c_str(), O_WRONLY), 0);
  EXPECT_LT(::open((point + "/new").c_str(), O_WRONLY | O_CREAT, 0644), 0);
}

TEST_F(Mount, FilesShowTheListedNamesSizesAndTimes) {
  MountIt();
  const CliResult listed = RunCli({"list", archive});
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::vector<std::string> shown;
  for (const std::string& line : Lines(listed.out)) {
    std::istringstream fields(line);
    std::string path, size, type, id, time;
    std::getline(fields, path, '\t');
    fields >> size >> type >> id >> time;
    if (path.find("a/b") == 0) continue;
    struct stat st {};
    ASSERT_EQ(::stat(PathUnder(point, path).c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode, S_IFREG | 0444) << path;
    EXPECT_EQ(std::to_string(st.st_size), size) << path;
    EXPECT_EQ(std::to_string(st.st_mtime), time) << path;
    EXPECT_EQ(st.st_uid, ::getuid()) << path;
    shown.push_back(path);
  }
  // café.TXT as list decodes it; a/b.TXT cannot be a file's name and is left out.
  std::vector<std::string> files;
  for (const std::string& path : ListTree(point)) {
    if (path.back() != '/') files.push_back(path);
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(files, shown);
  EXPECT_NE(std::find(files.begin(), files.end(), "caf\xc3\xa9.TXT"), files.end());

  struct FolderCase {
    const char* path;
    time_t time;
  };
  for (const FolderCase& c : {FolderCase{"textures", 200}, FolderCase{"textures/walls", 300}, FolderCase{"sounds", 400}}) {
    struct stat st {};
    ASSERT_EQ(::stat(PathUnder(point, c.path).c_str(), &st), 0) << c.path;
    EXPECT_EQ(st.st_mode, S_IFDIR | 0555) << c.path;
    EXPECT_EQ(st.st_mtime, c.time) << c.path;
  }
}

TEST_F(Mount, WritersWaitAndAreRefusedUntilUnmounted) {
  MountIt();
  WriteFileText(dir / "new.dat", "new");
  const Bytes before = ReadFileBytes(archive);
  const CliResult refused = RunCli({"add", archive, dir / "new.dat"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is being changed by another program"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFileBytes(archive), before);

  const CliResult unmounted = RunCli({"unmount", point});
  EXPECT_EQ(unmounted.status, 0) << unmounted.err;
  EXPECT_FALSE(IsMounted(point));
  EXPECT_TRUE(ListTree(point).empty());
  // The mount's process lets go of the archive as it ends; the writer waits for that.
  const CliResult added = RunCli({"add", archive, dir / "new.dat"});
  EXPECT_EQ(added.status, 0) << added.err;
  const CliResult again = RunCli({"unmount", point});
  EXPECT_EQ(again.status, 2);
}

TEST_F(Mount, ReadsFailWhenAnotherProgramReplacedTheArchive) {
  MountIt();
  TestFolder other = MountTree();
  other.files[0].contents = "READ ME";
  WriteFileBytes(dir / "other.rez", BuildRez(other));
  RenameFile(dir / "other.rez", archive);
  const int fd = ::open((point + "/readme.TXT").c_str(), O_RDONLY);
  char buffer[16];
  if (fd >= 0) {
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
  } else {
    EXPECT_EQ(errno, EIO);
  }
}

TEST_F(Mount, ATerminatedMountUnmountsItself) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(QUARRY_CLI_BINARY, QUARRY_CLI_BINARY, "mount", "-f", archive.c_str(), point.c_str(), nullptr);
    ::_exit(127);
  }
  // Waits for the mount, or for the process to end without one.
  int wstatus = 0;
  bool ended = false;
  for (int i = 0; i < 1000 && !IsMounted(point) && !ended; ++i) {
    ended = ::waitpid(child, &wstatus, WNOHANG) == child;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(IsMounted(point));
  EXPECT_EQ(ReadFileText(point + "/sounds/boom.WAV"), "BOOM!");
  if (!ended) {
    ::kill(child, SIGTERM);
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  }
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  EXPECT_FALSE(IsMounted(point));
}

TEST_F(Mount, RefusesWhatItCannotMount) {
  ASSERT_TRUE(MakeFolder(dir / "full"));
  WriteFileText(dir / "full/file", "x");
  WriteFileText(dir / "plain", "x");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"mount", dir / "missing.rez", point}, "Error opening: " + (dir / "missing.rez") + ": No such file"},
      {{"mount", dir / "plain", point}, "does not appear to be a Valid Rez File"},
      {{"mount", archive, dir / "none"}, "quarry-cli: cannot mount on '" + (dir / "none") + "': there is no such folder"},
      {{"mount", archive, dir / "full"}, "quarry-cli: cannot mount on '" + (dir / "full") + "': the folder is not empty"},
      {{"mount", archive, dir / "plain"}, "quarry-cli: cannot mount on '" + (dir / "plain") + "': it is not a folder"},
      {{"mount", "--write", archive, point}, "quarry-cli: writing through a mount is not available yet"},
      {{"unmount", point}, "fusermount3"},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(IsMounted(point));
  }
}

#else

TEST(Mount, SaysThisBuildHasNoFuseSupport) {
  TempDir dir;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"mount", dir / "a.rez", dir.path()},
                                              std::vector<std::string>{"unmount", dir.path()}}) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("built without FUSE support"), std::string::npos) << r.err;
  }
}

#endif

}  // namespace
}  // namespace quarry::test
