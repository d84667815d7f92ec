// The progress dialog of long work, on a clock the test moves.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include "ui/dialogs/progress_display.h"

namespace quarry::test {
namespace {

using namespace std::chrono_literals;

class ProgressTest : public testing::Test {
 protected:
  CProgressDisplay m_progress{[this] { return m_now; }};
  std::chrono::steady_clock::time_point m_now{};
  // The texts the dialog shows: its title and the current item among its labels.
  static bool Shows(wxGenericProgressDialog* dialog, const wxString& text) {
    if (dialog->GetTitle() == text) return true;
    for (wxWindow* child : dialog->GetChildren()) {
      if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == text) return true;
    }
    return false;
  }
};

TEST_F(ProgressTest, TheDialogComesOnlyOnceTheWorkRunsForHalfASecond) {
  m_progress.Begin("Saving game.rez");
  m_progress.Step("first.dat");
  m_now += 499ms;
  m_progress.Step("second.dat");
  EXPECT_EQ(m_progress.Dialog(), nullptr);

  m_now += 1ms;
  m_progress.Step("third.dat");
  ASSERT_NE(m_progress.Dialog(), nullptr);
  EXPECT_TRUE(Shows(m_progress.Dialog(), "Saving game.rez"));
  EXPECT_TRUE(Shows(m_progress.Dialog(), "third.dat"));
  m_now += 100ms;
  m_progress.Step("fourth.dat");
  EXPECT_TRUE(Shows(m_progress.Dialog(), "fourth.dat"));

  // A message box takes it away; the next step brings it back.
  m_progress.Suspend();
  EXPECT_EQ(m_progress.Dialog(), nullptr);
  m_progress.Step("fifth.dat");
  EXPECT_NE(m_progress.Dialog(), nullptr);

  // Nested work keeps it until the outermost end.
  m_progress.Begin("Inserting files");
  m_progress.End();
  EXPECT_NE(m_progress.Dialog(), nullptr);
  m_progress.End();
  EXPECT_EQ(m_progress.Dialog(), nullptr);

  // Steps outside any work show nothing, however late.
  m_now += 10s;
  m_progress.Step("stray.dat");
  EXPECT_EQ(m_progress.Dialog(), nullptr);
}

TEST_F(ProgressTest, CancelStopsTheWorkAtItsNextStepOrWithinALargeFile) {
  m_progress.Begin("Saving game.rez");
  m_now += 600ms;
  ASSERT_TRUE(m_progress.Step("first.dat"));
  EXPECT_TRUE(m_progress.Advance(4 << 20));
  ASSERT_NE(m_progress.Dialog(), nullptr);
  auto* cancel = dynamic_cast<wxButton*>(m_progress.Dialog()->FindWindow(wxID_CANCEL));
  ASSERT_NE(cancel, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
  click.SetEventObject(cancel);
  cancel->ProcessWindowEvent(click);
  m_now += 100ms;
  EXPECT_FALSE(m_progress.Advance(4 << 20));
  EXPECT_FALSE(m_progress.Step("second.dat"));
  EXPECT_FALSE(m_progress.Step("third.dat"));
  m_progress.End();

  // The next work starts afresh.
  m_progress.Begin("Extracting files");
  EXPECT_TRUE(m_progress.Step("other.dat"));
  m_progress.End();
}

// What is done of the totals: files by the steps, bytes as they are written,
// also inside one large file, which alone brings the dialog up.
TEST_F(ProgressTest, TheDialogSaysTheFilesAndBytesDoneOfTheTotal) {
  constexpr uint64_t kMiB = 1 << 20;
  struct Case {
    std::vector<std::pair<const char*, uint64_t>> steps;  // each file and its size
    uint64_t written;                                     // told after the last step
    const char* text;
    int bar;
  };
  const Case cases[] = {
      {{{"big.dat", 100 * kMiB}}, 40 * kMiB, "big.dat\n0 of 1 files, 40.0 of 100.0 MiB", 40},
      {{{"a.dat", 4 * kMiB}, {"b.dat", 4 * kMiB}, {"c.dat", 2 * kMiB}}, 6 * kMiB,
       "c.dat\n2 of 3 files, 6.0 of 10.0 MiB", 60},
      {{{"a.dat", 300}, {"b.dat", 600}}, 450, "b.dat\n1 of 2 files, 450 bytes of 900 bytes", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_progress.Begin("Extracting files");
    uint64_t total = 0;
    for (const auto& step : c.steps) total += step.second;
    m_progress.SetTotal(c.steps.size(), total);
    for (const auto& [name, size] : c.steps) m_progress.Step(name, size);
    EXPECT_EQ(m_progress.Dialog(), nullptr);
    m_now += 1s;
    m_progress.Advance(c.written);
    ASSERT_NE(m_progress.Dialog(), nullptr);
    EXPECT_TRUE(Shows(m_progress.Dialog(), c.text));
    EXPECT_EQ(m_progress.Dialog()->GetValue(), c.bar);
    m_progress.End();
  }
}

}  // namespace
}  // namespace quarry::test
