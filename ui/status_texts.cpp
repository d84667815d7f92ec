/*
 * Words the file counts and sizes for the status bar; just a count of exactly 1 takes the
 * singular.
 */
#include "ui/status_texts.h"

#include "ui/file_list_text.h"

namespace quarry {

std::string ShownFilesText(int files, uint64_t bytes) {
  return std::to_string(files) + (files == 1 ? " file, " : " files, ") + SizeText(bytes);
}

std::string SelectedFilesText(int files, uint64_t bytes) {
  if (files <= 0) return std::string();
  return std::to_string(files) + " selected, " + SizeText(bytes);
}

}  // namespace quarry
