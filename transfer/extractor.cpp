#include "transfer/extractor.h"

#include <algorithm>
#include <unordered_map>

#include "archive/document_messages.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "transfer/entry_copy.h"
#include "transfer/folder_browser.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

// File extraction recreates at most this many folder names above the files.
constexpr size_t kMaxChainNames = 20;
// A folder extraction keeps at most this many output folders open above the
// one it writes into: a deep tree would run out of descriptors.
constexpr size_t kHeldFolders = 32;
// A worker's batch: a few files of one folder, of bounded contents, each of
// them holding at most a few disk files open.
constexpr size_t kBatchFiles = 128;
constexpr uint64_t kBatchBytes = 16u << 20;
constexpr size_t kBatchDiskFiles = 4;

// The title up to its first ".rez"; empty when it has none.
std::string ProjectName(const std::string& title) {
  const size_t end = title.find(".rez");
  return end == std::string::npos ? std::string() : title.substr(0, end);
}

}  // namespace

Outcome CExtractor::ChooseDestination(OutputFolder& destination) {
  std::string base;
  if (m_settings.ExtractDefault == 1) {
    // An empty default would put every output file at the file system's root.
    if (m_settings.DefaultFolder.empty()) return Outcome::Refused(msg::kNoDefaultFolder);
    base = m_settings.DefaultFolder;
  } else {
    base = CFolderBrowser(m_ui).BrowseForFolder(nullptr, msg::kSelectExtractionFolder);
    if (base.empty()) return Outcome::Cancelled();
  }
  destination = OpenDestination(base);
  const std::string project = ProjectName(m_doc.GetTitle());
  if (destination.Usable() && m_settings.ProjectFolder == 1 && IsStorableDiskName(project)) {
    destination = EnterOutputFolder(destination, project);
  }
  m_destination = destination.path.Text();
  // Nothing could be written anywhere: one message instead of one per file.
  if (!destination.Usable()) {
    return Outcome::Refused(
        Format(msg::kCantOpenDestination, destination.path.Text().c_str(), ErrorReason(destination.error).c_str()));
  }
  return Outcome{};
}

Outcome CExtractor::Prepare(CFile& archive, OutputFolder& destination) {
  m_writtenBefore = m_written;
  m_writtenBytes = 0;
  m_destination.clear();
  // Contents come only from the very file the tables describe.
  switch (m_doc.OpenArchive(archive)) {
    case CQuarryDoc::ArchiveAccess::kOpen: return ChooseDestination(destination);
    case CQuarryDoc::ArchiveAccess::kChanged:
      return Outcome::Refused(Format(msg::kArchiveChanged, m_doc.ArchivePath().c_str()));
    case CQuarryDoc::ArchiveAccess::kCannotOpen: break;
  }
  return Outcome::Refused(m_doc.CannotOpenArchiveText(archive));
}

template <typename Walk>
void CExtractor::WithWorkers(CFile& archive, Outcome& outcome, Walk walk) {
  const unsigned jobs = JobsFor(m_settings.Jobs);
  // Outlives the workers that count into it.
  CByteProgress bytes(m_ui);
  COrderedWork work(jobs);
  work.PollWhileWaiting([&bytes] { bytes.Poll(); });
  m_work = &work;
  m_bytes = &bytes;
  m_archive = &archive;
  m_outcome = &outcome;
  // One job writes each file as soon as it is planned, as always.
  m_batchLimit = jobs > 1 ? kBatchFiles : 1;
  struct Unset {
    CExtractor& extractor;
    ~Unset() {
      extractor.m_work = nullptr;
      extractor.m_bytes = nullptr;
      extractor.m_archive = nullptr;
      extractor.m_outcome = nullptr;
      extractor.m_batch = Batch{};
    }
  } unset{*this};
  try {
    walk();
  } catch (...) {
    // A failure of an earlier file, still to be taken, is the one that ends the command.
    work.Abandon();
    throw;
  }
  InTurn({});
  work.Finish();
  outcome.RefuseIfNothingChanged(WrittenFiles() > 0);
}

