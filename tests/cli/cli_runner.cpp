/*
 * Runs the command-line program as a separate process and hands back its exit status and output,
 * with helpers that split and compare that output and build archives to feed it. Both streams go
 * to files, not pipes, so the program can't block on a full pipe while the test waits for it to
 * end.
 */
#include "cli/cli_runner.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace quarry::test {


namespace {

// An empty givenOutPath captures standard output in the result; otherwise it goes to that path and
// result.out stays empty. A null user or a memoryLimit of 0 changes nothing.
CliResult Run(const std::vector<std::string>& args, const std::string& givenOutPath, const UserIds* user,
              uint64_t memoryLimit) {
  TempDir capture;
  const std::string outPath = givenOutPath.empty() ? capture / "out" : givenOutPath;
  const std::string errPath = capture / "err";
#ifdef _WIN32
  // Tests act as other users and limit memory only on POSIX.
  static_cast<void>(user);
  static_cast<void>(memoryLimit);
  // The build folder's path means nothing to Wine; the program is built beside the test.
  std::vector<std::string> command{ExecutableFolder() + "\\quarry-cli.exe"};
  command.insert(command.end(), args.begin(), args.end());
  CliResult result;
  result.status = RunAndWait(command, outPath, errPath);
  if (result.status < 0) throw std::runtime_error("CreateProcess failed");
#else
  std::vector<char*> argv;
  std::string binary = QUARRY_CLI_BINARY;
  argv.push_back(binary.data());
  // execv wants writable strings, so argv points into these copies, which must not change or go
  // before the call.
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    // Done after the output files are opened, so the user needs no rights in their folder. Groups
    // go before the user id, which gives up root for good.
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)) ::_exit(126);
    const rlimit limit{memoryLimit, memoryLimit};
    if (memoryLimit && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  CliResult result;
  // A death by signal counts as 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
#endif
  if (givenOutPath.empty()) result.out = ReadFileText(outPath);
  result.err = ReadFileText(errPath);
  return result;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& outPath, uint64_t memoryLimit) {
  return Run(args, outPath, nullptr, memoryLimit);
}

#ifndef _WIN32
CliResult RunCliAs(const UserIds& user, const std::vector<std::string>& args) {
  return Run(args, std::string(), &user, 0);
}
#endif

// A final line break adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Takes what stands before the first tab, or the whole line without one. A failed listing gives an
// empty result, just as an empty archive would.
std::vector<std::string> ListedPaths(const std::string& archive) {
  const CliResult r = RunCli({"list", archive});
  std::vector<std::string> paths;
  if (r.status != 0) return paths;
  for (const std::string& line : Lines(r.out)) paths.push_back(line.substr(0, line.find('\t')));
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string CliTest::Archive(const Bytes& bytes, const std::string& name) {
  const std::string path = dir / name;
  WriteFileBytes(path, bytes);
  return path;
}

// Built from the inside out, as a folder holds copies of its subfolders.
TestFolder SampleTree() {
  TestFolder walls{"walls", 300, {}, {{"brick", "DTX", "BRICK", 1234, 7}}};
  TestFolder textures{"textures", 200, {walls}, {{"sky", "DTX", "SKYSKY", 1000, 10000000}}};
  TestFolder sounds{"sounds", 400, {}, {{"boom", "WAV", "BOOM!", 2000, 5}}};
  return TestFolder{"", 0, {textures, sounds}, {{"readme", "TXT", "read me", 3000, 1}}};
}

}  // namespace quarry::test
