/*
 * Joins the problems into one message, a blank line between them.
 */
#include "platform/interaction/ui_services.h"

namespace quarry {

void IUiServices::ShowProblems(const std::vector<std::string>& problems, unsigned icon) {
  std::string text;
  for (const std::string& problem : problems) {
    if (!text.empty()) text += "\n\n";
    text += problem;
  }
  // An empty list still shows a box, without text.
  MessageBox(text, MB_OK | icon);
}

}  // namespace quarry
