#pragma once
#include <cstdint>
#include <string>

// What the status bar says of the files in the list.
namespace quarry {

// "3 files, 48.8 KiB" of the folder shown; "1 file, 683 bytes".
std::string ShownFilesText(int files, uint64_t bytes);
// "2 selected, 1.2 KiB"; empty while nothing is selected.
std::string SelectedFilesText(int files, uint64_t bytes);

}  // namespace quarry
