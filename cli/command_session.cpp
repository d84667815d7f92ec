/*
 * Holds one document for the run of a command and turns the results of its operations into
 * messages and an exit status. A command opens or creates the document, passes each outcome to
 * Take, and ends with SaveAndFinish or Finish. Take gathers two flags, something done and
 * something reported, from which ExitStatusOf works out the status.
 */
#include "cli/command_session.h"

#include <algorithm>

#include "archive/document_messages.h"
#include "archive/seekable_source.h"
#include "platform/text/text_format.h"
#include "platform/work_pool.h"

namespace quarry::cli {

int ExitStatusOf(bool anythingDone, bool anythingReported) {
  if (!anythingReported) return kExitDone;
  return anythingDone ? kExitReported : kExitNothingDone;
}

int EndedBy(const Invocation& invocation, const CFileException& error, bool anythingDone) {
  PrintError(invocation.archive + ": " + error.what());
  return ExitStatusOf(anythingDone, true);
}

// Members are built in the order the class declares them, so m_ui and m_profile must stay declared
// before m_doc, which is given both.
CCommandSession::CCommandSession(const Invocation& invocation)
    : m_ui(invocation.quiet), m_settings(SettingsFor(invocation)), m_doc(m_ui, m_profile) {
  m_ui.SetKeepExisting(invocation.keepExisting);
  m_ui.SetArchive(invocation.archive);
  m_doc.SetSaveChangesOnly(!invocation.full);
  m_doc.SetSaveJobs(JobsFor(invocation.jobs));
}

bool CCommandSession::Open(const std::string& path) {
  const std::string unseekable = UnseekableArchiveProblem(path);
  if (!unseekable.empty()) {
    m_ui.MessageBox(unseekable, MB_OK | MB_ICONERROR);
    return false;
  }
  return m_doc.OpenDocumentFile(path);
}

// The lock comes before the load, so that what is read is still current when it is saved.
bool CCommandSession::OpenForChanges(const std::string& path) {
  if (!m_doc.LockArchive(path)) {
    m_ui.MessageBox(Format(msg::kArchiveBusy, path.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  return Open(path);
}

bool CCommandSession::OpenContents(CFile& file) {
  switch (m_doc.OpenArchive(file)) {
    case CQuarryDoc::ArchiveAccess::kOpen: return true;
    case CQuarryDoc::ArchiveAccess::kChanged:
      Take(Outcome::Refused(Format(msg::kArchiveChanged, m_doc.ArchivePath().c_str())));
      return false;
    case CQuarryDoc::ArchiveAccess::kCannotOpen: break;
  }
  Take(Outcome::Refused(m_doc.CannotOpenArchiveText(file)));
  return false;
}

void CCommandSession::New() { m_doc.OnNewDocument(); }

// An outcome that succeeded but skipped entries sets both flags, which gives status 1.
void CCommandSession::Take(Outcome outcome) {
  // What took the place of something, or was kept out by it, is said line by line.
  m_ui.ShowProblems(outcome.replaced, MB_ICONINFORMATION);
  m_ui.ShowProblems(outcome.skipped, MB_ICONINFORMATION);
  ReportOutcome(m_ui, outcome);
  if (outcome.Succeeded()) m_anyDone = true;
  if (outcome.kind != Outcome::kDone || !outcome.skipped.empty()) m_anyProblems = true;
}

int CCommandSession::Finish() const { return ExitStatusOf(m_anyDone, m_anyProblems); }

int CCommandSession::SaveAndFinish(const std::string& saveAs, bool evenIfUnchanged) {
  if (!evenIfUnchanged && !m_doc.IsModified()) return Finish();
  // What is written even though nothing changed is a rewrite: whole, compacted.
  Outcome saved = !saveAs.empty() ? m_doc.SaveAs(saveAs) : evenIfUnchanged ? m_doc.SaveWhole() : m_doc.Save();
  // Read before the move below, which may leave the outcome emptied.
  const bool written = saved.Succeeded();
  Take(std::move(saved));
  // An archive that was not written is nothing done, whatever came before.
  if (!written) m_anyDone = false;
  return Finish();
}

}  // namespace quarry::cli
