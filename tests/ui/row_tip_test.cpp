// The tooltips of the file list's rows, in the details and the icon modes.
#include <functional>

#include <wx/tooltip.h>

#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/list/file_icon_grid.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

class RowTipTest : public EditorTest {
 protected:
  wxWindow& Rows() { return *List().GetInputWindow(); }
  // The mouse comes to rest on a row, as the display tells it.
  void MoveOver(long row) {
    const wxRect rect = List().Report().IsShown() ? List().Report().RowScreenRect(row) : List().Grid().RowScreenRect(row);
    ASSERT_FALSE(rect.IsEmpty());
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(Rows().ScreenToClient(rect.GetPosition() + wxPoint(4, rect.height / 2)));
    motion.SetEventObject(&Rows());
    Rows().ProcessWindowEvent(motion);
  }
  std::string Tip() {
    const wxToolTip* tip = Rows().GetToolTip();
    return tip ? FromWx(tip->GetTip()) : std::string("(none)");
  }
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
};

TEST_F(RowTipTest, ATipNamesTheFileUnderTheMouseNowAndGoesWhenTheListChanges) {
  TestFolder root;
  root.folders = {{"Maps", 0, {}, {{"a", "DAT", "alpha", 0, 1}, {"b", "DAT", "beta", 0, 2}}}};
  for (int mode : {cmd::kViewDetails, cmd::kViewLargeIcon}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(Start({WriteArchive("game.rez", root)}));
    Run(mode);
    SelectFolder(1);
    Frame().SetActivePane(1);

    MoveOver(0);
    EXPECT_EQ(FirstLine(Tip()), "a.DAT");
    // A rename keeps the row where it is; the tip follows the file's name.
    List().EditLabel(0);
    FinishListEdit("zed.DAT");
    EXPECT_EQ(Tip(), "(none)");
    MoveOver(0);
    EXPECT_EQ(FirstLine(Tip()), "zed.DAT");

    // A delete moves the next file up under the mouse.
    SelectRows({0});
    m_ui.answers = {IDOK};
    Run(cmd::kDelete);
    EXPECT_EQ(Tip(), "(none)");
    MoveOver(0);
    EXPECT_EQ(FirstLine(Tip()), "b.DAT");

    // The mouse leaving, the focus going elsewhere and the window going to
    // the back each take the tip away.
    const std::vector<std::function<void()>> leaving = {
        [&] {
          wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
          leave.SetEventObject(&Rows());
          Rows().ProcessWindowEvent(leave);
        },
        [&] {
          wxFocusEvent lost(wxEVT_KILL_FOCUS, Rows().GetId());
          lost.SetEventObject(&Rows());
          Rows().ProcessWindowEvent(lost);
        },
        [&] {
          wxActivateEvent back(wxEVT_ACTIVATE, false, Frame().GetId());
          back.SetEventObject(&Frame());
          Frame().ProcessWindowEvent(back);
        },
    };
    for (size_t i = 0; i < leaving.size(); ++i) {
      SCOPED_TRACE(i);
      MoveOver(0);
      EXPECT_EQ(FirstLine(Tip()), "b.DAT");
      leaving[i]();
      EXPECT_EQ(Tip(), "(none)");
    }

    // Another archive: no tip of the old one's files.
    MoveOver(0);
    Run(cmd::kFileNew);
    EXPECT_EQ(Tip(), "(none)");
    CloseFrame(true);
  }
}

}  // namespace
}  // namespace quarry::test
