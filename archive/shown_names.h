#pragma once
#include <string>
#include <string_view>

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

// Names as a user types them, stored or shown, for paths typed on the command line.
// The first file of `folder` in table order with this name, or -1; a name
// typed with a dot after it also finds a file of that name without a type,
// as such names were once shown.
int FindFileShown(const CQuarryDoc& doc, int folder, std::string_view name);
// The first sub-folder of `parent` in table order with this name, or -1.
int FindChildFolderShown(const CQuarryDoc& doc, int parent, std::string_view name);

}  // namespace quarry
