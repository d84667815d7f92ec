/*
 * Builds the fixed archive banner once, on first use, and recognises an archive by its leading
 * bytes alone.
 */
#include "archive/rez_banner.h"

#include <cstring>
#include <string>

namespace quarry {

namespace {
std::string PaddedLine(const char* text, size_t width) {
  std::string line(text);
  line.resize(width, ' ');
  return line;
}

std::array<uint8_t, kBannerSize> BuildBanner() {
  const std::string text = "\r\n" + PaddedLine("RezMgr Version 1 Copyright (C) 1995 MONOLITH INC.", 60) + "\r\n" +
                           PaddedLine("LithTech Resource File", 60) + "\r\n\x1A";
  std::array<uint8_t, kBannerSize> banner{};
  // The text is 2 + 60 + 2 + 60 + 3 = 127 bytes; were it shorter, this would read past its end.
  std::memcpy(banner.data(), text.data(), kBannerSize);
  return banner;
}
}  // namespace

const std::array<uint8_t, kBannerSize>& RezBanner() {
  static const std::array<uint8_t, kBannerSize> banner = BuildBanner();
  return banner;
}

// The caller must supply at least kBannerSignatureSize readable bytes.
bool HasRezSignature(const uint8_t* firstBytes) {
  return std::memcmp(firstBytes, "\r\nRezMgr", kBannerSignatureSize) == 0;
}

}  // namespace quarry
