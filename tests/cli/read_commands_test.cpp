// list, info, verify, usage and refusals, run through the built binary.
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using ReadCommands = CliTest;

// Builds archives in memory, damages some of them at known byte positions, and checks what the
// reading commands print and which status they exit with. Status 0 means success, 1 means verify
// found problems, and 2 means the command could not do its work. Many expected numbers follow from
// the sample tree: its contents start at byte 171 and take 5, 6, 5 and 7 bytes in table order, so
// the files lie at 171, 176, 182 and 187 and the contents end at 194. A change to the sample tree
// or to the layout moves these numbers in several tests at once.
TEST_F(ReadCommands, ListPrintsOneLinePerFileInTableOrder) {
  const CliResult r = RunCli({"list", Archive(BuildRez(SampleTree()))});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "textures/walls/brick.DTX\t5\tDTX\t7\t1234\t171",
                              "textures/sky.DTX\t6\tDTX\t10000000\t1000\t176",
                              "sounds/boom.WAV\t5\tWAV\t5\t2000\t182",
                              "readme.TXT\t7\tTXT\t1\t3000\t187",
                          }));
  EXPECT_EQ(r.err, "");
}

TEST_F(ReadCommands, ListMatchKeepsFilesWhoseNameContainsOrMatchesThePattern) {
  const std::string archive = Archive(BuildRez(SampleTree()));
  struct Case {
    const char* pattern;
    std::vector<std::string> paths;
  };
  // A pattern without wildcards is searched for within the name, while one with "*" or "?" must
  // cover the whole name. So "b*" finds brick.DTX and boom.WAV but would not find a b in the
  // middle of a name.
  const Case cases[] = {
      {"SKY", {"textures/sky.DTX"}},                                  // contained, case ignored
      {"*.dtx", {"textures/walls/brick.DTX", "textures/sky.DTX"}},  // a pattern matches the whole name
      {"b*", {"textures/walls/brick.DTX", "sounds/boom.WAV"}},
      {"????.WAV", {"sounds/boom.WAV"}},
      {"textures", {}},  // folder names are not searched
  };
  for (const Case& c : cases) {
    // Both output forms run through the same cases, so the filter can't come to differ between
    // text and JSON.
    for (bool json : {false, true}) {
      std::vector<std::string> args{"list", archive, "--match", c.pattern};
      if (json) args.push_back("--json");
      const CliResult r = RunCli(args);
      ASSERT_EQ(r.status, 0) << r.err;
      std::vector<std::string> paths;
      if (json) {
        const nlohmann::json listing = nlohmann::json::parse(r.out);
        for (const auto& file : listing.at("files")) paths.push_back(file.at("name"));
      } else {
        for (const std::string& line : Lines(r.out)) paths.push_back(line.substr(0, line.find('\t')));
      }
      std::vector<std::string> expected = c.paths;
      if (json) {
        // The JSON "name" has no folders, so the expected path is cut after its last slash. For a
        // path without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
        // string.
        for (std::string& path : expected) path = path.substr(path.rfind('/') + 1);
      }
      EXPECT_EQ(paths, expected) << c.pattern << (json ? " --json" : "");
    }
  }
}

TEST_F(ReadCommands, ListShowsOddNamesAsTextOnOneLine) {
  // A Windows-1252 name, and names that would break a line or a column.
  TestFolder root{"", 0, {{"caf\xe9", 0, {}, {{"a\tb", "DTX", "x", 0, 1}}}}, {{"two\nlines", "TXT", "y", 0, 2}}};
  // Unescaped, the newline would split the second entry into two lines and the tab would shift the
  // columns of the first. The byte E9 comes out as the UTF-8 pair C3 A9.
  const CliResult r = RunCli({"list", Archive(BuildRez(root))});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"caf\xc3\xa9/a\\tb.DTX\t1\tDTX\t1\t0\t171",
                                                    "two\\nlines.TXT\t1\tTXT\t2\t0\t172"}));
}

