#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/interaction/byte_progress.h"
#include "platform/file.h"
#include "platform/interaction/replace_questions.h"
#include "platform/work_pool.h"
#include "platform/interaction/ui_services.h"
#include "transfer/entry_copy.h"
#include "transfer/output_paths.h"
#include "transfer/transfer_settings.h"

namespace quarry {

// Extraction of selected files and of whole folders to disk, into the
// default or a picked folder as the settings say. Every entry that cannot be
// written is a problem of the outcome; the others are written. When none
// could be, the extraction was refused. A file that exists at an output path
// is replaced or kept as the replace questions answer; the answers and the
// paths written hold for every extraction of one extractor. The files are
// written by as many workers as the settings say; the questions, the
// progress and the outcome stay on the calling thread, in entry order.
class CExtractor {
 public:
  CExtractor(const CQuarryDoc& doc, const TransferSettings& settings, IUiServices& ui)
      : m_doc(doc), m_settings(settings), m_ui(ui), m_questions(ui) {}

  // Files by table index; indexes that name no entry are skipped.
  Outcome ExtractFiles(const std::vector<int>& files) { return ExtractEntries(files, {}); }
  // A folder with everything below it.
  Outcome ExtractFolder(int folder);
  // Files, and folders with everything below them, as one extraction into
  // one destination; indexes that name no entry are skipped.
  Outcome ExtractEntries(const std::vector<int>& files, const std::vector<int>& folders);
  // Scripts name entries by their archive paths and expect them back there,
  // as tar does: from now on every entry, file or folder, lands at its path
  // below the destination, less its first `strip` folder names; an entry
  // with no more names than that is left out. Without it, a folder lands by
  // its own name and files below their folders' names, as in the editor.
  void KeepArchivePaths(unsigned strip) {
    m_keepPaths = true;
    m_strip = strip;
  }
  // Files written by every extraction so far, also one that a failure ended.
  size_t Written() const { return m_written; }

  // What the last extraction wrote: how many files, their bytes, and the
  // folder it wrote into (empty when none was chosen).
  size_t WrittenFiles() const { return m_written - m_writtenBefore; }
  uint64_t WrittenBytes() const { return m_writtenBytes; }
  const std::string& Destination() const { return m_destination; }

 private:
  // Held by the work still to be done in it.
  using SharedFolder = std::shared_ptr<OutputFolder>;

  // Each folder's sub-folders and files into m_subFolders and m_folderFiles;
  // the files of the trees of `folders`.
  std::vector<int> MapTrees(const std::vector<int>& folders);
  // Tells the progress how many files and bytes the command writes at most.
  void ShowTotal(const std::vector<int>& files) const;
  // The open archive and the destination; refused or cancelled when there is none.
  Outcome Prepare(CFile& archive, OutputFolder& destination);
  Outcome ChooseDestination(OutputFolder& destination);
  // Runs `walk` with the files written by workers; their ends, and every
  // problem, are taken into `outcome` in the order of the walk.
  template <typename Walk>
  void WithWorkers(CFile& archive, Outcome& outcome, Walk walk);
  // Files of one folder, below the names of that folder and its parents
  // when folders are recreated.
  void ExtractFilesOfFolder(CFile& archive, const std::vector<int>& entries, const SharedFolder& folder,
                            Outcome& outcome);
  // The folders whose names make the path of `folder`, outermost first,
  // `folder` itself last; the unnamed top folder is none of them.
  std::vector<int> PathFolders(int folder) const;
  // The names to recreate above the files of `folder` or, with
  // `withFolder` false, above `folder` itself, outermost first; false when
  // its path is too short to keep anything after the names stripped.
  bool FoldersAbove(int folder, bool withFolder, std::vector<int>& chain) const;
  // Enters the folders of `chain` one in the other below `folder`; false
  // when one could not be, with the problem said.
  bool EnterChain(const std::vector<int>& chain, const SharedFolder& folder, std::vector<SharedFolder>& entered,
                  Outcome& outcome);
  void KeepStoredTimes(const std::vector<int>& chain, const std::vector<SharedFolder>& entered);
  // A folder with everything below it, into `destination`; `depth` is the
  // number of names in its archive path.
  void ExtractTree(CFile& archive, int top, size_t depth, SharedFolder destination, Outcome& outcome);
  // The folder `name` in `parent` for the archive folder `folder`; false,
  // with the problem said, when it is not to be written into.
  bool EnterFolder(int folder, const std::string& name, const OutputFolder& parent, SharedFolder& entered,
                   Outcome& outcome);
  // Once nothing more is written into it.
  void KeepStoredTime(int folder, const SharedFolder& here);
  // One file, written by a worker; a file that cannot be written is a problem of `outcome`.
  void Extract(CFile& archive, int file, const SharedFolder& folder, Outcome& outcome);
  // How the copy of `file` ended, in its turn.
  void Ended(const EntryCopy& copy, int file, const OutputFolder& folder, Outcome& outcome);
  // A problem, in its turn after the files before it.
  void Problem(Outcome& outcome, std::string text);
  // Something done on the calling thread once every file before it is written.
  void InTurn(std::function<void()> finish);
  // Gives the files gathered to a worker.
  void GiveBatch();
  // False when another entry went to `name` in `folder` before: the archive
  // holds two entries of one name there. Files count as their index, folders
  // as -1 - index.
  bool ClaimOutput(const OutputFolder& folder, const std::string& name, int entry, Outcome& outcome);

  const CQuarryDoc& m_doc;
  const TransferSettings& m_settings;
  IUiServices& m_ui;
  // Each folder's sub-folders and files, made once per folder extraction.
  std::vector<std::vector<int>> m_subFolders;
  std::vector<std::vector<int>> m_folderFiles;
  bool m_keepPaths = false;
  unsigned m_strip = 0;
  // Files written by every extraction, and by those before the last one.
  size_t m_written = 0;
  size_t m_writtenBefore = 0;
  uint64_t m_writtenBytes = 0;
  std::string m_destination;
  CReplaceQuestions m_questions;
  // The workers of the running command, and the bytes they wrote.
  COrderedWork* m_work = nullptr;
  CByteProgress* m_bytes = nullptr;
  // Files of one folder planned but not yet given to a worker: each worker
  // writes a few files of one folder in turn, so that workers write into
  // different folders and seldom wait for each other's changes to one.
  using Planned = std::pair<int, std::shared_ptr<const EntryPlan>>;
  struct Batch {
    SharedFolder folder;
    std::vector<Planned> files;
    uint64_t bytes = 0;
    size_t diskFiles = 0;
  };
  Batch m_batch;
  size_t m_batchLimit = 1;
  // The archive read and the outcome of the running command.
  CFile* m_archive = nullptr;
  Outcome* m_outcome = nullptr;
  // The outputs taken so far, and by which entry: a disk folder (device and
  // inode) and a name in it, never whole paths, which grow with the depth.
  std::map<std::tuple<uint64_t, uint64_t, std::string>, int> m_outputs;
};

}  // namespace quarry
