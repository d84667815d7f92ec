/*
 * Turns a command's id into the two texts shown for it, a sentence and a short label. One table
 * holds both in a single string with a newline between them, and PromptFor looks the id up and
 * cuts the string at that newline. Recent-file commands stay out of the table, because they form a
 * run of ids that share one text. An id that neither rule covers gets an empty CommandPrompt, so
 * callers may ask about any number.
 */
#include "ui/command_prompts.h"

#include <map>

#include "ui/command_ids.h"

namespace quarry {

namespace {

const std::map<int, const char*>& Prompts() {
  // Built once, at the first call, and handed out by reference, so lookups copy nothing. The keys
  // must differ: a map keeps only one entry for an id and drops a second without a word. The sort
  // commands count on from kSortByName, so + 1 is size and + 6 is folder, and a change in that
  // numbering must be made here too.
  static const std::map<int, const char*> prompts{
      {cmd::kInsert, "Insert files into the REZ file\nInsert"},
      {cmd::kExtract, "Extract files from the REZ File\nExtract"},
      {cmd::kDelete, "Delete files from the REZ File\nDelete"},
      {cmd::kSettings, "Quarry Settings\nSettings"},
      {cmd::kInsertEmptyFolder, "Insert an Empty Folder in the tree\nInsert Empty Folder."},
      {cmd::kRename, "Rename a Folder or File\nRename"},
      {cmd::kOpenFile, "Open the file with the program the desktop has for its type\nOpen"},
      {cmd::kReplaceWithFile, "Replace the file's contents with a disk file, keeping its name and ID\nReplace With File"},
      {cmd::kViewPreviewPane, "Show or hide the preview of the selected file\nPreview Pane"},
      {cmd::kViewSmallIcon, "Display items by using small icons.\nSmall Icons"},
      {cmd::kViewLargeIcon, "Display items by using large icons.\nLarge Icons"},
      {cmd::kViewList, "Displays items in a list.\nList"},
      {cmd::kViewDetails, "Displays detailed information about each item in the window.\nDetails"},
      {cmd::kViewLineUp, "Arranges icons in a grid."},
      {cmd::kViewByName, "Sorts the icons alphabetically."},
      {cmd::kSortByName, "Sort the files by name\nSort by Name"},
      {cmd::kSortByName + 1, "Sort the files by size\nSort by Size"},
      {cmd::kSortByName + 2, "Sort the files by type\nSort by Type"},
      {cmd::kSortByName + 3, "Sort the files by the time they were changed\nSort by Modified"},
      {cmd::kSortByName + 4, "Sort the files by ID\nSort by ID"},
      {cmd::kSortByName + 5, "Sort the files by where they lie in the archive\nSort by Offset"},
      {cmd::kSortByName + 6, "Sort the found files by folder\nSort by Folder"},
      {cmd::kSortAscending, "Sort from the first to the last\nAscending"},
      {cmd::kSortDescending, "Sort from the last to the first\nDescending"},
      {cmd::kFileNew, "Start a new, empty archive\nNew"},
      {cmd::kFileOpen, "Open an archive\nOpen"},
      {cmd::kFileSave, "Save the archive\nSave"},
      {cmd::kFileSaveAs, "Save the archive under a new name\nSave As"},
      {cmd::kFilePrint, "Print\nPrint"},
      {cmd::kFileProperties, "Show the facts of the archive and of the selected files\nProperties"},
      {cmd::kFileTestArchive, "Check the archive for damage and for names no disk can take\nTest Archive"},
      {cmd::kAppExit, "Leave Quarry; asks to save changes first\nExit"},
      {cmd::kEditUndo, "Undo the last action\nUndo"},
      {cmd::kEditRedo, "Do the last undone action again\nRedo"},
      {cmd::kUndoAllChanges, "Undo all your changes since the last save\nUndo All Changes"},
      {cmd::kEditCut, "Cut the selection to the clipboard\nCut"},
      {cmd::kEditCopy, "Copy the selection to the clipboard\nCopy"},
      {cmd::kEditPaste, "Paste from the clipboard\nPaste"},
      {cmd::kEditSelectAll, "Select every file in the list\nSelect All"},
      {cmd::kEditFind, "Find files by name\nFind"},
      {cmd::kAppAbout, "Show the program's version and notice\nAbout"},
      {cmd::kViewToolbar, "Show or hide the toolbar\nToolbar"},
      {cmd::kViewStatusBar, "Show or hide the status bar\nStatus Bar"},
      {cmd::kNextPane, "Go to the next pane\nNext Pane"},
      {cmd::kPrevPane, "Go back to the previous pane\nPrevious Pane"},
  };
  return prompts;
}

}  // namespace

CommandPrompt PromptFor(int id) {
  // The range is half open: with a count of 4 it would take kFileMru1 to kFileMru1 + 3. It is
  // tested first, so a table entry inside it would never be used.
  if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + cmd::kRecentFileCount) return {"Open this archive", "Open"};
  const auto it = Prompts().find(id);
  if (it == Prompts().end()) return {};
  const wxString text = it->second;
  // Without a newline, as for kViewLineUp, BeforeFirst gives the whole text and AfterFirst an
  // empty one.
  return {text.BeforeFirst('\n'), text.AfterFirst('\n')};
}

}  // namespace quarry
