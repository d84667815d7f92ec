#pragma once
#include <string>

namespace quarry {

// Whether a disk folder's sub-folders go in with it.
enum class SubFolderChoice { kUnchosen = -1, kInclude = 0, kAsk = 1, kNever = 2 };
// Where an inserted disk folder's files start: in a new folder named after it, or in the selected one.
enum class StartFolderChoice { kUnchosen = -1, kAsk = 0, kNewFolder = 1, kSelectedFolder = 2 };

// The profile, and the settings dialog's boxes, number both choices 0 to 2 as
// above. Any other number is kUnchosen: it asks, and the dialog selects nothing.
template <typename Choice>
Choice ChoiceFromNumber(int number) {
  return number >= 0 && number <= 2 ? static_cast<Choice>(number) : Choice::kUnchosen;
}
template <typename Choice>
int NumberOfChoice(Choice choice) {
  return static_cast<int>(choice);
}

// The six insertion and extraction settings, what a double-click on a file
// does, and whether Save writes only the changes. The editor's application object owns the instance it uses; the
// command line fills one from its flags. The number switches count as on only
// when they hold exactly 1.
struct TransferSettings {
  std::string DefaultFolder;
  // Off, as in the desktop's archive managers: the files land in the folder chosen,
  // not in one named after the archive below it.
  int ProjectFolder = 0;
  int ExtractFolder = 1;
  int ExtractDefault = 0;
  SubFolderChoice AddSubFolders = SubFolderChoice::kInclude;
  StartFolderChoice CreateRootFolder = StartFolderChoice::kNewFolder;
  int DoubleClick = 0;       // 1 extracts the file; anything else opens it with its program
  int QuickSave = 1;         // 1: Save writes only the changes; anything else: the whole archive
  // Threads that per-file work is spread over; 0: one per core, up to a cap.
  unsigned Jobs = 0;
};

}  // namespace quarry
