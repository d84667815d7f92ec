#pragma once
#include <cstdint>
#include <optional>
#include <string>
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

// What the header of a WAVE sound says about its samples.
struct WaveFormat {
  uint32_t coding = 0;  // 1 for PCM; a WAVE_FORMAT_EXTENSIBLE file gives its sub-format's
  uint32_t channels = 0;
  uint32_t rate = 0;  // samples a second
  uint32_t bits = 0;  // of a sample
  uint32_t bytesPerSecond = 0;
  uint64_t dataBytes = 0;  // as the data chunk declares, up to the file's end
  bool IsPcm() const { return coding == 1; }
  // "PCM, 22050 Hz, 16-bit stereo, 2.5 s"
  std::string Description() const;
};

// The format chunk and the data chunk's size, from the first bytes of a file
// of `fileSize` bytes; nothing when either chunk is not in those bytes.
std::optional<WaveFormat> ReadWaveFormat(std::string_view firstBytes, uint64_t fileSize);

}  // namespace quarry
