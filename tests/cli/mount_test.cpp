// quarry-cli mount and unmount: an archive as a folder that other programs
// read and, with --write, change; mounted for real where the system lets the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
  // The fifth field of a mountinfo line is the mount point. It is compared as plain text, so
  // `path` must be absolute and written as the kernel writes it, which escapes a space as \040.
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
  // With PATH unset the stream is empty, the loop does not run and the program counts as missing.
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
  // Multiplying by 131 alone would repeat every 256 bytes, so two pages would look alike; i / 251
  // shifts each round. Byte 0 is 0, byte 256 is 1 and byte 4096 is 16. The largest product is
  // about 40 million and fits an int.
  for (int i = 0; i < 300 * 1024; ++i) text.push_back(static_cast<char>((i * 131 + i / 251) & 0xFF));
  return text;
}

// The sample tree with a large file and a name stored in Windows-1252.
TestFolder MountTree() {
  TestFolder root = SampleTree();
  root.files.push_back({"large", "BIN", LargeContents(), 1600000000, 20});
  // The single byte 0xE9 is é in Windows-1252 but not valid UTF-8 before a dot, so the shown name
  // must differ from the stored one.
  root.files.push_back({"caf\xe9", "TXT", "menu", 1700000000, 21});
  root.files.push_back({"a/b", "TXT", "left out", 0, 22});
  return root;
}

// Gives each test an archive on disk and an empty folder to mount it on. SetUp does not mount:
// tests call MountIt, or start a foreground process when they need its process id or exit status.
class Mount : public CliTest {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs, so it has to cope with
  // a folder that was never mounted or made.
  void SetUp() override {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no usable /dev/fuse on this system";
    if (!OnPath("fusermount3")) GTEST_SKIP() << "fusermount3 (Debian: fuse3) is not installed";
    archive = Archive(BuildRez(MountTree()));
    ASSERT_TRUE(MakeFolder(point));
  }
  // A failed test leaves no mount behind: unmounted as a user would, then lazily.
  void TearDown() override {
    if (IsMounted(point)) RunCli({"unmount", point});
    // A handle left open by a failed assertion keeps the mount busy, and a plain unmount is then
    // refused. The lazy one takes the mount out of the table at once.
    if (IsMounted(point)) {
      const std::string lazy = "fusermount3 -uz '" + point + "'";
      EXPECT_EQ(std::system(lazy.c_str()), 0);
    }
  }
  // Mounts in the background: the command has to return only when the mount is up, so the table is
  // checked without waiting. A failed ASSERT ends this helper alone; the calling test goes on with
  // the failure recorded.
  void MountIt(bool writable = false) {
    std::vector<std::string> args{"mount", archive, point};
    // Goes in right after the command name, giving mount --write ARCHIVE FOLDER.
    if (writable) args.insert(args.begin() + 1, "--write");
    const CliResult mounted = RunCli(args);
    ASSERT_EQ(mounted.status, 0) << mounted.err;
    ASSERT_TRUE(IsMounted(point));
  }
  std::string archive;
  // Built from `dir`, which belongs to the base class and so exists before this initializer runs.
  std::string point = dir / "mnt";
};

