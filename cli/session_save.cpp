// Saving a changed document the way the editor's Save and Save As do.
#include "cli/command_session.h"

namespace quarry::cli {

bool CCommandSession::MarkAndSave(const std::string& saveAs) {
  m_doc.MarkModified();
  return saveAs.empty() ? m_doc.DoFileSave() : m_doc.DoSaveAs(saveAs);
}

}  // namespace quarry::cli
