/*
 * Answers the informational options with plain C output and leaves everything else to wxEntry,
 * which creates the application class registered by the macro and runs it.
 */
#include <cstdio>
#include <cstring>

#include <wx/app.h>

#include "app/quarry_app.h"
#include "quarry_version.h"

wxIMPLEMENT_APP_NO_MAIN(quarry::CQuarryApp);

// --help and --version are answered before the toolkit starts, so that they
// need no display.
int main(int argc, char** argv) {
  // The option counts only when it stands alone: "quarry --version x" has argc 3 and goes on to
  // the editor.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("Quarry " QUARRY_VERSION);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::puts("Usage: quarry [ARCHIVE]\n"
              "The desktop editor for REZ resource archives: opens ARCHIVE, or a new archive.\n"
              "  -h, --help   Print this help and exit\n"
              "  --version    Print the version and exit\n"
              "quarry-cli does the same work from scripts; see quarry(1) and quarry-cli(1).");
    return 0;
  }
  wxDISABLE_DEBUG_SUPPORT();
  return wxEntry(argc, argv);
}
