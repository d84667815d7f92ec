#include <string>
#include <vector>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

// Far more than the commands need for these files, far less than a load
// that believed their records would take.
constexpr uint64_t kMemoryLimit = 256u << 20;

// Small files whose records claim much: what each command makes of them
// stays within the memory limit and within the stack.
TEST_F(CliTest, CraftedDirectoriesCostWhatTheFileHolds) {
  QUARRY_SKIP_ON_WINDOWS("address space limit for a child process");
  // 1.6 KB that claim 2^41 folders.
  const std::string shared = Archive(SharedBlocksRez(40), "shared.rez");
  const std::string nested = Archive(NestedRez(30000), "nested.rez");
  const std::string refused =
      "quarry-cli: " + shared + ": Can't open: the archive is damaged: two folders share one directory block\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"info", shared}, 2, "", refused},
      {{"list", shared}, 2, "", refused},
      {{"verify", shared}, 2, "", refused},
      {{"info", nested}, 0, "folders: 30001\nfiles: 1\n", ""},
      {{"list", nested}, 0, "/d/leaf.DAT\t0\tDAT\t1\t7\t171\n", ""},
      {{"verify", nested},
       0,
       "no problems in 30001 folders and 1 file\nan extraction of everything writes 0 bytes in 1 file\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const CliResult r = RunCli(c.args, std::string(), kMemoryLimit);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out.ends_with(c.out)) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace quarry::test