TEST_F(Mount, EveryFileReadsAsExtractWritesIt) {
  MountIt();
  const std::string out = dir / "out";
  // Extraction reports a/b.TXT, which it cannot write and the mount leaves out.
  const CliResult extracted = RunCli({"extract", archive, out});
  // Status 1 means that some of the files were refused, as a/b.TXT is here; 2 would mean that the
  // extraction failed.
  ASSERT_LE(extracted.status, 1) << extracted.err;
  // Extraction names a disk file with the stored bytes; the mount, as list does, with the decoded name.
  const std::string stored = "caf\xe9.TXT", shown = "caf\xc3\xa9.TXT";
  std::vector<std::string> files = ListTree(out);
  std::replace(files.begin(), files.end(), stored, shown);
  // Replacing the name can change its place in the order, and the comparison with the mount's tree
  // depends on order.
  std::sort(files.begin(), files.end());
  ASSERT_EQ(ListTree(point), files);
  // Six files (readme, sky, brick, boom, large and café) and three folders (textures,
  // textures/walls and sounds). Without this count two equally incomplete trees would pass.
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
  // The offset is not a multiple of 4096, so the piece spans two pages and a read rounded to a
  // page start would give other bytes.
  EXPECT_EQ(::pread(fd, piece.data(), piece.size(), 200001), 4096);
  EXPECT_EQ(piece, large.substr(200001, 4096));
  // Starting 100 bytes before the end, a read of 4096 must come back short, with neither an error
  // nor padding.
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
    // The path ends at a tab and may hold spaces; the other fields are split at white space. That
    // needs a type for each file in the tree, since an empty one would shift the id and time by a
    // field.
    std::getline(fields, path, '\t');
    fields >> size >> type >> id >> time;
    if (path.find("a/b") == 0) continue;
    struct stat st {};
    ASSERT_EQ(::stat(PathUnder(point, path).c_str(), &st), 0) << path;
    // The whole mode is compared, so a write or execute bit set by mistake fails as well as a
    // wrong file type.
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
  // The two lists must match in both directions: the loop above proves that listed files exist,
  // and this that the mount shows no others.
  EXPECT_EQ(files, shown);
  EXPECT_NE(std::find(files.begin(), files.end(), "caf\xc3\xa9.TXT"), files.end());

  struct FolderCase {
    const char* path;
    time_t time;
  };
  // The sample tree's own folder times, in seconds since 1970. Folders keep their execute bits,
  // without which they could not be entered.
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
  // Even a read-only mount keeps writers out: the command gives up with status 2 and the archive
  // stays the same byte for byte.
  const CliResult refused = RunCli({"add", archive, dir / "new.dat"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is being changed by another program"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFileBytes(archive), before);

  const CliResult unmounted = RunCli({"unmount", point});
  EXPECT_EQ(unmounted.status, 0) << unmounted.err;
  EXPECT_FALSE(IsMounted(point));
  // Once unmounted, the folder is the plain empty one that SetUp made.
  EXPECT_TRUE(ListTree(point).empty());
  // The mount's process lets go of the archive as it ends; the writer waits for that.
  const CliResult added = RunCli({"add", archive, dir / "new.dat"});
  EXPECT_EQ(added.status, 0) << added.err;
  // Nothing is mounted there any more, so a second unmount is an error and not a quiet success.
  const CliResult again = RunCli({"unmount", point});
  EXPECT_EQ(again.status, 2);
}

TEST_F(Mount, ReadsFailWhenAnotherProgramReplacedTheArchive) {
  MountIt();
  TestFolder other = MountTree();
  // Seven characters, as many as the readme.TXT it replaces, so the file's size cannot give the
  // change away.
  other.files[0].contents = "READ ME";
  WriteFileBytes(dir / "other.rez", BuildRez(other));
  RenameFile(dir / "other.rez", archive);
  const int fd = ::open((point + "/readme.TXT").c_str(), O_RDONLY);
  char buffer[16];
  // The error may come from open or from the first read; both are accepted as long as it is EIO
  // and no bytes of the other archive come through.
  if (fd >= 0) {
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
  } else {
    EXPECT_EQ(errno, EIO);
  }
}

TEST_F(Mount, ATerminatedMountUnmountsItself) {
  // Started by fork and exec, because the test needs the process id to send a signal and to
  // collect the exit status, while RunCli returns only the finished result.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The output goes to /dev/null. If exec fails, _exit leaves the child at once, so that it
    // neither runs the rest of the tests nor flushes the parent's buffers.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(QUARRY_CLI_BINARY, QUARRY_CLI_BINARY, "mount", "-f", archive.c_str(), point.c_str(), nullptr);
    ::_exit(127);
  }
  // Waits for the mount, or for the process to end without one.
  int wstatus = 0;
  bool ended = false;
  // At most 1000 rounds of 10 ms, about ten seconds, so a mount that never appears fails the test
  // and does not hang it.
  for (int i = 0; i < 1000 && !IsMounted(point) && !ended; ++i) {
    // With WNOHANG waitpid returns 0 while the child runs and its id once it has ended. That also
    // collects the child, so `ended` must keep the later waitpid from asking again.
    ended = ::waitpid(child, &wstatus, WNOHANG) == child;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(IsMounted(point));
  EXPECT_EQ(ReadFileText(point + "/sounds/boom.WAV"), "BOOM!");
  if (!ended) {
    ::kill(child, SIGTERM);
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  }
  // Exited, not killed by the signal: the process has to catch SIGTERM, unmount and then end with
  // status 0.
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  EXPECT_FALSE(IsMounted(point));
}

TEST_F(Mount, RefusesWhatItCannotMount) {
  ASSERT_TRUE(MakeFolder(dir / "full"));
  WriteFileText(dir / "full/file", "x");
  // Serves twice: as a file that is no archive and as a mount point that is no folder.
  WriteFileText(dir / "plain", "x");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message names the archive first, as every command's do.
  const std::string on = "quarry-cli: " + archive + ": cannot mount on '";
  const std::vector<Case> cases = {
      {{"mount", dir / "missing.rez", point}, (dir / "missing.rez") + ": Can't open: No such file"},
      {{"mount", dir / "plain", point}, "it is not a REZ archive"},
      {{"mount", archive, dir / "none"}, on + (dir / "none") + "': there is no such folder"},
      {{"mount", archive, dir / "full"}, on + (dir / "full") + "': the folder is not empty"},
      {{"mount", archive, dir / "plain"}, on + (dir / "plain") + "': it is not a folder"},
      {{"unmount", point}, "fusermount3"},
  };
  // Each refusal must also leave the mount point alone, whether the archive, the folder or the
  // missing mount was at fault.
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(IsMounted(point));
  }
}

// Each entry `list --json` shows: "PATH SIZE TIME" for a file, "PATH/ TIME" for a folder.
std::vector<std::string> ListedEntries(const std::string& archive) {
  const CliResult listed = RunCli({"list", "--json", archive});
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
  EXPECT_EQ(listed.status, 0) << listed.err;
  std::vector<std::string> entries;
  std::string path, size;
  // Takes what follows the colon and space, then drops a trailing comma and the quotes: `"size":
  // 5,` gives 5. Escapes inside a string are not decoded, so the names looked for must need none.
  const auto value = [](const std::string& line) {
    std::string text = line.substr(line.find(':') + 2);
    if (!text.empty() && text.back() == ',') text.pop_back();
    if (!text.empty() && text.front() == '"') text = text.substr(1, text.size() - 2);
    return text;
  };
  // Relies on one key to a line and on path, size and time coming in that order within an entry,
  // as the time line completes it. The root has an empty path and is passed over.
  for (const std::string& line : Lines(listed.out)) {
    if (line.find("\"path\":") != std::string::npos) {
      path = value(line);
      // Without this a folder, which has no size line, would take the size of the file before it
      // and be listed as a file.
      size.clear();
    } else if (line.find("\"size\":") != std::string::npos) {
      size = value(line);
    } else if (line.find("\"time\":") != std::string::npos && !path.empty()) {
      // Gives "sounds/ 400" for a folder and "sounds/boom.WAV 5 2000" for a file.
      entries.push_back(size.empty() ? path + "/ " + value(line) : path + " " + size + " " + value(line));
    }
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Starts `quarry-cli mount -f --write` as a child, its standard error to
// `log`, and waits for the mount.
pid_t StartForegroundMount(const std::string& archive, const std::string& point,
                           const std::string& log = "/dev/null") {
  // Returns the child's id, which the caller must signal and wait for, or -1 when the fork failed,
  // the child ended early or no mount appeared in about ten seconds.
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execl(QUARRY_CLI_BINARY, QUARRY_CLI_BINARY, "mount", "-f", "--write", archive.c_str(), point.c_str(), nullptr);
    ::_exit(127);
  }
  for (int i = 0; i < 1000 && child > 0 && !IsMounted(point); ++i) {
    // A child that has ended is collected here, so the caller gets -1 and no id that waitpid would
    // refuse.
    if (::waitpid(child, nullptr, WNOHANG) == child) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return IsMounted(point) ? child : -1;
}

// Gives 0 only when the command ran and succeeded. Callers put paths in single quotes, so a path
// may not contain one.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// What a mount left beside the archives in `folder`: its private folder and files.
std::vector<std::string> LeftByMounts(const std::string& folder) {
  std::vector<std::string> left;
  for (const std::string& path : ListTree(folder)) {
    // Looks in the whole path, so files inside such a private folder are reported too.
    if (path.find(".quarry-") != std::string::npos) left.push_back(path);
  }
  return left;
}

TEST_F(Mount, WritesChangeTheArchiveAsTheyWereMade) {
  MountIt(true);
  ASSERT_TRUE(MakeFolder(dir / "tree") && MakeFolder(dir / "tree/deep"));
  WriteFileText(dir / "tree/a.TXT", "alpha");
  WriteFileText(dir / "tree/deep/b.DAT", std::string(70000, 'b'));
  // A time in the past that a fresh write could not produce, so finding it in the archive proves
  // that cp and tar set it through the mount.
  ASSERT_EQ(Shell("touch -d @1500000000 '" + (dir / "tree/a.TXT") + "'"), 0);
  const std::string m = point + "/";
  // cp -a keeps the time; chmod and chown on the way are taken and do nothing.
  ASSERT_EQ(Shell("cp -a '" + (dir / "tree") + "' '" + m + "copied'"), 0);
  ASSERT_EQ(Shell("tar -cf '" + (dir / "tree.tar") + "' -C '" + (dir / "tree") + "' . && mkdir '" + m +
                  "untarred' && tar -xf '" + (dir / "tree.tar") + "' -C '" + m + "untarred'"),
            0);
  ASSERT_TRUE(MakeFolder(m + "made"));
  // Within one mount mv is a rename, so the file keeps its time; the entry expected below still
  // ends in 1500000000.
  ASSERT_EQ(Shell("mv '" + m + "copied/a.TXT' '" + m + "made/moved.TXT'"), 0);
  // Moves a folder with its contents to another level. Together with the move before it, this
  // leaves `copied` as an empty folder, which must survive the save.
  ASSERT_EQ(Shell("mv '" + m + "copied/deep' '" + m + "textures/walls/deeper'"), 0);
  // The file has to go first: rmdir refuses a folder that still holds something.
  ASSERT_EQ(::unlink((m + "sounds/boom.WAV").c_str()), 0);
  ASSERT_EQ(::rmdir((m + "sounds").c_str()), 0);
  ASSERT_EQ(::truncate((m + "large.BIN").c_str(), 1000), 0);
  ASSERT_EQ(Shell("touch -d @1400000000 '" + m + "readme.TXT'"), 0);
  // An editor's save: the new text in a file of its own, renamed over the old.
  WriteFileText(m + "textures/.sky.DTX.swp", "new sky");
  ASSERT_EQ(::rename((m + "textures/.sky.DTX.swp").c_str(), (m + "textures/sky.DTX").c_str()), 0);
  // The mount itself shows the new text at once, before anything has been saved to the archive.
  EXPECT_EQ(ReadFileText(m + "textures/sky.DTX"), "new sky");

  const CliResult unmounted = RunCli({"unmount", point});
  ASSERT_EQ(unmounted.status, 0) << unmounted.err;
  ASSERT_FALSE(IsMounted(point));
  const std::vector<std::string> entries = ListedEntries(archive);
  // Each is matched as the start of an entry. Where the time is the moment of the change it is
  // left out; the space after 1000 keeps a longer number such as 10000 from matching.
  for (const char* expected : {"made/moved.TXT 5 1500000000", "untarred/a.TXT 5 1500000000", "untarred/deep/b.DAT 70000", "readme.TXT 7 1400000000", "large.BIN 1000 ",
                               "textures/walls/deeper/b.DAT 70000", "copied/", "textures/sky.DTX 7"}) {
    EXPECT_NE(std::find_if(entries.begin(), entries.end(),
                           [&](const std::string& e) { return e.rfind(expected, 0) == 0; }),
              entries.end())
        << expected;
  }
  // Matched as prefixes too, so "sounds" rules out both the folder and anything in it.
  for (const char* gone : {"sounds", "copied/a.TXT", "copied/deep"}) {
    EXPECT_EQ(std::find_if(entries.begin(), entries.end(), [&](const std::string& e) { return e.rfind(gone, 0) == 0; }),
              entries.end())
        << gone;
  }
  struct Contents {
    const char* path;
    std::string bytes;
  };
  for (const Contents& c : {Contents{"made/moved.TXT", "alpha"}, Contents{"textures/sky.DTX", "new sky"},
                            Contents{"textures/walls/deeper/b.DAT", std::string(70000, 'b')},
                            Contents{"large.BIN", LargeContents().substr(0, 1000)}}) {
    const CliResult shown = RunCli({"cat", archive, c.path});
    EXPECT_EQ(shown.status, 0) << c.path << shown.err;
    EXPECT_EQ(shown.out, c.bytes) << c.path;
  }
  // Nothing but the archive is left beside it.
  const std::vector<std::string> left = LeftByMounts(dir.path());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(left.empty()) << left.front();
}

TEST_F(Mount, RsyncCopiesATreeInAndThenItsChanges) {
  if (!OnPath("rsync")) GTEST_SKIP() << "rsync (Debian: rsync) is not installed";
  MountIt(true);
  const std::string tree = dir / "tree";
  ASSERT_TRUE(MakeFolder(tree) && MakeFolder(tree + "/deep"));
  WriteFileText(tree + "/a.TXT", "alpha");
  WriteFileText(tree + "/deep/b.DAT", std::string(70000, 'b'));
  WriteFileText(tree + "/deep/c.DAT", "c");
  ASSERT_EQ(Shell("touch -d @1500000000 '" + tree + "/a.TXT' '" + tree + "/deep/b.DAT'"), 0);
  // The slash after the tree's name makes rsync copy what is in it and not the folder itself;
  // --delete removes what the source no longer has.
  const std::string sync = "rsync -a --delete '" + tree + "/' '" + point + "/synced/'";
  ASSERT_EQ(Shell(sync), 0);
  // The second run writes the changed file beside its old one and renames it over, and removes what went.
  WriteFileText(tree + "/a.TXT", "changed alpha");
  // rsync decides by size and time which files to send, and here both differ from the first run.
  ASSERT_EQ(Shell("touch -d @1600000000 '" + tree + "/a.TXT'"), 0);
  ASSERT_TRUE(TryRemoveFile(tree + "/deep/c.DAT"));
  ASSERT_EQ(Shell(sync), 0);
  const CliResult unmounted = RunCli({"unmount", point});
  ASSERT_EQ(unmounted.status, 0) << unmounted.err;
  // Files with their sizes and times, folders by name.
  std::vector<std::string> synced;
  for (const std::string& entry : ListedEntries(archive)) {
    if (entry.rfind("synced/", 0) != 0) continue;
    // A slash and a space occur together only in a folder's entry. Cutting after the slash drops
    // the time, so "synced/deep/ TIME" becomes "synced/deep/".
    const size_t folder = entry.find("/ ");
    synced.push_back(folder == std::string::npos ? entry : entry.substr(0, folder + 1));
  }
  EXPECT_EQ(synced, (std::vector<std::string>{"synced/", "synced/a.TXT 13 1600000000", "synced/deep/",
                                              "synced/deep/b.DAT 70000 1500000000"}));
  for (const auto& [path, bytes] : {std::pair<std::string, std::string>{"synced/a.TXT", "changed alpha"},
                                    {"synced/deep/b.DAT", std::string(70000, 'b')}}) {
    const CliResult shown = RunCli({"cat", archive, path});
    EXPECT_EQ(shown.status, 0) << path << shown.err;
    // Compared inside EXPECT_TRUE so that a failure does not print 70000 bytes.
    EXPECT_TRUE(shown.out == bytes) << path;
  }
}

TEST_F(Mount, AFileRemovedWhileOpenReadsOnThroughItsHandle) {
  MountIt(true);
  const std::string m = point + "/";
  WriteFileText(m + "written.TXT", "written here");
  // One file from the archive, one written through the mount, one replaced by a rename.
  struct Case {
    const char* path;
    std::string contents;
    std::function<int()> remove;
  };
  WriteFileText(m + "new sky", "new sky");
  // The old contents of sky.DTX are read while this list is built, before its rename runs. The
  // removals are stored as functions so that each can wait until its file is open.
  const std::vector<Case> cases = {
      {"sounds/boom.WAV", "BOOM!", [&] { return ::unlink((m + "sounds/boom.WAV").c_str()); }},
      {"written.TXT", "written here", [&] { return ::unlink((m + "written.TXT").c_str()); }},
      {"textures/sky.DTX", ReadFileText(m + "textures/sky.DTX"),
       [&] { return ::rename((m + "new sky").c_str(), (m + "textures/sky.DTX").c_str()); }},
  };
  std::vector<int> handles;
  for (const Case& c : cases) {
    handles.push_back(::open((m + c.path).c_str(), O_RDONLY));
    ASSERT_GE(handles.back(), 0) << c.path;
    ASSERT_EQ(c.remove(), 0) << c.path;
  }
  // A save between: the removed files' bytes are not the archive's any more.
  const int top = ::open(point.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(top, 0);
  // Syncing the top folder saves the whole archive, which moves or drops the bytes that the open
  // handles were reading.
  EXPECT_EQ(::fsync(top), 0);
  ::close(top);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Longer than any of the contents, so one read also shows that the file ends where it should.
    std::string text(64, '\0');
    const ssize_t got = ::pread(handles[i], text.data(), text.size(), 0);
    EXPECT_EQ(got, static_cast<ssize_t>(cases[i].contents.size())) << cases[i].path;
    // A failed read returns -1, which must not be turned into a huge unsigned size.
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(text, cases[i].contents) << cases[i].path;
    struct stat st {};
    // Asks through the handle, since the path is gone or, for sky.DTX, names another file by now.
    EXPECT_EQ(::fstat(handles[i], &st), 0) << cases[i].path;
    EXPECT_EQ(st.st_size, static_cast<off_t>(cases[i].contents.size())) << cases[i].path;
    ::close(handles[i]);
  }
  // The path leads to the new file while the handle opened earlier still gave the old one.
  EXPECT_EQ(ReadFileText(m + "textures/sky.DTX"), "new sky");
  const CliResult unmounted = RunCli({"unmount", point});
  ASSERT_EQ(unmounted.status, 0) << unmounted.err;
  const std::vector<std::string> paths = ListedPaths(archive);
  for (const char* gone : {"sounds/boom.WAV", "written.TXT", "new sky"}) {
    EXPECT_EQ(std::find(paths.begin(), paths.end(), gone), paths.end()) << gone;
  }
  const std::vector<std::string> left = LeftByMounts(dir.path());
  EXPECT_TRUE(left.empty()) << left.front();
}

TEST_F(Mount, UnmountFailsWhenTheLastSaveDidNotWriteTheArchive) {
  MountIt(true);
  WriteFileText(point + "/new.TXT", "new");
  // Refused while a program is inside: the mount goes on as before.
  const int inside = ::open(point.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(inside, 0);
  // The open folder handle makes the mount busy, so the unmount is refused and nothing is lost.
  EXPECT_EQ(RunCli({"unmount", point}).status, 2);
  ::close(inside);
  ASSERT_TRUE(IsMounted(point));
  // Another program puts another archive at the path: the last save may not go over it.
  TestFolder other = MountTree();
  other.files[0].contents = "OTHER";
  WriteFileBytes(dir / "other.rez", BuildRez(other));
  RenameFile(dir / "other.rez", archive);
  const Bytes replaced = ReadFileBytes(archive);
  const CliResult unmounted = RunCli({"unmount", point});
  // The mount does go away, as checked below, but the status must tell the user that the changes
  // did not reach the archive.
  EXPECT_EQ(unmounted.status, 2);
  EXPECT_NE(unmounted.err.find("quarry-cli: " + archive + ": The archive '" + archive +
                               "' was changed by another program"),
            std::string::npos)
      << unmounted.err;
  EXPECT_FALSE(IsMounted(point));
  // The other program's archive stays as it was put there, and the failed save clears away its own
  // files as well.
  EXPECT_EQ(ReadFileBytes(archive), replaced);
  const std::vector<std::string> left = LeftByMounts(dir.path());
  EXPECT_TRUE(left.empty()) << left.front();
}

TEST_F(Mount, FsyncSavesAndAKilledMountLeavesTheLastSave) {
  const pid_t child = StartForegroundMount(archive, point);
  ASSERT_GT(child, 0);
  // Taken before the first write, to show that the fsync alone changed the file on disk.
  const Bytes loaded = ReadFileBytes(archive);
  WriteFileText(point + "/kept.TXT", "kept");
  const int fd = ::open((point + "/kept.TXT").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The handle was opened for reading only; fsync must save through it all the same.
  EXPECT_EQ(::fsync(fd), 0);
  ::close(fd);
  const Bytes saved = ReadFileBytes(archive);
  EXPECT_NE(saved, loaded);
  // The save let go of the archive only to take it again.
  WriteFileText(dir / "other.dat", "other");
  // Refused, so the mount holds the archive again after its save, and the bytes prove that nothing
  // slipped in.
  EXPECT_EQ(RunCli({"add", archive, dir / "other.dat"}).status, 2);
  EXPECT_EQ(ReadFileBytes(archive), saved);
  // Written and closed but never synced, so it must be missing after the kill.
  WriteFileText(point + "/lost.TXT", "lost");
  ::kill(child, SIGKILL);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // SIGKILL cannot be caught, so the process had no chance to unmount, and its dead mount may
  // still be in the table.
  if (IsMounted(point)) Shell("fusermount3 -uz '" + point + "'");
  EXPECT_EQ(ReadFileBytes(archive), saved);
  const CliResult shown = RunCli({"cat", archive, "kept.TXT"});
  EXPECT_EQ(shown.out, "kept") << shown.err;
  const std::vector<std::string> paths = ListedPaths(archive);
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "lost.TXT"), paths.end());
}

TEST_F(Mount, AFailedSaveIsLoggedAndFailsTheFsync) {
  const std::string log = dir / "mount.log";
  const pid_t child = StartForegroundMount(archive, point, log);
  ASSERT_GT(child, 0);
  WriteFileText(point + "/new.TXT", "new");
  // Another program puts another archive at the path: no save may go over it.
  TestFolder other = MountTree();
  other.files[0].contents = "OTHER";
  WriteFileBytes(dir / "other.rez", BuildRez(other));
  RenameFile(dir / "other.rez", archive);
  const Bytes replaced = ReadFileBytes(archive);
  const int fd = ::open(point.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // Cleared so that the EIO checked below can only come from this fsync.
  errno = 0;
  EXPECT_EQ(::fsync(fd), -1);
  EXPECT_EQ(errno, EIO);
  ::close(fd);
  ::kill(child, SIGTERM);
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  // The last save on SIGTERM fails for the same reason, and the exit status reports it.
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 2);
  EXPECT_EQ(ReadFileBytes(archive), replaced);
  // Read only after waitpid, when the process has written all it will write.
  const std::string logged = ReadFileText(log);
  EXPECT_NE(logged.find("quarry-cli: " + archive + ": The archive '" + archive + "' was changed by another program"),
            std::string::npos)
      << logged;
}

TEST_F(Mount, ATerminatedWritableMountSavesAndTwoWritersGoTogether) {
  const pid_t child = StartForegroundMount(archive, point);
  ASSERT_GT(child, 0);
  // Two programs write files of their own at once, piece by piece.
  const auto writer = [this](const std::string& name, char fill) {
    std::ofstream out(point + "/" + name, std::ios::binary);
    // Each flush sends its 4096 bytes as a write of their own, so the two files' writes can mix.
    // The fills run from 'a' to 'g' and from 'n' to 't': no letter is shared, so a piece in the
    // wrong file shows, and so does one out of order.
    for (int piece = 0; piece < 64; ++piece) out << std::string(4096, static_cast<char>(fill + piece % 7)) << std::flush;
  };
  std::thread first(writer, "one.DAT", 'a');
  std::thread second(writer, "two.DAT", 'n');
  // Both writers must have closed their files before the signal, or the save could catch a file
  // half written.
  first.join();
  second.join();
  ::kill(child, SIGTERM);
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
  EXPECT_FALSE(IsMounted(point));
  for (const auto& [name, fill] : {std::pair<const char*, char>{"one.DAT", 'a'}, {"two.DAT", 'n'}}) {
    std::string expected;
    // The same pieces as the writers made, 64 * 4096 = 262144 bytes for each file.
    for (int piece = 0; piece < 64; ++piece) expected += std::string(4096, static_cast<char>(fill + piece % 7));
    const CliResult shown = RunCli({"cat", archive, name});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.out == expected) << name;
  }
}

TEST_F(Mount, RefusedNamesLinksAndSpecialFilesGiveTheirErrors) {
  MountIt(true);
  const std::string m = point + "/";
  WriteFileText(m + "notes", "x");
  struct Case {
    const char* what;
    std::function<int()> call;
    int error;
  };
  // The calls are stored and run in the loop, so errno can be cleared right before each and
  // belongs to that call alone.
  const std::vector<Case> cases = {
      {"a name with a backslash", [&] { return ::open((m + "a\\b").c_str(), O_WRONLY | O_CREAT, 0644); }, EINVAL},
      {"a control character", [&] { return ::mkdir((m + "bad\x01").c_str(), 0755); }, EINVAL},
      {"a rename to a refused name", [&] { return ::rename((m + "notes").c_str(), (m + "no\\tes").c_str()); }, EINVAL},
      // "notes." is stored as "notes"; the stored name of café.TXT is its Windows-1252 bytes.
      {"a name stored as one there", [&] { return ::open((m + "notes.").c_str(), O_WRONLY | O_CREAT, 0644); }, EEXIST},
      {"the stored bytes of a shown name", [&] { return ::open((m + "caf\xe9.TXT").c_str(), O_WRONLY | O_CREAT, 0644); },
       EEXIST},
      {"a symbolic link", [&] { return ::symlink("notes", (m + "link").c_str()); }, EPERM},
      {"a hard link", [&] { return ::link((m + "notes").c_str(), (m + "hard").c_str()); }, EPERM},
      {"a FIFO", [&] { return ::mkfifo((m + "fifo").c_str(), 0644); }, EPERM},
      {"a folder that is not empty", [&] { return ::rmdir((m + "textures").c_str()); }, ENOTEMPTY},
  };
  for (const Case& c : cases) {
    errno = 0;
    const int result = c.call();
    if (result >= 0 && c.error != 0) ::close(result);
    EXPECT_LT(result, 0) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
  // A refused call must not leave an entry behind under the name it asked for.
  const std::vector<std::string> shown = ListTree(point);
  for (const char* none : {"link", "hard", "fifo"}) EXPECT_EQ(std::find(shown.begin(), shown.end(), none), shown.end());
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
