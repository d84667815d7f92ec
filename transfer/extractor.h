#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/file.h"
#include "platform/replace_questions.h"
#include "platform/ui_services.h"
#include "transfer/output_paths.h"
#include "transfer/transfer_settings.h"

namespace quarry {

// Extraction of selected files and of whole folders to disk, into the
// default or a picked folder as the settings say. Every entry that cannot be
// written is a problem of the outcome; the others are written. When none
// could be, the extraction was refused. A file that exists at an output path
// is replaced or kept as the replace questions answer; the answers and the
// paths written hold for every extraction of one extractor.
class CExtractor {
 public:
  CExtractor(const CQuarryDoc& doc, const TransferSettings& settings, IUiServices& ui)
      : m_doc(doc), m_settings(settings), m_ui(ui), m_questions(ui) {}

  // Files by table index; indexes that name no entry are skipped.
  Outcome ExtractFiles(const std::vector<int>& files);
  // A folder with everything below it.
  Outcome ExtractFolder(int folder);

 private:
  // The open archive and the destination; refused or cancelled when there is none.
  Outcome Prepare(CFile& archive, OutputFolder& destination);
  Outcome ChooseDestination(OutputFolder& destination);
  // Files of one folder, below the names of that folder and its parents
  // when folders are recreated.
  void ExtractFilesOfFolder(CFile& archive, const std::vector<int>& entries, const OutputFolder& folder,
                            Outcome& outcome);
  // A folder with everything below it, into `destination`.
  void ExtractTree(CFile& archive, int top, OutputFolder destination, Outcome& outcome);
  // The folder `name` in `parent` for the archive folder `folder`; false,
  // with the problem said, when it is not to be written into.
  bool EnterFolder(int folder, const std::string& name, const OutputFolder& parent, OutputFolder& entered,
                   Outcome& outcome);
  // Once nothing more is written into it.
  void KeepStoredTime(int folder, const OutputFolder& here) const;
  // One file; a file that cannot be written is a problem of `outcome`.
  void Extract(CFile& archive, int file, const OutputFolder& folder, Outcome& outcome);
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
  // Files written by the running command.
  size_t m_written = 0;
  CReplaceQuestions m_questions;
  // The outputs taken so far, and by which entry: a disk folder (device and
  // inode) and a name in it, never whole paths, which grow with the depth.
  std::map<std::tuple<uint64_t, uint64_t, std::string>, int> m_outputs;
};

}  // namespace quarry
