#pragma once
#include "platform/text/translation.h"

// Texts the document shows from more than one place. Each is a printf format.
namespace quarry::msg {

inline constexpr const char* kArchiveFilter = N_("Quarry Files (*.rez)|*.REZ|All Files (*.*)|*.*||");
inline constexpr const char* kNotRezFile = N_("Can't open '%s': it is not a REZ archive");
inline constexpr const char* kDamagedArchive = N_("Can't open '%s': the archive is damaged: %s");
// The path and the system's reason.
inline constexpr const char* kErrorOpening = N_("Can't open %s: %s");
inline constexpr const char* kNotAPlainFile = N_("it is not a file");
inline constexpr const char* kNotSavedYet = N_("the archive has not been saved yet");
// Two different messages: the first for the file a save writes, the second
// for the archive its contents are copied from.
inline constexpr const char* kErrorOpeningArchive = N_("Can't open the archive %s: %s");
inline constexpr const char* kErrorAdding = N_("Can't add %s: %s");
inline constexpr const char* kChangedSinceInserted = N_("it is no longer the file of the size inserted");
// The archive and the system's reason: a save that failed before it replaced anything.
inline constexpr const char* kCantSave = N_("Can't save '%s': %s. The archive is unchanged.");
inline constexpr const char* kArchiveBusy =
    N_("The archive '%s' is being changed by another program.\n"
       "Nothing was written. Try again once it is done.");
inline constexpr const char* kArchiveAppeared =
    N_("Cannot save '%s': a file of that name appeared while the archive was written.\n"
       "Nothing was replaced.");
inline constexpr const char* kArchiveReadOnly = N_("The archive '%s' is read-only.\nNothing was written.");
inline constexpr const char* kOfferSaveAs = N_("%s\n\nSave it under another name?");
inline constexpr const char* kOtherLinksKeepOld =
    N_("The archive '%s' had other hard links: they keep the old contents; only this name holds the saved archive.");
inline constexpr const char* kArchiveChanged =
    N_("The archive '%s' was changed by another program since it was loaded or saved.\n"
       "Nothing was written. Open it again, or use Save As after opening it again.");

inline constexpr const char* kCopyIntoOwnTree = N_("A folder cannot be copied into itself or into a folder below it.");

}  // namespace quarry::msg
