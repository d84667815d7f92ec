#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarry {

// The picture formats a preview can show.
enum class ImageFormat { kNone, kPng, kBmp, kJpeg, kGif, kTga, kPcx, kIco, kTiff, kPnm };

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The format of a picture from its first bytes. Formats without a mark of
// their own (TGA, PCX, ICO) count only with their type code, unless
// `anyType` (the user asked for a picture).
ImageFormat DetectImage(std::string_view type, std::string_view firstBytes, bool anyType = false);

// The picture's size in pixels as its header gives it; nothing when the
// header is not among `firstBytes` or makes no sense.
std::optional<PixelSize> ImagePixelSize(ImageFormat format, std::string_view firstBytes);

}  // namespace quarry
