#pragma once
#include "archive/new_folder_tree.h"
#include "archive/outcome.h"
#include "archive/quarry_doc.h"
#include "platform/replace_questions.h"

namespace quarry {

// Settles the names of a tree before it goes into the document, so that no
// folder ends up holding two entries of one name. Below a folder that exists
// (`tree.existing`), a sub-folder whose name is taken by a folder goes into
// that folder, and a file whose name is taken by a file replaces it or stays
// out, as the questions answer; a file and a folder never share a name. Two
// new files of one name are a clash like any other. `parent` and
// `intoParent` are as the insert takes them: the tree becomes a folder under
// `parent`, or its contents go straight into it.
enum class Settled {
  kGoesIn,
  kStaysOut,   // a file there has the tree's name; the problem says so
  kCancelled,  // the user cancelled: nothing goes in
};
Settled SettleInsertClashes(const CQuarryDoc& doc, NewFolderTree& tree, int parent, bool intoParent,
                         CReplaceQuestions& questions, Outcome& outcome);

}  // namespace quarry
