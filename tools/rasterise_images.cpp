// Rasterises the bundle's interface images into PNG files, many in one process (build time only).
//   rasterise_images SOURCE.svg SCALE OUTPUT.png [SOURCE.svg SCALE OUTPUT.png ...]
// Each image is the SVG's own size in pixels times SCALE, rounded up, drawn as rsvg-convert
// --zoom=SCALE draws it (96 dpi) and written by cairo's PNG writer, so the files are the same byte
// for byte. A process per image would cost more in start-up than the drawing. Every image that
// cannot be made is named; its output is removed rather than left half-written or stale.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ImageOrder {
  const char* source;
  double scale;
  const char* output;
};

// The loaded SVG of consecutive orders naming the same source (each source comes at three scales).
class LoadedSource {
 public:
  ~LoadedSource() { forget(); }

  RsvgHandle* load(const char* source, std::string& failure) {
    if (m_handle != nullptr && m_path == source) {
      return m_handle;
    }
    forget();
    GError* error = nullptr;
    m_handle = rsvg_handle_new_from_file(source, &error);
    if (m_handle == nullptr) {
      failure = error ? error->message : "not an SVG librsvg can read";
      g_clear_error(&error);
      return nullptr;
    }
    rsvg_handle_set_dpi(m_handle, 96.0);
    m_path = source;
    return m_handle;
  }

 private:
  void forget() {
    if (m_handle != nullptr) {
      g_object_unref(m_handle);
      m_handle = nullptr;
    }
    m_path.clear();
  }

  RsvgHandle* m_handle = nullptr;
  std::string m_path;
};

bool draw(RsvgHandle* handle, const ImageOrder& order, const std::string& written, std::string& failure) {
  double width = 0;
  double height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0) {
    failure = "it gives no width and height of its own";
    return false;
  }
  const double zoomedWidth = width * order.scale;
  const double zoomedHeight = height * order.scale;
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(zoomedWidth)), static_cast<int>(std::ceil(zoomedHeight)));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, zoomedWidth / width, zoomedHeight / height);
  const RsvgRectangle viewport{0, 0, width, height};
  GError* error = nullptr;
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  if (!drawn) {
    failure = error ? error->message : "librsvg cannot draw it";
    g_clear_error(&error);
  } else if (const cairo_status_t status = cairo_surface_write_to_png(surface, written.c_str());
             status != CAIRO_STATUS_SUCCESS) {
    failure = std::string("cannot write ") + written + ": " + cairo_status_to_string(status);
    drawn = false;
  }
  cairo_surface_destroy(surface);
  return drawn;
}

// Draws into a file beside the output and moves it into place, so an output exists only whole.
bool rasterise(LoadedSource& loaded, const ImageOrder& order) {
  std::string failure;
  const std::string written = std::string(order.output) + ".part";
  RsvgHandle* handle = loaded.load(order.source, failure);
  bool made = handle != nullptr && draw(handle, order, written, failure);
  if (made && std::rename(written.c_str(), order.output) != 0) {
    failure = std::string("cannot move ") + written + " into place";
    made = false;
  }
  if (!made) {
    std::fprintf(stderr, "rasterise_images: cannot make %s from %s: %s\n", order.output, order.source,
                 failure.c_str());
    std::remove(written.c_str());
    std::remove(order.output);
  }
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 1) % 3 != 0) {
    std::fprintf(stderr, "usage: rasterise_images SOURCE.svg SCALE OUTPUT.png [SOURCE.svg SCALE OUTPUT.png ...]\n");
    return 2;
  }
  bool allMade = true;
  LoadedSource loaded;
  for (int at = 1; at < argc; at += 3) {
    const double scale = std::atof(argv[at + 1]);
    if (scale <= 0) {
      std::fprintf(stderr, "rasterise_images: the scale of %s is not a positive number: %s\n", argv[at],
                   argv[at + 1]);
      return 2;
    }
    allMade = rasterise(loaded, ImageOrder{argv[at], scale, argv[at + 2]}) && allMade;
  }
  return allMade ? 0 : 1;
}
