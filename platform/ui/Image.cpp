// Bundle lookup with device suffixes, reading and drawing of images.
#include "platform/ui/Image.h"

#include "platform/AppFolders.h"

#include "algotest/algotest/algotest_log.h"

#include <cairo.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace ui {
namespace {

// Guards the cache and the two device traits; setDeviceTraits and imageNamed touch all three only
// while holding it.
std::mutex g_namedImagesMutex;
int g_scale = 2;
bool g_tablet = true;
std::map<std::string, std::shared_ptr<const Image>> g_named;  // guarded by g_namedImagesMutex

// A file name relative to the bundle, and the scale its suffix declares; that scale becomes the
// image's scale.
struct Candidate {
  std::string file;
  int scale;
};

// The files that may hold the image, best first.
std::vector<Candidate> candidates(const std::string& name, int deviceScale, bool tablet) {
  const std::filesystem::path path(name);
  // "icon" becomes stem "icon" with ".png", while "dir/icon.jpg" becomes stem "dir/icon" with
  // ".jpg". The suffixes go between the stem and the extension.
  const std::string extension = path.has_extension() ? path.extension().string() : ".png";
  const std::string stem = path.has_extension() ? (path.parent_path() / path.stem()).string() : name;
  // The device scale comes first, then the rest from largest down. A device of scale 2 tries 2, 3,
  // 1.
  std::vector<int> scales{deviceScale};
  for (int scale : {3, 2, 1}) {
    if (scale != deviceScale) scales.push_back(scale);
  }
  std::vector<Candidate> files;
  for (int scale : scales) {
    std::string scaled = stem;
    if (scale != 1) scaled.append("@").append(std::to_string(scale)).append("x");
    if (tablet) files.push_back({scaled + "~ipad" + extension, scale});
    files.push_back({scaled + extension, scale});
  }
  return files;
}

using platform::ImageOrientation;

// These four show the stored width as the displayed height and vice versa.
bool isSideways(ImageOrientation orientation) {
  return orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
         orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
}

// Maps the stored pixels (width x height) to the displayed picture: Right and Left turn a quarter
// clockwise and anticlockwise, Down half a turn; the mirrored forms flip the displayed picture
// left to right, as EXIF orientations 2, 4, 5 and 7 do.
cairo_matrix_t storedToDisplayed(ImageOrientation orientation, double width, double height) {
  cairo_matrix_t m;
  // Maps stored pixel coordinates to displayed ones. For Right, x' = height - y and y' = x. With
  // stored pixels 40 wide and 30 high, stored (0, 0) goes to (30, 0), the top right, and stored
  // (40, 0) goes to (30, 40), the bottom right.
  switch (orientation) {
    case ImageOrientation::Up: cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0); break;
    case ImageOrientation::Down: cairo_matrix_init(&m, -1, 0, 0, -1, width, height); break;
    case ImageOrientation::Right: cairo_matrix_init(&m, 0, 1, -1, 0, height, 0); break;
    case ImageOrientation::Left: cairo_matrix_init(&m, 0, -1, 1, 0, 0, width); break;
    case ImageOrientation::UpMirrored: cairo_matrix_init(&m, -1, 0, 0, 1, width, 0); break;
    case ImageOrientation::DownMirrored: cairo_matrix_init(&m, 1, 0, 0, -1, 0, height); break;
    case ImageOrientation::LeftMirrored: cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0); break;
    case ImageOrientation::RightMirrored: cairo_matrix_init(&m, 0, -1, -1, 0, height, width); break;
  }
  return m;
}

// The orientation that shows the displayed picture mirrored left to right.
ImageOrientation horizontallyFlipped(ImageOrientation orientation) {
  // The pairs are symmetric, so flipping twice gives back the starting orientation.
  switch (orientation) {
    case ImageOrientation::Up: return ImageOrientation::UpMirrored;
    case ImageOrientation::UpMirrored: return ImageOrientation::Up;
    case ImageOrientation::Down: return ImageOrientation::DownMirrored;
    case ImageOrientation::DownMirrored: return ImageOrientation::Down;
    case ImageOrientation::Left: return ImageOrientation::RightMirrored;
    case ImageOrientation::RightMirrored: return ImageOrientation::Left;
    case ImageOrientation::Right: return ImageOrientation::LeftMirrored;
    case ImageOrientation::LeftMirrored: return ImageOrientation::Right;
  }
  // Reached only for a value outside the named orientations, which is returned unchanged.
  return orientation;
}

}  // namespace

// A non-positive or NaN scale becomes 1, so size() never divides by zero or by a negative number.
Image::Image(std::shared_ptr<const platform::PlatformImage> picture, double scale, ImageOrientation orientation)
    : m_picture(std::move(picture)), m_scale(scale > 0 ? scale : 1), m_orientation(orientation) {}

