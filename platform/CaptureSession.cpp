// The capture pipeline: camera → convert → scale → BGRA of the session's size → appsink, and the
// frames its streaming thread posts to the main run loop.
#include "platform/CaptureSession.h"

#include "platform/RunLoop.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

// The session holds the only strong reference. Posted closures hold self weakly, and the appsink
// callback gets a raw pointer, which stays valid because the destructor stops the pipeline before
// the member m_channel is destroyed.
struct CaptureSessionChannel {
  CaptureSessionChannel(CaptureSessionListener& owner, RunLoop& loop) : listener(&owner), mainLoop(&loop) {}

  // Runs report on the main thread unless the session dropped this channel first.
  void post(std::function<void(CaptureSessionListener&)> report) {
    // Once the session has dropped the channel, lock() fails and the report is skipped.
    mainLoop->performOnMainThread(
        [weak = self, report = std::move(report)] {
          if (const std::shared_ptr<CaptureSessionChannel> channel = weak.lock()) report(*channel->listener);
        },
        false);
  }

  // Keeps only the newest frame; one delivery is posted until the main thread takes it.
  void keepNewest(CaptureFramePtr frame) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      newest = std::move(frame);
      // While a delivery is pending, a new frame only replaces newest. If three frames arrive
      // before the main thread runs, one post delivers the third.
      if (frameDeliveryPosted) return;
      frameDeliveryPosted = true;
    }
    post([weak = self](CaptureSessionListener& listener) {
      const std::shared_ptr<CaptureSessionChannel> channel = weak.lock();
      if (!channel) return;
      CaptureFramePtr frame;
      {
        const std::lock_guard<std::mutex> lock(channel->mutex);
        // Cleared under the lock before taking the frame, so a frame arriving after this point
        // posts a fresh delivery instead of being lost.
        channel->frameDeliveryPosted = false;
        frame = std::move(channel->newest);
      }
      if (frame) listener.captureSessionDidOutputFrame(frame);
    });
  }

  void requestStill() {
    const std::lock_guard<std::mutex> lock(mutex);
    stillRequested = true;
  }

  // Reading and resetting happen under one lock, so exactly one frame answers a request, and two
  // requests made before a frame merge into one still.
  bool takeStillRequest() {
    const std::lock_guard<std::mutex> lock(mutex);
    const bool requested = stillRequested;
    stillRequested = false;
    return requested;
  }

  // Mapping through the caps' video info gives the real stride. The copy includes any row padding,
  // and the frame is unmapped before return so the caller can release the sample.
  static CaptureFramePtr frameFromSample(GstSample* sample) {
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoFrame mapped;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
        !gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ)) {
      std::fprintf(stderr, "CaptureSession: a camera frame could not be read\n");
      return nullptr;
    }
    auto frame = std::make_shared<CaptureFrame>();
    frame->width = GST_VIDEO_FRAME_WIDTH(&mapped);
    frame->height = GST_VIDEO_FRAME_HEIGHT(&mapped);
    frame->bytesPerRow = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0);
    const auto* data = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0));
    // BGRA is one plane: bytesPerRow * height bytes, with each row's padding kept.
    frame->pixels.assign(data, data + size_t(frame->bytesPerRow) * frame->height);
    gst_video_frame_unmap(&mapped);
    return frame;
  }

  // On the streaming thread.
  static GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    auto& channel = *static_cast<CaptureSessionChannel*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    // A null sample yields OK and no frame.
    if (!sample) return GST_FLOW_OK;
    CaptureFramePtr frame = frameFromSample(sample);
    gst_sample_unref(sample);
    if (!frame) return GST_FLOW_OK;
    if (channel.takeStillRequest()) {
      // The still is a separate copy, so a listener changing the pixels of the displayed frame
      // cannot alter the still.
      auto still = std::make_shared<CaptureFrame>(*frame);
      channel.post([still](CaptureSessionListener& listener) { listener.captureSessionDidCaptureStill(still); });
    }
    channel.keepNewest(std::move(frame));
    // OK is returned even for unreadable frames, so one bad frame does not stop the stream.
    return GST_FLOW_OK;
  }

  // Runs on whichever thread posts the message.
  static GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer) {
    // Only errors are logged; every other message is just dropped.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      GError* error = nullptr;
      gchar* debug = nullptr;
      gst_message_parse_error(message, &error, &debug);
      std::fprintf(stderr, "CaptureSession: the camera failed: %s (%s)\n", error ? error->message : "unknown error",
                   debug ? debug : "");
      g_clear_error(&error);
      g_free(debug);
    }
    // A message the sync handler drops is the handler's to free.
    gst_message_unref(message);
    // Dropped messages never reach the bus queue, so nothing piles up when nobody pops the bus.
    return GST_BUS_DROP;
  }

  CaptureSessionListener* listener;  // used on the main thread only
  RunLoop* mainLoop;
  std::weak_ptr<CaptureSessionChannel> self;

  std::mutex mutex;
  CaptureFramePtr newest;            // guarded by mutex
  bool frameDeliveryPosted = false;  // guarded by mutex
  bool stillRequested = false;       // guarded by mutex
};

