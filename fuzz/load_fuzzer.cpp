// Loads arbitrary bytes as an archive. A load either succeeds and leaves
// tables that hold together, or is refused with one message and leaves the
// document exactly as it was before.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/archive_header.h"
#include "archive/rez_banner.h"
#include "fuzz/document_invariants.h"
#include "fuzz/scratch_file.h"
#include "support/test_support.h"

namespace {

using namespace quarry;

struct LoadHarness {
  fuzz::ScratchFile file{"fuzz.rez"};
  test::DocFixture fixture;
  // The document as the last successful load (or the new document) left it.
  test::TableState before = test::CaptureState(fixture.doc);
};

void CheckLoaded(LoadHarness& h, const uint8_t* data, size_t size) {
  CQuarryDoc& doc = h.fixture.doc;
  if (std::string broken = fuzz::BrokenInvariant(doc, size); !broken.empty()) fuzz::Fail(broken);
  if (!h.fixture.ui.shown.empty()) fuzz::Fail("a successful load showed a message");
  if (size < kContentsStart) fuzz::Fail("a file shorter than banner and header was loaded");
  if (!(doc.Header() == DecodeHeader(data + kBannerSize))) fuzz::Fail("header not kept as read");
  if (doc.IsModified()) fuzz::Fail("a loaded document is marked modified");
  if (doc.GetTitle() != "fuzz.rez" || doc.Folders()[0].name != "fuzz.rez") fuzz::Fail("title or root name");
  if (doc.CanUndo() || doc.CanRedo()) fuzz::Fail("a load left steps in the history");
}

void CheckRefused(LoadHarness& h) {
  if (h.fixture.ui.shown.size() != 1) fuzz::Fail("a refused load did not show exactly one message");
  if (!test::StateEquals(h.before, h.fixture.doc)) fuzz::Fail("a refused load changed the document");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LoadHarness h;
  h.fixture.ui.Clear();
  h.file.Write(data, size);
  if (h.fixture.doc.OpenDocumentFile(h.file.Path())) {
    CheckLoaded(h, data, size);
    h.before = test::CaptureState(h.fixture.doc);
  } else {
    CheckRefused(h);
  }
  return 0;
}
