#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/image.h>

#include "transfer/image_probe.h"

namespace quarry {

// Decodes pictures on a thread of its own, one at a time, so that a large
// or slow picture never holds up the window. A picture asked for while
// another is decoding waits, replacing any that waited before it: running
// down a list of pictures leaves at most one behind. Each result comes back
// on the GUI thread with the ticket it was asked with.
class CPictureDecoder {
 public:
  using Done = std::function<void(uint64_t ticket, const wxImage& image)>;
  explicit CPictureDecoder(Done done);
  // Waits for the picture being decoded; one still waiting is dropped.
  ~CPictureDecoder();

  void Decode(uint64_t ticket, std::shared_ptr<const std::string> bytes, ImageFormat format);
  // Waits until every picture asked for is decoded and hands over the last
  // result at once.
  void Finish();

  // The handler's type for a format; wxBITMAP_TYPE_INVALID for none.
  static wxBitmapType BitmapTypeOf(ImageFormat format);

 private:
  struct State;
  // The worker; `owner` tells the results it posts whether the decoder still lives.
  static void Run(std::weak_ptr<State> owner, State& state);

  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace quarry
