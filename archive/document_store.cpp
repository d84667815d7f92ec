// Writing the document back to an archive file.
#include "archive/quarry_doc.h"

namespace quarry {

bool CQuarryDoc::Store(CArchive&) { return false; }

}  // namespace quarry
