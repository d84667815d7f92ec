#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/archive_stamp.h"
#include "archive/document_views.h"
#include "archive/edit_history.h"
#include "archive/new_folder_tree.h"
#include "archive/outcome.h"
#include "archive/table_entries.h"
#include "platform/archive_lock.h"
#include "platform/docview/document.h"
#include "platform/profile.h"
#include "platform/interaction/ui_services.h"

namespace quarry {

struct LoadedArchive;
struct StoreResult;
class CRezWriter;
namespace test {
class TableBuilder;
}

// The open archive: its whole directory in two tables that grow as needed,
// the header, the path of the file the offsets refer to, and the history of
// the changes since the archive was new, loaded or saved, which leads back
// to that saved state.
// Contents are never held here; they stay in the archive or the disk files.
// Every change to the tables goes through one of the operations below.
class CQuarryDoc : public CDocument {
 public:
  CQuarryDoc(IUiServices& ui, IProfile& profile);
  ~CQuarryDoc() override;

  // --- Life cycle
  bool OnNewDocument() override;

  // --- File commands (57601, 57603, 57604); the editor's handlers report
  // what went wrong themselves.
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // Opening by path (command line, recent files, a drop); false when refused
  // (after the message).
  bool OpenDocumentFile(const std::string& path);
  // Loads the archive at `path`, showing nothing: refused with the reason,
  // or done, with a warning about names no extraction writes (editor only).
  Outcome Open(const std::string& path);
  // Save, or Save As with its dialog when the document has no archive path.
  // A loaded archive gets only what changed, unless that is switched off
  // or would leave too much of the file unused.
  Outcome Save();
  // Save that always writes the whole archive again, in its compact layout.
  Outcome SaveWhole();
  // Whether Save may change the archive in place ("Save only the changes").
  void SetSaveChangesOnly(bool on) { m_saveChangesOnly = on; }
  // The threads a full save copies contents on; 1 copies them one by one.
  void SetSaveJobs(unsigned jobs) { m_saveJobs = jobs; }
  unsigned SaveJobs() const { return m_saveJobs; }
  // Save As to a chosen path, the part of Save As after its dialog.
  Outcome SaveAs(const std::string& chosen);
  // Save with its problems shown; true when the archive was written.
  bool DoFileSave();

  // --- Operations (document_operations.cpp). Each checks names, records
  // one step of the history and marks the document when something changed.
  // A folder table emptied by deleting the top folder gets the top folder
  // back before anything is inserted.
  // Outcome::index is the new folder.
  Outcome InsertFolder(const std::string& name, int parent);
  Outcome InsertFiles(std::vector<FileEntry> entries, int folder);
  // The tree as a new folder under `parent`, or with `intoParent` its
  // contents straight into `parent`; a tree or sub-tree marked `existing`
  // goes into that folder, its replacements in the same step. Outcome::index
  // is the folder to show: the tree's, or the first new one in `parent`.
  // With `copies` the step is named as a copy.
  Outcome InsertFolderTree(NewFolderTree tree, int parent, bool intoParent, bool copies = false);
  Outcome DeleteFiles(std::vector<int> files);
  Outcome DeleteFolder(int folder);
  Outcome RenameFile(int file, const std::string& name);
  Outcome RenameFolder(int folder, const std::string& name);
  // New contents for a file from the pending entry `replacement` (its size,
  // time and disk file); the file keeps its name, type, ID and folder.
  Outcome ReplaceFileContents(int file, const FileEntry& replacement);
  // Files into another folder; one whose name the folder holds already stays.
  Outcome MoveFiles(std::vector<int> files, int folder);
  // Copies of files, or of a folder with everything below it, in another
  // folder as one step, with new IDs; the copies read the originals' bytes
  // until the next save gives them their own. A file whose name the folder
  // holds already is not copied.
  Outcome CopyFiles(std::vector<int> files, int folder);
  Outcome CopyFolder(int folder, int parent);
  // Files and folders (each with everything below it) of one selection,
  // deleted, moved into or copied into `folder` as one step.
  Outcome DeleteEntries(std::vector<int> files, std::vector<int> folders);
  Outcome MoveEntries(const std::vector<int>& files, std::vector<int> folders, int folder);
  Outcome CopyEntries(const std::vector<int>& files, std::vector<int> folders, int folder);
  // One file into another folder under a new name, in one step.
  Outcome MoveFile(int file, int folder, const std::string& name);
  // A folder with everything below it under another parent.
  Outcome MoveFolder(int folder, int parent);
  // The same under a new name, in one step.
  Outcome MoveFolder(int folder, int parent, const std::string& name);
  // A new modification time for a file or a folder.
  Outcome SetFileTime(int file, int32_t time);
  Outcome SetFolderTime(int folder, int32_t time);

  // --- History (document_history.cpp)
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  const std::string& UndoName() const { return m_history.UndoName(); }
  const std::string& RedoName() const { return m_history.RedoName(); }
  // Take back the last step, or make the next one again; the folder the
  // step touched, to show, or -1.
  int Undo();
  int Redo();
  // Back to the tables of the last save at once; the steps can still be
  // made again. Possible when they differ and the history still reaches them.
  void UndoAllChanges();
  bool CanUndoAllChanges() const { return m_history.StepsToSave() != 0; }

  // --- The tables, read only: they change only through the operations above.
  const std::vector<FolderEntry>& Folders() const { return m_folders; }
  const std::vector<FileEntry>& Files() const { return m_files; }
  const ArchiveHeader& Header() const { return m_header; }
  // The file the offsets refer to; empty until a new archive is saved.
  const std::string& ArchivePath() const { return m_archivePath; }
  // That file as it was loaded or saved.
  const ArchiveStamp& Stamp() const { return m_archiveStamp; }

