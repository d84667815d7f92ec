// diff: how a second archive differs from a first, with diff's exit statuses.
#include <string>

#include "archive/archive_diff.h"
#include "archive/quarry_doc.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/text_output.h"

#include <nlohmann/json.hpp>

namespace quarry::cli {

namespace {

// Differ: 1, as diff and cmp say it.
constexpr int kExitDiffer = 1;

// Joins the names of the differing properties with commas, in the fixed order of the list: a new
// size and time give "size,time".
std::string WhatChanged(const ArchiveDifference::Changed& changed) {
  std::string what;
  for (const auto& [differs, name] : {std::pair{changed.size, "size"}, std::pair{changed.time, "time"},
                                      std::pair{changed.contents, "contents"}}) {
    if (!differs) continue;
    if (!what.empty()) what += ",";
    what += name;
  }
  return what;
}

// One record a line with tabs between the fields, grouped by kind of difference; four empty lists
// give an empty text.
std::string DifferenceText(const ArchiveDifference& d) {
  std::string out;
  for (const std::string& path : d.removed) out += "removed\t" + EscapeForLine(path) + "\n";
  for (const std::string& path : d.added) out += "added\t" + EscapeForLine(path) + "\n";
  for (const auto& changed : d.changed) {
    out += "changed\t" + EscapeForLine(changed.path) + "\t" + WhatChanged(changed) + "\n";
  }
  for (const auto& renamed : d.renamed) {
    out += "renamed\t" + EscapeForLine(renamed.from) + "\t" + EscapeForLine(renamed.to) + "\n";
  }
  return out;
}

std::string DifferenceJson(const ArchiveDifference& d) {
  nlohmann::json changed = nlohmann::json::array();
  for (const auto& c : d.changed) {
    changed.push_back({{"path", c.path}, {"size", c.size}, {"time", c.time}, {"contents", c.contents}});
  }
  nlohmann::json renamed = nlohmann::json::array();
  for (const auto& r : d.renamed) renamed.push_back({{"from", r.from}, {"to", r.to}});
  const nlohmann::json all{{"equal", d.Equal()},
                           {"removed", d.removed},
                           {"added", d.added},
                           {"changed", std::move(changed)},
                           {"renamed", std::move(renamed)}};
  // Names need not be valid UTF-8, and by default dump throws on such bytes. With this handler
  // they come out as the replacement character, so a path in the JSON may differ from the stored
  // bytes.
  return all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

// Gives each archive a session of its own, so messages name the archive they are about. The status
// comes from the comparison, not from the outcomes the sessions gathered.
int RunDiff(const Invocation& inv) {
  CCommandSession first(inv);
  CCommandSession second(inv);
  // The second archive is not tried once the first is refused. Status 2 keeps a failure apart from
  // archives that differ.
  if (!first.Open(inv.archive) || !second.Open(inv.other)) return kExitNothingDone;
  CFile firstFile;
  CFile secondFile;
  if (!first.OpenContents(firstFile) || !second.OpenContents(secondFile)) return kExitNothingDone;
  const ArchiveDifference difference =
      CompareArchives(first.Doc(), firstFile, second.Doc(), secondFile, inv.byContents);
  // Output that could not be written outranks the result of the comparison, so a script doesn't
  // take cut-off output for a full answer.
  if (!WriteOut(inv.json ? DifferenceJson(difference) : DifferenceText(difference))) return kExitNothingDone;
  return difference.Equal() ? kExitDone : kExitDiffer;
}

}  // namespace quarry::cli
