// verify reports the names that extraction would refuse, as extract does.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/disk_names.h"
#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using VerifyNames = CliTest;

// Builds archives holding names that cannot be written to disk, runs verify on each, and compares
// the reported lines with the reasons extraction uses. It then runs extract on the same archive,
// so the two commands must agree on which archives have such names. Names that are fine must give
// a report of no problems and a successful extraction.
TEST_F(VerifyNames, EachNameNoExtractionCanWriteIsReportedWithExtractionsReason) {
  const std::string noFile = msg::kNoFileName;
  const std::string noFolder = msg::kNoFolderName;
  struct Case {
    const char* what;
    TestFolder root;
    std::vector<std::string> lines;  // the lines verify reports, in order
  };
  const auto withFile = [](const std::string& stored, const std::string& type) {
    TestFolder root;
    root.files.push_back({stored, type, "x", 0, 1});
    return root;
  };
  TestFolder inFolders;
  inFolders.folders.push_back({"..", 0, {}, {{"inner", "DTX", "in", 0, 1}}});
  inFolders.folders.push_back({"ok", 0, {{".", 0, {}, {}}}, {{"/a", "DTX", "a", 0, 2}}});
  // A line is the entry's archive path and the reason. The file "/a.DTX" in folder "ok" therefore
  // reads "ok//a.DTX", and inner.DTX gets no line because its folder ".." is reported already.
  const std::vector<Case> cases = {
      {"file ..", withFile("..", ""), {"..: " + noFile}},
      {"file /a", withFile("/a", ""), {"/a: " + noFile}},
      {"file ../", withFile("../", ""), {"../: " + noFile}},
      {"file .", withFile(".", ""), {".: " + noFile}},
      {"folders and their files", inFolders, {"..: " + noFolder, "ok/.: " + noFolder, "ok//a.DTX: " + noFile}},
#ifndef _WIN32
      {"a colon is a name on POSIX", withFile("YAML::XS", "3pm"), {}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = Archive(BuildRez(c.root));
    const CliResult r = RunCli({"verify", archive});
    const std::vector<std::string> lines = Lines(r.out);
    std::vector<std::string> reported;
    // Keeps only the lines about names, by the wording that the file and folder reasons share, so
    // the rest of verify's output does not matter here.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(reported), [](const std::string& line) {
      return line.find(": the name cannot be") != std::string::npos;
    });
    EXPECT_EQ(reported, c.lines) << r.out;
    const bool clean = c.lines.empty();
    EXPECT_EQ(r.status, clean ? 0 : 1) << r.out << r.err;
    EXPECT_EQ(r.out.find("no problems") != std::string::npos, clean) << r.out;
    // Findings belong to standard output; standard error stays empty even when the status is 1.
    EXPECT_EQ(r.err, "");
    // What verify finds is what extract refuses.
    const CliResult extract = RunCli({"extract", archive, dir / "out"});
    EXPECT_EQ(extract.status == 0, clean) << extract.err;
  }
}

}  // namespace
}  // namespace quarry::test
