// The rendered JPEG decoded into the drawable, its metadata into the image, the record onto it.
#include "extension/Gimp/GimpSendalixOutput.h"

#include <gegl.h>
#include <libgimp/gimpui.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "extension/Gimp/GimpSendalixParasite.h"
#include "platform/PlatformImage.h"

namespace gimp_sendalix {
namespace {

constexpr char KRenderedMimeType[] = "image/jpeg";

// The picture's colours with the drawable's alpha. A decoded JPEG is opaque: its premultiplied
// colours are the colours, and a layer without alpha drops the opaque alpha when they are
// written. Only a layer with alpha has its pixels read back from GIMP, tile by tile, which for
// 12 megapixels takes seconds.
std::vector<uint8_t> editedPixels(gint32 drawable, const platform::PlatformImage& picture) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  std::vector<uint8_t> rendered(static_cast<size_t>(width) * height * 4);
  picture.copyRGBA(rendered.data(), width * 4);
  if (!gimp_drawable_has_alpha(drawable)) return rendered;
  std::vector<uint8_t> layer(rendered.size());
  GeglBuffer* buffer = gimp_drawable_get_buffer(drawable);
  const GeglRectangle whole = {0, 0, width, height};
  gegl_buffer_get(buffer, &whole, 1.0, babl_format("R'G'B'A u8"), layer.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  g_object_unref(buffer);
  for (size_t at = 3; at < rendered.size(); at += 4) rendered[at] = layer[at];
  return rendered;
}

void writePixels(gint32 drawable, const std::vector<uint8_t>& pixels) {
  const int width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  GeglBuffer* shadow = gimp_drawable_get_shadow_buffer(drawable);
  const GeglRectangle whole = {0, 0, width, height};
  gegl_buffer_set(shadow, &whole, 0, babl_format("R'G'B'A u8"), pixels.data(), GEGL_AUTO_ROWSTRIDE);
  gegl_buffer_flush(shadow);
  g_object_unref(shadow);
  gimp_drawable_merge_shadow(drawable, TRUE);
  gimp_drawable_update(drawable, 0, 0, width, height);
}

// The image's metadata replaced by the rendered JPEG's, which carries the edit's orientation,
// pixel size and software; nothing else of the image (comment, resolution, profile) changes.
void replaceMetadata(gint32 image, const std::string& renderedPath) {
  GFile* file = g_file_new_for_path(renderedPath.c_str());
  GError* failure = nullptr;
  GimpMetadata* metadata = gimp_image_metadata_load_prepare(image, KRenderedMimeType, file, &failure);
  g_object_unref(file);
  if (metadata == nullptr) {
    ALGOTEST_LOG_ERROR("The edited photo's metadata cannot be read from %s: %s", renderedPath.c_str(),
                       failure ? failure->message : "unknown");
    if (failure) g_error_free(failure);
    return;
  }
  gimp_image_metadata_load_finish(image, KRenderedMimeType, metadata, static_cast<GimpMetadataLoadFlags>(0), FALSE);
  g_object_unref(metadata);
}

}  // namespace

WriteBack writeBackEdit(gint32 image, gint32 drawable, const platform::ContentEditingOutput* output) {
  if (output == nullptr || !output->adjustmentData()) return WriteBack::Unchanged;
  const std::string& renderedPath = output->renderedContentPath();
  std::shared_ptr<platform::PlatformImage> picture;
  if (output->hasRenderedContent()) picture = platform::PlatformImage::fromFile(renderedPath);
  const bool fits = picture && picture->orientation() == platform::ImageOrientation::Up &&
                    picture->pixelWidth() == gimp_drawable_width(drawable) &&
                    picture->pixelHeight() == gimp_drawable_height(drawable);
  if (picture && !fits)
    ALGOTEST_LOG_ERROR("The edited photo is %dx%d, the layer %dx%d", picture->pixelWidth(), picture->pixelHeight(),
                       gimp_drawable_width(drawable), gimp_drawable_height(drawable));
  WriteBack result = WriteBack::Failed;
  if (fits) {
    const std::vector<uint8_t> pixels = editedPixels(drawable, *picture);
    gimp_image_undo_group_start(image);
    writePixels(drawable, pixels);
    replaceMetadata(image, renderedPath);
    attachImageAdjustment(image, *output->adjustmentData());
    gimp_image_undo_group_end(image);
    gimp_displays_flush();
    result = WriteBack::Written;
  }
  std::error_code removed;
  std::filesystem::remove(renderedPath, removed);
  return result;
}

}  // namespace gimp_sendalix
