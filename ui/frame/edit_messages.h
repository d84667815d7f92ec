/*
 * Holds the questions, notices and labels that the window's commands show, marked for translation
 * but stored untranslated. Some are formats: a translation has to keep their placeholders, in
 * number, type and order, since the callers pass matching arguments.
 */
#pragma once
#include "platform/text/translation.h"

// Texts of the object commands in the window.
namespace quarry::msg {

inline constexpr const char* kNoSelection = N_("No selection in active frame!");
inline constexpr const char* kSelectToExtract = N_("Select the files or the folder to extract first.");
inline constexpr const char* kConfirmDeleteFiles = N_("Delete the selected files from the archive?");
inline constexpr const char* kConfirmDeleteFolder =
    N_("Delete the selected folder and everything in it from the archive?");
// Asked by OnUndoAllChanges; a single Undo step runs without a question.
inline constexpr const char* kConfirmUndo = N_("Undo all changes since the last save?");
inline constexpr const char* kConfirmExtractFolder = N_("Extract the whole folder and the folders it contains?");
inline constexpr const char* kSelectInsertFolder = N_("Select the folder to insert");
// Description and pattern are separated by a bar, and two bars close the list; a translation may
// change the description alone.
inline constexpr const char* kInsertFilter = N_("All Files (*.*)|*.*||");
// Translated before UnusedFolderName takes it, so the new folder's name in the archive depends on
// the language in use.
inline constexpr const char* kNewFolderName = N_("New Folder");
inline constexpr const char* kOpenFilesOnly = N_("Open opens files: select them in the file list.");
// %zu matches the size_t count that OnOpenFile passes.
inline constexpr const char* kOpenManyFiles = N_("Open all %zu files, each with its program?");
inline constexpr const char* kNoProgramFor = N_("'%s' could not be opened: the desktop has no program for it.");
inline constexpr const char* kOpenWithOneFile =
    N_("Select the one file in the file list to open with a program of your choice.");
// Takes the file's shown name first, then the problem reported by the program choice.
inline constexpr const char* kProgramFailed = N_("'%s' could not be opened: %s");
inline constexpr const char* kReplaceOneFile = N_("Select the one file in the file list whose contents to replace.");
// After an extraction: what was written ("3 files (4.2 KiB)"), and where.
inline constexpr const char* kExtractedWhat = N_("%s (%s)");
inline constexpr const char* kExtractionDone = N_("Extracted %s to %s");
inline constexpr const char* kExtractionStopped = N_("Extraction stopped: %s written to %s");
inline constexpr const char* kExtractionStoppedEmpty = N_("Extraction stopped before any file was written.");

}  // namespace quarry::msg
