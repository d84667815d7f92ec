// Extraction spread over several threads writes the same files, with the
// same times, says the same things in the same order and ends with the same
// status as one file after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "platform/file.h"
#include "platform/file_system.h"

namespace quarry::test {
namespace {

constexpr int32_t kTime = 1500000000;

// 12 folders of 40 files, each with one kept file; a folder named "..", a
// file named with a slash, two folders and two files of one name, and a
// name too long for the disk.
TestFolder MixedTree() {
  TestFolder root{"", kTime, {}, {}};
  for (int f = 0; f < 12; ++f) {
    TestFolder folder{"f" + std::to_string(f), kTime + f, {}, {}};
    for (int i = 0; i < 40; ++i) {
      const std::string name = "k" + std::to_string(i);
      folder.files.push_back({name, "TXT", name + " of " + folder.name + std::string(i * 97, 'x'), kTime + 100 + i, 0});
    }
    root.folders.push_back(folder);
  }
  // A worker finds the long name too long before the walk meets the second k7.
  root.folders[3].files.push_back({std::string(255, 'n'), "TXT", "too long", kTime, 0});
  root.folders[3].files.push_back({"k7", "TXT", "a second k7", kTime, 0});
  root.folders[6].files.push_back({"in/out", "TXT", "slash", kTime, 0});
  root.folders.push_back({"..", kTime, {}, {{"escape", "TXT", "never", kTime, 0}}});
  root.folders.push_back({"f2", kTime, {}, {{"twin", "TXT", "second f2", kTime, 0}}});
  return root;
}

// Every path below `root` with its size, time and contents, in order.
std::vector<std::string> Snapshot(const std::string& root) {
  std::vector<std::string> lines;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    FileStatus status;
    GetFileStatus(item.path().string(), status);
    std::string line = item.path().lexically_relative(root).string() + " " + std::to_string(status.modifiedSeconds);
    if (item.is_regular_file()) line += " " + ReadFileText(item.path().string());
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

using ExtractJobs = CliTest;

TEST_F(ExtractJobs, ManyJobsWriteAndSayWhatOneJobDoes) {
  const std::string archive = Archive(BuildRez(MixedTree()));
  const std::string out = dir / "out";
  struct Run {
    CliResult result;
    std::vector<std::string> files;
  };
  const auto run = [&](const std::vector<std::string>& jobs) {
    std::filesystem::remove_all(out);
    MakeFolder(out);
    // A file of each folder is there already and is kept.
    for (int f = 0; f < 12; ++f) {
      const std::string folder = out + "/f" + std::to_string(f);
      MakeFolder(folder);
      const std::string kept = folder + "/k" + std::to_string(f * 3) + ".TXT";
      WriteFileText(kept, "old");
      CFile file;
      EXPECT_TRUE(file.Open(kept, CFile::modeWrite));
      file.SetModifiedTime(kTime - 1);
    }
    std::vector<std::string> args{"-q", "extract", "--keep-existing"};
    args.insert(args.end(), jobs.begin(), jobs.end());
    args.insert(args.end(), {archive, out});
    Run r{RunCli(args), Snapshot(out)};
    return r;
  };
  const Run one = run({"--jobs", "1"});
  ASSERT_EQ(one.result.status, 1) << one.result.err;
  // 12 x 40 files, twelve of them kept, in their 12 folders.
  EXPECT_EQ(one.files.size(), 12u * 40 + 12);
  // Twelve kept files and five problems of one line each: the second k7
  // and the second f2, "..", the slash, the long name.
  EXPECT_EQ(Lines(one.result.err).size(), 12u + 5) << one.result.err;
  for (const std::vector<std::string>& jobs : {std::vector<std::string>{"--jobs", "8"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(jobs.empty() ? "default" : "--jobs 8");
    const Run many = run(jobs);
    EXPECT_EQ(many.result.status, one.result.status);
    EXPECT_EQ(many.result.err, one.result.err);
    EXPECT_EQ(many.result.out, one.result.out);
    EXPECT_EQ(many.files, one.files);
  }
}

TEST_F(ExtractJobs, ANumberOfThreadsOutsideOneToSixteenIsRefused) {
  const std::string archive = Sample();
  for (const char* jobs : {"0", "17", "x", "-1"}) {
    SCOPED_TRACE(jobs);
    const CliResult r = RunCli({"extract", "--jobs", jobs, archive, dir / "out"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--jobs: Value " + std::string(jobs) + " not in range 1 to 16"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "out"));
  }
}

}  // namespace
}  // namespace quarry::test
