#include "ui/desktop/drag_source.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <wx/dnd.h>

#include "ui/list/file_list_data.h"

namespace quarry {

namespace {

const DraggedEntries* g_current = nullptr;
bool g_movedInside = false;

// The copies of a drag whose entries only moved inside the archive serve
// no one: they go at once rather than with the program.
void RemoveCopies(const std::vector<std::string>& paths) {
  std::error_code error;
  for (const std::string& path : paths) std::filesystem::remove_all(path, error);
  // The hand-over's own folder, once empty.
  if (!paths.empty()) std::filesystem::remove(std::filesystem::path(paths.front()).parent_path(), error);
}

}  // namespace

const DraggedEntries* CEntryDrag::Current() { return g_current; }

void CEntryDrag::MovedInside() { g_movedInside = g_current != nullptr; }

wxDataObject* CEntryDrag::NewData(const DraggedEntries& entries) { return NewFileListData(entries.paths); }

void CEntryDrag::Run(wxWindow* from, CEntryTransfers& transfers, DraggedEntries entries) {
  if (entries.IsEmpty() || g_current || !transfers.Export(entries)) return;
  const std::unique_ptr<wxDataObject> data(NewData(entries));
  wxDropSource source(from);
  source.SetData(*data);
  g_current = &entries;
  g_movedInside = false;
  // A file manager may take the copies away: they are ours to lose.
  source.DoDragDrop(wxDrag_AllowMove);
  g_current = nullptr;
  if (g_movedInside) RemoveCopies(entries.paths);
  g_movedInside = false;
}

}  // namespace quarry
