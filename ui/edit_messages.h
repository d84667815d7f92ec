/*
 * Holds the texts of the window's commands as inline constants, so that all sources including them
 * share one definition. Several are printf formats, whose arguments must match the placeholders in
 * number, order and type.
 */
#pragma once

// Texts of the object commands in the window.
namespace quarry::msg {

inline constexpr const char* kNoSelection = "No selection in active frame!";
inline constexpr const char* kSelectToExtract = "Select the files or the folder to extract first.";
// OnDelete asks this before it touches the table; any answer but OK leaves the files alone.
inline constexpr const char* kConfirmDeleteFiles = "Are you sure you wish to delete the selected files?";
inline constexpr const char* kConfirmDeleteFolder =
    "Are you sure you wish to delete the selected Folder and all the files there-in?";
inline constexpr const char* kConfirmUndo = "Are you sure you wish to UNDO all your changes since the last Save?";
inline constexpr const char* kConfirmExtractFolder =
    "Are you sure you wish to extract the entire Folder\n And the subfolders it contains?";
inline constexpr const char* kSelectInsertFolder = "Please select the folder you wish to insert:";
// Pairs of shown text and pattern, split by "|" and closed by "||"; the "(*.*)" in brackets is
// only shown.
inline constexpr const char* kInsertFilter = "All Files (*.*)|*.*||";
// A starting point: OnInsertEmptyFolder passes it through UnusedFolderName, then starts a rename.
inline constexpr const char* kNewFolderName = "New Folder";
inline constexpr const char* kCopyIntoOwnTree = "A folder cannot be copied into itself or into a folder below it.";
inline constexpr const char* kOpenFilesOnly = "Open opens files: select them in the file list.";
inline constexpr const char* kOpenManyFiles = "Open all %zu files, each with its program?";
inline constexpr const char* kNoProgramFor = "'%s' could not be opened: the desktop has no program for it.";
inline constexpr const char* kReplaceOneFile = "Select the one file in the file list whose contents to replace.";
// After an extraction: what was written ("3 files (4.2 KiB)"), and where.
inline constexpr const char* kExtractedFile = "%zu file (%s)";
inline constexpr const char* kExtractedFiles = "%zu files (%s)";
// The first %s takes a finished count text, the second the place: 3 files of "4.2 KiB" read
// "Extracted 3 files (4.2 KiB) to" and the folder.
inline constexpr const char* kExtractionDone = "Extracted %s to %s";
inline constexpr const char* kExtractionStopped = "Extraction stopped: %s written to %s";
inline constexpr const char* kExtractionStoppedEmpty = "Extraction stopped before any file was written.";

}  // namespace quarry::msg
