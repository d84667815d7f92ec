/*
 * Builds the preview of one archive entry by reading a short prefix, choosing a kind from it and
 * then reading as much as that kind shows. A picture must first pass a check of its format, size
 * and decoding memory; one that fails falls back to hex with a note. Read errors end up in the
 * problem text instead of reaching the caller.
 */
#include "transfer/entry_preview.h"

#include "platform/file_error.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "transfer/preview_source.h"

namespace quarry {

namespace {

// Why a picture is not decoded; empty when it may be.
std::string ImageRefusal(const EntryPreview& preview, uint64_t size, bool decodable) {
  const ImageFormat format = preview.choice.image;
  if (format == ImageFormat::kNone || !decodable) return N_("Not a picture Quarry can show.");
  if (!preview.pixels) return N_("The picture's size cannot be read.");
  const PixelSize& p = *preview.pixels;
  // The memory test can refuse a picture whose sides fit: a 5000 x 5000 PNG at 12 bytes per pixel
  // needs 300,000,000 bytes, over the 268,435,456 allowed.
  if (size > kImagePreviewBytes || p.width > kImagePreviewSide || p.height > kImagePreviewSide ||
      uint64_t{p.width} * p.height * DecodingBytesPerPixel(format) > kImageDecodingBytes) {
    return Format(N_("The picture is too large to show (%u x %u pixels)."), p.width, p.height);
  }
  return std::string();
}

}  // namespace

EntryPreview LoadEntryPreview(const CQuarryDoc& doc, int file, std::optional<PreviewKind> forced,
                              const std::function<bool(ImageFormat)>& canDecode) {
  EntryPreview preview;
  try {
    CPreviewSource source(doc, file);
    if (!source.Problem().empty()) {
      preview.problem = source.Problem();
      return preview;
    }
    preview.size = source.Size();
    const std::string_view first = source.Prefix(kHexPreviewBytes);
    const std::string& type = doc.Files()[file].type;
    preview.choice = ChoosePreview(type, first);
    if (forced && *forced != preview.choice.kind) {
      // A forced picture is detected again with any type accepted, so weakly marked formats count
      // whatever the entry's type says.
      preview.choice = {*forced, *forced == PreviewKind::kImage ? DetectImage(type, first, true) : ImageFormat::kNone};
    }
    uint64_t shown = kHexPreviewBytes;
    switch (preview.choice.kind) {
      case PreviewKind::kImage: {
        // The fields a decoder sizes its picture by may lie anywhere in the file.
        const bool whole = preview.size <= kImagePreviewBytes;
        preview.pixels = ImagePixelSize(preview.choice.image, whole ? source.Prefix(preview.size) : first);
        const bool decodable = preview.choice.image != ImageFormat::kNone && canDecode(preview.choice.image);
        preview.note = ImageRefusal(preview, preview.size, decodable);
        if (preview.note.empty()) {
          shown = preview.size;
        } else {
          // The limit stays at the hex size, so a refused picture is not copied whole.
          preview.choice = {PreviewKind::kHex};
        }
        break;
      }
      case PreviewKind::kText: shown = kTextPreviewBytes; break;
      case PreviewKind::kSound:
      case PreviewKind::kHex: break;
    }
    preview.bytes = std::string(source.Prefix(shown));
  } catch (const CFileException& error) {
    // A failure may come after the size or kind was set, so the half-filled preview is dropped.
    preview = EntryPreview{};
    preview.problem = error.what();
  }
  return preview;
}

}  // namespace quarry
