/*
 * Turns the plain values of a file entry into the text and image index its row shows. Sizes below
 * 1024 go to ExactSizeText; larger ones get their unit from SizeUnit, which SizeText and
 * PartOfSizeText share so that their units agree. Type names leave here untranslated, for the
 * caller to pass through Translated.
 */
#include "ui/list/file_list_text.h"

#include <array>
#include <ctime>
#include <strings.h>

#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {

struct TypeRow {
  const char* code;
  FileTypeInfo info;
};

constexpr std::array<TypeRow, 6> kTypes{{
    {"ABC", {N_("3D Model"), 2}},
    {"DAT", {N_("Game Data"), 3}},
    {"DTX", {N_("Texture"), 4}},
    {"WAV", {N_("Wave File"), 5}},
    {"DLL", {N_("Module"), 6}},
    {"LTO", {N_("Module"), 6}},
}};

}  // namespace

FileTypeInfo LookUpFileType(const std::string& type) {
  for (const TypeRow& row : kTypes) {
    if (::strcasecmp(type.c_str(), row.code) == 0) return row.info;
  }
  // Image -1 is what callers test to tell that the table has no row for the code.
  return {N_("Unspecified"), -1};
}

namespace {

// The unit that `size` reads in, from KiB on, and its number of bytes.
std::pair<const char*, double> SizeUnit(uint64_t size) {
  static const char* const kUnits[] = {N_("KiB"), N_("MiB"), N_("GiB"), N_("TiB")};
  double value = static_cast<double>(size) / 1024;
  double bytes = 1024;
  size_t unit = 0;
  // The next unit as soon as the rounded figure would read 1024.0.
  while (value >= 1023.95 && unit + 1 < std::size(kUnits)) {
    // 1048524 bytes read 1023.9 KiB, but 1048525 give 1023.9502 and move on to 1.0 MiB. Past TiB
    // there is no unit, so the figure just grows.
    value /= 1024;
    bytes *= 1024;
    ++unit;
  }
  return {kUnits[unit], bytes};
}

}  // namespace

std::string SizeText(uint64_t size) {
  if (size < 1024) return ExactSizeText(size);
  const auto [unit, bytes] = SizeUnit(size);
  return Format("%.1f %s", static_cast<double>(size) / bytes, Translated(unit).c_str());
}

std::string PartOfSizeText(uint64_t part, uint64_t size) {
  if (size < 1024) return Format(N_("%s of %s"), ExactSizeText(part).c_str(), ExactSizeText(size).c_str());
  const auto [unit, bytes] = SizeUnit(size);
  return Format(N_("%.1f of %.1f %s"), static_cast<double>(part) / bytes, static_cast<double>(size) / bytes,
                Translated(unit).c_str());
}

std::string ExactSizeText(uint64_t size) { return Counted(size, "byte", "bytes"); }

std::string TimeText(int32_t time) {
  const std::time_t seconds = time;
  std::tm local{};
  if (!::localtime_r(&seconds, &local)) return std::string();
  char text[64];
  // strftime returns 0 when the text does not fit, which gives an empty string instead of an
  // undefined buffer.
  const size_t length = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, length);
}

std::string IdText(int32_t id) { return Format("%i", id); }

std::string OffsetText(uint32_t offset) { return Format("0x%.8x", offset); }

}  // namespace quarry
