#pragma once

// Texts the document shows from more than one place. Each is a printf format.
namespace quarry::msg {

inline constexpr const char* kArchiveFilter = "Quarry Files ( *.rez)|*.REZ|All Files (*.*)|*.*||";
inline constexpr const char* kNotRezFile = "File: '%s' does not appear to be a Valid Rez File!";
inline constexpr const char* kDamagedArchive = "File: '%s' is damaged and cannot be opened: %s.";
inline constexpr const char* kErrorOpening = "Error opening: %s";
// Two different messages: the first for the file a save writes, the second
// for the archive its contents are copied from.
inline constexpr const char* kErrorOpeningArchive = "Error Opening: %s";
inline constexpr const char* kErrorAdding = "Error adding: %s";
inline constexpr const char* kSaveFileNameTooLong =
    "Cannot save '%s': its name is longer than 255 bytes. The archive was not saved.";
inline constexpr const char* kSaveFolderNameTooLong =
    "Cannot save the folder '%s': its name is longer than 255 bytes. The archive was not saved.";
inline constexpr const char* kSaveTypeTooLong =
    "Cannot save '%s': its type code '%s' is longer than 4 bytes. The archive was not saved.";
inline constexpr const char* kArchiveTooLarge =
    "Cannot save: the archive would be larger than 4 GiB, which a REZ file cannot hold. "
    "The archive was not saved.";
inline constexpr const char* kFolderLimit =
    "Cannot add the folder '%s': an archive holds at most 255 folders.";
inline constexpr const char* kFileLimit = "Cannot add '%s': an archive holds at most 10000 files.";
inline constexpr const char* kArchiveChanged =
    "The archive '%s' was changed by another program since it was loaded or saved.\n"
    "Nothing was written. Open it again, or use Save As after opening it again.";

}  // namespace quarry::msg
