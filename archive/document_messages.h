#pragma once

// Texts the document shows from more than one place. Each is a printf format.
namespace quarry::msg {

inline constexpr const char* kNotRezFile = "File: '%s' does not appear to be a Valid Rez File!";
inline constexpr const char* kDamagedArchive = "File: '%s' is damaged and cannot be opened: %s.";
inline constexpr const char* kErrorOpening = "Error opening: %s";
inline constexpr const char* kFolderLimit =
    "Cannot add the folder '%s': an archive holds at most 255 folders.";
inline constexpr const char* kFileLimit = "Cannot add '%s': an archive holds at most 10000 files.";
inline constexpr const char* kArchiveChanged =
    "The archive '%s' was changed by another program since it was loaded or saved.\n"
    "Nothing was written. Open it again, or use Save As after opening it again.";

}  // namespace quarry::msg
