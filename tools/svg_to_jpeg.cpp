// Rasterises an SVG picture into a JPEG at a scale (build time only), for the bundle's pictures
// that the screens ask for by ".jpg" names.
//   svg_to_jpeg PICTURE.svg OUTPUT.jpg SCALE
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int scale = argc == 4 ? std::atoi(argv[3]) : 0;
  if (scale < 1) {
    std::fprintf(stderr, "usage: svg_to_jpeg PICTURE.svg OUTPUT.jpg SCALE\n");
    return 2;
  }
  GError* error = nullptr;
  int width = 0;
  int height = 0;
  if (!gdk_pixbuf_get_file_info(argv[1], &width, &height)) {
    std::fprintf(stderr, "svg_to_jpeg: %s is not a picture gdk-pixbuf reads\n", argv[1]);
    return 1;
  }
  GdkPixbuf* picture = gdk_pixbuf_new_from_file_at_scale(argv[1], width * scale, height * scale, FALSE, &error);
  if (!picture) {
    std::fprintf(stderr, "svg_to_jpeg: %s: %s\n", argv[1], error->message);
    g_error_free(error);
    return 1;
  }
  // JPEG has no alpha: the picture is laid flat on white first.
  GdkPixbuf* flat = gdk_pixbuf_composite_color_simple(picture, gdk_pixbuf_get_width(picture),
                                                      gdk_pixbuf_get_height(picture), GDK_INTERP_NEAREST, 255, 8,
                                                      0xffffff, 0xffffff);
  const gboolean saved = gdk_pixbuf_save(flat, argv[2], "jpeg", &error, "quality", "90", nullptr);
  g_object_unref(flat);
  g_object_unref(picture);
  if (!saved) {
    std::fprintf(stderr, "svg_to_jpeg: %s: %s\n", argv[2], error->message);
    g_error_free(error);
    return 1;
  }
  return 0;
}
