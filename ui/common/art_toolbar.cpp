// The toolbar's pictures: stock ones for the common commands, our own for the
// archive and display-mode commands.
#include "ui/common/art.h"

namespace quarry {

namespace {

const wxSize kButtonSize(16, 16);

// The box fills the lower part of the picture, from y = 8.5, and leaves the rows above to the
// arrow; the stroke at 10.5 marks its lid.
void DrawBox(wxGraphicsContext& gc) {
  gc.SetPen(wxPen(wxColour(110, 75, 30)));
  gc.SetBrush(gc.CreateLinearGradientBrush(0, 8, 0, 15, wxColour(225, 180, 110), wxColour(180, 130, 60)));
  gc.DrawRectangle(1.5, 8.5, 13, 6);
  gc.StrokeLine(1.5, 10.5, 14.5, 10.5);
}

// One outline serves both directions: only tip and tail change. Up runs from 9 to 0.5 and down
// from 0.5 to 9.5, so both reach just past the box's top edge at 8.5.
void DrawArrow(wxGraphicsContext& gc, bool up) {
  wxGraphicsPath arrow = gc.CreatePath();
  const double tip = up ? 0.5 : 9.5;
  const double base = 5;  // where the head meets the shaft, either way up
  const double tail = up ? 9 : 0.5;
  arrow.MoveToPoint(8, tip);
  arrow.AddLineToPoint(12.5, base);
  arrow.AddLineToPoint(10, base);
  arrow.AddLineToPoint(10, tail);
  arrow.AddLineToPoint(6, tail);
  arrow.AddLineToPoint(6, base);
  arrow.AddLineToPoint(3.5, base);
  arrow.CloseSubpath();
  gc.SetPen(wxPen(wxColour(20, 100, 30)));
  gc.SetBrush(wxBrush(wxColour(60, 180, 70)));
  gc.DrawPath(arrow);
}

void DrawExtract(wxGraphicsContext& gc) {
  // The box comes first, so that the arrow's end lies over it.
  DrawBox(gc);
  DrawArrow(gc, true);
}

void DrawInsert(wxGraphicsContext& gc) {
  DrawBox(gc);
  DrawArrow(gc, false);
}

// The pen adds half a pixel on each side, so a tile covers size + 1 pixels: x = 1 and size = 5
// fill columns 1 to 6.
void Tile(wxGraphicsContext& gc, double x, double y, double size) {
  gc.SetPen(wxPen(wxColour(40, 80, 150)));
  gc.SetBrush(wxBrush(wxColour(110, 160, 230)));
  gc.DrawRectangle(x + 0.5, y + 0.5, size, size);
}

// The added half puts a whole y in the middle of a pixel row, which keeps the line sharp.
void Line(wxGraphicsContext& gc, double x1, double x2, double y) {
  gc.SetPen(wxPen(wxColour(70, 70, 80)));
  gc.StrokeLine(x1, y + 0.5, x2, y + 0.5);
}

void DrawLargeIcons(wxGraphicsContext& gc) {
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) Tile(gc, 1 + 8 * column, 1 + 8 * row, 5);
  }
}

void DrawSmallIcons(wxGraphicsContext& gc) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      Tile(gc, 1 + 8 * column, 1 + 5 * row, 3);
      // The first row's tile spans 1.5 to 4.5, so 2.5 plus the half that Line adds puts the stroke
      // at its middle, 3.
      Line(gc, 6 + 8 * column, 8 + 8 * column, 2.5 + 5 * row);
    }
  }
}

void DrawList(wxGraphicsContext& gc) {
  // Four rows, 4 pixels apart, just fit: the last tile starts at 13 and covers 13 to 15.
  for (int row = 0; row < 4; ++row) {
    Tile(gc, 1, 1 + 4 * row, 2);
    Line(gc, 5, 14, 2 + 4 * row);
  }
}

void DrawDetails(wxGraphicsContext& gc) {
  gc.SetPen(wxPen(wxColour(70, 70, 80)));
  gc.SetBrush(wxBrush(wxColour(210, 215, 225)));
  // The header bar ends at 3.5, so the three rows below it start at 5.
  gc.DrawRectangle(0.5, 0.5, 15, 3);
  for (int row = 0; row < 3; ++row) {
    Tile(gc, 1, 5 + 4 * row, 2);
    Line(gc, 5, 8, 6 + 4 * row);
    Line(gc, 10, 15, 6 + 4 * row);
  }
}

}  // namespace

std::vector<wxBitmap> ToolbarImages() {
  return {
      StockBitmap(wxART_NEW, kButtonSize),        StockBitmap(wxART_FILE_OPEN, kButtonSize),
      StockBitmap(wxART_FILE_SAVE, kButtonSize),  PaintBitmap(kButtonSize, DrawExtract),
      PaintBitmap(kButtonSize, DrawInsert),       StockBitmap(wxART_DELETE, kButtonSize),
      StockBitmap(wxART_UNDO, kButtonSize),       StockBitmap(wxART_REDO, kButtonSize),
      StockBitmap(wxART_CUT, kButtonSize),        StockBitmap(wxART_COPY, kButtonSize),
      StockBitmap(wxART_PASTE, kButtonSize),
      PaintBitmap(kButtonSize, DrawLargeIcons),   PaintBitmap(kButtonSize, DrawSmallIcons),
      PaintBitmap(kButtonSize, DrawList),         PaintBitmap(kButtonSize, DrawDetails),
      StockBitmap(wxART_INFORMATION, kButtonSize),
  };
}

}  // namespace quarry
