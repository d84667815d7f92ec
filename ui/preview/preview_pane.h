#pragma once
#include <memory>
#include <optional>

#include <wx/panel.h>
#include <wx/sound.h>

#include "archive/quarry_doc.h"
#include "transfer/entry_preview.h"

class wxButton;
class wxChoice;
class wxSimplebook;
class wxStaticText;
class wxTextCtrl;

namespace quarry {

class CPictureDecoder;
class CPreviewPicture;

// The preview pane: the selected file as a picture with its pixel size, as
// read-only text, as a WAV sound with a Play button, or in hex; "View as"
// overrides the choice. The file is read once when it is shown, never while
// painting; a picture is decoded off the GUI thread and shown when it is
// ready, unless another file was shown meanwhile.
class CPreviewPane : public wxPanel {
 public:
  CPreviewPane(wxWindow* parent, const CQuarryDoc& doc);
  ~CPreviewPane() override;

  // Shows a file of the document by its table index; -1 shows nothing. It
  // is read again only when another file is asked for or the entry changed.
  void ShowFile(int file);

  // What the pane shows, for tests and the screenshot.
  std::optional<PreviewKind> ShownKind() const;
  wxString InfoText() const;
  wxString ShownText() const;  // of the text or the hex view
  const wxImage& ShownImage() const;
  bool CanPlay() const;
  // "View as": 0 by its kind, then text, hex, image. A new file is shown
  // by its kind again.
  void ViewAs(int choice);
  int ViewAsChoice() const;
  // Waits for the picture being decoded and shows it (for tests).
  void FinishDecoding();

  // Every picture handler the preview uses, each added once.
  static void AddImageHandlers();
  // The picture formats this build of wx decodes.
  static bool CanDecode(ImageFormat format);

 private:
  void Refill();
  void ShowPreview(EntryPreview preview);
  // The decoded picture of m_picturePreview; not IsOk() when it would not decode.
  void ShowPicture(const wxImage& image);
  void ShowHex(const EntryPreview& preview, const wxString& info);
  void OnPlay();

  const CQuarryDoc& m_doc;
  int m_file = -1;
  FileEntry m_entry;  // as it was when read
  std::optional<PreviewKind> m_forced;
  std::optional<PreviewKind> m_shownKind;
  wxStaticText* m_info = nullptr;
  wxChoice* m_viewAs = nullptr;
  wxButton* m_play = nullptr;
  wxSimplebook* m_pages = nullptr;
  CPreviewPicture* m_picture = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxTextCtrl* m_hex = nullptr;
  std::unique_ptr<wxSound> m_sound;
  wxString m_soundInfo;  // what the pane says of the shown sound
  std::unique_ptr<CPictureDecoder> m_decoder;
  // Counts what was shown; a decoded picture of an earlier count is dropped.
  uint64_t m_ticket = 0;
  // The picture being decoded, with its first bytes only.
  EntryPreview m_picturePreview;
};

}  // namespace quarry
