/*
 * Keeps the pointers between a document and its views in step on both sides. Neither owns the
 * other, and either may go first: each destructor clears the link the other holds.
 */
#include "platform/docview/document.h"

#include <algorithm>

namespace quarry {

CView::~CView() {
  if (m_document) m_document->RemoveView(this);
}

CDocument::~CDocument() {
  for (CView* view : m_views) view->m_document = nullptr;
}

void CDocument::SetTitle(const std::string& title) { m_title = title; }

void CDocument::AddView(CView* view) {
  // Adding a view again to its own document moves it to the end instead of listing it twice.
  if (view->m_document) view->m_document->RemoveView(view);
  m_views.push_back(view);
  view->m_document = this;
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  view->m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender) {
  // Copy: a view may add or remove views while it updates.
  const std::vector<CView*> views = m_views;
  for (CView* view : views) {
    if (view != sender) view->OnUpdate(sender);
  }
}

bool CDocument::OnNewDocument() {
  m_modified = false;
  return true;
}

}  // namespace quarry