namespace {

// cairo's ARGB32 and the frames listeners expect are both B, G, R, A in memory on the machines we
// build for; GStreamer names the byte order.
GstCaps* captureFrameCaps(int width, int height) {
  // Fixing format, size and square pixels makes videoconvert and videoscale produce exactly this
  // frame.
  return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", "width", G_TYPE_INT, width, "height",
                             G_TYPE_INT, height, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
}

GstElement* makeCaptureSource(const CaptureDevice& device) {
  // A test camera shows one solid colour. The low 24 bits give RGB and the alpha is forced opaque,
  // so 0x336699 becomes 0xff336699. is-live makes it pace itself like a camera.
  if (device.testColour) {
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    if (!source) return nullptr;
    gst_util_set_object_arg(G_OBJECT(source), "pattern", "solid-color");
    g_object_set(source, "foreground-color", guint(0xff000000u | (*device.testColour & 0xffffffu)), "is-live", TRUE,
                 nullptr);
    return source;
  }
  GstElement* source = gst_element_factory_make("v4l2src", nullptr);
  if (source) g_object_set(source, "device", device.deviceNode.c_str(), nullptr);
  return source;
}

}  // namespace

CaptureSession::CaptureSession(const CaptureDevice& device, int frameWidth, int frameHeight,
                               CaptureSessionListener& listener, RunLoop& mainLoop)
    : m_channel(std::make_shared<CaptureSessionChannel>(listener, mainLoop)),
      m_frameWidth(frameWidth),
      m_frameHeight(frameHeight) {
  // Set before any element exists, so every post made by the streaming thread can reach the
  // channel.
  m_channel->self = m_channel;
  // GStreamer must be initialised before any factory call.
  initialiseCaptureStreaming();
  GstElement* pipeline = gst_pipeline_new("capture");
  GstElement* source = makeCaptureSource(device);
  GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
  GstElement* scale = gst_element_factory_make("videoscale", nullptr);
  GstElement* sizeFilter = gst_element_factory_make("capsfilter", nullptr);
  GstElement* sink = gst_element_factory_make("appsink", nullptr);
  GstElement* elements[] = {source, convert, scale, sizeFilter, sink};
  // On the first missing element, every element already made is freed. ref_sink then unref
  // releases a fresh, still-floating object. m_pipeline stays null, so isValid() reports false.
  for (GstElement* element : elements) {
    if (element) continue;
    std::fprintf(stderr, "CaptureSession: GStreamer lacks an element of the capture pipeline for %s\n",
                 device.name.c_str());
    for (GstElement* made : elements)
      if (made) gst_object_unref(gst_object_ref_sink(made));
    gst_object_unref(gst_object_ref_sink(pipeline));
    return;
  }
  GstCaps* caps = captureFrameCaps(frameWidth, frameHeight);
  g_object_set(sizeFilter, "caps", caps, nullptr);
  gst_caps_unref(caps);
  // A camera is live: the sink keeps one frame and drops older ones rather than hold the camera up.
  g_object_set(sink, "max-buffers", 1u, "drop", TRUE, "sync", FALSE, "enable-last-sample", FALSE, nullptr);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = &CaptureSessionChannel::onNewSample;
  // Passes a raw pointer with no destroy notify; the destructor's state change to NULL guarantees
  // no callback outlives the channel.
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, m_channel.get(), nullptr);
  // The bin takes ownership of the elements, so unreffing the pipeline below frees them too.
  gst_bin_add_many(GST_BIN(pipeline), source, convert, scale, sizeFilter, sink, nullptr);
  if (!gst_element_link_many(source, convert, scale, sizeFilter, sink, nullptr)) {
    std::fprintf(stderr, "CaptureSession: the capture pipeline for %s could not be linked\n", device.name.c_str());
    gst_object_unref(pipeline);
    return;
  }
  GstBus* bus = gst_element_get_bus(pipeline);
  // The handler needs no user data; it runs on whichever thread posts.
  gst_bus_set_sync_handler(bus, &CaptureSessionChannel::onBusMessage, nullptr, nullptr);
  gst_object_unref(bus);
  // Set only once the pipeline is complete, so a half-built session stays invalid.
  m_pipeline = pipeline;
  m_sizeFilter = sizeFilter;
}

CaptureSession::~CaptureSession() {
  if (!m_pipeline) return;
  // Stops and joins the streaming threads: no callback runs after this.
  gst_element_set_state(m_pipeline, GST_STATE_NULL);
  GstBus* bus = gst_element_get_bus(m_pipeline);
  // The handler is removed before the pipeline is released.
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(m_pipeline);
}

bool CaptureSession::start() {
  if (!m_pipeline) return false;
  // Only an immediate FAILURE counts; an asynchronous change is taken as started.
  if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    std::fprintf(stderr, "CaptureSession: the camera refused to start\n");
    return false;
  }
  m_running = true;
  return true;
}

void CaptureSession::stop() {
  if (!m_pipeline || !m_running) return;
  // READY rather than NULL, so start() can set PLAYING again; only the destructor goes to NULL.
  gst_element_set_state(m_pipeline, GST_STATE_READY);
  m_running = false;
}

void CaptureSession::setFrameSize(int width, int height) {
  // The size is stored even when the pipeline is invalid, so frameWidth() and frameHeight() always
  // report the last request.
  if (width == m_frameWidth && height == m_frameHeight) return;
  m_frameWidth = width;
  m_frameHeight = height;
  if (!m_sizeFilter) return;
  // The filter's new caps make the running pipeline negotiate again.
  GstCaps* caps = captureFrameCaps(width, height);
  g_object_set(m_sizeFilter, "caps", caps, nullptr);
  gst_caps_unref(caps);
}

void CaptureSession::requestStill() { m_channel->requestStill(); }

}  // namespace platform
