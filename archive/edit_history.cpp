/*
 * Keeps undo and redo as one list of steps split by a position, so taking a step back or making it
 * again moves the position and erases nothing.
 */
#include "archive/edit_history.h"

namespace quarry {

void CEditHistory::Clear() {
  m_steps.clear();
  m_position = 0;
  m_savedReachable = true;
}

void CEditHistory::Push(EditStep step) {
  m_steps.resize(m_position);
  m_steps.push_back(std::move(step));
  m_position = m_steps.size();
}

const std::string& CEditHistory::UndoName() const {
  static const std::string none;
  return CanUndo() ? m_steps[m_position - 1].name : none;
}

const std::string& CEditHistory::RedoName() const {
  static const std::string none;
  return CanRedo() ? m_steps[m_position].name : none;
}

// CanUndo must hold, as the position is lowered unchecked.
EditStep& CEditHistory::StepToUndo() { return m_steps[--m_position]; }

EditStep& CEditHistory::StepToRedo() { return m_steps[m_position++]; }

}  // namespace quarry
