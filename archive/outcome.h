#pragma once
#include <string>
#include <vector>

#include "platform/interaction/ui_services.h"

namespace quarry {

// How an operation ended, for the caller to branch on: the editor turns it
// into messages, the command line into messages and an exit status.
struct Outcome {
  enum Kind {
    kDone,              // everything asked was done
    kDoneWithProblems,  // done, but some entries were skipped or refused
    kRefused,           // nothing was done, for the reasons given
    kCancelled,         // the user stopped it; nothing to report
  };

  Kind kind = kDone;
  // One text per entry skipped or refused, or the reasons of a refusal.
  std::vector<std::string> problems;
  // Entries that took the place of existing ones, and entries left out
  // because one of their name existed, as the user or the flags answered;
  // one text each. Not problems: the editor shows none of them.
  std::vector<std::string> replaced;
  std::vector<std::string> skipped;
  // The entry the operation made or acted on (a new folder's index), or -1.
  int index = -1;

  static Outcome Refused(std::string reason);
  static Outcome Cancelled();

  bool Succeeded() const { return kind == kDone || kind == kDoneWithProblems; }
  // A problem with one entry; the rest goes on.
  void AddProblem(std::string text);
  // Takes over another outcome's problems, replaced and skipped entries, its
  // refusal or cancellation, and its entry.
  void Absorb(Outcome other);
  // An operation that changed nothing but reported problems did nothing.
  void RefuseIfNothingChanged(bool changed);
};

// Shows an outcome's problems: one message box for a single problem, one
// list of them all for several.
void ReportOutcome(IUiServices& ui, const Outcome& outcome);

}  // namespace quarry
