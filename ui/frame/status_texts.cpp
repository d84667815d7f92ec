/*
 * Words a file count and a byte total for the status bar, with SizeText giving the size in both
 * texts.
 */
#include "ui/frame/status_texts.h"

#include "platform/text/text_format.h"
#include "ui/list/file_list_text.h"

namespace quarry {

std::string ShownFilesText(int files, uint64_t bytes) {
  return Format(N_("%s, %s"), Counted(files, "file", "files").c_str(), SizeText(bytes).c_str());
}

std::string SelectedFilesText(int files, uint64_t bytes) {
  if (files <= 0) return std::string();
  return Format(N_("%d selected, %s"), files, SizeText(bytes).c_str());
}

}  // namespace quarry
