/*
 * Runs the editor inside the test process and drives its real tree and list controls. The
 * constructor prepares the environment, scripted dialogs and profile, and Start then builds the
 * frame that the other helpers reach through Frame. Helpers that act on the window end with Flush,
 * so a test sees the settled state.
 */
#include "ui/editor_fixture.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "ui/common/wx_text.h"

namespace quarry::test {

// The environment is set before the profile is made and before Start, so both run under the
// temporary folders and UTC.
EditorTest::EditorTest() {
  m_environment.Set("XDG_CONFIG_HOME", m_home / "config");
  m_environment.Set("XDG_DATA_HOME", m_home / "data");
  m_environment.Set("TZ", "UTC");
  m_profile = std::make_unique<CWxProfile>();
  App().SetServices(m_ui, *m_profile);
}

// Runs before the members are destroyed, so the frame closes while the dialogs and profile handed
// to the app still exist.
EditorTest::~EditorTest() {
  CloseFrame(true);
}

bool EditorTest::Start(const std::vector<std::string>& args) {
  const bool started = App().InitInstance(args);
  Flush();
  return started;
}

CMainFrame& EditorTest::Frame() {
  CMainFrame* frame = App().GetMainFrame();
  // Tree and List come through here too, so using them without a frame throws instead of
  // dereferencing null.
  if (!frame) throw std::runtime_error("the editor has no frame");
  return *frame;
}

bool EditorTest::CloseFrame(bool force) {
  CMainFrame* frame = App().GetMainFrame();
  if (!frame) return true;
  // Without force a close handler may veto, which gives false; a frame that is already gone counts
  // as closed.
  const bool closed = frame->Close(force);
  Flush();
  return closed;
}

void EditorTest::Flush() {
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

std::string EditorTest::WriteArchive(const std::string& name, const TestFolder& root) {
  const std::string path = m_home / name;
  WriteFileBytes(path, BuildRez(root));
  return path;
}

int EditorTest::StoredInt(const std::string& key, int missing) const {
  CWxProfile reader(m_profile->Path());
  return reader.GetProfileInt(kProfileSection, key, missing);
}

void EditorTest::StoreInt(const std::string& key, int value) {
  m_profile->WriteProfileInt(kProfileSection, key, value);
}

std::vector<std::string> EditorTest::TreeOutline() {
  std::vector<std::string> outline;
  CLeftView& tree = Tree();
  // The lambda takes itself as a parameter because its own name can't be used while its type is
  // being deduced. Collapsed items are walked too: an expanded A holding B gives "A+", then "  B".
  // The root itself is left out.
  auto walk = [&](auto&& self, const wxTreeItemId& parent, const std::string& indent) -> void {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
      outline.push_back(indent + FromWx(tree.GetItemText(item)) + (tree.IsExpanded(item) ? "+" : ""));
      self(self, item, indent + "  ");
    }
  };
  if (tree.GetRootItem().IsOk()) walk(walk, tree.GetRootItem(), "");
  return outline;
}

std::vector<std::vector<std::string>> EditorTest::ListRows(int columns) {
  std::vector<std::vector<std::string>> rows;
  CQuarryView& list = List();
  for (long row = 0; row < list.RowCount(); ++row) {
    std::vector<std::string> texts;
    for (int column = 0; column < columns; ++column) texts.push_back(FromWx(list.CellText(row, column)));
    rows.push_back(texts);
  }
  return rows;
}

void EditorTest::SelectFolder(int folder) {
  Tree().SelectItem(Tree().ItemOfFolder(folder));
  Flush();
}

long EditorTest::RowNamed(const std::string& name) {
  for (long row = 0; row < List().RowCount(); ++row) {
    if (FromWx(List().CellText(row, 0)) == name) return row;
  }
  return -1;
}

void EditorTest::SelectRows(const std::vector<long>& rows) {
  CQuarryView& list = List();
  // Clearing comes first, so an empty vector leaves nothing selected.
  for (long row = 0; row < list.RowCount(); ++row) list.SetRowSelected(row, false);
  for (long row : rows) list.SetRowSelected(row, true);
}

std::vector<std::string> EditorTest::FileNames(int folder) {
  std::vector<std::string> names;
  for (int i = 0; i < Doc().FileCount(); ++i) {
    if (Doc().Files()[i].folder == folder) names.push_back(Doc().Files()[i].name);
  }
  return names;
}

void EditorTest::FinishTreeEdit(const std::string& text, bool cancel) {
  wxTextCtrl* edit = Tree().GetEditControl();
  // A failed assertion returns from this helper only; the calling test goes on.
  ASSERT_NE(edit, nullptr) << "no edit is running in the tree";
  edit->SetValue(ToWx(text));
  Tree().EndEditLabel(Tree().GetFocusedItem(), cancel);
  Flush();
}

void EditorTest::FinishListEdit(const std::string& text, bool cancel) {
  wxTextCtrl* edit = List().GetEditControl();
  ASSERT_NE(edit, nullptr) << "no edit is running in the list";
  edit->SetValue(ToWx(text));
  List().EndEditLabel(cancel);
  Flush();
}

void EditorTest::PressKey(wxWindow* window, int key, int modifiers) {
  // Without a window manager the keyboard follows the pointer into the
  // frame; moved over a name being typed, it would end the edit.
  const wxRect frame = wxGetTopLevelParent(window)->GetScreenRect();
  wxUIActionSimulator keyboard;
  // A pointer already inside stays put. Otherwise it goes to the middle: a frame at (100, 50)
  // sized 800 by 600 gives (500, 350).
  if (!frame.Contains(wxGetMousePosition())) keyboard.MouseMove(frame.GetPosition() + wxPoint(frame.width / 2, frame.height / 2));
  if (wxWindow::FindFocus() != window) window->SetFocus();
  keyboard.Char(key, modifiers);
  // The server's events come back through the toolkit's own loop.
  for (int i = 0; i < 10; ++i) {
    // Ten rounds with 5 ms sleeps give the key at least 50 ms to arrive.
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  Flush();
}

void EditorTest::Run(int command) {
  Frame().ExecuteCommand(command);
  Flush();
}

}  // namespace quarry::test
