#pragma once
#include <optional>
#include <string>

#include "platform/interaction/ui_services.h"

namespace quarry {

// The replace questions of one command: once the user answered "Replace
// All" or "Skip All", the rest is decided without asking.
class CReplaceQuestions {
 public:
  enum class Decision { kReplace, kSkip, kCancel };

  explicit CReplaceQuestions(IUiServices& ui) : m_ui(ui) {}
  Decision Ask(const std::string& question);

 private:
  IUiServices& m_ui;
  std::optional<Decision> m_forAll;
};

}  // namespace quarry
