// The application's icon, a block of quarried stone, and the archive's icon,
// a page carrying that block.
#include "ui/common/art.h"

namespace quarry {

namespace {

// A cube seen from above, filling a box of `s` pixels at (x, y).
void DrawBlock(wxGraphicsContext& gc, double x, double y, double s) {
  const double w = s / 2;
  const double q = s / 4;
  wxGraphicsPath top = gc.CreatePath();
  top.MoveToPoint(x + w, y);
  top.AddLineToPoint(x + s, y + q);
  top.AddLineToPoint(x + w, y + 2 * q);
  top.AddLineToPoint(x, y + q);
  top.CloseSubpath();
  wxGraphicsPath left = gc.CreatePath();
  left.MoveToPoint(x, y + q);
  left.AddLineToPoint(x + w, y + 2 * q);
  left.AddLineToPoint(x + w, y + s);
  left.AddLineToPoint(x, y + 3 * q);
  left.CloseSubpath();
  wxGraphicsPath right = gc.CreatePath();
  right.MoveToPoint(x + s, y + q);
  right.AddLineToPoint(x + w, y + 2 * q);
  right.AddLineToPoint(x + w, y + s);
  right.AddLineToPoint(x + s, y + 3 * q);
  right.CloseSubpath();
  // wxPen's width is whole pixels; the outline of a large block is a pixel and a half.
  gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(wxColour(60, 55, 50)).Width(s >= 32 ? 1.5 : 1)));
  gc.SetBrush(wxBrush(wxColour(226, 214, 190)));
  gc.DrawPath(top);
  gc.SetBrush(wxBrush(wxColour(190, 160, 115)));
  gc.DrawPath(left);
  gc.SetBrush(wxBrush(wxColour(150, 120, 80)));
  gc.DrawPath(right);
  gc.SetPen(wxPen(wxColour(200, 120, 40), s >= 32 ? 2 : 1));
  gc.StrokeLine(x + w * 0.35, y + q * 1.2, x + w * 1.25, y + q * 1.65);
}

}  // namespace

wxBitmap AppIconBitmap(int size) {
  return PaintBitmap(wxSize(size, size), [size](wxGraphicsContext& gc) {
    const double margin = size / 16.0;
    DrawBlock(gc, margin, margin, size - 2 * margin);
  });
}

wxIconBundle AppIcons() {
  wxIconBundle icons;
  for (int size : {16, 32, 48, 64}) {
    wxIcon icon;
    icon.CopyFromBitmap(AppIconBitmap(size));
    icons.AddIcon(icon);
  }
  return icons;
}

wxBitmap DocumentIconBitmap(int size) {
  return PaintBitmap(wxSize(size, size), [size](wxGraphicsContext& gc) {
    const double s = size;
    wxGraphicsPath page = gc.CreatePath();
    page.MoveToPoint(s * 0.15, s * 0.03);
    page.AddLineToPoint(s * 0.62, s * 0.03);
    page.AddLineToPoint(s * 0.85, s * 0.26);
    page.AddLineToPoint(s * 0.85, s * 0.97);
    page.AddLineToPoint(s * 0.15, s * 0.97);
    page.CloseSubpath();
    gc.SetPen(wxPen(wxColour(100, 100, 110)));
    gc.SetBrush(wxBrush(wxColour(250, 250, 252)));
    gc.DrawPath(page);
    DrawBlock(gc, s * 0.25, s * 0.38, s * 0.5);
  });
}

}  // namespace quarry
