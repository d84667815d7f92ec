#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quarry {

// The bytes without a UTF-8 sequence that a cut after them left unfinished
// at their end; the bytes themselves when none was.
std::string_view WholeUtf8Prefix(std::string_view bytes);

// Contents as UTF-8 text for a text view, decoded as names are (UTF-8 when
// valid, otherwise Windows-1252). `cut` says the bytes are the first part of
// longer contents, so a sequence broken at their end does not turn the
// whole into Windows-1252. Zero bytes show as U+FFFD.
std::string PreviewText(std::string_view bytes, bool cut);

// A hex view: per 16 bytes one line of the offset, the bytes in hex and the
// bytes as ASCII text ("." for others), counted from `firstOffset`.
std::string HexViewText(std::string_view bytes, uint64_t firstOffset = 0);

}  // namespace quarry
