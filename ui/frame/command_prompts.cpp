/*
 * Finds the status-bar text and tooltip of a command by its identifier. One table holds both as a
 * single untranslated string with a line break between them; PromptFor translates the string as a
 * whole and splits it afterwards. The recent-file commands share one prompt and are answered
 * before the table is asked.
 */
#include "ui/frame/command_prompts.h"

#include <map>

#include <wx/translation.h>

#include "ui/frame/command_ids.h"

namespace quarry {

namespace {

// The keys are the program's own command numbers, not the shifted ones wx sees: kInsert is 32771
// here but 2771 as a wx id, so a wx id goes through cmd::CommandOf first. The sort commands follow
// the order of FileColumn, as kSortByName + 3 is 32803 and column 3 is the time.
const std::map<int, const char*>& Prompts() {
  // Built on the first call and kept for the program's life. A second entry with the same id would
  // be dropped without notice.
  static const std::map<int, const char*> prompts{
      {cmd::kInsert, N_("Insert files into the REZ file\nInsert")},
      {cmd::kExtract, N_("Extract files from the REZ File\nExtract")},
      {cmd::kDelete, N_("Delete files from the REZ File\nDelete")},
      {cmd::kSettings, N_("Quarry Settings\nSettings")},
      {cmd::kInsertEmptyFolder, N_("Insert an Empty Folder in the tree\nInsert Empty Folder.")},
      {cmd::kRename, N_("Rename a Folder or File\nRename")},
      {cmd::kOpenFile, N_("Open the file with the program the desktop has for its type\nOpen")},
      {cmd::kOpenWith, N_("Open the file with a program chosen among the desktop's\nOpen With")},
      {cmd::kReplaceWithFile,
       N_("Replace the file's contents with a disk file, keeping its name and ID\nReplace With File")},
      {cmd::kViewPreviewPane, N_("Show or hide the preview of the selected file\nPreview Pane")},
      {cmd::kViewSmallIcon, N_("Display items by using small icons.\nSmall Icons")},
      {cmd::kViewLargeIcon, N_("Display items by using large icons.\nLarge Icons")},
      {cmd::kViewList, N_("Displays items in a list.\nList")},
      {cmd::kViewDetails, N_("Displays detailed information about each item in the window.\nDetails")},
      {cmd::kViewLineUp, N_("Arranges icons in a grid.")},
      {cmd::kViewByName, N_("Sorts the icons alphabetically.")},
      {cmd::kSortByName, N_("Sort the files by name\nSort by Name")},
      {cmd::kSortByName + 1, N_("Sort the files by size\nSort by Size")},
      {cmd::kSortByName + 2, N_("Sort the files by type\nSort by Type")},
      {cmd::kSortByName + 3, N_("Sort the files by the time they were changed\nSort by Modified")},
      {cmd::kSortByName + 4, N_("Sort the files by ID\nSort by ID")},
      {cmd::kSortByName + 5, N_("Sort the files by where they lie in the archive\nSort by Offset")},
      {cmd::kSortByName + 6, N_("Sort the found files by folder\nSort by Folder")},
      {cmd::kSortAscending, N_("Sort from the first to the last\nAscending")},
      {cmd::kSortDescending, N_("Sort from the last to the first\nDescending")},
      {cmd::kFileNew, N_("Start a new, empty archive\nNew")},
      {cmd::kFileOpen, N_("Open an archive\nOpen")},
      {cmd::kFileSave, N_("Save the archive\nSave")},
      {cmd::kFileSaveAs, N_("Save the archive under a new name\nSave As")},
      {cmd::kFilePrint, N_("Print\nPrint")},
      {cmd::kFileProperties, N_("Show the facts of the archive and of the selected files\nProperties")},
      {cmd::kFileTestArchive, N_("Check the archive for damage and for names no disk can take\nTest Archive")},
      {cmd::kAppExit, N_("Leave Quarry; asks to save changes first\nExit")},
      {cmd::kEditUndo, N_("Undo the last action\nUndo")},
      {cmd::kEditRedo, N_("Do the last undone action again\nRedo")},
      {cmd::kUndoAllChanges, N_("Undo all your changes since the last save\nUndo All Changes")},
      {cmd::kEditCut, N_("Cut the selection to the clipboard\nCut")},
      {cmd::kEditCopy, N_("Copy the selection to the clipboard\nCopy")},
      {cmd::kEditPaste, N_("Paste from the clipboard\nPaste")},
      {cmd::kEditSelectAll, N_("Select every file in the list\nSelect All")},
      {cmd::kEditFind, N_("Find files by name\nFind")},
      {cmd::kAppAbout, N_("Show the program's version and notice\nAbout")},
      {cmd::kViewToolbar, N_("Show or hide the toolbar\nToolbar")},
      {cmd::kViewStatusBar, N_("Show or hide the status bar\nStatus Bar")},
      {cmd::kNextPane, N_("Go to the next pane\nNext Pane")},
      {cmd::kPrevPane, N_("Go back to the previous pane\nPrevious Pane")},
  };
  return prompts;
}

}  // namespace

CommandPrompt PromptFor(int id) {
  // Covers 57616 to 57619; 57620 already falls through to the table.
  if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + cmd::kRecentFileCount) return {_("Open this archive"), _("Open")};
  const auto it = Prompts().find(id);
  // An id without an entry gets two empty strings, not an error.
  if (it == Prompts().end()) return {};
  // Translated at each call rather than when the table is built, so the table does not fix the
  // language. A translation has to keep the line break, or its whole text becomes the status text.
  const wxString text = wxGetTranslation(it->second);
  // Without a line break, as for kViewLineUp, BeforeFirst returns the whole text and AfterFirst an
  // empty one, so the command has no tooltip.
  return {text.BeforeFirst('\n'), text.AfterFirst('\n')};
}

}  // namespace quarry
