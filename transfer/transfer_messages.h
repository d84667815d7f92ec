#pragma once
#include "platform/text/translation.h"

// kNoFileName and kNoFolderName, the reasons for a name no disk file can have.
#include "archive/disk_names.h"

// Texts of import and extraction. Each is a printf format or a plain text.
namespace quarry::msg {

inline constexpr const char* kIncludeSubFolders = N_("Include Any Existing SubFolders?");
inline constexpr const char* kStartInSelectedFolder = N_("Start in Selected Folder (YES) or New Folder (NO)?");
inline constexpr const char* kSelectExtractionFolder = N_("Select an extraction Folder");
inline constexpr const char* kExtractingFiles = N_("Extracting files");
// The output path and the reason.
inline constexpr const char* kCantCreateOutput = N_("Can't create the output file %s: %s (skipped)");
inline constexpr const char* kNotAFileInTheWay = N_("a folder, link or other non-file is in the way");
inline constexpr const char* kCantCreateFolder =
    N_("Can't create the output folder %s: %s (skipped with everything in it)");
// The folder's name, the path it would go into and the reason.
inline constexpr const char* kUnsafeFolderName =
    N_("Can't extract the folder '%s' into %s: %s (skipped with everything in it)");
inline constexpr const char* kSameNameTwice =
    N_("Can't extract %s: the archive holds another entry of that name, extracted there already (skipped)");
inline constexpr const char* kCantOpenDestination = N_("Can't open the extraction folder %s: %s");
inline constexpr const char* kReplaceOutput = N_("Replace '%s'?");
inline constexpr const char* kKeptOnDisk = N_("Kept '%s' as it was; it exists already.");

inline constexpr const char* kNotAFile = N_("Can't add '%s': it is not a readable file (skipped)");
// The path and the system's reason.
inline constexpr const char* kCannotAdd = N_("Can't add '%s': %s (skipped)");
inline constexpr const char* kAlreadyExistsIn = N_("'%s' already exists in '%s'. Replace it?");
inline constexpr const char* kReplacedIn = N_("Replaced '%s' in '%s' with '%s'.");
inline constexpr const char* kKeptIn = N_("Kept '%s' in '%s'; '%s' was not added.");
// The disk file left out, the archive path, and the disk file that took it.
inline constexpr const char* kTakenInThisCommand =
    N_("Can't add '%s': '%s' comes from '%s' in this same command (skipped)");
inline constexpr const char* kFileWhereFolderIs = N_("Can't add '%s': '%s' holds a folder of that name (skipped)");
inline constexpr const char* kFolderWhereFileIs =
    N_("Can't add the folder '%s': '%s' holds a file of that name (skipped with everything in it)");
inline constexpr const char* kCannotReadFolder = N_("Can't read the folder %s: %s (skipped)");
inline constexpr const char* kDanglingLink = N_("Can't add '%s': it is a symbolic link to nothing (skipped)");
inline constexpr const char* kFolderLinkSkipped =
    N_("Skipped '%s': it is a symbolic link to a folder, and links inside a folder are not followed");
inline constexpr const char* kFolderNameRefused = N_("Can't add the folder '%s': %s (skipped)");

inline constexpr const char* kNoDefaultFolder =
    N_("No default extraction folder is set.\nChoose one in the settings, or turn off extraction to it.");
inline constexpr const char* kShortContents =
    N_("Can't extract %s: its source '%s' holds fewer than its %u bytes (skipped)");
inline constexpr const char* kCopyChanged = N_("'%s' was changed by another program. Update it in the archive?");
inline constexpr const char* kOutputIsSource = N_("Can't extract %s: it is its own source (skipped)");

}  // namespace quarry::msg
