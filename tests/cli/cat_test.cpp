// cat and extract -O: contents to standard output; archives that cannot be read by seeking.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using Cat = CliTest;

const std::string kBinary("\0\xff\r\n\x1a end", 9);

TestFolder CatTree() {
  // Larger than one piece of the copy, so that it is written in several.
  std::string large(2'500'000, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  TestFolder data{"data", 0, {}, {{"blob", "BIN", kBinary, 0, 1}, {"large", "DAT", large, 0, 2}}};
  return TestFolder{"", 0, {data, {"empty", 0, {}, {}}}, {{"a\\b", "TXT", "back", 0, 3}, {"hello", "TXT", "hi\n", 0, 4}}};
}

TEST_F(Cat, WritesContentsToStandardOutputWithTheUsualStatuses) {
  const std::string archive = Archive(BuildRez(CatTree()));
  const std::string large = CatTree().folders[0].files[1].contents;
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
    std::string err;  // a part of standard error; empty: none at all
  };
  const std::vector<Case> cases = {
      {{"cat", archive, "hello.TXT"}, "hi\n", 0, ""},
      {{"cat", archive, "data/blob.BIN", "hello.TXT", "data/blob.BIN"}, kBinary + "hi\n" + kBinary, 0, ""},
      {{"cat", archive, "data/large.DAT"}, large, 0, ""},
      {{"extract", "-O", archive, "hello.TXT", "data/blob.BIN"}, "hi\n" + kBinary, 0, ""},
      {{"extract", archive, "--to-stdout", "hello.TXT"}, "hi\n", 0, ""},
      {{"cat", archive, "hello.TXT", "--match", "data/b*"}, "hi\n" + kBinary, 0, ""},
      {{"extract", "-O", archive, "--match", "HELLO*"}, "hi\n", 0, ""},
      {{"cat", archive, "--match", "*.none"}, "", 2, "*.none: no file in the archive matches"},
      {{"cat", archive}, "", 2, "ARCHIVEPATH"},
      // Folders are refused; what else was named is written.
      {{"cat", archive, "data"}, "", 2, "data: is a folder"},
      {{"cat", archive, "empty/", "hello.TXT"}, "hi\n", 1, "empty/: is a folder"},
      // A path that names nothing writes nothing.
      {{"cat", archive, "hello.TXT", "nothing"}, "", 2, "nothing: no such file or folder"},
      {{"extract", archive}, "", 2, "DEST"},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.err;
    EXPECT_TRUE(r.out == c.out) << shown << ": " << r.out.size() << " bytes written, not " << c.out.size();
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "") << shown;
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << shown << r.err;
    }
  }
}

#ifndef _WIN32
TEST_F(Cat, AnArchiveFromAPipeIsRefusedWithAReason) {
  const std::string pipe = dir / "pipe.rez";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A writer holds the pipe open with an archive in it, so that no read waits.
  const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const Bytes bytes = BuildRez(SampleTree());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", pipe}, {"cat", pipe, "readme.TXT"}, {"info", pipe}}) {
    ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find("is a pipe or a device, and a REZ archive is read by seeking"), std::string::npos)
        << args[0] << ": " << r.err;
  }
  ::close(writer);
}
#endif

}  // namespace
}  // namespace quarry::test
