// Draws an SVG picture of the bundle into a JPEG at a scale (build time only).
//   make_picture SOURCE.svg SCALE OUTPUT.jpg
// The picture is the SVG's own size in points times SCALE in pixels, over white (JPEG keeps no
// transparency), at quality 90.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool makePicture(const char* source, int scale, const char* output) {
  int width = 0;
  int height = 0;
  if (gdk_pixbuf_get_file_info(source, &width, &height) == nullptr || width <= 0 || height <= 0) {
    std::fprintf(stderr, "make_picture: %s is not a picture gdk-pixbuf can read\n", source);
    return false;
  }
  GError* error = nullptr;
  GdkPixbuf* drawn = gdk_pixbuf_new_from_file_at_scale(source, width * scale, height * scale, FALSE, &error);
  if (drawn == nullptr) {
    std::fprintf(stderr, "make_picture: cannot draw %s: %s\n", source, error ? error->message : "no reason given");
    g_clear_error(&error);
    return false;
  }
  const int pixelWidth = gdk_pixbuf_get_width(drawn);
  const int pixelHeight = gdk_pixbuf_get_height(drawn);
  GdkPixbuf* opaque = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, pixelWidth, pixelHeight);
  gdk_pixbuf_fill(opaque, 0xffffffffu);
  gdk_pixbuf_composite(drawn, opaque, 0, 0, pixelWidth, pixelHeight, 0, 0, 1, 1, GDK_INTERP_NEAREST, 255);
  const bool saved = gdk_pixbuf_save(opaque, output, "jpeg", &error, "quality", "90", nullptr);
  if (!saved) {
    std::fprintf(stderr, "make_picture: cannot write %s: %s\n", output, error ? error->message : "no reason given");
    g_clear_error(&error);
  }
  g_object_unref(opaque);
  g_object_unref(drawn);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 4 ? std::atoi(argv[2]) : 0;
  if (scale < 1 || scale > 3) {
    std::fprintf(stderr, "usage: make_picture SOURCE.svg SCALE(1..3) OUTPUT.jpg\n");
    return 2;
  }
  return makePicture(argv[1], scale, argv[3]) ? 0 : 1;
}
