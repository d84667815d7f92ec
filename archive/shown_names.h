#pragma once
#include <string>

namespace quarry {

class CQuarryDoc;
struct FileEntry;

// A file entry's name as the list and the command line show it.
std::string ShownFileName(const FileEntry& entry);

// A folder's path below the top folder, its names decoded for display and
// joined with "/": "" for the top folder itself, "textures/walls" below it.
std::string FolderArchivePath(const CQuarryDoc& doc, int folder);
// A file's: its folder's path, "/" and its shown name ("textures/sky.dtx").
std::string FileArchivePath(const CQuarryDoc& doc, int file);

// A file entry's path: its folder's path, "/" and its shown name.
std::string FileArchivePath(const CQuarryDoc& doc, int file);

}  // namespace quarry
