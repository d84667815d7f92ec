/*
 * Shows one file of the document on one of four book pages, with a line of information above.
 * ShowFile and ViewAs settle the file and the forced kind, then Refill clears the old content,
 * loads a preview and passes it to ShowPreview, which fills the page for its kind. Pictures take a
 * longer way: ShowPreview hands the bytes to the decoder, and ShowPicture finishes the job later
 * on the GUI thread. m_ticket ties the two halves together, as each Refill raises it and a result
 * with an older number is ignored.
 */
#include "ui/preview/preview_pane.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/text/text_format.h"
#include "transfer/preview_source.h"
#include "transfer/preview_text.h"
#include "ui/desktop/desktop_language.h"
#include "ui/list/file_list_text.h"
#include "ui/preview/picture_decoder.h"
#include "ui/preview/preview_picture.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// The values are page indices in m_pages, so their order must be the order of the AddPage calls in
// the constructor.
enum Page { kNothingPage, kPicturePage, kTextPage, kHexPage };
// A sound is read whole to play it, up to this size.
constexpr uint64_t kPlayableBytes = 64 * 1024 * 1024;

const char* FormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::kPng: return "PNG";
    case ImageFormat::kBmp: return "BMP";
    case ImageFormat::kJpeg: return "JPEG";
    case ImageFormat::kGif: return "GIF";
    case ImageFormat::kTga: return "TGA";
    case ImageFormat::kPcx: return "PCX";
    case ImageFormat::kIco: return "ICO";
    case ImageFormat::kTiff: return "TIFF";
    case ImageFormat::kPnm: return "PNM";
    case ImageFormat::kNone: break;
  }
  return "";
}

// Why a sound will not play, before the user tries; empty when it may.
wxString SoundRefusal(const std::optional<WaveFormat>& wave, uint64_t size) {
  if (!wave) return _("Its format cannot be read, so it cannot be played.");
  // The limit itself still passes: 67,108,864 bytes may play, one byte more may not.
  if (size > kPlayableBytes) return _("It cannot be played: it is larger than 64 MiB.");
#ifndef __WXMSW__
  // The sound player of wxWidgets on Unix takes plain samples only.
  if (!wave->IsPcm() || (wave->bits != 8 && wave->bits != 16)) {
    return _("It cannot be played: only uncompressed (PCM) sounds of 8 or 16 bits play here.");
  }
#endif
  return wxString();
}

}  // namespace

// BMP is not in the table because wxWidgets registers that handler itself when it starts.
void CPreviewPane::AddImageHandlers() {
  // A build of wxWidgets without a library (as for Windows) lacks its handler.
  const std::pair<wxBitmapType, wxImageHandler* (*)()> handlers[] = {
#if wxUSE_LIBPNG
      {wxBITMAP_TYPE_PNG, []() -> wxImageHandler* { return new wxPNGHandler; }},
#endif
#if wxUSE_LIBJPEG
      {wxBITMAP_TYPE_JPEG, []() -> wxImageHandler* { return new wxJPEGHandler; }},
#endif
      {wxBITMAP_TYPE_GIF, []() -> wxImageHandler* { return new wxGIFHandler; }},
      {wxBITMAP_TYPE_TGA, []() -> wxImageHandler* { return new wxTGAHandler; }},
      {wxBITMAP_TYPE_PCX, []() -> wxImageHandler* { return new wxPCXHandler; }},
      {wxBITMAP_TYPE_ICO, []() -> wxImageHandler* { return new wxICOHandler; }},
#if wxUSE_LIBTIFF
      {wxBITMAP_TYPE_TIFF, []() -> wxImageHandler* { return new wxTIFFHandler; }},
#endif
      {wxBITMAP_TYPE_PNM, []() -> wxImageHandler* { return new wxPNMHandler; }},
  };
  for (const auto& [type, make] : handlers) {
    // Looking first makes repeated calls harmless. A handler is created only when it will be
    // added, since wxImage takes ownership of what it is given.
    if (!wxImage::FindHandler(type)) wxImage::AddHandler(make());
  }
}

