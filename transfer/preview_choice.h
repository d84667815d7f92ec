#pragma once
#include <string_view>

#include "transfer/image_probe.h"

namespace quarry {

enum class PreviewKind { kImage, kText, kSound, kHex };

struct PreviewChoice {
  PreviewKind kind = PreviewKind::kHex;
  ImageFormat image = ImageFormat::kNone;  // for kImage
  bool operator==(const PreviewChoice&) const = default;
};

// How an entry is shown, from its type code and its first bytes: a picture
// by its format's mark, a WAV sound, text by its type code or by bytes that
// read as text, anything else in hex.
PreviewChoice ChoosePreview(std::string_view type, std::string_view firstBytes);

// True when the bytes read as text: no zero byte, hardly any control
// characters, and valid UTF-8 or mostly plain ASCII (Windows-1252).
bool LooksLikeText(std::string_view bytes);

// A RIFF file that holds WAVE sound.
bool IsWaveSound(std::string_view firstBytes);

}  // namespace quarry
