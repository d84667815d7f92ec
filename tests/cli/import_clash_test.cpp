// Inputs of one create or add that would take one name: the first stays,
// each later one is reported by its disk path and archive path.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;

class ImportClash : public CliTest {
 protected:
  std::string Disk(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir / relative).parent_path());
    WriteFileText(dir / relative, text);
    return dir / relative;
  }
  std::string Extracted(const std::string& archive, const std::string& path) {
    std::filesystem::remove_all(dir / "x");
    EXPECT_EQ(RunCli({"extract", "--flat", archive, dir / "x", path}).status, 0);
    return ReadFileText(dir / ("x/" + std::filesystem::path(path).filename().string()));
  }
};

// The archive is named first, as in every message.
Paths Taken(const std::string& archive, const std::string& skipped, const std::string& entry, const std::string& first) {
  return {"quarry-cli: " + archive + ": Can't add '" + skipped + "': '" + entry + "' comes from '" + first + "' in this same command (skipped)"};
}

TEST_F(ImportClash, TheLaterInputIsLeftOutNamedWithTheArchiveAndExitIsOne) {
  const std::string f1 = Disk("p1/conf/f.txt", "FIRST"), f2 = Disk("p2/conf/f.txt", "SECOND");
  const std::string x = Disk("d/x", "PLAIN"), xDot = Disk("d/x.", "DOTTED");
  Disk("p2/conf/g.txt", "G");
  const std::string sample = Sample();
  struct Case {
    const char* label;
    Paths args;
    Paths err;
    std::string path, kept;  // an archive path and the contents it holds
    Paths listed;
  };
  const std::vector<Case> cases = {
      {"two disk files of one name", {"create", dir / "dup.rez", f1, f2}, Taken(dir / "dup.rez", f2, "dup.rez/f.txt", f1), "f.txt", "FIRST",
       {"f.txt"}},
#ifndef _WIN32
      // Windows makes "x." the file "x".
      {"x and x. of one disk folder", {"create", dir / "dots.rez", "--start=selected", dir / "d"},
       Taken(dir / "dots.rez", xDot, "dots.rez/x", x), "x", "PLAIN", {"x"}},
#endif
      {"two disk folders of one name", {"add", sample, dir / "p1/conf", dir / "p2/conf"},
       Taken(sample, f2, "sample.rez/conf/f.txt", f1), "conf/f.txt", "FIRST",
       {"conf/f.txt", "conf/g.txt", "readme.TXT", "sounds/boom.WAV", "textures/sky.DTX", "textures/walls/brick.DTX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Lines(r.err), c.err);
    const std::string archive = c.args[1];
    EXPECT_EQ(ListedPaths(archive), c.listed);
    EXPECT_EQ(Extracted(archive, c.path), c.kept);
  }
}

}  // namespace
}  // namespace quarry::test