Outcome CExtractor::ExtractEntries(const std::vector<int>& files, const std::vector<int>& folders) {
  CFile archive;
  OutputFolder folder;
  Outcome outcome = Prepare(archive, folder);
  if (!outcome.Succeeded()) return outcome;
  ProgressScope progress(m_ui, msg::kExtractingFiles);
  std::vector<int> trees;
  for (int f : folders) {
    if (f >= 0 && f < m_doc.FolderCount()) trees.push_back(f);
  }
  std::vector<int> all = MapTrees(trees);
  all.insert(all.end(), files.begin(), files.end());
  ShowTotal(all);

  // Files found in several folders each go below their own folder's names,
  // a folder's files together, in the order their first one was chosen.
  std::vector<std::vector<int>> groups;
  std::unordered_map<int, size_t> groupOf;
  for (int i : files) {
    if (i < 0 || i >= m_doc.FileCount()) continue;
    const int holder = m_settings.ExtractFolder == 1 ? m_doc.Files()[i].folder : 0;
    const auto [group, added] = groupOf.emplace(holder, groups.size());
    if (added) groups.emplace_back();
    groups[group->second].push_back(i);
  }
  const auto destination = std::make_shared<OutputFolder>(std::move(folder));
  WithWorkers(archive, outcome, [&] {
    for (const std::vector<int>& entries : groups) ExtractFilesOfFolder(archive, entries, destination, outcome);
    for (int top : trees) {
      std::vector<int> chain;
      std::vector<SharedFolder> entered;
      if (m_settings.ExtractFolder == 1) FoldersAbove(top, false, chain);
      if (EnterChain(chain, destination, entered, outcome)) {
        ExtractTree(archive, top, PathFolders(top).size(), entered.empty() ? destination : entered.back(), outcome);
      }
      KeepStoredTimes(chain, entered);
    }
  });
  archive.Close();
  return outcome;
}

void CExtractor::ExtractFilesOfFolder(CFile& archive, const std::vector<int>& entries, const SharedFolder& folder,
                                      Outcome& outcome) {
  std::vector<int> chain;
  std::vector<SharedFolder> entered;
  if (m_settings.ExtractFolder == 1 && !entries.empty() && !FoldersAbove(m_doc.Files()[entries.front()].folder, true, chain)) {
    return;
  }
  if (EnterChain(chain, folder, entered, outcome)) {
    for (int i : entries) Extract(archive, i, entered.empty() ? folder : entered.back(), outcome);
  }
  KeepStoredTimes(chain, entered);
}

std::vector<int> CExtractor::PathFolders(int folder) const {
  std::vector<int> chain;
  // A parent always stands before its sub-folder: anything else is no path.
  for (int f = folder; f > 0 && f < m_doc.FolderCount(); f = m_doc.Folders()[f].parent) {
    chain.push_back(f);
    if (m_doc.Folders()[f].parent >= f) break;
  }
  return {chain.rbegin(), chain.rend()};
}

bool CExtractor::FoldersAbove(int folder, bool withFolder, std::vector<int>& chain) const {
  chain = PathFolders(folder);
  if (!withFolder && !chain.empty()) chain.pop_back();
  if (!m_keepPaths && !withFolder) chain.clear();
  // A file's name, or the folder's own, is one name more than the chain.
  const bool kept = chain.size() >= m_strip;
  if (m_keepPaths) chain.erase(chain.begin(), chain.begin() + std::min<size_t>(m_strip, chain.size()));
  if (!kept) return false;
  if (chain.size() > kMaxChainNames) chain.erase(chain.begin(), chain.end() - kMaxChainNames);
  return true;
}

bool CExtractor::EnterChain(const std::vector<int>& chain, const SharedFolder& folder,
                            std::vector<SharedFolder>& entered, Outcome& outcome) {
  for (int f : chain) {
    SharedFolder next;
    if (!EnterFolder(f, m_doc.Folders()[f].name, entered.empty() ? *folder : *entered.back(), next, outcome)) {
      return false;
    }
    entered.push_back(std::move(next));
  }
  return true;
}

void CExtractor::KeepStoredTimes(const std::vector<int>& chain, const std::vector<SharedFolder>& entered) {
  for (size_t depth = entered.size(); depth-- > 0;) KeepStoredTime(chain[depth], entered[depth]);
}

Outcome CExtractor::ExtractFolder(int folder) {
  if (folder < 0 || folder >= m_doc.FolderCount()) return Outcome{};
  return ExtractEntries({}, {folder});
}

