// Open, Replace With File and the watch on opened copies: entries handed to
// the desktop's programs through the private export folder, and disk files
// taken in as an entry's new contents.
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"
#include "transfer/importer.h"
#include "ui/desktop/copy_watcher.h"
#include "ui/frame/edit_messages.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry {

namespace {

// More files than this are opened only when the user agrees.
constexpr size_t kFilesOpenedWithoutAsking = 8;

}  // namespace

void CMainFrame::OnOpenFile() {
  if (!IsListActive()) {
    m_services.ui.MessageBox(msg::kOpenFilesOnly, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // An empty result means the user has already been told that nothing is selected, so the command
  // ends without a second message.
  const std::optional<std::vector<long>> rows = SelectedRowsOrReport();
  if (!rows) return;
  const std::vector<int> files = m_list->FilesOfRows(*rows);
  // Eight files open at once; nine bring up the question first.
  if (files.size() > kFilesOpenedWithoutAsking &&
      m_services.ui.MessageBox(Format(msg::kOpenManyFiles, files.size()), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  for (int file : files) {
    const std::string copy = m_openedCopies->Open(file);
    // A file without a copy is passed over, and the rest are still opened.
    if (copy.empty()) continue;
    // The watch is on the copy's folder and starts before the program does, so that an early save
    // is not missed.
    m_copyWatcher->Watch(ParentPath(copy));
    if (!m_launch(copy)) {
      m_services.ui.MessageBox(Format(msg::kNoProgramFor, DecodeNameForDisplay(LastPathComponent(copy)).c_str()),
                               MB_OK | MB_ICONWARNING);
    }
  }
}

std::optional<int> CMainFrame::OneSelectedFile(const char* otherwise) {
  // With the list inactive, the empty row vector leads to the `otherwise` message below. With the
  // list active but nothing selected, SelectedRowsOrReport has spoken and the function returns at
  // once, so the user sees one message in either case.
  const std::optional<std::vector<long>> rows = IsListActive() ? SelectedRowsOrReport() : std::vector<long>{};
  if (!rows) return std::nullopt;
  const std::vector<int> files = m_list->FilesOfRows(*rows);
  if (files.size() != 1) {
    m_services.ui.MessageBox(otherwise, MB_OK | MB_ICONINFORMATION);
    return std::nullopt;
  }
  return files.front();
}

void CMainFrame::OnOpenWith() {
  const std::optional<int> file = OneSelectedFile(msg::kOpenWithOneFile);
  if (!file) return;
  const std::string copy = m_openedCopies->Open(*file);
  if (copy.empty()) return;
  m_copyWatcher->Watch(ParentPath(copy));
  const std::string name = DecodeNameForDisplay(LastPathComponent(copy));
  const ProgramChoice choice = m_chooseProgram(this, {copy, m_list->ContentTypeOfFile(*file), name});
  // Any result other than kFailed ends the command silently.
  if (choice.result == ProgramChoice::Result::kFailed) {
    m_services.ui.MessageBox(Format(msg::kProgramFailed, name.c_str(), choice.problem.c_str()), MB_OK | MB_ICONWARNING);
  }
}

// Runs from the copy watcher and can be entered again while its own question is open. The inner
// call just sets m_copiesChangedAgain and returns, and the outer loop then makes another pass;
// several such calls during one pass add up to a single extra pass.
void CMainFrame::CheckOpenedCopies() {
  // The question is modal: a save meanwhile is looked at once it is answered.
  if (m_checkingCopies) {
    m_copiesChangedAgain = true;
    return;
  }
  m_checkingCopies = true;
  do {
    // Cleared before the check, not after it, or a change noted during the check would be lost.
    m_copiesChangedAgain = false;
    RunCommand([this] { m_openedCopies->CheckForChanges(); });
  } while (m_copiesChangedAgain);
  m_checkingCopies = false;
}

void CMainFrame::OnReplaceWithFile() {
  const std::optional<int> file = OneSelectedFile(msg::kReplaceOneFile);
  if (!file) return;
  FileDialogRequest request;
  request.filter = msg::kInsertFilter;
  request.mustExist = true;
  request.owner = this;
  std::vector<std::string> paths;
  // Goes on with exactly one path; a cancelled dialog leaves the entry as it was.
  if (!m_services.ui.OpenFileDialog(request, paths) || paths.size() != 1) return;
  ReportOutcome(m_services.ui,
                CImporter(m_services.doc, m_services.settings, m_services.ui).ReplaceFileContents(*file, paths.front()));
}

}  // namespace quarry
