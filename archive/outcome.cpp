/*
 * Builds and combines the results of operations, then shows their problems to the user. The kind
 * only rises as problems are added or outcomes absorbed; RefuseIfNothingChanged turns a partial
 * success into a refusal when no change was made.
 */
#include "archive/outcome.h"

namespace quarry {

Outcome Outcome::Refused(std::string reason) {
  Outcome outcome;
  outcome.kind = kRefused;
  outcome.problems.push_back(std::move(reason));
  return outcome;
}

Outcome Outcome::Cancelled() {
  Outcome outcome;
  outcome.kind = kCancelled;
  return outcome;
}

void Outcome::AddProblem(std::string text) {
  problems.push_back(std::move(text));
  // A refusal or cancellation is kept as it is.
  if (kind == kDone) kind = kDoneWithProblems;
}

void Outcome::Absorb(Outcome other) {
  if (other.index >= 0) index = other.index;
  for (std::string& text : other.problems) problems.push_back(std::move(text));
  for (std::string& text : other.replaced) replaced.push_back(std::move(text));
  for (std::string& text : other.skipped) skipped.push_back(std::move(text));
  // Relies on the order of the Kind values: absorbing a refusal into a finished outcome gives
  // kRefused, and a cancellation outranks both.
  if (other.kind > kind) kind = other.kind;
  if (kind == kDone && !problems.empty()) kind = kDoneWithProblems;
}

void Outcome::RefuseIfNothingChanged(bool changed) {
  if (!changed && kind == kDoneWithProblems) kind = kRefused;
}

void ReportOutcome(IUiServices& ui, const Outcome& outcome) {
  if (outcome.problems.empty()) return;
  const unsigned icon = outcome.kind == Outcome::kRefused ? MB_ICONERROR : MB_ICONWARNING;
  if (outcome.problems.size() == 1) {
    ui.MessageBox(outcome.problems.front(), MB_OK | icon);
  } else {
    ui.ShowProblems(outcome.problems, icon);
  }
}

}  // namespace quarry
