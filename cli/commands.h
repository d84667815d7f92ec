/*
 * Declares the functions that RunCommandLine picks from its table by command word, which is why
 * they share one signature and take the parsed arguments as read-only.
 */
#pragma once
#include "cli/arguments.h"

// One function per command; each returns the exit status.
namespace quarry::cli {

int RunList(const Invocation& inv);
int RunInfo(const Invocation& inv);
int RunVerify(const Invocation& inv);
int RunCat(const Invocation& inv);
int RunDiff(const Invocation& inv);
int RunCreate(const Invocation& inv);
int RunAdd(const Invocation& inv);
int RunExtract(const Invocation& inv);
int RunRepack(const Invocation& inv);
int RunMkdir(const Invocation& inv);
int RunRm(const Invocation& inv);
int RunRename(const Invocation& inv);
int RunCp(const Invocation& inv);
int RunMount(const Invocation& inv);
int RunUnmount(const Invocation& inv);

}  // namespace quarry::cli