TEST_F(ReadCommands, ListJsonParsesBackWithEveryField) {
  ArchiveHeader h = DefaultTestHeader();
  // Each reserved field gets its own value, so two fields swapped in the output would fail the
  // test.
  h.reserved12 = 12;
  h.reserved24 = 24;
  h.reserved36 = 36;
  h.padding = {1, 2, 3};
  TestFolder root = SampleTree();
  // folders[1] is "sounds" among the root's children, but it has index 3 in the listing: the root
  // is 0, textures is 1 and walls, inside textures, is 2.
  root.folders[1].name = "s\xf6und";  // not UTF-8: shown as Windows-1252
  const Bytes bytes = BuildRez(root, h);
  const CliResult r = RunCli({"list", Archive(bytes), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);  // throws on invalid UTF-8 or syntax

  const nlohmann::json& header = j.at("header");
  EXPECT_EQ(header.at("reserved0"), 1);
  // Read from the archive's own bytes, so the test does not depend on where the builder puts the
  // root block.
  EXPECT_EQ(header.at("rootDirPos"), Get32(bytes, kHeaderPosition + 4));
  EXPECT_EQ(header.at("rootDirSize"), Get32(bytes, kHeaderPosition + 8));
  EXPECT_EQ(header.at("reserved12"), 12);
  // The contents start at 171 and hold 5 + 6 + 5 + 7 = 23 bytes, which gives 194.
  EXPECT_EQ(header.at("dataEnd"), 194);
  EXPECT_EQ(header.at("createTime"), 1000000000);
  EXPECT_EQ(header.at("reserved24"), 24);
  EXPECT_EQ(header.at("maxFolderNameLen"), 255);
  EXPECT_EQ(header.at("maxFileNameLen"), 255);
  EXPECT_EQ(header.at("reserved36"), 36);
  EXPECT_EQ(header.at("reservedByte40"), 1);
  EXPECT_EQ(header.at("padding"), nlohmann::json::array({1, 2, 3}));

  const nlohmann::json& folders = j.at("folders");
  ASSERT_EQ(folders.size(), 4u);
  // The root has no stored name of its own to show: its path is empty, its name is the archive's
  // file name and its parent is -1.
  EXPECT_EQ(folders[0], (nlohmann::json{{"index", 0}, {"path", ""}, {"name", "sample.rez"}, {"parent", -1}, {"time", 0}}));
  EXPECT_EQ(folders[2], (nlohmann::json{{"index", 2}, {"path", "textures/walls"}, {"name", "walls"}, {"parent", 1}, {"time", 300}}));
  EXPECT_EQ(folders[3].at("name"), "s\xc3\xb6und");

  const nlohmann::json& files = j.at("files");
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0], (nlohmann::json{{"index", 0}, {"path", "textures/walls/brick.DTX"}, {"folder", 2},
                                      {"name", "brick.DTX"}, {"type", "DTX"}, {"size", 5}, {"time", 1234}, {"id", 7}, {"offset", 171}}));
  // The folder number is an index into "folders", so 0 places readme.TXT at the top.
  EXPECT_EQ(files[3].at("folder"), 0);
}

TEST_F(ReadCommands, InfoPrintsHeaderAndCounts) {
  const Bytes bytes = BuildRez(SampleTree());
  const CliResult r = RunCli({"info", Archive(bytes)});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  const std::string rootDirPos = "rootDirPos: " + std::to_string(Get32(bytes, kHeaderPosition + 4));
  for (const std::string& expected : {std::string("reserved0: 1"), rootDirPos, std::string("dataEnd: 194"), std::string("createTime: 1000000000"),
                                     std::string("maxFileNameLen: 255"), std::string("reservedByte40: 1"),
                                     std::string("padding: 0 0 0"), std::string("folders: 4"),
                                     std::string("files: 4")}) {
    // Whole lines are compared, so "files: 4" is not satisfied by "files: 40".
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
  // Nine of the lines are checked above by their text; the count catches a line that is added or
  // lost among the others.
  EXPECT_EQ(lines.size(), 19u);
}

TEST_F(ReadCommands, VerifyPassesASoundArchive) {
  const CliResult r = RunCli({"verify", Archive(BuildRez(SampleTree()))});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(ReadCommands, VerifyReportsWhatLiesOutsideTheContentsArea) {
  struct Case {
    uint32_t dataEnd;
    std::vector<std::string> named;  // one problem line naming each
  };
  // With 190 only readme.TXT, at 187 to 194, runs past the end, since boom.WAV stops at 187. With
  // 171 all four do. An end beyond the file itself is one fault of the header, so no entry is
  // named for it.
  const std::vector<Case> cases = {
      // The header says the contents end before the last entry's contents do.
      {190, {"readme.TXT"}},
      // ... or before they begin, or past the end of the file.
      {171, {"brick.DTX", "sky.DTX", "boom.WAV", "readme.TXT"}},
      {1000000, {"header"}},
  };
  for (const Case& c : cases) {
    Bytes bytes = BuildRez(SampleTree());
    Put32(bytes, kHeaderPosition + 16, c.dataEnd);
    const CliResult r = RunCli({"verify", Archive(bytes)});
    EXPECT_EQ(r.status, 1) << c.dataEnd;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    // The total comes last even when there are problems. Once it is taken off, each remaining line
    // must be one problem, in table order.
    EXPECT_EQ(lines.back(), "an extraction of everything writes 23 bytes in 4 files");
    lines.pop_back();
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), c.named.size()) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(c.named[i]), std::string::npos) << lines[i];
  }
}

