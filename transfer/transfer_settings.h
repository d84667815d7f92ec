#pragma once
#include <string>

namespace quarry {

// The six insertion and extraction settings, what a double-click on a file
// does, and whether Save writes only the changes. The editor's application object owns the instance it uses; the
// command line fills one from its flags. The switches count as on only when
// they hold exactly 1.
struct TransferSettings {
  std::string DefaultFolder;
  // Off, as in the desktop's archive managers: the files land in the folder chosen,
  // not in one named after the archive below it.
  int ProjectFolder = 0;
  int ExtractFolder = 1;
  int ExtractDefault = 0;
  int AddSubFolders = 0;     // 0 include, 1 ask, 2 never; anything else: ask
  int CreateRootFolder = 1;  // 0 ask, 1 new folder, 2 selected folder; anything else: ask
  int DoubleClick = 0;       // 1 extracts the file; anything else opens it with its program
  int QuickSave = 1;         // 1: Save writes only the changes; anything else: the whole archive
  // Threads that per-file work is spread over; 0: one per core, up to a cap.
  unsigned Jobs = 0;
};

}  // namespace quarry
