#include "ui/preview/picture_decoder.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace quarry {

namespace {

struct Job {
  uint64_t ticket = 0;
  std::shared_ptr<const std::string> bytes;
  ImageFormat format = ImageFormat::kNone;
};

wxImage DecodePicture(const Job& job) {
  wxLogNull quiet;  // a damaged picture is shown in hex, not reported in a box
  const std::string* bytes = job.bytes.get();
  // The GIF decoder reads every frame of an animation into memory; as a
  // picture of the first version it stops after the first, which is all the
  // preview shows and all the size check measured.
  std::string firstFrame;
  if (job.format == ImageFormat::kGif && bytes->size() >= 6) {
    firstFrame = *bytes;
    firstFrame.replace(3, 3, "87a");
    bytes = &firstFrame;
  }
  wxMemoryInputStream stream(bytes->data(), bytes->size());
  wxImage image;
  if (!image.LoadFile(stream, CPictureDecoder::BitmapTypeOf(job.format))) return wxImage();
  return image;
}

}  // namespace

// What the GUI thread and the worker share. A wxImage counts its owners
// without atomics, so a result changes hands only under the lock, and
// the slot is emptied as it is taken.
struct CPictureDecoder::State {
  explicit State(Done onDone) : done(std::move(onDone)) {}

  // On the GUI thread: the result that came back, if any.
  void Deliver() {
    std::optional<uint64_t> ticket;
    wxImage image;
    {
      std::lock_guard<std::mutex> lock(mutex);
      ticket = resultTicket;
      resultTicket.reset();
      image = result;
      result = wxImage();
    }
    if (ticket) done(*ticket, image);
  }

  Done done;
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Job> waiting;
  bool busy = false;
  bool stop = false;
  std::optional<uint64_t> resultTicket;
  wxImage result;
};

CPictureDecoder::CPictureDecoder(Done done) : m_state(std::make_shared<State>(std::move(done))) {
  m_thread = std::thread(&CPictureDecoder::Run, std::weak_ptr<State>(m_state), std::ref(*m_state));
}

CPictureDecoder::~CPictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->stop = true;
    m_state->waiting.reset();
  }
  m_state->changed.notify_all();
  m_thread.join();
}

void CPictureDecoder::Decode(uint64_t ticket, std::shared_ptr<const std::string> bytes, ImageFormat format) {
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->waiting = Job{ticket, std::move(bytes), format};
  }
  m_state->changed.notify_all();
}

void CPictureDecoder::Finish() {
  {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return !m_state->busy && !m_state->waiting; });
  }
  m_state->Deliver();
}

void CPictureDecoder::Run(std::weak_ptr<State> owner, State& state) {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(state.mutex);
      state.changed.wait(lock, [&] { return state.stop || state.waiting; });
      if (state.stop) return;
      job = std::move(*state.waiting);
      state.waiting.reset();
      state.busy = true;
    }
    wxImage image = DecodePicture(job);
    job.bytes.reset();
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.result = image;
      image = wxImage();
      state.resultTicket = job.ticket;
      state.busy = false;
    }
    state.changed.notify_all();
    // The pane and its decoder may be gone by the time this runs.
    if (wxTheApp) {
      wxTheApp->CallAfter([owner] {
        if (const std::shared_ptr<State> alive = owner.lock()) alive->Deliver();
      });
    }
  }
}

wxBitmapType CPictureDecoder::BitmapTypeOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::kPng: return wxBITMAP_TYPE_PNG;
    case ImageFormat::kBmp: return wxBITMAP_TYPE_BMP;
    case ImageFormat::kJpeg: return wxBITMAP_TYPE_JPEG;
    case ImageFormat::kGif: return wxBITMAP_TYPE_GIF;
    case ImageFormat::kTga: return wxBITMAP_TYPE_TGA;
    case ImageFormat::kPcx: return wxBITMAP_TYPE_PCX;
    case ImageFormat::kIco: return wxBITMAP_TYPE_ICO;
    case ImageFormat::kTiff: return wxBITMAP_TYPE_TIFF;
    case ImageFormat::kPnm: return wxBITMAP_TYPE_PNM;
    case ImageFormat::kNone: break;
  }
  return wxBITMAP_TYPE_INVALID;
}

}  // namespace quarry