namespace {

// Both the text and the hex page use this, differing only in the wrap style: hex rows must not be
// broken. wxTE_RICH2 lifts the size limit of the plain Windows edit control, and the fixed-width
// font keeps columns aligned.
wxTextCtrl* NewTextView(wxWindow* parent, long wrap) {
  auto* text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wrap);
  text->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  return text;
}

}  // namespace

CPreviewPane::CPreviewPane(wxWindow* parent, const CQuarryDoc& doc) : wxPanel(parent, wxID_ANY), m_doc(doc) {
  AddImageHandlers();
  // The decoder calls this on the GUI thread. If file A was asked for with ticket 1 and file B
  // then raised m_ticket to 2, the picture of A arrives with 1 and is dropped.
  m_decoder = std::make_unique<CPictureDecoder>([this](uint64_t ticket, const wxImage& image) {
    if (ticket == m_ticket) ShowPicture(image);
  });
  m_info = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
  m_play = new wxButton(this, wxID_ANY, _("&Play"));
  m_viewAs = new wxChoice(this, wxID_ANY);
  // The order must match kChoices in ViewAs, which takes the selection as an index. N_ only marks
  // the words for translation; wxGetTranslation looks them up.
  for (const char* item : {N_("Automatic"), N_("Text"), N_("Hex"), N_("Image")})
    m_viewAs->Append(wxGetTranslation(item));
  m_viewAs->SetSelection(0);
  m_pages = new wxSimplebook(this, wxID_ANY);
  // An empty panel stands for kNothingPage.
  m_pages->AddPage(new wxPanel(m_pages), wxString());
  m_picture = new CPreviewPicture(m_pages);
  m_pages->AddPage(m_picture, wxString());
  m_text = NewTextView(m_pages, wxTE_WORDWRAP);
  m_pages->AddPage(m_text, wxString());
  m_hex = NewTextView(m_pages, wxTE_DONTWRAP);
  m_pages->AddPage(m_hex, wxString());

  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  bar->Add(m_info, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  bar->Add(m_play, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  bar->Add(new wxStaticText(this, wxID_ANY, _("View as:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  bar->Add(m_viewAs, 0, wxALIGN_CENTER_VERTICAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(bar, 0, wxEXPAND | wxALL, 4);
  column->Add(m_pages, 1, wxEXPAND);
  SetSizer(column);
  m_play->Hide();

  m_viewAs->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ViewAs(m_viewAs->GetSelection()); });
  m_play->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlay(); });
}

// Needs the handlers to be registered already, which the constructor does first. LoadEntryPreview
// receives this function, so the choice of kind can take account of what this build decodes.
bool CPreviewPane::CanDecode(ImageFormat format) {
  const wxBitmapType type = CPictureDecoder::BitmapTypeOf(format);
  return type != wxBITMAP_TYPE_INVALID && wxImage::FindHandler(type) != nullptr;
}

void CPreviewPane::ShowFile(int file) {
  const bool valid = file >= 0 && file < m_doc.FileCount();
  // Every index outside the table becomes -1, so with 10 files both 10 and -5 show nothing, and
  // asking for either again returns early.
  if (!valid) file = -1;
  // The entry is compared as well as the index, because another file can come to stand at the same
  // index. In that case the file is read again but the forced kind stays, as the index did not
  // change.
  if (file == m_file && (!valid || m_doc.Files()[file] == m_entry)) return;
  // "View as" is for the file it was chosen for; the next is shown by its kind.
  if (file != m_file) {
    m_forced.reset();
    m_viewAs->SetSelection(0);
  }
  m_file = file;
  m_entry = valid ? m_doc.Files()[file] : FileEntry{};
  Refill();
}

void CPreviewPane::ViewAs(int choice) {
  // No value means that the kind is left to the file itself; the other places force one.
  static constexpr std::optional<PreviewKind> kChoices[] = {std::nullopt, PreviewKind::kText, PreviewKind::kHex,
                                                            PreviewKind::kImage};
  if (choice < 0 || choice >= static_cast<int>(std::size(kChoices))) return;
  // Needed for callers other than the control itself. SetSelection sends no choice event, so this
  // does not call ViewAs again.
  m_viewAs->SetSelection(choice);
  m_forced = kChoices[choice];
  Refill();
}

// Defined here because the header only declares CPictureDecoder, and unique_ptr needs the full
// type to delete it.
CPreviewPane::~CPreviewPane() = default;

// Everything of the former file is cleared before the new one is read, so whichever branch
// ShowPreview takes, no old text, picture or sound is left behind.
void CPreviewPane::Refill() {
  // A picture still decoding for what was shown before is not shown.
  ++m_ticket;
  m_picturePreview = EntryPreview{};
  m_sound.reset();
  m_play->Hide();
  m_shownKind.reset();
  m_picture->SetImage(wxImage());
  m_text->Clear();
  m_hex->Clear();
  // Checked again here, since ViewAs also comes this way and the document may have fewer files
  // than when ShowFile ran.
  if (m_file < 0 || m_file >= m_doc.FileCount()) {
    m_info->SetLabel(wxString());
    m_pages->ChangeSelection(kNothingPage);
    Layout();
    return;
  }
  ShowPreview(LoadEntryPreview(m_doc, m_file, m_forced, &CPreviewPane::CanDecode));
  Layout();
}

// m_shownKind was reset by Refill and stays empty for a problem, and for a picture until
// ShowPicture has its result. Text and sound set it after the switch; hex sets it in ShowHex.
void CPreviewPane::ShowPreview(EntryPreview preview) {
  const FileEntry& entry = m_doc.Files()[m_file];
  const wxString name = ToWx(entry.name);
  if (!preview.problem.empty()) {
    m_info->SetLabel(name + ": " + Translate(preview.problem));
    m_pages->ChangeSelection(kNothingPage);
    return;
  }
  const std::string size = SizeText(static_cast<uint32_t>(preview.size));
  switch (preview.choice.kind) {
    case PreviewKind::kImage: {
      // Decoded off the GUI thread; until then the pane says so.
      auto whole = std::make_shared<const std::string>(std::move(preview.bytes));
      // Kept for the hex view, should the picture not decode.
      preview.bytes = whole->substr(0, kHexPreviewBytes);
      // The worker shares ownership of the bytes, so they stay valid even if the pane moves on to
      // another file while it decodes.
      m_decoder->Decode(m_ticket, std::move(whole), preview.choice.image);
      // Setting this after the call is no race: results are delivered on the GUI thread, which is
      // still busy here.
      m_picturePreview = std::move(preview);
      m_info->SetLabel(wxString::Format(_("%s: %s picture, %s. Reading it..."), name,
                                        FormatName(m_picturePreview.choice.image), ToWx(size)));
      m_pages->ChangeSelection(kPicturePage);
      return;
    }
    case PreviewKind::kText: {
      m_text->ChangeValue(wxString::FromUTF8(PreviewText(preview.bytes, preview.Cut())));
      // Brings the view back to the start of the text.
      m_text->ShowPosition(0);
      wxString label = wxString::Format(_("%s: text, %s"), name, ToWx(size));
      // The division drops the remainder: 65,536 bytes read as 64 KiB, 1,500 bytes as 1 KiB.
      if (preview.Cut()) label += wxString::Format(_(" (the first %zu KiB shown)"), preview.bytes.size() / 1024);
      m_info->SetLabel(label);
      m_pages->ChangeSelection(kTextPage);
      break;
    }
    case PreviewKind::kSound: {
      const std::optional<WaveFormat> wave = ReadWaveFormat(preview.bytes, preview.size);
      m_soundInfo = wave ? wxString::Format(_("%s: WAV sound, %s, %s"), name, ToWx(wave->Description()), ToWx(size))
                         : wxString::Format(_("%s: WAV sound, %s"), name, ToWx(size));
      const wxString refusal = SoundRefusal(wave, preview.size);
      // The button appears only when there is nothing against playing. Either way the page shows
      // the sound's first bytes in hex, with the reason for a refusal added to the line above.
      m_play->Show(refusal.empty());
      ShowHex(preview, refusal.empty() ? m_soundInfo : m_soundInfo + ". " + refusal);
      break;
    }
    case PreviewKind::kHex:
      ShowHex(preview, name + ": " + ToWx(size) + (preview.note.empty() ? wxString() : ". " + Translate(preview.note)));
      return;
  }
  m_shownKind = preview.choice.kind;
}

// Runs some time after ShowPreview, so the index is checked once more in case the document has
// lost files since. An image that is not IsOk() falls back to hex.
void CPreviewPane::ShowPicture(const wxImage& image) {
  if (m_file < 0 || m_file >= m_doc.FileCount()) return;
  const EntryPreview& preview = m_picturePreview;
  const wxString name = ToWx(m_doc.Files()[m_file].name);
  const std::string size = SizeText(static_cast<uint32_t>(preview.size));
  if (!image.IsOk()) {
    // The hex view shows the first bytes, which were kept from the picture.
    ShowHex(preview, wxString::Format(_("%s: %s. The picture cannot be read."), name, ToWx(size)));
  } else {
    m_picture->SetImage(image);
    m_info->SetLabel(wxString::Format(_("%s: %s picture, %d x %d pixels, %s"), name, FormatName(preview.choice.image),
                                      image.GetWidth(), image.GetHeight(), ToWx(size)));
    m_pages->ChangeSelection(kPicturePage);
    m_shownKind = PreviewKind::kImage;
  }
  Layout();
}

void CPreviewPane::FinishDecoding() { m_decoder->Finish(); }

// Serves hex proper, sounds and pictures that would not decode. The size compared below is that of
// the whole file, so the note about the first part appears whenever some of it is left out.
void CPreviewPane::ShowHex(const EntryPreview& preview, const wxString& info) {
  const std::string_view shown = std::string_view(preview.bytes).substr(0, kHexPreviewBytes);
  m_hex->ChangeValue(wxString::FromUTF8(HexViewText(shown)));
  m_hex->ShowPosition(0);
  wxString label = info;
  if (shown.size() < preview.size) label += wxString::Format(_(" (the first %zu KiB shown)"), shown.size() / 1024);
  m_info->SetLabel(label);
  m_pages->ChangeSelection(kHexPage);
  // A picture that failed counts as hex, since that is what is on the page. A sound keeps its own
  // kind, which ShowPreview sets after this returns.
  if (preview.choice.kind != PreviewKind::kSound) m_shownKind = PreviewKind::kHex;
}

// The preview may hold only the start of the sound, so the file is read again, up to the limit. A
// larger one does not get here by the button, which SoundRefusal keeps hidden.
void CPreviewPane::OnPlay() {
  CPreviewSource source(m_doc, m_file);
  if (!source.Problem().empty()) {
    m_info->SetLabel(m_soundInfo + ". " + wxString::Format(_("It cannot be played: %s"), Translate(source.Problem())));
    return;
  }
  const std::string_view bytes = source.Prefix(kPlayableBytes);
  // Held by the pane because playing goes on after this method returns; Refill or the next press
  // replaces it.
  m_sound = std::make_unique<wxSound>();
  // Failures are told in the information line, so wxWidgets' own log messages are silenced.
  wxLogNull quiet;
  if (!m_sound->Create(bytes.size(), bytes.data())) {
    m_info->SetLabel(m_soundInfo + ". " + _("It cannot be played: its samples cannot be read."));
  } else if (!m_sound->Play(wxSOUND_ASYNC)) {
    m_info->SetLabel(m_soundInfo + ". " + _("It cannot be played: no sound output is available."));
  } else {
    m_info->SetLabel(m_soundInfo);
  }
}

std::optional<PreviewKind> CPreviewPane::ShownKind() const { return m_shownKind; }
wxString CPreviewPane::InfoText() const { return m_info->GetLabel(); }
// The page on top decides, so a picture, or nothing shown, gives an empty string.
wxString CPreviewPane::ShownText() const {
  return m_pages->GetSelection() == kTextPage ? m_text->GetValue()
         : m_pages->GetSelection() == kHexPage ? m_hex->GetValue()
                                               : wxString();
}
const wxImage& CPreviewPane::ShownImage() const { return m_picture->GetImage(); }
// IsShown asks for the button's own flag, so the answer holds even while a parent window is
// hidden.
bool CPreviewPane::CanPlay() const { return m_play->IsShown(); }
int CPreviewPane::ViewAsChoice() const { return m_viewAs->GetSelection(); }

}  // namespace quarry
