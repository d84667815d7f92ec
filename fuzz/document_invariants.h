#pragma once
#include <cstdint>
#include <string>

#include "archive/quarry_doc.h"

namespace quarry::fuzz {

// What every finished load must leave in the working tables, whatever bytes
// it was given. Returns a description of the first broken rule, or empty.
// `archiveLength` is the length of the loaded file: every loaded entry's
// contents must lie inside it.
std::string BrokenInvariant(const CQuarryDoc& doc, uint64_t archiveLength);

// Prints what went wrong and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);

}  // namespace quarry::fuzz
