// The editor tests run inside one wx application, whose start-up they drive
// themselves; a failed wx assertion fails the running test.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "app/quarry_app.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new quarry::CQuarryApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                        const wxString& message) {
    ADD_FAILURE() << "wx assertion " << condition << " in " << function << " (" << file << ":" << line
                  << "): " << message;
  });
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
