#pragma once

// kNoFileName and kNoFolderName, the reasons for a name no disk file can have.
#include "archive/disk_names.h"

// Texts of import and extraction. Each is a printf format or a plain text.
namespace quarry::msg {

inline constexpr const char* kIncludeSubFolders = "Include Any Existing SubFolders?";
inline constexpr const char* kStartInSelectedFolder = "Start in Selected Folder (YES) or New Folder (NO)?";
inline constexpr const char* kSelectExtractionFolder = "Select an extraction Folder";
inline constexpr const char* kExtractingFiles = "Extracting files";
// The output path and the reason.
inline constexpr const char* kCantCreateOutput = "Cant create output file: %s: %s\nSkipping!";
inline constexpr const char* kNotAFileInTheWay = "a folder, link or other non-file is in the way";
inline constexpr const char* kCantCreateFolder = "Cant create output folder: %s: %s\nSkipping it and everything in it!";
// The folder's name, the path it would go into and the reason.
inline constexpr const char* kUnsafeFolderName =
    "Cant extract the folder '%s' into %s: %s.\n"
    "Skipping it and everything in it!";
inline constexpr const char* kSameNameTwice =
    "Cant extract: %s\nThe archive holds another entry of that name, extracted there already. Skipping!";
inline constexpr const char* kCantOpenDestination = "Cant open the extraction folder: %s: %s";
inline constexpr const char* kReplaceOutput = "Replace '%s'?";
inline constexpr const char* kKeptOnDisk = "Kept '%s' as it was; it exists already.";

inline constexpr const char* kNotAFile = "Cannot add '%s': it is not a readable file.\nSkipping!";
// The path and the system's reason.
inline constexpr const char* kCannotAdd = "Cannot add '%s': %s\nSkipping!";
inline constexpr const char* kAlreadyExistsIn = "'%s' already exists in '%s'. Replace it?";
inline constexpr const char* kReplacedIn = "Replaced '%s' in '%s' with '%s'.";
inline constexpr const char* kKeptIn = "Kept '%s' in '%s'; '%s' was not added.";
// The disk file left out, the archive path, and the disk file that took it.
inline constexpr const char* kTakenInThisCommand =
    "Cannot add '%s': '%s' comes from '%s' in this same command.\nSkipping!";
inline constexpr const char* kFileWhereFolderIs =
    "Cannot add '%s': '%s' holds a folder of that name.\nSkipping!";
inline constexpr const char* kFolderWhereFileIs =
    "Cannot add the folder '%s': '%s' holds a file of that name.\nSkipping it and everything in it!";
inline constexpr const char* kCannotReadFolder = "Cannot read the folder: %s: %s\nSkipping!";
inline constexpr const char* kDanglingLink = "Cannot add '%s': it is a symbolic link to nothing.\nSkipping!";
inline constexpr const char* kFolderLinkSkipped =
    "Skipping '%s': it is a symbolic link to a folder, and links inside a folder are not followed.";
inline constexpr const char* kFolderNameRefused = "Cannot add the folder '%s': %s.\nSkipping!";

inline constexpr const char* kNoDefaultFolder =
    "No default extraction folder is set.\nChoose one in the settings, or turn off extraction to it.";
inline constexpr const char* kShortContents =
    "Cant extract: %s\nIts source '%s' holds fewer than its %u bytes. Skipping!";
inline constexpr const char* kCopyChanged = "'%s' was changed by another program. Update it in the archive?";
inline constexpr const char* kOutputIsSource = "Cant extract over its own source: %s\nSkipping!";

}  // namespace quarry::msg