std::vector<int> CExtractor::MapTrees(const std::vector<int>& folders) {
  const int count = m_doc.FolderCount();
  m_subFolders.assign(count, {});
  m_folderFiles.assign(count, {});
  if (folders.empty()) return {};
  for (int i = 1; i < count; ++i) {
    const int32_t parent = m_doc.Folders()[i].parent;
    // A sub-folder always stands after its parent in the table.
    if (parent >= 0 && parent < i) m_subFolders[parent].push_back(i);
  }
  for (int i = 0; i < m_doc.FileCount(); ++i) {
    const int32_t holder = m_doc.Files()[i].folder;
    if (holder >= 0 && holder < count) m_folderFiles[holder].push_back(i);
  }
  // A sub-folder stands after its parent, so one pass marks the whole trees.
  std::vector<bool> inside(count, false);
  for (int folder : folders) inside[folder] = true;
  std::vector<int> below;
  for (int i = 0; i < count; ++i) {
    const int32_t parent = m_doc.Folders()[i].parent;
    if (parent >= 0 && parent < i && inside[parent]) inside[i] = true;
    if (inside[i]) below.insert(below.end(), m_folderFiles[i].begin(), m_folderFiles[i].end());
  }
  return below;
}

void CExtractor::ShowTotal(const std::vector<int>& files) const {
  size_t count = 0;
  uint64_t bytes = 0;
  for (int i : files) {
    if (i < 0 || i >= m_doc.FileCount()) continue;
    ++count;
    bytes += m_doc.Files()[i].size;
  }
  m_ui.SetProgressTotal(count, bytes);
}

void CExtractor::ExtractTree(CFile& archive, int top, size_t depth, SharedFolder destination, Outcome& outcome) {
  // A stack of the folders begun instead of a call per level: a deep tree
  // would run out of stack. `outputs` holds the disk folders entered, the
  // destination first; a folder without one of its own writes into the last.
  struct Level {
    int folder;
    size_t depth;
    bool ownOutput;
    bool releasedAbove;
    size_t nextSub = 0;
  };
  std::vector<Level> levels;
  std::vector<SharedFolder> outputs;
  outputs.push_back(std::move(destination));
  const auto begin = [&](int folder, size_t at) {
    if (outcome.kind == Outcome::kCancelled) return;
    const std::string& name = m_doc.Folders()[folder].name;
    // Kept at archive paths, a folder is one of their names unless stripped;
    // the top folder never is.
    const bool named = m_keepPaths ? at > m_strip : name.find(".rez") == std::string::npos;
    if (m_settings.ExtractFolder != 1 || !named) {
      levels.push_back({folder, at, false, false});
      return;
    }
    SharedFolder here;
    if (!EnterFolder(folder, name, *outputs.back(), here, outcome)) return;
    // Deep down, the folder above is let go meanwhile and found again from
    // this one; the files written into it are all done first.
    const bool release = outputs.size() > kHeldFolders;
    if (release) {
      InTurn({});
      m_work->Finish();
      ReleaseOutputFolder(*outputs.back());
    }
    outputs.push_back(std::move(here));
    levels.push_back({folder, at, true, release});
  };
  begin(top, depth);
  while (!levels.empty()) {
    Level& level = levels.back();
    const std::vector<int>& subs = m_subFolders[level.folder];
    // Sub-folders first, depth first in table order, then the folder's own files.
    if (level.nextSub < subs.size()) {
      begin(subs[level.nextSub++], level.depth + 1);
      continue;
    }
    // Files whose paths are all stripped away are left out.
    const bool filesKept = !m_keepPaths || m_settings.ExtractFolder != 1 || level.depth >= m_strip;
    if (filesKept) {
      for (int i : m_folderFiles[level.folder]) Extract(archive, i, outputs.back(), outcome);
    }
    if (level.ownOutput) {
      KeepStoredTime(level.folder, outputs.back());
      const SharedFolder here = std::move(outputs.back());
      outputs.pop_back();
      if (level.releasedAbove) {
        // The work under way holds the folders left deep down open: it ends
        // first, so that they are not more than the descriptors at hand.
        InTurn({});
        m_work->Finish();
        ReturnToOutputFolder(*outputs.back(), *here);
      }
    }
    levels.pop_back();
  }
}

bool CExtractor::EnterFolder(int folder, const std::string& name, const OutputFolder& parent, SharedFolder& entered,
                             Outcome& outcome) {
  // Its files would land somewhere else than in a folder of its name.
  if (!IsStorableDiskName(name)) {
    Problem(outcome, Format(msg::kUnsafeFolderName, name.c_str(), parent.path.Text().c_str(),
                            Translated(msg::kNoFolderName).c_str()));
    return false;
  }
  if (!ClaimOutput(parent, name, -1 - folder, outcome)) return false;
  OutputFolder made = EnterOutputFolder(parent, name);
  if (!made.Usable()) {
    Problem(outcome, Format(msg::kCantCreateFolder, made.path.Text().c_str(), ErrorReason(made.error).c_str()));
    return false;
  }
  entered = std::make_shared<OutputFolder>(std::move(made));
  return true;
}

