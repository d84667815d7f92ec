#pragma once
#include <string>
#include <vector>

namespace quarry {

class CDocument;

// A window that shows a document. The document keeps its views in the order
// they were added.
class CView {
 public:
  virtual ~CView();
  CDocument* GetDocument() const { return m_document; }
  // Called by UpdateAllViews for every view but the sender.
  virtual void OnUpdate(CView* sender) = 0;

 private:
  friend class CDocument;
  CDocument* m_document = nullptr;
};

// Title, modified flag and the list of views of a document.
class CDocument {
 public:
  virtual ~CDocument();

  const std::string& GetTitle() const { return m_title; }
  virtual void SetTitle(const std::string& title);
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  CView* GetView(size_t index) const { return index < m_views.size() ? m_views[index] : nullptr; }
  void UpdateAllViews(CView* sender);

  // Resets the document for a new, empty file; false when that fails.
  virtual bool OnNewDocument();

 private:
  std::string m_title;
  bool m_modified = false;
  std::vector<CView*> m_views;
};

}  // namespace quarry
