/*
 * Turns the command line into an Invocation, and an Invocation into the settings for a transfer.
 * ParseArguments binds each command's options to fields of the caller's Invocation, has the
 * command word checked so that a typing slip gets a suggestion, lets CLI11 parse, and then applies
 * the rules that were not declared to CLI11, such as extract with -O becoming cat. It returns -1
 * when the command is to be run and an exit status when the program is finished. SettingsFor reads
 * the filled Invocation, so it belongs after a parse that returned -1.
 */
#include "cli/arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "cli/command_line_ui.h"
#include "cli/command_session.h"
#include "platform/work_pool.h"
#include "quarry_version.h"


namespace quarry::cli {

namespace {

// ARCHIVE is added before a command's own positionals, and CLI11 fills positionals in the order
// they were added, so the archive comes first in every command made here.
CLI::App* AddCommand(CLI::App& app, const char* name, const char* description, Invocation& inv) {
  CLI::App* command = app.add_subcommand(name, description);
  command->add_option("ARCHIVE", inv.archive, "the REZ archive")->required();
  // Runs during the parse, once this command has been seen. Only the pointer `name` is captured,
  // so callers must pass text that outlives the parse, as string literals do.
  command->callback([&inv, name] { inv.command = name; });
  return command;
}

// Without --jobs the field keeps its initial value. The help text spells out the limit that the
// check takes from kMaxJobs, so the two have to change together.
void AddJobsOption(CLI::App* command, Invocation& inv) {
  command->add_option("--jobs", inv.jobs,
                      "Threads to spread the work on files over, 1 to 16 (default: one per core, at most 16); "
                      "1 writes one file at a time")
      ->check(CLI::Range(1u, kMaxJobs));
}

// Edits (insert, delete, replace one character) that turn `a` into `b`.
size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough: row[j] is the cost of turning the part of `a` read so
  // far into the first j characters of `b`. It starts as 0, 1, 2 and so on, the insertions needed
  // from an empty `a`.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // Before this write row[j] still belongs to the previous row (delete), row[j - 1] is already
      // of this row (insert), and `diagonal` holds the previous row's j - 1 (replace or keep). For
      // "rn" and "rm" the row goes 0 1 2, then 1 0 1, then 2 1 1, so the distance is 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The first word that is no option names the command; one the program does
// not have is said so, with the nearest it has when one is near.
bool KnownCommand(CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // After "--" no word is an option any more, so the decision is left to the parser.
    if (word == "--") return true;
    if (word.starts_with('-')) continue;
    std::string nearest;
    size_t best = 3;  // farther than two edits is no typing slip
    // The empty filter asks for every registered command; called without an argument, CLI11 lists
    // only those already parsed, and nothing is parsed yet.
    for (const CLI::App* command : app.get_subcommands({})) {
      const std::string& name = command->get_name();
      if (name == word) return true;
      const size_t distance = EditDistance(word, name);
      // Strictly less, so the command added first wins a tie: "xx" is two edits from both "rm" and
      // "cp", and "rm" is suggested.
      if (distance < best) {
        best = distance;
        nearest = name;
      }
    }
    PrintError(std::string(word) + ": no such command" +
               (nearest.empty() ? std::string("; see --help") : "; did you mean '" + nearest + "'?"));
    return false;
  }
  // No command word at all, as with --help alone: the parser prints the help or reports what is
  // missing.
  return true;
}

}  // namespace

