#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "archive/quarry_doc.h"
#include "transfer/preview_choice.h"

namespace quarry {

// What a preview reads at most.
inline constexpr uint64_t kHexPreviewBytes = 64 * 1024;
inline constexpr uint64_t kTextPreviewBytes = 1024 * 1024;
// A picture is read whole; larger files would make the arrow keys stall.
inline constexpr uint64_t kImagePreviewBytes = 16 * 1024 * 1024;
// Pictures larger than this are not decoded: their pixels would take far
// more memory than their file. The memory is what the format's decoder
// allocates for the size it will decode.
inline constexpr uint32_t kImagePreviewSide = 16384;
inline constexpr uint64_t kImageDecodingBytes = 256ull * 1024 * 1024;

// One entry's preview: how it is shown and the bytes shown, which are the
// first bytes of its contents (the whole of a picture).
struct EntryPreview {
  PreviewChoice choice;
  std::string bytes;
  uint64_t size = 0;  // of the whole contents
  std::optional<PixelSize> pixels;
  // Why a picture is shown in hex after all; empty otherwise.
  std::string note;
  // Why nothing could be read; then nothing else is set.
  std::string problem;

  bool Cut() const { return bytes.size() < size; }
};

// Reads an entry's preview: the first bytes to choose by (or the user's
// `forced` kind), then as much more as that kind shows. `canDecode` says
// whether pictures of a format can be decoded; one that cannot, or whose
// size is not sane, is shown in hex.
EntryPreview LoadEntryPreview(const CQuarryDoc& doc, int file, std::optional<PreviewKind> forced,
                              const std::function<bool(ImageFormat)>& canDecode);

}  // namespace quarry