void Image::setDeviceTraits(int scale, bool tablet) {
  // The cached images were chosen with the old suffixes, so they are forgotten. Images already
  // handed out stay alive through their own shared pointers.
  std::lock_guard lock(g_namedImagesMutex);
  g_scale = scale;
  g_tablet = tablet;
  g_named.clear();
}

std::shared_ptr<const Image> Image::imageNamed(const std::string& name) {
  // A name that is not found is not cached, so each later lookup of it searches the bundle again.
  // The lock is held during the file reads, so concurrent lookups wait for one another.
  if (name.empty()) return nullptr;
  std::lock_guard lock(g_namedImagesMutex);
  auto cached = g_named.find(name);
  if (cached != g_named.end()) return cached->second;
  const std::filesystem::path bundle(platform::bundleFolder());
  for (const Candidate& candidate : candidates(name, g_scale, g_tablet)) {
    const std::filesystem::path file = bundle / candidate.file;
    // Missing paths and directories are skipped silently; only a file that exists but cannot be
    // read is logged, and the next candidate is tried.
    if (!std::filesystem::is_regular_file(file)) continue;
    std::shared_ptr<const platform::PlatformImage> picture = platform::PlatformImage::fromFile(file.string());
    if (!picture) {
      ALGOTEST_LOG_ERROR("The bundle image %s is not a readable picture", file.c_str());
      continue;
    }
    const ImageOrientation orientation = picture->orientation();
    // The constructor is private, hence new rather than make_shared.
    std::shared_ptr<const Image> image(new Image(std::move(picture), candidate.scale, orientation));
    // The cache key is the name as requested, not the file found, so "icon" and "icon.png" are
    // cached separately.
    g_named[name] = image;
    return image;
  }
  return nullptr;
}

std::shared_ptr<const Image> Image::imageWithContentsOfFile(const std::string& path, double scale) {
  return imageWithPicture(platform::PlatformImage::fromFile(path), scale);
}

std::shared_ptr<const Image> Image::imageWithPicture(std::shared_ptr<const platform::PlatformImage> picture, double scale) {
  if (!picture) return nullptr;
  const ImageOrientation orientation = picture->orientation();
  return imageWithPicture(std::move(picture), scale, orientation);
}

std::shared_ptr<const Image> Image::imageWithPicture(std::shared_ptr<const platform::PlatformImage> picture, double scale,
                                                     ImageOrientation orientation) {
  if (!picture) return nullptr;
  return std::shared_ptr<const Image>(new Image(std::move(picture), scale, orientation));
}

Size Image::size() const {
  // Stored 200 x 100 pixels at scale 2 give 100 x 50 points; Left then reports 50 x 100.
  const Size stored{pixelWidth() / m_scale, pixelHeight() / m_scale};
  return isSideways(m_orientation) ? Size{stored.height, stored.width} : stored;
}

std::shared_ptr<const Image> Image::mirrored() const {
  return std::shared_ptr<const Image>(new Image(m_picture, m_scale, horizontallyFlipped(m_orientation)));
}

void Image::drawInRect(cairo_t* cr, const Rect& rect, double alpha) const {
  // Also keeps the scale factors below from dividing by zero.
  if (pixelWidth() <= 0 || pixelHeight() <= 0 || rect.isEmpty()) return;
  const bool sideways = isSideways(m_orientation);
  // The displayed size in pixels. The scale stretches it onto rect: 200 x 100 stored pixels turned
  // Right, drawn into a 50 x 100 rect, show as 100 x 200, giving a scale of 0.5 on both axes.
  const double shownWidth = sideways ? pixelHeight() : pixelWidth();
  const double shownHeight = sideways ? pixelWidth() : pixelHeight();
  cairo_save(cr);
  cairo_translate(cr, rect.minX(), rect.minY());
  cairo_scale(cr, rect.size.width / shownWidth, rect.size.height / shownHeight);
  // Applied after the translate and scale, so stored pixels are first oriented, then scaled, then
  // moved to rect's corner.
  const cairo_matrix_t orientation = storedToDisplayed(m_orientation, pixelWidth(), pixelHeight());
  cairo_transform(cr, &orientation);
  cairo_set_source_surface(cr, m_picture->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // The clip is set in stored-pixel space under the full transform, so it covers exactly the
  // displayed rect.
  cairo_rectangle(cr, 0, 0, pixelWidth(), pixelHeight());
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, alpha);
  // Restoring returns the caller's matrix, clip and source as they were before.
  cairo_restore(cr);
}

}  // namespace ui
