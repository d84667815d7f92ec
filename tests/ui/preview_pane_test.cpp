/*
 * Shows files of a small archive in a preview pane on a real frame and checks the form each takes:
 * picture, text, sound or hex dump. The fixture writes the archive to a temporary folder, opens it
 * in a document and hands that document to the pane. ShowFile only starts the decoding of a
 * picture, so FinishDecoding must run before its image can be checked; the fixture's Show does
 * both. The remaining tests cover the View As choice, the fitting of large pictures, a window
 * deleted during decoding and the number of file reads.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/wfstream.h>

#include "support/file_faults.h"
#include "support/test_support.h"
#include "ui/preview/preview_pane.h"
#include "ui/preview/preview_picture.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

// Encodes in memory. The handler of the type must already be registered, or SaveFile fails, which
// is why SetUp adds the handlers before it builds its files.
std::string EncodedImage(const wxImage& image, wxBitmapType type) {
  wxMemoryOutputStream out;
  EXPECT_TRUE(image.SaveFile(out, type));
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

// The blue pixel is painted after the red fill, which would otherwise cover it. With one odd
// corner a test can tell a picture that is turned or has its colours swapped from a right one.
wxImage RedAndBlue(int width, int height) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 200, 0, 0);
  image.SetRGB(wxRect(0, 0, 1, 1), 0, 0, 255);
  return image;
}

// Lowest byte first, as WAV and GIF store numbers: Le(8000, 4) gives 40 1F 00 00. Higher bytes
// that do not fit are dropped.
std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// A tenth of a second of 8-bit mono silence, or of some other coding.
std::string Wave(uint32_t coding = 1) {
  // 800 samples at 8000 a second last 0.1 s, and 0x80 is the middle of the unsigned 8-bit range.
  // With the 44 bytes of header the file has 844 bytes, the number the info text must show.
  const std::string samples(800, '\x80');
  return "RIFF" + Le(36 + samples.size(), 4) + "WAVEfmt " + Le(16, 4) + Le(coding, 2) + Le(1, 2) + Le(8000, 4) +
         Le(8000, 4) + Le(1, 2) + Le(8, 2) + "data" + Le(samples.size(), 4) + samples;
}

// An animation of a blue pixel, then a frame larger than its screen, which
// the decoder would refuse were it to read that far.
std::string TwoFrames() {
  // The codes are 3 bits wide, packed from the low bit up. The bytes 44 01 therefore hold 4
  // (clear), 0 (the colour) and 5 (end), the last one reaching across both bytes.
  const std::string pixel = Le(2, 1) + "\x02\x44\x01" + Le(0, 1);  // clear, colour 0, end
  // The palette goes through Le as well, so 0xFF0000 is written as 00 00 FF, which is blue in the
  // file's red, green, blue order. The screen is 1 x 1 and the second frame 2 x 2.
  return "GIF89a" + Le(1, 2) + Le(1, 2) + "\x80" + Le(0, 2) + Le(0xFF0000, 3) + Le(0xC8, 3) + "," + Le(0, 4) +
         Le(1, 2) + Le(1, 2) + Le(0, 1) + pixel + "," + Le(0, 4) + Le(2, 2) + Le(2, 2) + Le(0, 1) + pixel + ";";
}

class PreviewPaneTest : public testing::Test {
 protected:
  void SetUp() override {
    CPreviewPane::AddImageHandlers();
    TestFolder root;
    // The bytes count 0 to 255 and then start again, so the last 44 of the 300 are 0 to 43.
    std::string binary(300, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i);
    // The first 33 bytes of a PNG are its signature and header. A cut at 40 keeps the size
    // readable but leaves no complete picture data.
    std::string damaged = EncodedImage(RedAndBlue(4, 3), wxBITMAP_TYPE_PNG).substr(0, 40);
    root.files = {{"red", "PNG", EncodedImage(RedAndBlue(4, 3), wxBITMAP_TYPE_PNG)},
                  {"wide", "BMP", EncodedImage(RedAndBlue(40, 10), wxBITMAP_TYPE_BMP)},
                  {"anim", "GIF", TwoFrames()},
                  {"notes", "TXT", "first line\ncaf\xE9 second line\n"},
                  {"boom", "WAV", Wave()},
                  {"law", "WAV", Wave(6)},
                  {"cut", "WAV", Wave().substr(0, 30)},
                  {"blob", "DTX", binary},
                  {"broken", "PNG", damaged},
                  // A PNM whose largest value is 0 makes its decoder divide by zero.
                  {"zero", "DAT", "P6\n4 4\n0\n" + std::string(48, '\x01')}};
    WriteFileBytes(dir / "sample.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "sample.rez"));
    frame = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(500, 400));
    // The frame owns the pane and deletes it with its other children, so the fixture keeps plain
    // pointers.
    pane = new CPreviewPane(frame, f.doc);
    frame->Show();
    wxTheApp->ProcessPendingEvents();
  }
  void TearDown() override {
    // Destroy only queues a top-level window for deletion; the idle round carries it out. This
    // must happen here, while the document the pane was given still exists.
    frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  // Shows the file as the user sees it once its picture, if any, is decoded.
  void Show(const std::string& name) {
    pane->ShowFile(FileNamed(f.doc, name));
    pane->FinishDecoding();
  }

  // Members are destroyed in reverse order, so the document goes before the folder that holds its
  // archive.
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
  EXPECT_EQ(pane->ShownImage().GetBlue(0, 0), 255);
  EXPECT_EQ(pane->ShownImage().GetRed(3, 2), 200);
  EXPECT_TRUE(pane->InfoText().StartsWith("red.PNG: PNG picture, 4 x 3 pixels")) << pane->InfoText();
  EXPECT_FALSE(pane->CanPlay());

  Show("wide.BMP");
  EXPECT_EQ(pane->ShownImage().GetSize(), wxSize(40, 10));
  Show("anim.GIF");  // its first frame
  ASSERT_TRUE(pane->ShownImage().IsOk()) << pane->InfoText();
  EXPECT_EQ(pane->ShownImage().GetSize(), wxSize(1, 1));
  EXPECT_EQ(pane->ShownImage().GetBlue(0, 0), 255);

  Show("notes.TXT");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kText);
  // The single byte E9 in the file is read as é, which is C3 A9 in UTF-8.
  EXPECT_EQ(pane->ShownText(), wxString::FromUTF8("first line\ncaf\xC3\xA9 second line\n"));
  EXPECT_FALSE(pane->ShownImage().IsOk());

  // A sound tells its format and length, and why it cannot be played.
  struct Sound {
    const char* name;
    bool playable;
    const char* info;
  };
  // The cut sound ends after 30 bytes: 20 lead up to the format fields, and only 10 of their 16
  // bytes are left.
  const Sound sounds[] = {
      {"boom.WAV", true, "boom.WAV: WAV sound, PCM, 8000 Hz, 8-bit mono, 0.1 s, 844 bytes"},
      {"law.WAV", false,
       "law.WAV: WAV sound, A-law, 8000 Hz, 8-bit mono, 0.1 s, 844 bytes. It cannot be played: only uncompressed "
       "(PCM) sounds of 8 or 16 bits play here."},
      {"cut.WAV", false, "cut.WAV: WAV sound, 30 bytes. Its format cannot be read, so it cannot be played."},
  };
  for (const Sound& sound : sounds) {
    Show(sound.name);
    EXPECT_EQ(pane->ShownKind(), PreviewKind::kSound);
    EXPECT_EQ(pane->CanPlay(), sound.playable) << sound.name;
    EXPECT_EQ(pane->InfoText(), sound.info);
  }

  Show("blob.DTX");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_FALSE(pane->CanPlay());
  EXPECT_TRUE(pane->ShownText().StartsWith("00000000  00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  ................\n"))
      << pane->ShownText();
  // 300 bytes fill 18 rows of 16 and leave 12, so the last row starts at 288, or 120 in hex, where
  // the bytes are back at 20. The short row is padded to keep its text in line.
  EXPECT_TRUE(pane->ShownText().Contains("\n00000120  20 21 22 23 24 25 26 27  28 29 2a 2b               !\"#$%&'()*+\n"));

  Show("broken.PNG");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->InfoText().Contains("The picture cannot be read.")) << pane->InfoText();
  EXPECT_TRUE(pane->ShownText().StartsWith("00000000  89 50 4e 47")) << pane->ShownText();

  Show("zero.DAT");
  // The file is named DAT, yet the pane answers in terms of a picture and falls back to the hex
  // dump.
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->InfoText().Contains("The picture's size cannot be read.")) << pane->InfoText();

  pane->ShowFile(-1);
  EXPECT_EQ(pane->ShownKind(), std::nullopt);
  EXPECT_EQ(pane->InfoText(), "");
}

TEST_F(PreviewPaneTest, ViewAsOverridesTheChoiceUntilSetBack) {
  Show("red.PNG");
  // The choices are 0 by kind, 1 text, 2 hex and 3 picture.
  pane->ViewAs(2);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->ShownText().StartsWith("00000000  89 50 4e 47")) << pane->ShownText();
  Show("red.PNG");  // the same file keeps it
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  pane->ViewAs(2);
  Show("notes.TXT");  // the next file is shown by its kind
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kText);
  EXPECT_EQ(pane->ViewAsChoice(), 0);
  // A text file forced to a picture falls back to hex and says why.
  pane->ViewAs(3);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
  EXPECT_TRUE(pane->InfoText().Contains("Not a picture Quarry can show.")) << pane->InfoText();
  Show("blob.DTX");
  pane->ViewAs(1);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kText);
  pane->ViewAs(0);
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kHex);
}

TEST_F(PreviewPaneTest, APictureIsShownAtItsSizeUnlessItIsLargerThanThePane) {
  auto* picture = new CPreviewPicture(frame);
  picture->SetSize(200, 100);
  struct Case {
    wxSize image;
    wxSize shown;
  };
  // The scale is the smaller of the two ratios and never above 1. For 400 x 100 they are 0.5 and
  // 1, giving 200 x 50; for 100 x 400 they are 2 and 0.25, giving 25 x 100.
  const Case cases[] = {
      {{4, 3}, {4, 3}},          // not blown up into blocks
      {{200, 100}, {200, 100}},  // as large as the pane
      {{400, 100}, {200, 50}},   // larger: fitted, its aspect kept
      {{100, 400}, {25, 100}},
  };
  for (const Case& c : cases) {
    picture->SetImage(RedAndBlue(c.image.x, c.image.y));
    EXPECT_EQ(picture->FittedSize(), c.shown) << c.image.x << "x" << c.image.y;
  }
}

TEST_F(PreviewPaneTest, PicturesAreDecodedOffTheWindowsThreadAndOnlyTheLastOneShown) {
  // Calls ShowFile itself, since Show would wait for the decoder and hide the state in between.
  pane->ShowFile(FileNamed(f.doc, "red.PNG"));
  // Nothing decoded yet on the window's thread.
  EXPECT_EQ(pane->ShownKind(), std::nullopt);
  EXPECT_TRUE(pane->InfoText().Contains("PNG picture")) << pane->InfoText();
  EXPECT_FALSE(pane->ShownImage().IsOk());
  pane->FinishDecoding();
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kImage);
  EXPECT_EQ(pane->ShownImage().GetSize(), wxSize(4, 3));

  // A picture that comes back after the selection moved on is dropped.
  pane->ShowFile(FileNamed(f.doc, "wide.BMP"));
  pane->ShowFile(FileNamed(f.doc, "notes.TXT"));
  // Waits for the decoder and runs the queued events, so that a late picture has its chance to
  // replace the text.
  pane->FinishDecoding();
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kText);
  EXPECT_FALSE(pane->ShownImage().IsOk());
  EXPECT_TRUE(pane->InfoText().StartsWith("notes.TXT: text")) << pane->InfoText();
}

TEST_F(PreviewPaneTest, AWindowClosedWhileItsPictureDecodesGoesCleanly) {
  auto* other = new wxFrame(nullptr, wxID_ANY, "other");
  auto* second = new CPreviewPane(other, f.doc);
  second->ShowFile(FileNamed(f.doc, "wide.BMP"));
  // Deletes at once, where Destroy would wait for an idle round and might let the decoding end
  // first.
  delete other;
  // The decoded picture's hand-over finds no window and does nothing.
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
  Show("red.PNG");
  EXPECT_EQ(pane->ShownKind(), PreviewKind::kImage);
}

TEST_F(PreviewPaneTest, ReadsOnceWhenAFileIsShownNotWhenPainted) {
  Show("red.PNG");
  fault::ResetCounts();
  Show("red.PNG");
  pane->Refresh();
  pane->Update();
  frame->SetSize(wxSize(700, 600));
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
  EXPECT_EQ(fault::Count(fault::FileOp::Read), 0);
  Show("notes.TXT");
  // Shows that the counter does count, so the zero above means something.
  EXPECT_GT(fault::Count(fault::FileOp::Read), 0);
}

}  // namespace
}  // namespace quarry::test
