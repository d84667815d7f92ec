#include "cli/command_session.h"

namespace quarry::cli {

CCommandSession::CCommandSession(const TransferSettings& settings)
    : m_settings(settings), m_doc(m_ui, m_profile, m_settings) {
  m_doc.AddView(&m_handles);
}

CCommandSession::~CCommandSession() { m_doc.RemoveView(&m_handles); }

bool CCommandSession::Open(const std::string& path) {
  if (!m_doc.OpenDocumentFile(path)) return false;
  m_doc.UpdateAllViews(nullptr);
  return true;
}

void CCommandSession::New() {
  m_doc.OnNewDocument();
  m_doc.UpdateAllViews(nullptr);
}

int CCommandSession::Status() const { return m_ui.Reported() > 0 ? kExitReported : kExitDone; }

}  // namespace quarry::cli