// Entries that claim each other's bytes: each pair is named, up to a hundred,
// then counted, with the bytes an extraction would write.
TEST_F(ReadCommands, VerifyReportsEntriesWhoseContentsOverlap) {
  struct Case {
    int files;
    bool overlap;  // each entry's size doubled, so that it runs into the next one's contents
    std::vector<std::string> lines;
  };
  // The contents lie at 171, 179 and 187, 8 bytes each. Doubling the first two sizes gives 171 to
  // 187 and 179 to 195, while the last stays 187 to 195. The end is exclusive, so f0 and f2 only
  // touch at 187 and make no pair. The total counts shared bytes again for each entry: 16 + 16 + 8
  // = 40.
  const std::vector<Case> cases = {
      {3, false, {"no problems in 1 folder and 3 files", "an extraction of everything writes 24 bytes in 3 files"}},
      {3, true,
       {"f0.DAT and f1.DAT: their contents overlap (171 to 187 and 179 to 195)",
        "f1.DAT and f2.DAT: their contents overlap (179 to 195 and 187 to 195)", "2 pairs of entries overlap in all",
        "an extraction of everything writes 40 bytes in 3 files"}},
  };
  for (const Case& c : cases) {
    TestFolder root;
    for (int i = 0; i < c.files; ++i) root.files.push_back({"f" + std::to_string(i), "DAT", "12345678", 0, i + 1});
    Bytes bytes = BuildRez(root);
    if (c.overlap) {
      // The root block's file records; the last entry keeps its size, inside the file.
      size_t at = Get32(bytes, 131);
      for (int i = 0; i < c.files; ++i) {
        const uint32_t offset = Get32(bytes, at + 4);
        // For three files the last offset is 171 + 16 = 187. A size of 16 there would reach 203,
        // past the end of the contents at 195, and verify would report that as well.
        if (offset != 171 + 8 * uint32_t(c.files - 1)) Put32(bytes, at + 8, 16);
        // A record has 28 fixed bytes and then text of varying length that ends in a zero. The
        // loop stops on that zero, and the 2 added after it skip the zero and one more byte to
        // reach the next record.
        at += 28;
        while (bytes[at] != 0) ++at;
        at += 2;
      }
    }
    const std::string archive = Archive(bytes);
    const CliResult r = RunCli({"verify", archive});
    EXPECT_EQ(r.status, c.overlap ? 1 : 0) << r.out;
    std::vector<std::string> lines = Lines(r.out);
    // A clean result starts with the archive's path and two more characters. The path lies in a
    // temporary folder, so it is cut off before comparing.
    if (!c.overlap) lines[0] = lines[0].substr(archive.size() + 2);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ReadCommands, VerifyNamesAHundredOverlappingPairsAndCountsThemAll) {
  // Every entry claims the contents of all 150: 150 * 149 / 2 pairs, and a
  // 150-fold extraction of an archive of 1200 content bytes.
  TestFolder root;
  for (int i = 0; i < 150; ++i) root.files.push_back({"f" + std::to_string(i), "DAT", "12345678", 0, i + 1});
  Bytes bytes = BuildRez(root);
  size_t at = Get32(bytes, 131);
  for (int i = 0; i < 150; ++i) {
    // Offset and size are set alike in every record: 171 + 150 * 8 = 1371, the end of the real
    // contents. No entry leaves the contents area, so overlaps are the only problems.
    Put32(bytes, at + 4, 171);
    Put32(bytes, at + 8, 1200);
    at += 28;
    while (bytes[at] != 0) ++at;
    at += 2;
  }
  const CliResult r = RunCli({"verify", Archive(bytes)});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = Lines(r.out);
  // 100 named pairs, the count of pairs and the total of 150 * 1200 = 180000 bytes make 102 lines.
  ASSERT_EQ(lines.size(), 102u) << r.out;
  for (size_t i = 0; i < 100; ++i) EXPECT_NE(lines[i].find(": their contents overlap (171 to 1371"), std::string::npos);
  EXPECT_EQ(lines[100], "11175 pairs of entries overlap in all");
  EXPECT_EQ(lines[101], "an extraction of everything writes 180000 bytes in 150 files");
}

TEST_F(ReadCommands, OutputThatCannotBeWrittenIsAFailure) {
  // A full disk or a closed pipe under the output must not pass for success.
  const std::string archive = Sample();
  const std::vector<std::vector<std::string>> cases = {
      {"list", archive}, {"list", archive, "--json"}, {"info", archive}, {"verify", archive}};
  for (const auto& args : cases) {
    // Every write to /dev/full fails with "no space left". Output this short may wait in a buffer,
    // in which case the error appears only when the buffer is flushed, so the program has to check
    // that too.
    const CliResult r = RunCli(args, "/dev/full");
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("cannot write the output"), std::string::npos) << args[0] << ": " << r.err;
  }
}

