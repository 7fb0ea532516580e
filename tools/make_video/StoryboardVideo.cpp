// A storyboard drawn frame by frame (the SVG loader of gdk-pixbuf, librsvg underneath) and pushed
// into a GStreamer encoding pipeline.
#include "tools/make_video/StoryboardVideo.h"

#include "tools/make_video/Storyboard.h"
#include "tools/make_video/VideoEncoding.h"

#include <cstdio>
#include <cstring>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

// The frame as the SVG draws it; null, with the reason on stderr, when it cannot be drawn.
GdkPixbuf* drawStoryboardFrame(Storyboard& storyboard, int frame) {
  const std::string svg = storyboard.svgAtFrame(frame);
  GError* error = nullptr;
  // Decodes by content type; without an SVG loader installed this is null and error gives the
  // reason.
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", &error);
  GdkPixbuf* pixbuf = nullptr;
  // close finishes the decode; the pixbuf belongs to the loader, so it is referenced before the
  // loader is released.
  if (loader && gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(svg.data()), svg.size(), &error) &&
      gdk_pixbuf_loader_close(loader, &error)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) g_object_ref(pixbuf);
  }
  if (!pixbuf) std::fprintf(stderr, "make_video: frame %d cannot be drawn: %s\n", frame, error ? error->message : "no picture");
  g_clear_error(&error);
  if (loader) g_object_unref(loader);
  if (!pixbuf) return nullptr;
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  // Every frame must match the storyboard's size exactly, since the caps and the buffer size are
  // built from it.
  if (width != storyboard.width() || height != storyboard.height()) {
    std::fprintf(stderr, "make_video: frame %d came out %dx%d\n", frame, width, height);
    g_object_unref(pixbuf);
    return nullptr;
  }
  // Over white where the SVG leaves it transparent: video and still have no alpha.
  GdkPixbuf* opaque = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  // Opaque white; the canvas keeps an alpha channel so each frame has 4 bytes a pixel, as the RGBA
  // caps and videoBufferOf expect.
  gdk_pixbuf_fill(opaque, 0xffffffff);
  gdk_pixbuf_composite(pixbuf, opaque, 0, 0, width, height, 0, 0, 1, 1, GDK_INTERP_NEAREST, 255);
  g_object_unref(pixbuf);
  return opaque;
}

// The frame's RGBA rows, without the pixbuf's padding, timed at its place in the video.
GstBuffer* videoBufferOf(GdkPixbuf* pixbuf, int frame, int fps) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, gsize(width) * height * 4, nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  // Rows are copied one by one because the rowstride may exceed width*4, while the buffer is
  // packed tight.
  for (int y = 0; y < height; ++y) std::memcpy(map.data + gsize(y) * width * 4, pixels + gsize(y) * stride, gsize(width) * 4);
  gst_buffer_unmap(buffer, &map);
  // Frame 30 at 20 fps starts at 1.5 s and lasts 50 ms; the scale call multiplies before dividing
  // without overflowing.
  GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(frame, GST_SECOND, fps);
  GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, fps);
  return buffer;
}

// The first frame as a JPEG still.
bool writeStill(GdkPixbuf* frame, const std::string& stillPath) {
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(frame, stillPath.c_str(), "jpeg", &error, "quality", "90", nullptr);
  if (!saved) std::fprintf(stderr, "make_video: cannot write %s: %s\n", stillPath.c_str(), error ? error->message : "");
  g_clear_error(&error);
  return saved;
}

}  // namespace

// Loads the storyboard, opens an appsrc feeding the H.264 MP4 tail and pushes one frame at a time,
// frame 0 also becoming the still; any failure stops the loop.
bool makeStoryboardVideo(const std::string& storyboardPath, const std::string& videoPath, const std::string& stillPath) {
  const std::unique_ptr<Storyboard> storyboard = Storyboard::load(storyboardPath);
  if (!storyboard) return false;
  gst_init(nullptr, nullptr);
  const int fps = storyboard->framesPerSecond();
  char caps[160];
  std::snprintf(caps, sizeof caps, "video/x-raw,format=RGBA,width=%d,height=%d,framerate=%d/1", storyboard->width(),
                storyboard->height(), fps);
  EncodingPipeline encoding;
  // block=true makes a push wait while the appsrc queue is full; format=time makes it use the
  // timestamps set in videoBufferOf.
  if (!encoding.start(std::string("appsrc name=frames format=time block=true caps=") + caps + " ! " +
                      h264Mp4Tail(videoPath)))
    return false;
  // A new reference, released after the loop.
  GstElement* source = encoding.element("frames");
  bool ok = true;
  for (int frame = 0; ok && frame < storyboard->frameCount(); ++frame) {
    GdkPixbuf* pixbuf = drawStoryboardFrame(*storyboard, frame);
    // Short-circuit: the still is written only for frame 0, and the push takes ownership of the
    // buffer.
    ok = pixbuf && (frame > 0 || writeStill(pixbuf, stillPath)) &&
         gst_app_src_push_buffer(GST_APP_SRC(source), videoBufferOf(pixbuf, frame, fps)) == GST_FLOW_OK;
    if (pixbuf) g_object_unref(pixbuf);
  }
  // End of stream is sent even after a failure, so finish can drain the pipeline instead of
  // waiting forever; ok still makes the result false.
  gst_app_src_end_of_stream(GST_APP_SRC(source));
  gst_object_unref(source);
  return encoding.finish() && ok;
}
