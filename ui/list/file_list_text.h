#pragma once
#include <cstdint>
#include <string>

// What the file list shows for one file entry, apart from the control.
namespace quarry {

struct FileTypeInfo {
  const char* name;
  int image;  // index in the shared image list, -1 for none
};

// The type name and image for a type code, compared ignoring case.
FileTypeInfo LookUpFileType(const std::string& type);

// "683 bytes", "48.8 KiB", "3.1 MiB": readable at a glance; the status
// bar's totals use it too.
std::string SizeText(uint64_t size);
// "3.1 of 9.8 MiB": a part of a size, both in the size's unit.
std::string PartOfSizeText(uint64_t part, uint64_t size);
// The exact count, "49971 bytes", for the tooltip beside the rounded one.
std::string ExactSizeText(uint64_t size);
// Local date and time in the user's locale, as the status bar shows them.
std::string TimeText(int32_t time);
std::string IdText(int32_t id);
std::string OffsetText(uint32_t offset);

}  // namespace quarry
