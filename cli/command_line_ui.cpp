/*
 * Stands in for the editor's dialogs on a terminal: messages go to standard error, questions get
 * fixed answers and file dialogs report that nothing was chosen. Progress is a single line
 * rewritten in place between BeginProgress and the matching EndProgress. m_lineShown remembers
 * whether that line is on screen, so messages and problem lists clear it before they print.
 */
#include "cli/command_line_ui.h"

#include <unistd.h>

#include <cstdio>

namespace quarry::cli {

namespace {
constexpr std::chrono::milliseconds kProgressInterval{200};
}  // namespace

CCommandLineUi::CCommandLineUi(bool quiet, bool toTerminal, std::chrono::milliseconds delay)
    : m_showProgress(!quiet && toTerminal), m_delay(delay) {}

bool CCommandLineUi::StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

int CCommandLineUi::MessageBox(const std::string& text, unsigned type) {
  ClearProgressLine();
  std::fprintf(stderr, "%s\n", text.c_str());
  // The type also carries icon bits, so only the button bits are compared.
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
  ClearProgressLine();
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
}

void CCommandLineUi::BeginProgress(const std::string& title) {
  // Progress can nest. Only the outermost call sets the title and resets the counts, so inner
  // steps add to the same totals.
  if (m_depth++ > 0) return;
  m_title = title;
  m_files = 0;
  m_bytes = 0;
  m_start = std::chrono::steady_clock::now();
  // Set back by one interval so that the rate limit never holds up the first line, even with a
  // delay of zero.
  m_lastShown = m_start - kProgressInterval;
}

bool CCommandLineUi::StepProgress(const std::string&, uint64_t bytes) {
  if (m_depth == 0) return true;
  ++m_files;
  m_bytes += bytes;
  const auto now = std::chrono::steady_clock::now();
  // The counts above are kept even when nothing is shown. With the default delay, steps at 0.9,
  // 1.0, 1.1 and 1.2 seconds print at 1.0 and 1.2 only.
  if (!m_showProgress || now - m_start < m_delay || now - m_lastShown < kProgressInterval) return true;
  m_lastShown = now;
  // Goes back to the line's start and erases what a longer earlier text left behind.
  std::fprintf(stderr, "\r%s: %llu files, %.1f MiB\033[K", m_title.c_str(), static_cast<unsigned long long>(m_files),
               static_cast<double>(m_bytes) / (1 << 20));
  m_lineShown = true;
  return true;
}

void CCommandLineUi::EndProgress() {
  // An end without a begin is ignored, so the depth never drops below zero.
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

void PrintError(const std::string& text) { std::fprintf(stderr, "quarry-cli: %s\n", text.c_str()); }

}  // namespace quarry::cli
