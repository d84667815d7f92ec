#include "cli/command_line_ui.h"

#include <cstdio>

namespace quarry::cli {

int CCommandLineUi::MessageBox(const std::string& text, unsigned type) {
  std::fprintf(stderr, "%s\n", text.c_str());
  switch (type & MB_BUTTONMASK) {
    case MB_YESNO:
      return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default: return IDOK;
  }
}

void CCommandLineUi::ShowProblems(const std::vector<std::string>& problems, unsigned) {
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
}

std::string CCommandLineUi::BrowseForFolder(OwnerWindow, const std::string&) { return std::string(); }

bool CCommandLineUi::OpenFileDialog(const FileDialogRequest&, std::vector<std::string>&) { return false; }

bool CCommandLineUi::SaveFileDialog(const FileDialogRequest&, std::string&) { return false; }

void CCommandLineUi::AddToRecentFileList(const std::string&) {}

void PrintError(const std::string& text) { std::fprintf(stderr, "quarry-cli: %s\n", text.c_str()); }

}  // namespace quarry::cli