void CExtractor::KeepStoredTime(int folder, const SharedFolder& here) {
  // Written into last, the folder keeps the time the archive gives it, when
  // it gives one: once every file in it is written.
  const int32_t time = m_doc.Folders()[folder].time;
  if (time != 0) InTurn([here, time] { here->handle.SetModifiedTime(time); });
}

bool CExtractor::ClaimOutput(const OutputFolder& folder, const std::string& name, int entry, Outcome& outcome) {
  // Nothing goes into a folder that is not there; the copy says why.
  if (!folder.Usable()) return true;
  const auto [taken, fresh] = m_outputs.emplace(std::make_tuple(folder.device, folder.inode, name), entry);
  if (fresh || taken->second == entry) return true;
  Problem(outcome, Format(msg::kSameNameTwice, JoinPath(folder.path.Text(), name).c_str()));
  return false;
}

void CExtractor::Problem(Outcome& outcome, std::string text) {
  InTurn([&outcome, text = std::move(text)] { outcome.AddProblem(text); });
}

void CExtractor::InTurn(std::function<void()> finish) {
  if (!m_batch.files.empty()) GiveBatch();
  if (finish) m_work->Add({}, std::move(finish));
}

void CExtractor::GiveBatch() {
  // The work and its finish share the files and their ends.
  auto files = std::make_shared<const std::vector<Planned>>(std::move(m_batch.files));
  auto copies = std::make_shared<std::vector<EntryCopy>>();
  const SharedFolder folder = std::move(m_batch.folder);
  m_batch = Batch{};
  CFile& archive = *m_archive;
  Outcome& outcome = *m_outcome;
  CByteProgress* bytes = m_bytes;
  m_work->Add(
      [this, &archive, folder, files, copies, bytes] {
        for (const auto& [file, plan] : *files) {
          // Asked to stop within a file: the rest are not begun.
          copies->push_back(bytes && bytes->Stopped() ? EntryCopy{EntryCopy::kCancelled, {}}
                                                      : WriteEntry(archive, m_doc.Files()[file], *folder, *plan, bytes));
        }
      },
      [this, folder, files, copies, &outcome] {
        for (size_t i = 0; i < copies->size(); ++i) Ended((*copies)[i], (*files)[i].first, *folder, outcome);
      });
}

void CExtractor::Extract(CFile& archive, int file, const SharedFolder& folder, Outcome& outcome) {
  // Cancelled, the files already written stay: each is whole.
  if (outcome.kind == Outcome::kCancelled) return;
  const FileEntry& entry = m_doc.Files()[file];
  if ((m_bytes && m_bytes->Stopped()) || !m_ui.StepProgress(entry.name, entry.size)) {
    // The files shown before are still written, as with one job: the
    // workers stop once they are, and begin no other.
    outcome.kind = Outcome::kCancelled;
    return;
  }
  if (!ClaimOutput(*folder, entry.name, file, outcome)) return;
  // Asked here, in the order of the entries; written by a worker.
  auto plan = std::make_shared<const EntryPlan>(PlanEntry(archive, entry, *folder, m_questions));
  if (plan->decided.end != EntryCopy::kWritten) {
    // The entries after it are not asked about.
    if (plan->decided.end == EntryCopy::kCancelled) outcome.kind = Outcome::kCancelled;
    InTurn([this, plan, file, folder, &outcome] { Ended(plan->decided, file, *folder, outcome); });
    return;
  }
  if (m_batch.folder != folder) InTurn({});
  m_batch.folder = folder;
  m_batch.bytes += entry.size;
  if (plan->disk) ++m_batch.diskFiles;
  m_batch.files.emplace_back(file, std::move(plan));
  if (m_batch.files.size() >= m_batchLimit || m_batch.bytes >= kBatchBytes || m_batch.diskFiles >= kBatchDiskFiles) {
    InTurn({});
  }
}

void CExtractor::Ended(const EntryCopy& copy, int file, const OutputFolder& folder, Outcome& outcome) {
  switch (copy.end) {
    case EntryCopy::kWritten:
      ++m_written;
      m_writtenBytes += m_doc.Files()[file].size;
      break;
    case EntryCopy::kFailed: outcome.AddProblem(copy.problem); break;
    case EntryCopy::kKept:
      outcome.skipped.push_back(Format(msg::kKeptOnDisk, OutputPathOf(m_doc.Files()[file], folder).c_str()));
      break;
    case EntryCopy::kCancelled: outcome.kind = Outcome::kCancelled; break;
  }
}

}  // namespace quarry
