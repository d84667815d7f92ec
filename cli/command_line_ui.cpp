/*
 * Stands in for dialogs on a terminal: messages become single lines on standard error, and
 * questions get fixed answers without waiting for a user. Each message goes through PrintMessage,
 * which wipes a drawn progress line before it prints. Progress calls add to shared counters
 * between the outermost BeginProgress and its matching EndProgress, and ShowProgress redraws one
 * row in place from them. The free functions at the end shape a text into one line and need no
 * object of the class.
 */
#include "cli/command_line_ui.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/disk_path.h"
#include "platform/text/text_format.h"

namespace quarry::cli {

namespace {

// The least time between two redraws; BeginProgress also sets m_lastShown back by it, so the first
// draw waits for m_delay alone.
constexpr std::chrono::milliseconds kProgressInterval{200};

// The line names the archive first; the core's text, written for a box,
// names it again before its reason ("Can't open x.rez: ..."): once is
// enough. Only in the texts about the archive file itself, so that an
// entry or folder named like it in any other text keeps its name.
std::string WithoutArchiveName(std::string text, const std::string& archive) {
  // Each opening ends in a space, and the search below starts at that space, so a name that
  // follows directly is still found with its leading space.
  static const char* const kAboutTheFile[] = {"Can't open the archive ", "Can't open ", "Can't save ", "Cannot save ",
                                              "Could not "};
  for (const char* opening : kAboutTheFile) {
    if (text.rfind(opening, 0) != 0) continue;
    // The space before and the colon after are part of the match, so "dir/x.rez:" is not taken for
    // "x.rez". Replacing all of it by a colon turns "Can't open x.rez: reason" into "Can't open:
    // reason".
    for (const std::string& named :
         {" " + archive + ":", " '" + archive + "':", " '" + LastPathComponent(archive) + "':"}) {
      // A file error says what it could not do first: "Could not sync 'x.rez': ...".
      if (const size_t at = text.find(named, std::strlen(opening) - 1); at != std::string::npos) {
        return text.replace(at, named.size(), ":");
      }
    }
    return text;
  }
  return text;
}

}  // namespace

// Without a terminal, or when quiet, only the drawing is off; the counters still run.
CCommandLineUi::CCommandLineUi(bool quiet, bool toTerminal, std::chrono::milliseconds delay, Clock clock)
    : m_showProgress(!quiet && toTerminal), m_delay(delay), m_clock(std::move(clock)) {}

bool CCommandLineUi::StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void CCommandLineUi::PrintMessage(const std::string& text) {
  ClearProgressLine();
  PrintError(ArchiveLine(m_archive, text));
}

// The type carries icon bits beside the button set, so it is masked before the comparison. Button
// sets not listed here are answered with IDOK.
int CCommandLineUi::MessageBox(const std::string& text, unsigned type) {
  PrintMessage(text);
  switch (type & MB_BUTTONMASK) {
    case MB_YESNO:
      return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default: return IDOK;
  }
}

ReplaceAnswer CCommandLineUi::AskReplace(const std::string&) {
  return m_keepExisting ? ReplaceAnswer::kSkipAll : ReplaceAnswer::kReplaceAll;
}

void CCommandLineUi::ShowProblems(const std::vector<std::string>& problems, unsigned) {
  for (const std::string& problem : problems) PrintMessage(problem);
}

// Calls may nest. Only the outermost one sets the title and clears the counts, so an inner
// operation adds to the progress already running.
void CCommandLineUi::BeginProgress(const std::string& title) {
  if (m_depth++ > 0) return;
  m_title = title;
  m_files = 0;
  m_bytes = 0;
  m_totalFiles = 0;
  m_totalBytes = 0;
  m_written = 0;
  m_start = m_clock();
  m_lastShown = m_start - kProgressInterval;
}

// The m_bytes counted here serves the line without totals; m_written, fed by AdvanceProgress,
// serves the line with them.
bool CCommandLineUi::StepProgress(const std::string&, uint64_t bytes) {
  if (m_depth == 0) return true;
  ++m_files;
  m_bytes += bytes;
  ShowProgress();
  return true;
}

bool CCommandLineUi::AdvanceProgress(uint64_t bytes) {
  if (m_depth == 0) return true;
  m_written += bytes;
  ShowProgress();
  return true;
}

// Must come after BeginProgress, which zeroes the totals; a call outside a progress run is
// dropped.
void CCommandLineUi::SetProgressTotal(uint64_t items, uint64_t bytes) {
  if (m_depth == 0) return;
  m_totalFiles = items;
  m_totalBytes = bytes;
}

void CCommandLineUi::ShowProgress() {
  const auto now = m_clock();
  if (!m_showProgress || now - m_start < m_delay || now - m_lastShown < kProgressInterval) return;
  m_lastShown = now;
  const auto mib = [](uint64_t bytes) { return static_cast<double>(bytes) / (1 << 20); };
  std::string line;
  if (m_totalBytes == 0) {
    line = Format("%s: %s, %.1f MiB", m_title.c_str(), Counted(m_files, "file", "files").c_str(), mib(m_bytes));
  } else {
    // More may be written than was announced. Without this cap the unsigned subtraction for the
    // time left would wrap round to a huge number.
    const uint64_t written = std::min(m_written, m_totalBytes);
    line = Format("%s: %llu of %s, %.1f of %.1f MiB", m_title.c_str(), static_cast<unsigned long long>(m_files),
                  Counted(m_totalFiles, "file", "files").c_str(), mib(written), mib(m_totalBytes));
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    // Keeps both divisions below from dividing by zero.
    if (written > 0 && seconds > 0) {
      const double rate = static_cast<double>(written) / seconds;
      // Assumes the average rate so far holds, rounded to the nearest second: 100 of 300 MiB in 10
      // seconds is 10 MiB/s, so 20 seconds remain, shown as 0:20. From an hour on, hours are
      // added: 3725 seconds is 1:02:05.
      const auto left = static_cast<unsigned long long>(static_cast<double>(m_totalBytes - written) / rate + 0.5);
      line += Format(", %.1f MiB/s, ", mib(static_cast<uint64_t>(rate)));
      line += left >= 3600 ? Format("%llu:%02llu:%02llu left", left / 3600, left / 60 % 60, left % 60)
                           : Format("%llu:%02llu left", left / 60, left % 60);
    }
  }
  // The carriage return goes back to the start of the row and the escape sequence erases what a
  // longer earlier line left behind. No newline is printed, so m_lineShown must record that the
  // row is in use.
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  m_lineShown = true;
}

// An unmatched call is ignored, so the depth can't fall below zero.
void CCommandLineUi::EndProgress() {
  if (m_depth == 0 || --m_depth > 0) return;
  ClearProgressLine();
}

void CCommandLineUi::ClearProgressLine() {
  if (!m_lineShown) return;
  std::fprintf(stderr, "\r\033[K");
  m_lineShown = false;
}

std::string CCommandLineUi::BrowseForFolder(OwnerWindow, const std::string&) { return std::string(); }

bool CCommandLineUi::OpenFileDialog(const FileDialogRequest&, std::vector<std::string>&) { return false; }

bool CCommandLineUi::SaveFileDialog(const FileDialogRequest&, std::string&) { return false; }

void CCommandLineUi::AddToRecentFileList(const std::string&) {}

// Line breaks at the start vanish, runs of them give one space, and trailing spaces go: "A\n\nB\n"
// becomes "A B".
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c != '\n') {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      // A blank line between parts is one space too.
      line += ' ';
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void PrintError(const std::string& text) { std::fprintf(stderr, "quarry-cli: %s\n", text.c_str()); }

std::string ArchiveLine(const std::string& archive, const std::string& text) {
  return archive.empty() ? OneLine(text) : archive + ": " + WithoutArchiveName(OneLine(text), archive);
}

}  // namespace quarry::cli
