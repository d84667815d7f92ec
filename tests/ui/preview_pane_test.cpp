/*
 * Checks how the preview pane presents files of an archive as picture, text, sound or hex dump.
 * The fixture builds a small archive from generated files, opens it in a document and places the
 * pane on a real frame. Tests look a file up by name, pass its index to the pane and read back
 * what is shown. The choice of view by content, the forced view and the number of file reads are
 * covered in turn.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/wfstream.h>

#include "platform/fault_injection.h"
#include "support/test_support.h"
#include "ui/preview_pane.h"
#include "ui/wx_text.h"

namespace quarry::test {
namespace {

// The handler for the type must be registered before this runs. The buffer is sized from the
// stream first, because CopyTo fills no more than the size it is given.
std::string EncodedImage(const wxImage& image, wxBitmapType type) {
  wxMemoryOutputStream out;
  EXPECT_TRUE(image.SaveFile(out, type));
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

// The single blue pixel at the top left makes a flipped or mirrored picture show up when two
// opposite corners are compared.
wxImage RedAndBlue(int width, int height) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 200, 0, 0);
  image.SetRGB(wxRect(0, 0, 1, 1), 0, 0, 255);
  return image;
}

// The lowest byte comes first: Le(8000, 4) gives 40 1F 00 00 in hex. At most four bytes may be
// asked for, since a shift by 32 is undefined for this type.
std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// A tenth of a second of 8-bit mono silence.
std::string Wave() {
  // Unsigned 8-bit sound has its zero level at 0x80, and 800 samples at 8000 a second last a tenth
  // of a second.
  const std::string samples(800, '\x80');
  // The first size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk, 8
  // for the data header and 800 samples make 836.
  return "RIFF" + Le(36 + samples.size(), 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) +
         Le(8000, 4) + Le(1, 2) + Le(8, 2) + "data" + Le(samples.size(), 4) + samples;
}

class PreviewPaneTest : public testing::Test {
 protected:
  void SetUp() override {
    CPreviewPane::AddImageHandlers();
    TestFolder root;
    std::string binary(300, '\0');
    // The values wrap after 255, so offset 0x120 (288) holds 0x20 and the last row has 12 bytes,
    // up to 0x2b.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i);
    // Forty bytes keep the PNG signature and header but cut the next chunk short, so the type can
    // be recognised while decoding fails.
    std::string damaged = EncodedImage(RedAndBlue(4, 3), wxBITMAP_TYPE_PNG).substr(0, 40);
    root.files = {{"red", "PNG", EncodedImage(RedAndBlue(4, 3), wxBITMAP_TYPE_PNG)},
                  {"wide", "BMP", EncodedImage(RedAndBlue(40, 10), wxBITMAP_TYPE_BMP)},
                  {"notes", "TXT", "first line\ncaf\xE9 second line\n"},
                  {"boom", "WAV", Wave()},
                  {"blob", "DTX", binary},
                  {"broken", "PNG", damaged}};
    WriteFileBytes(dir / "sample.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "sample.rez"));
    frame = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(500, 400));
    // The frame is the pane's parent and deletes it, so the raw pointer needs no delete of its
    // own.
    pane = new CPreviewPane(frame, f.doc);
    frame->Show();
    wxTheApp->ProcessPendingEvents();
  }
  void TearDown() override {
    // Destroy only schedules the deletion of a top-level window; the idle pass carries it out
    // while the document still exists.
    frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  void Show(const std::string& name) { pane->ShowFile(FileNamed(f.doc, name)); }

  // Members are destroyed in reverse order, so the document goes before the directory that holds
  // its archive.
  TempDir dir;
  DocFixture f;
  wxFrame* frame = nullptr;
  CPreviewPane* pane = nullptr;
};

TEST_F(PreviewPaneTest, ShowsEachKindOfFileAsItIs) {
  Show("red.PNG");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kImage);
  ASSERT_TRUE(pane->ShownImage().IsOk());
  EXPECT_EQ(pane->ShownImage().GetSize(), wxSize(4, 3));
  // The corners (0, 0) and (3, 2) show that the picture is neither flipped nor mirrored.
  EXPECT_EQ(pane->ShownImage().GetBlue(0, 0), 255);
  EXPECT_EQ(pane->ShownImage().GetRed(3, 2), 200);
  EXPECT_TRUE(pane->InfoText().StartsWith("red.PNG: PNG picture, 4 x 3 pixels")) << pane->InfoText();
  EXPECT_FALSE(pane->CanPlay());

  Show("wide.BMP");
  EXPECT_EQ(pane->ShownImage().GetSize(), wxSize(40, 10));

  Show("notes.TXT");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kText);
  // The byte E9 is not valid UTF-8 here, so it must be read as a single-byte character and come
  // out as C3 A9.
  EXPECT_EQ(pane->ShownText(), wxString::FromUTF8("first line\ncaf\xC3\xA9 second line\n"));
  // The picture of the previous file must not linger once text is shown.
  EXPECT_FALSE(pane->ShownImage().IsOk());

  Show("boom.WAV");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kSound);
  EXPECT_TRUE(pane->CanPlay());
  EXPECT_TRUE(pane->InfoText().Contains("WAV sound")) << pane->InfoText();

  Show("blob.DTX");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_FALSE(pane->CanPlay());
  EXPECT_TRUE(pane->ShownText().StartsWith("00000000  00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  ................\n"))
      << pane->ShownText();
  EXPECT_TRUE(pane->ShownText().Contains("\n00000120  20 21 22 23 24 25 26 27  28 29 2a 2b               !\"#$%&'()*+\n"));

  Show("broken.PNG");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->InfoText().Contains("The picture cannot be read.")) << pane->InfoText();

  // An index of -1 stands for no file and must clear both the view and the info line.
  pane->ShowFile(-1);
  EXPECT_EQ(pane->ShownKind(), std::nullopt);
  EXPECT_EQ(pane->InfoText(), "");
}

TEST_F(PreviewPaneTest, ViewAsOverridesTheChoiceUntilSetBack) {
  Show("red.PNG");
  // As the checks below show, 1 forces text, 2 hex and 3 a picture, while 0 returns to the choice
  // by content.
  pane->ViewAs(2);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->ShownText().StartsWith("00000000  89 50 4e 47")) << pane->ShownText();
  Show("notes.TXT");  // the choice holds for the next file
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  pane->ViewAs(3);
  // A forced picture view of a text file falls back to the hex dump and gives the reason in the
  // info line.
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->InfoText().Contains("Not a picture Quarry can show.")) << pane->InfoText();
  Show("blob.DTX");
  pane->ViewAs(1);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kText);
  pane->ViewAs(0);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
}

TEST_F(PreviewPaneTest, ReadsOnceWhenAFileIsShownNotWhenPainted) {
  Show("red.PNG");
  // The first showing has already read the file, so from here the count covers just showing it
  // again, repainting and resizing.
  fault::ResetCounts();
  Show("red.PNG");
  pane->Refresh();
  pane->Update();
  frame->SetSize(wxSize(700, 600));
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
  EXPECT_EQ(fault::Count(fault::FileOp::Read), 0);
  Show("notes.TXT");
  // A different file must raise the count, which also proves that the zero above did not come from
  // a dead counter.
  EXPECT_GT(fault::Count(fault::FileOp::Read), 0);
}

}  // namespace
}  // namespace quarry::test
