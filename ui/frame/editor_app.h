#pragma once
#include <string>
#include <vector>

namespace quarry {

// What the main frame asks of the application that owns the document.
class IEditorApp {
 public:
  virtual ~IEditorApp() = default;
  // The close prompt: true when the document may be closed (saved, not
  // modified, or the user chose not to save); false when the user cancelled.
  virtual bool SaveModified() = 0;
  virtual void OnFileNew() = 0;
  // Opens an archive as the document after the close prompt; false when the
  // prompt was cancelled or the archive refused.
  virtual bool OpenArchive(const std::string& path) = 0;
  virtual void OnAppAbout() = 0;
  // The settings dialog; OK stores the settings.
  virtual void OnSettings() = 0;
  // The frame is going away; the document stays with the application.
  virtual void OnFrameClosed() = 0;
  // The recent files, most recent first.
  virtual std::vector<std::string> RecentFiles() const = 0;
};

}  // namespace quarry
