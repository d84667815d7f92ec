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

// Once the totals are known the line tells the bytes written of them, also
// within a file, the rate and the time left; no more often than it can be read.
TEST(Progress, WithTotalsShowsTheBytesWrittenTheRateAndTheTimeLeft) {
  std::chrono::steady_clock::time_point now{};
  cli::CCommandLineUi ui(false, true, std::chrono::milliseconds(0), [&] { return now; });
  ui.SetArchive("big.rez");
  constexpr uint64_t kMiB = 1 << 20;
  const std::string err = StandardErrorOf([&] {
    ui.BeginProgress("Extracting files");
    ui.SetProgressTotal(2, 8 * kMiB);
    ui.StepProgress("a.dtx", 6 * kMiB);
    now += std::chrono::seconds(2);
    ui.AdvanceProgress(2 * kMiB);
    // Too soon after the last line.
    ui.AdvanceProgress(kMiB);
    now += std::chrono::seconds(1);
    ui.StepProgress("b.dtx", 2 * kMiB);
    now += std::chrono::seconds(2);
    ui.AdvanceProgress(5 * kMiB);
    ui.EndProgress();
    // An hour or more left.
    ui.BeginProgress("Saving big.rez");
    ui.SetProgressTotal(1, 7202 * kMiB);
    now += std::chrono::seconds(2);
    ui.AdvanceProgress(2 * kMiB);
    ui.EndProgress();
  });
  EXPECT_EQ(err,
            "\rExtracting files: 1 of 2 files, 0.0 of 8.0 MiB\033[K"
            "\rExtracting files: 1 of 2 files, 2.0 of 8.0 MiB, 1.0 MiB/s, 0:06 left\033[K"
            "\rExtracting files: 2 of 2 files, 3.0 of 8.0 MiB, 1.0 MiB/s, 0:05 left\033[K"
            "\rExtracting files: 2 of 2 files, 8.0 of 8.0 MiB, 1.6 MiB/s, 0:00 left\033[K"
            "\r\033[K"
            "\rSaving big.rez: 0 of 1 file, 2.0 of 7202.0 MiB, 1.0 MiB/s, 2:00:00 left\033[K"
            "\r\033[K");
}

}  // namespace
}  // namespace quarry::test
