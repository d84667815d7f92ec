#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class wxBusyCursor;
class wxGenericProgressDialog;

namespace quarry {

// Progress of long work: a busy cursor at once, and a progress dialog with the
// current item once the work has run for half a second, so that short work
// never flashes a window, with a Cancel button that stops the work. Begin
// and End nest; the outermost pair counts.
class CProgressDisplay {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kDelay{500};

  explicit CProgressDisplay(Clock clock = std::chrono::steady_clock::now);
  ~CProgressDisplay();

  void Begin(const std::string& title);
  // How many items and bytes the work takes in all; from then on the dialog
  // says how many are done of them, below the current item.
  void SetTotal(uint64_t items, uint64_t bytes);
  // The item begun and its bytes; false once the user has pressed Cancel.
  bool Step(const std::string& currentItem, uint64_t bytes = 0);
  // Bytes written since the last call, also within one large item; from the
  // first call on the bar and the text follow them. False once the user
  // has pressed Cancel.
  bool Advance(uint64_t bytes);
  void End();
  // Takes the dialog and the cursor away while a message box is up; the
  // next step brings them back.
  void Suspend();
  void Resume();

  // The dialog once it is shown, else null.
  wxGenericProgressDialog* Dialog() const { return m_dialog.get(); }

 private:
  // Shows the current item and what is done, or brings the dialog up once
  // the work ran long enough; false once the user has pressed Cancel.
  bool Show();

  Clock m_clock;
  int m_depth = 0;
  std::string m_title;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::time_point m_lastUpdate;
  std::unique_ptr<wxGenericProgressDialog> m_dialog;
  std::unique_ptr<wxBusyCursor> m_busy;
  bool m_cancelled = false;
  // The totals (items 0: not known), and what the steps before the current one took.
  uint64_t m_totalItems = 0;
  uint64_t m_totalBytes = 0;
  uint64_t m_doneItems = 0;
  uint64_t m_doneBytes = 0;
  uint64_t m_currentBytes = 0;
  bool m_started = false;
  std::string m_item;
  // The bytes written as the work told them, once it tells them at all.
  uint64_t m_written = 0;
  bool m_tellsWritten = false;
};

}  // namespace quarry