int ParseArguments(int argc, char** argv, Invocation& inv) {
  CLI::App app{"quarry-cli: REZ resource archives from the command line.\n"
               "Archive paths are folder names joined with \"/\" below the top folder\n"
               "(\"\" or \"/\" is the top folder), a file's path ends in its name.\n"
               "Exit status: 0 done, 1 done but some entry was reported, 2 nothing done;\n"
               "diff: 0 equal, 1 different, 2 trouble.",
               "quarry-cli"};
  // Exactly one command per run, which is why commands can share fields of `inv`: `destination` is
  // DEST for extract and DIR for mount and unmount.
  app.require_subcommand(1);
  // Archive paths begin with "/": never options in the Windows style, there too.
  app.allow_windows_style_options(false);
  app.add_flag("-q,--quiet", inv.quiet, "Show no progress, even on a terminal");
  app.add_flag("--full", inv.full,
               "Write a changed archive again whole, in its compact layout, instead of appending only the changes");
  app.set_version_flag("--version", "Quarry " QUARRY_VERSION, "Print the version and exit");
  // Lets -q and --full stand after the command name too. CLI11 subcommands copy this setting from
  // their parent when they are created, so it must come before the first AddCommand.
  app.fallthrough();

  CLI::App* list = AddCommand(app, "list", "Print the file entries: path, size, type, ID, time, offset", inv);
  list->add_flag("--json", inv.json, "Print header, folders and files as one JSON object");
  list->add_flag("-l,--long", inv.longListing,
                 "One line per folder and file: size, local time, type and path, in tree order");
  list->add_option("--match", inv.patterns,
                   "Only files whose name contains PATTERN, or matches it when it holds * or ?; "
                   "with a / the whole path, ** for any folders (case ignored; repeatable)");

  AddCommand(app, "info", "Print the header values and the folder and file counts", inv);
  AddCommand(app, "verify", "Check that every entry's contents lie inside the contents area and the file and overlap no other's, and that every name can be extracted", inv);

  const auto importOptions = [&inv](CLI::App* command) {
    command
        ->add_option_function<std::string>(
            "--sub-folders",
            [&inv](const std::string& word) {
              // The check below admits only the two words, so anything but "never" is "always".
              // When the option is absent this does not run, and the field's initial value is the
              // default.
              inv.subFolders = word == "never" ? SubFolderChoice::kNever : SubFolderChoice::kInclude;
            },
            "Include the sub-folders of disk folders (default always)")
        ->check(CLI::IsMember({"always", "never"}));
    command
        ->add_option_function<std::string>(
            "--start",
            [&inv](const std::string& word) {
              inv.start = word == "selected" ? StartFolderChoice::kSelectedFolder : StartFolderChoice::kNewFolder;
            },
            "new: a disk folder becomes a new archive folder (default); "
            "selected: its files go straight into the target folder")
        ->check(CLI::IsMember({"new", "selected"}));
    command->add_flag("--keep-existing", inv.keepExisting,
                      "Keep entries whose names are taken instead of replacing them (exit status 1)");
    command->add_option("DISKPATH", inv.paths, "disk files and folders, inserted in order")->required();
  };
  CLI::App* create = AddCommand(app, "create", "Make a new archive from disk files and folders", inv);
  importOptions(create);
  AddJobsOption(create, inv);
  CLI::App* add = AddCommand(app, "add", "Insert disk files and folders into an archive", inv);
  add->add_option("--to", inv.folder, "the archive folder to insert into (default: the top folder)");
  importOptions(add);
  AddJobsOption(add, inv);

  CLI::App* extract = AddCommand(app, "extract", "Extract the whole archive, or the named folders and files", inv);
  // Not marked as required, because -O takes no DEST; the test after the parse asks for it
  // otherwise.
  extract->add_option("DEST", inv.destination, "the disk folder to extract into (none with -O)");
  extract->add_flag("-O,--to-stdout", inv.toStandardOutput,
                    "Write the named files' contents to standard output instead, as cat does");
  extract->add_flag("--flat", inv.flat, "Write every file straight into DEST, recreating no folder names");
  extract->add_option("--strip-components", inv.stripComponents,
                      "Drop the first N folder names of every archive path; entries with no more are left out")
      ->check(CLI::NonNegativeNumber);
  extract->add_flag("--project", inv.project, "First make a folder named after the archive inside DEST");
  extract->add_flag("--keep-existing", inv.keepExisting,
                    "Keep files that exist in DEST instead of replacing them (exit status 1)");
  extract->add_option("--match", inv.patterns, "Also the files that PATTERN matches, as list --match does (repeatable)");
  AddJobsOption(extract, inv);
  extract->add_option("ARCHIVEPATH", inv.paths, "archive folders and files (default: everything)");

  CLI::App* cat = AddCommand(app, "cat", "Write the contents of archive files to standard output, one after the other", inv);
  cat->add_option("--match", inv.patterns, "Also the files that PATTERN matches, as list --match does (repeatable)");
  cat->add_option("ARCHIVEPATH", inv.paths, "the files, in order");

  CLI::App* mkdir = AddCommand(app, "mkdir", "Create an empty archive folder", inv);
  mkdir->add_flag("-p,--parents", inv.parents, "Make missing parent folders too; a folder that exists is no error");
  mkdir->add_option("FOLDERPATH", inv.folder, "the new folder's path; its parent must exist, unless -p")->required();
  CLI::App* rm = AddCommand(app, "rm", "Delete archive files, and folders with everything in them", inv);
  rm->add_flag("--all", inv.all, "Allow the top folder (\"\" or \"/\") among the paths: the archive is emptied");
  rm->add_option("--match", inv.patterns, "Also the files that PATTERN matches, as list --match does (repeatable)");
  rm->add_option("ARCHIVEPATH", inv.paths, "the files and folders to delete");
  CLI::App* cp = AddCommand(app, "cp", "Copy archive files and folders into an archive folder, with new IDs", inv);
  // Sources and target folder arrive in one list, the folder last, hence at least two words. The
  // upper bound is CLI11's own limit for a list.
  cp->add_option("ARCHIVEPATH", inv.paths, "the files and folders to copy, then the folder to copy them into")
      ->required()
      ->expected(2, CLI::detail::expected_max_vector_size);
  CLI::App* rename = AddCommand(app, "rename", "Give an archive folder or file a new name", inv);
  rename->add_option("ARCHIVEPATH", inv.entry, "the folder or file")->required();
  rename->add_option("NEWNAME", inv.newName, "its new name (one name, not a path)")->required();
  CLI::App* diff = AddCommand(app, "diff", "List the files and folders added, removed, changed and renamed from ARCHIVE to OTHER", inv);
  diff->add_option("OTHER", inv.other, "the archive to compare with")->required();
  diff->add_flag("--contents", inv.byContents, "Compare the files' bytes, not their sizes and times");
  diff->add_flag("--json", inv.json, "Print the differences as one JSON object");
  CLI::App* repack = AddCommand(app, "repack", "Load the archive and save it again, to itself or to OUT", inv);
  repack->add_option("OUT", inv.output, "the archive to write instead");
  AddJobsOption(repack, inv);

  CLI::App* mount = AddCommand(app, "mount", "Show the archive as a read-only folder at DIR (FUSE)", inv);
  mount->add_option("DIR", inv.destination, "an empty folder to mount on")->required();
  mount->add_flag("-f,--foreground", inv.foreground, "Stay in the foreground until unmounted or interrupted");
  mount->add_flag("--write", inv.write, "Write changes back to the archive (not available yet)");
  // Made without AddCommand because it takes no ARCHIVE, so it has to set the command name itself.
  CLI::App* unmount = app.add_subcommand("unmount", "Unmount a folder that mount made, as fusermount3 -u DIR does");
  unmount->add_option("DIR", inv.destination, "the mounted folder")->required();
  unmount->callback([&inv] { inv.command = "unmount"; });

  // Has to precede the parse, which would otherwise report an unknown word in CLI11's own terms,
  // without a suggestion.
  if (!KnownCommand(app, argc, argv)) return kExitNothingDone;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help and --version; exit() prints the text and returns 0 for those.
    // Its various error codes are folded into the one status for nothing done.
    return app.exit(error) == 0 ? kExitDone : kExitNothingDone;
  }
  if (inv.command == "extract") {
    // With -O, "a.rez x y" was parsed as DEST "x" and paths "y"; putting "x" back in front
    // restores the typed order "x", "y". This must come before the cat test below, which then also
    // covers an extract -O that names no file.
    if (inv.toStandardOutput) {
      // There is no DEST: what stands in its place is the first file.
      if (!inv.destination.empty()) inv.paths.insert(inv.paths.begin(), inv.destination);
      inv.destination.clear();
      inv.command = "cat";
    }
    // The command is tested again since it may have just become cat. A DEST typed as "" counts as
    // missing too.
    if (inv.command == "extract" && inv.destination.empty()) {
      PrintError("extract: DEST is required (or -O to write to standard output)");
      return kExitNothingDone;
    }
  }
  // --all alone is not enough: emptying the archive still takes "/" or "" among the paths.
  if (inv.command == "rm" && inv.paths.empty() && inv.patterns.empty()) {
    PrintError("rm: name at least one ARCHIVEPATH or --match PATTERN");
    return kExitNothingDone;
  }
  if (inv.command == "cat" && inv.paths.empty() && inv.patterns.empty()) {
    PrintError("cat: name at least one ARCHIVEPATH or --match PATTERN");
    return kExitNothingDone;
  }
  return -1;
}

// --keep-existing and --strip-components are not carried over, so code that needs them must read
// them from the Invocation.
TransferSettings SettingsFor(const Invocation& inv) {
  TransferSettings settings;
  settings.AddSubFolders = inv.subFolders;
  settings.CreateRootFolder = inv.start;
  settings.ExtractDefault = 1;
  settings.DefaultFolder = inv.destination;
  // Stored the other way round from the option: --flat gives 0, and the default of recreating
  // folders gives 1.
  settings.ExtractFolder = inv.flat ? 0 : 1;
  settings.ProjectFolder = inv.project ? 1 : 0;
  settings.Jobs = inv.jobs;
  return settings;
}

}  // namespace quarry::cli