TEST_F(ReadCommands, RefusedArchivesExitTwoAndStayAsTheyWere) {
  Bytes wrongBanner = BuildRez(SampleTree());
  // Flipping every bit makes the byte differ from the right one, whatever that is.
  wrongBanner[0] ^= 0xFF;
  Bytes damaged = BuildRez(SampleTree());
  Put32(damaged, kHeaderPosition + 4, 100000);  // root block past the end
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"banner", wrongBanner, "it is not a REZ archive"},
      {"damaged", damaged, "the archive is damaged"},
  };
  for (const Case& c : cases) {
    const std::string path = Archive(c.bytes, std::string(c.name) + ".rez");
    for (const char* command : {"list", "info", "verify"}) {
      const CliResult r = RunCli({command, path});
      EXPECT_EQ(r.status, 2) << c.name << " " << command;
      // Nothing may be printed before the archive has been accepted, or a script could take part
      // of a listing for a whole one.
      EXPECT_EQ(r.out, "") << c.name << " " << command;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_EQ(ReadFileBytes(path), c.bytes) << c.name << " " << command;
    }
  }
  // The line names the archive once, before what happened to it.
  WriteFileText(dir / "plain.rez", "plain text");
  const std::vector<std::pair<std::string, std::string>> unopened = {
      {dir / "missing.rez", std::string("Can't open: ") + std::strerror(ENOENT)},
      {dir / "plain.rez", "Can't open: it is not a REZ archive"},
  };
  for (const auto& [path, message] : unopened) {
    const CliResult r = RunCli({"list", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quarry-cli: " + path + ": " + message + "\n");
  }
}

TEST_F(ReadCommands, UsageErrorsExitTwoAndHelpExitsZero) {
  const std::string archive = Archive(BuildRez(SampleTree()));
  // In turn: no command, an unknown command, a missing archive, an unknown option and one argument
  // too many.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate", archive}, {"list"}, {"list", archive, "--bogus"}, {"info", archive, "extra"}}) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(r.err, "") << ::testing::PrintToString(args);
  }
  // A command the program does not have is named, with the nearest one it has.
  const std::vector<std::pair<std::vector<std::string>, std::string>> unknown = {
      {{"lst", archive}, "quarry-cli: lst: no such command; did you mean 'list'?\n"},
      {{"-q", "extrat", archive, "out"}, "quarry-cli: extrat: no such command; did you mean 'extract'?\n"},
      {{"frobnicate", archive}, "quarry-cli: frobnicate: no such command; see --help\n"},
      // What names nothing in an archive is said after the archive's name.
      {{"cat", archive, "--match", "*.none"}, "quarry-cli: " + archive + ": *.none: no file in the archive matches\n"},
      {{"rename", archive, "nothing", "x"}, "quarry-cli: " + archive + ": nothing: no such file or folder in the archive\n"},
  };
  for (const auto& [args, err] : unknown) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.err, err);
  }
  const CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"list", "info", "verify"}) EXPECT_NE(help.out.find(command), std::string::npos);
  // Help for one command needs no archive, although "list" alone is a usage error.
  const CliResult listHelp = RunCli({"list", "--help"});
  EXPECT_EQ(listHelp.status, 0);
  EXPECT_NE(listHelp.out.find("--json"), std::string::npos);
}

}  // namespace
}  // namespace quarry::test