  // --- Lookups
  int FolderCount() const { return static_cast<int>(m_folders.size()); }
  int FileCount() const { return static_cast<int>(m_files.size()); }
  // The first file of the folder named `name`; -1 when none.
  int FindFile(int folder, const std::string& name) const;
  // The folder and everything below it, ascending.
  std::vector<int> FolderTreeIndexes(int folder) const;
  // The root's name: the archive's file name, or "Untitled" without one.
  std::string RootFolderName() const;
  // Names the top folder of a new archive after the file it will be saved
  // as, the name the save would give it, so that what is reported before
  // then names the archive.
  void NameTopFolderFor(const std::string& archivePath);

  // --- The archive on disk
  // Why the file at ArchivePath() may not be read as the one loaded or
  // saved; empty when it may.
  std::string ArchiveChangedProblem() const;
  // Opens the archive to read contents from it: the very file the tables
  // describe, or none.
  enum class ArchiveAccess { kOpen, kCannotOpen, kChanged };
  ArchiveAccess OpenArchive(CFile& file) const;
  // Why OpenArchive gave kCannotOpen, with `file` as it left it.
  std::string CannotOpenArchiveText(const CFile& file) const;
  // Keeps other writers of the archive at `path` waiting until the document
  // is saved or dropped; false when another writer held it for the few
  // seconds this waits. For a load that is followed by a save at once.
  bool LockArchive(const std::string& path);

  // Sets the modified flag and the title's marker once.
  void MarkModified();

  IUiServices& Ui() const { return m_ui; }
  IProfile& Profile() const { return m_profile; }
  // The views that hear of the tables' changes; none on the command line.
  std::vector<ITableView*> TableViews() const;

 private:
  // Tests set up states no operation makes through it; the programs do not.
  friend class test::TableBuilder;

  // --- Slots (document_slots.cpp)
  // Puts entries at ascending indexes of the grown table; the references of
  // the entries already there follow them.
  void InsertFolderSlots(const std::vector<int>& indexes, std::vector<FolderEntry>& entries);
  void InsertFileSlots(const std::vector<int>& indexes, std::vector<FileEntry>& entries);
  // Takes the entries at ascending indexes out; the rest close up.
  std::vector<FolderEntry> EraseFolderSlots(const std::vector<int>& indexes);
  std::vector<FileEntry> EraseFileSlots(const std::vector<int>& indexes);

  // --- History (document_history.cpp)
  // Makes a change (forward) or takes it back, moving the entries between
  // the table and the change, and tells the views what it changed.
  void Apply(TableChange& change, bool forward);
  // Gives a notice to every view that hears of the tables' changes.
  void Tell(const std::function<void(ITableView&)>& notice) const;
  // Tells the views that the changes told since form a whole.
  void TellChangesDone() const;
  // Makes a new change as part of `step`.
  void Make(EditStep& step, TableChange change);
  // Records a step that changed the tables, marks the document.
  void Commit(EditStep step);
  // One step of the history taken back or made again, the views not told.
  EditStep& TakeBackStep();
  EditStep& MakeStepAgain();
  // The modified flag and title after moving through the history.
  void ShowHistoryState();
  void ClearHistory();
  // The top folder back in an empty table, as part of `step`.
  void RecreateTopFolder(EditStep& step);
  // Runs `files`, then `each` on every folder at its index as the steps
  // before left it (with `target` followed the same way), and joins the
  // steps they made into one named `name`; folders gone are passed over.
  Outcome AsOneStep(const char* name, const std::function<Outcome()>& files, std::vector<int> folders, int target,
                    const std::function<Outcome(int folder, int target)>& each);
  // The highest ID among a folder's files, for the next one.
  int32_t LargestId(int folder) const;

  // --- File commands (document_file_commands.cpp)
  Outcome RunSaveAsDialog();
  // The editor's Save: over a read-only archive it offers Save As instead.
  Outcome SaveOrOfferSaveAs();
  // Stores into a file that replaces (or creates) `path`, which the
  // document then describes; `saveAs` for another file than the one loaded.
  // With `changesOnly` a save of the loaded archive may change it in place.
  Outcome SaveArchive(const std::string& path, bool saveAs, bool changesOnly);
  // True when a save of the loaded archive to `path` changes it in place.
  bool SavesInPlace(const std::string& path, bool saveAs, bool changesOnly, const CRezWriter& writer) const;
  // The archive the document describes from now on; the root takes its name.
  void SetArchivePath(std::string path);
  // Appends what changed to the archive and switches its header over.
  Outcome SaveInPlace(CRezWriter& writer);
  // Takes over what a save wrote; `oldBytesKept` when the save appended to
  // the archive, so that contents it did not write are still where they were.
  void ApplyStore(const StoreResult& result, bool oldBytesKept);
  void ApplyLoad(LoadedArchive loaded, const std::string& path, const ArchiveStamp& stamp);

  std::vector<FolderEntry> m_folders;
  std::vector<FileEntry> m_files;
  ArchiveHeader m_header;
  std::string m_archivePath;
  ArchiveStamp m_archiveStamp;
  CEditHistory m_history;
  bool m_saveChangesOnly = true;
  unsigned m_saveJobs = 1;
  // Held from LockArchive to the next save, load or new document.
  CArchiveLock m_lock;
  IUiServices& m_ui;
  IProfile& m_profile;
};

}  // namespace quarry
