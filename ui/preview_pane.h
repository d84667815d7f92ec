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

class CPreviewPicture;

// The preview pane: the selected file as a picture with its pixel size, as
// read-only text, as a WAV sound with a Play button, or in hex; "View as"
// overrides the choice. The file is read once when it is shown, never while
// painting.
class CPreviewPane : public wxPanel {
 public:
  CPreviewPane(wxWindow* parent, const CQuarryDoc& doc);

  // Shows a file of the document by its table index; -1 shows nothing. It
  // is read again only when another file is asked for or the entry changed.
  void ShowFile(int file);
  int ShownFile() const { return m_file; }
  // Reads the shown file again, after a change of the document.
  void Reload() { Refill(); }

  // What the pane shows, for tests and the screenshot.
  std::optional<PreviewKind> ShownKind() const;
  wxString InfoText() const;
  wxString ShownText() const;  // of the text or the hex view
  const wxImage& ShownImage() const;
  bool CanPlay() const;
  // "View as": 0 by its kind, then text, hex, image.
  void ViewAs(int choice);

  // Every picture handler the preview uses, each added once.
  static void AddImageHandlers();
  // The picture formats this build of wx decodes.
  static bool CanDecode(ImageFormat format);

 private:
  void Refill();
  void ShowPreview(const EntryPreview& preview);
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
};

}  // namespace quarry
