#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quarry_app.h"
#include "app/wx_profile.h"
#include "support/test_support.h"
#include "ui/scoped_environment.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry::test {

// The editor started in-process with scripted dialogs, its profile and data
// folders in a temporary home.
class EditorTest : public testing::Test {
 protected:
  EditorTest();
  ~EditorTest() override;

  CQuarryApp& App() { return static_cast<CQuarryApp&>(*wxTheApp); }
  bool Start(const std::vector<std::string>& args = {});
  CMainFrame& Frame();
  CLeftView& Tree() { return *Frame().GetTreePane(); }
  CQuarryView& List() { return *Frame().GetListPane(); }
  CQuarryDoc& Doc() { return *App().GetDocument(); }

  // Closes the frame as the user does; true when it went away.
  bool CloseFrame(bool force = false);
  // Lets pending calls, deletions and idle work run.
  static void Flush();

  std::string WriteArchive(const std::string& name, const TestFolder& root);
  // A profile value as a fresh reader of the profile file sees it.
  int StoredInt(const std::string& key, int missing = -12345) const;
  void StoreInt(const std::string& key, int value);

  // The tree depth-first, each item's text indented by two spaces a level,
  // followed by "+" when it is expanded.
  std::vector<std::string> TreeOutline();
  // The list's rows, each the texts of the given number of columns.
  std::vector<std::vector<std::string>> ListRows(int columns);
  void SelectFolder(int folder);
  // The first row of the list that shows this name; -1 when none does.
  long RowNamed(const std::string& name);
  // Selects exactly these rows of the list.
  void SelectRows(const std::vector<long>& rows);
  // The names of a folder's entries, in table order.
  std::vector<std::string> FileNames(int folder);
  // Ends the running in-place edit of the tree or the list as the user does:
  // the text typed, then Enter; or Esc when `cancel`.
  void FinishTreeEdit(const std::string& text, bool cancel = false);
  void FinishListEdit(const std::string& text, bool cancel = false);
  // Runs a command of the window as the menu does, then lets idle work run.
  void Run(int command);
  // Presses a key on the display's keyboard with `window` focused, as the
  // user does, and lets the window handle it.
  void PressKey(wxWindow* window, int key, int modifiers = wxMOD_NONE);

  TempDir m_home;
  ScopedEnvironment m_environment;
  CScriptedUiServices m_ui;
  std::unique_ptr<CWxProfile> m_profile;
};

}  // namespace quarry::test
