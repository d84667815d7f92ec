#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace quarry {

// The fixed text every archive begins with.
inline constexpr size_t kBannerSize = 127;
// Only this many leading bytes decide whether a file is an archive.
inline constexpr size_t kBannerSignatureSize = 8;

const std::array<uint8_t, kBannerSize>& RezBanner();
bool HasRezSignature(const uint8_t* firstBytes);

}  // namespace quarry
