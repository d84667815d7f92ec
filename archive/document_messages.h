#pragma once

// Texts the document shows from more than one place. Each is a printf format.
namespace quarry::msg {

inline constexpr const char* kArchiveFilter = "Quarry Files ( *.rez)|*.REZ|All Files (*.*)|*.*||";
inline constexpr const char* kNotRezFile = "Can't open '%s': it is not a REZ archive";
inline constexpr const char* kDamagedArchive = "Can't open '%s': the archive is damaged: %s";
// The path and the system's reason.
inline constexpr const char* kErrorOpening = "Can't open %s: %s";
inline constexpr const char* kNotAPlainFile = "it is not a file";
inline constexpr const char* kNotSavedYet = "the archive has not been saved yet";
// Two different messages: the first for the file a save writes, the second
// for the archive its contents are copied from.
inline constexpr const char* kErrorOpeningArchive = "Can't open the archive %s: %s";
inline constexpr const char* kErrorAdding = "Can't add %s: %s";
inline constexpr const char* kChangedSinceInserted = "it is no longer the file of the size inserted";
// The archive and the system's reason: a save that failed before it replaced anything.
inline constexpr const char* kCantSave = "Can't save '%s': %s. The archive is unchanged.";
inline constexpr const char* kArchiveBusy =
    "The archive '%s' is being changed by another program.\n"
    "Nothing was written. Try again once it is done.";
inline constexpr const char* kArchiveAppeared =
    "Cannot save '%s': a file of that name appeared while the archive was written.\n"
    "Nothing was replaced.";
inline constexpr const char* kArchiveReadOnly = "The archive '%s' is read-only.\nNothing was written.";
inline constexpr const char* kOfferSaveAs = "%s\n\nSave it under another name?";
inline constexpr const char* kOtherLinksKeepOld =
    "The archive '%s' had other hard links: they keep the old contents; only this name holds the saved archive.";
inline constexpr const char* kArchiveChanged =
    "The archive '%s' was changed by another program since it was loaded or saved.\n"
    "Nothing was written. Open it again, or use Save As after opening it again.";

}  // namespace quarry::msg
