// Progress of long commands on standard error: on a terminal only, never
// when asked to be quiet, and cleared before a message.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "cli/command_line_ui.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// What the code in `work` writes to standard error.
template <typename Work>
std::string StandardErrorOf(Work work) {
  TempDir dir;
  const std::string path = dir / "stderr";
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
#ifdef _WIN32
  // Bytes as written, as quarry-cli's own output is on Windows: no CR before each LF.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0600);
#else
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
#endif
  ::dup2(file, STDERR_FILENO);
  work();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  return ReadFileText(path);
}

void SaveWithAProblem(cli::CCommandLineUi& ui) {
  ui.BeginProgress("Saving big.rez");
  ui.StepProgress("a.dtx", 1 << 20);
  ui.StepProgress("b.dtx", 1 << 19);
  // A box's lines make one line, after the program and the archive.
  ui.MessageBox("Can't add b.dtx:\nit is gone", MB_OK);
  ui.EndProgress();
}

TEST(Progress, ShownOnATerminalUnlessQuietAndClearedForMessages) {
  struct Case {
    bool quiet;
    bool terminal;
    std::string expected;
  };
  const Case cases[] = {
      {false, true, "\rSaving big.rez: 1 file, 1.0 MiB\033[K\r\033[Kquarry-cli: big.rez: Can't add b.dtx: it is gone\n"},
      {true, true, "quarry-cli: big.rez: Can't add b.dtx: it is gone\n"},
      {false, false, "quarry-cli: big.rez: Can't add b.dtx: it is gone\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.quiet) + " " + ::testing::PrintToString(c.terminal));
    cli::CCommandLineUi ui(c.quiet, c.terminal, std::chrono::milliseconds(0));
    ui.SetArchive("big.rez");
    EXPECT_EQ(StandardErrorOf([&] { SaveWithAProblem(ui); }), c.expected);
  }
}

}  // namespace
}  // namespace quarry::test
