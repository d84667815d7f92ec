/*
 * Asks whether to replace an existing item, and remembers an answer meant for all.
 */
#include "platform/interaction/replace_questions.h"

namespace quarry {

CReplaceQuestions::Decision CReplaceQuestions::Ask(const std::string& question) {
  if (m_forAll) return *m_forAll;
  switch (m_ui.AskReplace(question)) {
    case ReplaceAnswer::kReplace: return Decision::kReplace;
    case ReplaceAnswer::kSkip: return Decision::kSkip;
    // Stores the decision and returns it; later calls end at the first test.
    case ReplaceAnswer::kReplaceAll: return *(m_forAll = Decision::kReplace);
    case ReplaceAnswer::kSkipAll: return *(m_forAll = Decision::kSkip);
    case ReplaceAnswer::kCancel: break;
  }
  // Not remembered: another call would ask again.
  return Decision::kCancel;
}

}  // namespace quarry
