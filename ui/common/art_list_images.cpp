// The 16x16 pictures of folders and file types.
#include <cmath>

#include "ui/common/art.h"

namespace quarry {

namespace {

constexpr double kPi = 3.14159265358979;

// The outline of a page with its top right corner cut off, on a 16-unit grid. Coordinates end in
// .5 so that a one-unit pen covers whole pixels at side 16: a line at x = 2.5 fills the column
// from 2 to 3.
wxGraphicsPath PagePath(wxGraphicsContext& gc) {
  wxGraphicsPath page = gc.CreatePath();
  page.MoveToPoint(2.5, 0.5);
  page.AddLineToPoint(10.5, 0.5);
  page.AddLineToPoint(13.5, 3.5);
  page.AddLineToPoint(13.5, 15.5);
  page.AddLineToPoint(2.5, 15.5);
  page.CloseSubpath();
  return page;
}

void DrawPage(wxGraphicsContext& gc) {
  gc.SetPen(wxPen(wxColour(110, 110, 120)));
  gc.SetBrush(wxBrush(wxColour(252, 252, 255)));
  gc.DrawPath(PagePath(gc));
  // These two strokes turn the cut corner into a folded flap, down to (10.5, 3.5) and across to
  // (13.5, 3.5).
  gc.StrokeLine(10.5, 0.5, 10.5, 3.5);
  gc.StrokeLine(10.5, 3.5, 13.5, 3.5);
}

void DrawModel(wxGraphicsContext& gc) {
  wxGraphicsPath left = gc.CreatePath();
  left.MoveToPoint(8, 1.5);
  left.AddLineToPoint(1, 14.5);
  left.AddLineToPoint(8, 11.5);
  left.CloseSubpath();
  wxGraphicsPath right = gc.CreatePath();
  // Both halves share the edge from (8, 1.5) to (8, 11.5); the darker fill on this one makes the
  // flat shape look folded.
  right.MoveToPoint(8, 1.5);
  right.AddLineToPoint(15, 14.5);
  right.AddLineToPoint(8, 11.5);
  right.CloseSubpath();
  gc.SetPen(wxPen(wxColour(30, 60, 120)));
  gc.SetBrush(wxBrush(wxColour(70, 120, 210)));
  gc.DrawPath(left);
  gc.SetBrush(wxBrush(wxColour(40, 80, 160)));
  gc.DrawPath(right);
}

void DrawGlobe(wxGraphicsContext& gc) {
  gc.SetPen(wxPen(wxColour(20, 70, 140)));
  // The gradient starts light at (6, 5), up and left of the circle's centre (8, 8), which makes
  // the disc look round.
  gc.SetBrush(gc.CreateRadialGradientBrush(6, 5, 8, 8, 8, wxColour(140, 200, 255), wxColour(30, 100, 200)));
  gc.DrawEllipse(1.5, 1.5, 13, 13);
  gc.SetPen(wxPen(wxColour(40, 150, 60), 2));
  gc.StrokeLine(4, 6, 7, 5);
  gc.StrokeLine(8, 10, 11, 11);
  gc.SetPen(wxPen(wxColour(230, 240, 255)));
  gc.StrokeLine(1.5, 8, 14.5, 8);
  gc.DrawEllipse(5, 1.5, 6, 13);
}

void DrawTexture(wxGraphicsContext& gc) {
  const wxColour colours[] = {{220, 40, 40}, {240, 160, 20}, {230, 210, 30}, {40, 170, 60}, {40, 110, 220}, {150, 60, 200}};
  for (int i = 0; i < 6; ++i) {
    // Starts at the top and goes clockwise, since y grows downwards: i = 0 gives -90 degrees and
    // the point (8, 3), i = 3 gives 90 degrees and (8, 13).
    const double angle = i * kPi / 3 - kPi / 2;
    const double x = 8 + 5 * std::cos(angle);
    const double y = 8 + 5 * std::sin(angle);
    gc.SetPen(wxPen(colours[i], 2));
    gc.StrokeLine(x - 2, y, x + 2, y);
    gc.StrokeLine(x, y - 2, x, y + 2);
  }
}

void DrawWave(wxGraphicsContext& gc) {
  DrawPage(gc);
  wxGraphicsPath speaker = gc.CreatePath();
  speaker.MoveToPoint(4, 7);
  speaker.AddLineToPoint(6, 7);
  speaker.AddLineToPoint(9, 4.5);
  speaker.AddLineToPoint(9, 12.5);
  speaker.AddLineToPoint(6, 10);
  speaker.AddLineToPoint(4, 10);
  speaker.CloseSubpath();
  gc.SetPen(*wxTRANSPARENT_PEN);
  gc.SetBrush(wxBrush(wxColour(50, 50, 60)));
  gc.DrawPath(speaker);
  gc.SetPen(wxPen(wxColour(50, 50, 60)));
  gc.SetBrush(*wxTRANSPARENT_BRUSH);
  wxGraphicsPath sound = gc.CreatePath();
  // An arc from -60 to 60 degrees around the speaker's mouth; going clockwise takes it through the
  // right side, where it reaches x = 11.5.
  sound.AddArc(9, 8.5, 2.5, -kPi / 3, kPi / 3, true);
  gc.StrokePath(sound);
}

void DrawModule(wxGraphicsContext& gc) {
  DrawPage(gc);
  gc.SetPen(wxPen(wxColour(60, 60, 70)));
  for (int i = 0; i < 3; ++i) {
    const double y = 6.5 + 2 * i;
    gc.StrokeLine(4, y, 12, y);
  }
  // Drawn after the lines, the square hides their middle and leaves stubs on both sides, from 4 to
  // 5.5 and from 10.5 to 12.
  gc.SetPen(wxPen(wxColour(20, 20, 20)));
  gc.SetBrush(wxBrush(wxColour(70, 140, 90)));
  gc.DrawRectangle(5.5, 5.5, 5, 5);
}

}  // namespace

std::unique_ptr<wxImageList> CreateTypeImageList(int side) {
  const wxSize size(side, side);
  // Drawn on a 16-pixel grid, scaled to the size asked for.
  const double scale = side / double(kSharedImageSize);
  auto images = std::make_unique<wxImageList>(size.x, size.y, true, 7);
  // Add gives out indexes in call order, so the calls must follow SharedImage: the folders take 0
  // and 1, and the loop below fills 2 to 6.
  images->Add(StockBitmap(wxART_FOLDER, size));
  images->Add(StockBitmap(wxART_FOLDER_OPEN, size));
  for (auto paint : {DrawModel, DrawGlobe, DrawTexture, DrawWave, DrawModule}) {
    images->Add(PaintBitmap(size, [paint, scale](wxGraphicsContext& gc) {
      // Scaled before painting, so the painters keep to 16 units: at side 32 the scale is 2 and x
      // = 8 lands on pixel 16.
      gc.Scale(scale, scale);
      paint(gc);
    }));
  }
  return images;
}

std::unique_ptr<wxImageList> CreateSharedImageList() { return CreateTypeImageList(kSharedImageSize); }

wxBitmap GenericFileBitmap(int side) {
  const double scale = side / double(kSharedImageSize);
  return PaintBitmap(wxSize(side, side), [scale](wxGraphicsContext& gc) {
    gc.Scale(scale, scale);
    DrawPage(gc);
  });
}

}  // namespace quarry
