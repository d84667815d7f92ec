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

// The size in pixels of the picture the decoder will make of `bytes` (the
// whole file, or its first bytes), read from the fields the decoder itself
// uses: the first frame of a GIF, the image an icon file's decoder picks.
// Nothing when those fields are not among the bytes, or when the decoder
// would take them for more than they are (a PNM whose largest value is 0,
// a palette of negative length, rows longer than their buffer).
std::optional<PixelSize> ImagePixelSize(ImageFormat format, std::string_view bytes);

// What the decoder of a format holds for each pixel while it decodes: the
// picture it makes (colour and alpha) and its own buffers of the whole
// picture, so that a size can be bounded by the memory it will take.
uint32_t DecodingBytesPerPixel(ImageFormat format);

}  // namespace quarry
