#include "cli/arguments.h"

#include <CLI/CLI.hpp>

#include "cli/command_session.h"

namespace quarry::cli {

namespace {

CLI::App* AddCommand(CLI::App& app, const char* name, const char* description, Invocation& inv) {
  CLI::App* command = app.add_subcommand(name, description);
  command->add_option("ARCHIVE", inv.archive, "the REZ archive")->required();
  command->callback([&inv, name] { inv.command = name; });
  return command;
}

}  // namespace

int ParseArguments(int argc, char** argv, Invocation& inv) {
  CLI::App app{"quarry-cli: REZ resource archives from the command line.\n"
               "Archive paths are folder names joined with \"/\" below the top folder\n"
               "(\"\" or \"/\" is the top folder), a file's path ends in its name.\n"
               "Exit status: 0 done, 1 done but some entry was reported, 2 nothing done.",
               "quarry-cli"};
  app.require_subcommand(1);

  CLI::App* list = AddCommand(app, "list", "Print the file entries: path, size, type, ID, time, offset", inv);
  list->add_flag("--json", inv.json, "Print header, folders and files as one JSON object");

  AddCommand(app, "info", "Print the header values and the folder and file counts", inv);
  AddCommand(app, "verify", "Check that every entry's contents lie inside the contents area and the file", inv);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitDone : kExitNothingDone;
  }
  return -1;
}

}  // namespace quarry::cli
