// The pane with the focus draws its selection in the focus colour; the other
// one in grey, so that the user sees where keys go.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/uiaction.h>

#include "ui/list/focus_renderer.h"
#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

class FocusTest : public EditorTest {
 protected:
  // The share of a screen rectangle's pixels in the grey of an unfocused selection.
  double GreyShare(const wxRect& screen) {
    wxBitmap picture(screen.GetSize(), 24);
    {
      wxMemoryDC memory(picture);
      wxScreenDC display;
      memory.Blit(0, 0, screen.width, screen.height, &display, screen.x, screen.y);
    }
    const wxImage image = picture.ConvertToImage();
    const wxColour grey = UnfocusedSelectionColour();
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        if (image.GetRed(x, y) == grey.Red() && image.GetGreen(x, y) == grey.Green() &&
            image.GetBlue(x, y) == grey.Blue()) {
          ++count;
        }
      }
    }
    return static_cast<double>(count) / (image.GetWidth() * image.GetHeight());
  }
  wxRect TreeSelection() {
    wxRect rect;
    Tree().GetBoundingRect(Tree().GetSelection(), rect, true);
    return wxRect(Tree().ClientToScreen(rect.GetPosition()), rect.GetSize());
  }
  wxRect ListRow(long row) {
    wxRect rect;
    List().Report().GetItemRect(row, rect);
    return wxRect(List().Report().ClientToScreen(rect.GetPosition()), rect.GetSize());
  }
  void Focus(int pane) {
    // Without a window manager the keyboard, and so the focus, follows the pointer.
    wxUIActionSimulator pointer;
    const wxRect frame = Frame().GetScreenRect();
    pointer.MouseMove(frame.GetPosition() + wxPoint(frame.width / 2, frame.height / 2));
    Frame().SetActivePane(pane);
    // The toolkit paints at its next frame, from its own loop.
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
  }
};

TEST_F(FocusTest, OnlyTheFocusedPaneShowsItsSelectionInTheFocusColour) {
  TestFolder root;
  root.files = {{"wall", "DTX", "abc"}, {"floor", "DTX", "de"}};
  ASSERT_TRUE(Start({WriteArchive("focus.rez", root)}));
  SelectRows({1});
  // Where the focus goes after the start cannot be followed without a window
  // manager; at the start it is in the tree.
  Focus(0);
  EXPECT_LT(GreyShare(TreeSelection()), 0.1);
  EXPECT_GT(GreyShare(ListRow(1)), 0.5);
  EXPECT_LT(GreyShare(ListRow(0)), 0.1);

}

}  // namespace
}  // namespace quarry::test
