/*
 * Made and undone steps share one vector, split by a position. Undo and redo only move that
 * position and hand out the step there; no table is touched here. The saved state is a position in
 * the same vector, so dropping steps from either end has to shift it or void it with -1.
 */
#include "archive/edit_history.h"

namespace quarry {

void CEditHistory::Clear() {
  m_steps.clear();
  m_position = 0;
  MarkSaved();
}

void CEditHistory::MarkSaved() {
  m_savedPosition = static_cast<long>(m_position);
  m_savedMatches = true;
}

long CEditHistory::StepsToSave() const {
  return m_savedPosition < 0 ? 0 : m_savedPosition - static_cast<long>(m_position);
}

void CEditHistory::RebaseFiles(const std::function<bool(FileEntry&)>& rebase) {
  // Every entry is offered, so that none keeps contents the archive no longer has.
  std::vector<bool> kept(m_steps.size(), true);
  for (size_t i = 0; i < m_steps.size(); ++i) {
    for (TableChange& change : m_steps[i].changes) {
      for (FileEntry& entry : change.files) kept[i] = rebase(entry) && kept[i];
    }
  }
  size_t first = 0;
  size_t end = m_steps.size();
  // The last refused step before the position sets the front cut, the first refused one after it
  // the back cut. With five steps, position 3 and steps 1 and 4 refused, first is 2 and end is 4:
  // steps 2 and 3 stay and the position becomes 1.
  for (size_t i = 0; i < m_position; ++i) {
    if (!kept[i]) first = i + 1;
  }
  for (size_t i = m_steps.size(); i > m_position; --i) {
    if (!kept[i - 1]) end = i - 1;
  }
  if (first == 0 && end == m_steps.size()) return;
  // The saved tables are reached only through steps that stay.
  const long saved = m_savedPosition;
  if (saved < static_cast<long>(first) || saved > static_cast<long>(end)) {
    m_savedPosition = -1;
  } else {
    m_savedPosition = saved - static_cast<long>(first);
  }
  // The tail goes first, since erasing the front would shift what `end` points at.
  m_steps.erase(m_steps.begin() + static_cast<long>(end), m_steps.end());
  m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<long>(first));
  m_position -= first;
}

void CEditHistory::Push(EditStep step) {
  // The saved tables were among the steps dropped: no step leads back to them.
  if (m_savedPosition > static_cast<long>(m_position)) m_savedPosition = -1;
  m_steps.resize(m_position);
  m_steps.push_back(std::move(step));
  m_position = m_steps.size();
}

void CEditHistory::JoinSince(size_t position, const std::string& name) {
  if (position + 1 >= m_position) return;
  EditStep& joined = m_steps[position];
  for (size_t i = position + 1; i < m_position; ++i) {
    for (TableChange& change : m_steps[i].changes) joined.changes.push_back(std::move(change));
    // The joined step keeps the first step's folderBefore and ends with the last one's
    // folderAfter.
    joined.folderAfter = m_steps[i].folderAfter;
  }
  joined.name = name;
  m_steps.resize(position + 1);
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

// Only while CanUndo(): at 0 the unsigned position would wrap.
EditStep& CEditHistory::StepToUndo() { return m_steps[--m_position]; }

EditStep& CEditHistory::StepToRedo() { return m_steps[m_position++]; }

}  // namespace quarry
