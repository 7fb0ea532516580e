// Choosing and making the full-size file handed to the plug-in.
#include "extension/Gimp/GimpSendalixInput.h"

#include <gegl.h>
#include <libgimp/gimpui.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "extension/Gimp/GimpSendalixParasite.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformImage.h"

namespace gimp_sendalix {
namespace {

constexpr int KHandedOverJpegQuality = 100;
constexpr char KHandedOverMimeType[] = "image/jpeg";

bool drawableIsTheWholeImage(gint32 image, gint32 drawable) {
  gint layerCount = 0;
  g_free(gimp_image_get_layers(image, &layerCount));
  gint offsetX = 0, offsetY = 0;
  gimp_drawable_offsets(drawable, &offsetX, &offsetY);
  return layerCount == 1 && gimp_item_is_layer(drawable) && offsetX == 0 && offsetY == 0 &&
         gimp_drawable_width(drawable) == gimp_image_width(image) &&
         gimp_drawable_height(drawable) == gimp_image_height(image);
}

// The image's own file when it shows exactly what the drawable holds and a provider reads it.
std::optional<std::string> imageFileServing(gint32 image, gint32 drawable) {
  if (gimp_image_is_dirty(image) || !drawableIsTheWholeImage(image, drawable)) return std::nullopt;
  gchar* name = gimp_image_get_filename(image);
  if (name == nullptr) return std::nullopt;
  const std::string path = name;
  g_free(name);
  // The size a provider opens the file at, as displayed; nothing when no provider reads it.
  const ImageSize size = ImageProvider::getImageSize(path);
  if (size.width != gimp_image_width(image) || size.height != gimp_image_height(image)) return std::nullopt;
  return path;
}

std::vector<uint8_t> drawableAsJpeg(gint32 drawable) {
  const int width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  GeglBuffer* buffer = gimp_drawable_get_buffer(drawable);
  const GeglRectangle whole = {0, 0, width, height};
  gegl_buffer_get(buffer, &whole, 1.0, babl_format("R'G'B' u8"), rgb.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  const std::shared_ptr<platform::PlatformImage> picture = platform::PlatformImage::fromPixels(rgb.data(), width, height, 3);
  if (!picture) return {};
  return picture->encodeJPEG(KHandedOverJpegQuality);
}

// The image's EXIF, XMP and IPTC into the JPEG, as GIMP writes them into a JPEG it exports.
bool writeImageMetadata(gint32 image, const std::string& path, std::string& error) {
  GimpMetadataSaveFlags flags = GIMP_METADATA_SAVE_ALL;
  GimpMetadata* metadata = gimp_image_metadata_save_prepare(image, KHandedOverMimeType, &flags);
  if (metadata == nullptr) return true;
  const auto wanted = static_cast<GimpMetadataSaveFlags>(flags & (GIMP_METADATA_SAVE_EXIF | GIMP_METADATA_SAVE_XMP |
                                                                  GIMP_METADATA_SAVE_IPTC));
  GFile* file = g_file_new_for_path(path.c_str());
  GError* failure = nullptr;
  const gboolean written = gimp_image_metadata_save_finish(image, KHandedOverMimeType, metadata, wanted, file, &failure);
  g_object_unref(file);
  g_object_unref(metadata);
  if (!written) {
    error = "The image's metadata cannot be written to " + path + ": " + (failure ? failure->message : "unknown");
    if (failure) g_error_free(failure);
    return false;
  }
  return true;
}

}  // namespace

std::optional<GimpHandOver> handOverDrawable(gint32 image, gint32 drawable, const std::string& folder, std::string& error) {
  const std::string stem = (std::filesystem::path(folder) / ("gimp-" + std::to_string(getpid()))).string();
  GimpHandOver handOver{{{}, imageAdjustment(image), stem + "-rendered.jpg"}, {}};
  if (std::optional<std::string> own = imageFileServing(image, drawable)) {
    handOver.photo.fullSizeImagePath = *own;
    return handOver;
  }
  handOver.madeFile = handOver.photo.fullSizeImagePath = stem + "-input.jpg";
  const std::vector<uint8_t> jpeg = drawableAsJpeg(drawable);
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (jpeg.empty() || !platform::writeFileAtomically(handOver.madeFile, jpeg)) {
    error = "The layer's pixels cannot be written to " + handOver.madeFile;
    return std::nullopt;
  }
  if (!writeImageMetadata(image, handOver.madeFile, error)) {
    std::filesystem::remove(handOver.madeFile, made);
    return std::nullopt;
  }
  return handOver;
}

}  // namespace gimp_sendalix
