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

std::string SizeText(uint32_t size);
std::string TimeText(int32_t time);  // local time
std::string IdText(int32_t id);
std::string OffsetText(uint32_t offset);

}  // namespace quarry
