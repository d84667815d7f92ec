#pragma once
#include <unordered_set>

#include "archive/new_folder_tree.h"
#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/interaction/replace_questions.h"

namespace quarry {

// Settles the names of a tree before it goes into the document, so that no
// folder ends up holding two entries of one name. Below a folder that exists
// (`tree.existing`), a sub-folder whose name is taken by a folder goes into
// that folder, and a file whose name is taken by a file replaces it or stays
// out, as the questions answer; a file and a folder never share a name. A
// file whose name another file of the same command took, in this tree or
// in `commandFiles` (the entries earlier inserts of the command made or gave
// new contents), stays out with a problem that names both. `parent` and
// `intoParent` are as the insert takes them: the tree becomes a folder under
// `parent`, or its contents go straight into it.
enum class Settled {
  kGoesIn,
  kStaysOut,   // a file there has the tree's name; the problem says so
  kCancelled,  // the user cancelled: nothing goes in
};
using CommandFiles = std::unordered_set<int>;
Settled SettleInsertClashes(const CQuarryDoc& doc, NewFolderTree& tree, int parent, bool intoParent,
                            const CommandFiles& commandFiles, CReplaceQuestions& questions, Outcome& outcome);

}  // namespace quarry
