// The rendered pixels merged into the drawable, the whole layer written whatever the selection, the record onto the image.
#include "extension/Gimp/GimpSendalixOutput.h"

#include <gegl.h>
#include <libgimp/gimpui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "extension/Gimp/GimpSendalixParasite.h"
#include "platform/PlatformImage.h"

namespace gimp_sendalix {
namespace {

// Rows merged and written at a time: a few of GIMP's tile rows.
constexpr int KMergedBandRows = 256;
// The pixels as they were handed over: 8-bit R'G'B' (the alpha rides along).
constexpr char KHandedFormat[] = "R'G'B'A u8";

std::string pdbFailure(const std::string& what) {
  const gchar* reason = gimp_get_pdb_error();
  return what + ": " + (reason != nullptr && *reason != '\0' ? reason : "GIMP refused it");
}

// One band of the layer in its own format, turned into what the edit made of it: a pixel whose
// rendered colour differs from the 8-bit colour it was handed over with takes the rendered colour
// (its alpha as it was), every other pixel keeps its bytes. layer holds count pixels of the
// drawable's format; rendered holds count opaque RGBA pixels.
class BandMerger {
 public:
  explicit BandMerger(const Babl* layerFormat)
      : m_toHanded(babl_fish(layerFormat, babl_format(KHandedFormat))),
        m_fromHanded(babl_fish(babl_format(KHandedFormat), layerFormat)),
        m_pixelBytes(babl_format_get_bytes_per_pixel(layerFormat)) {}

  void merge(uint8_t* layer, const uint8_t* rendered, size_t count) {
    m_handed.resize(count * 4);
    babl_process(m_toHanded, layer, m_handed.data(), static_cast<long>(count));
    m_changed.clear();
    for (size_t at = 0; at < count; ++at) {
      uint8_t* handed = m_handed.data() + at * 4;
      const uint8_t* made = rendered + at * 4;
      if (std::memcmp(handed, made, 3) == 0) continue;
      std::memcpy(handed, made, 3);
      m_changed.push_back(at);
    }
    if (m_changed.empty()) return;
    m_converted.resize(count * m_pixelBytes);
    babl_process(m_fromHanded, m_handed.data(), m_converted.data(), static_cast<long>(count));
    for (const size_t at : m_changed)
      std::memcpy(layer + at * m_pixelBytes, m_converted.data() + at * m_pixelBytes, m_pixelBytes);
  }

 private:
  const Babl* m_toHanded;
  const Babl* m_fromHanded;
  size_t m_pixelBytes;
  std::vector<uint8_t> m_handed;
  std::vector<uint8_t> m_converted;
  std::vector<size_t> m_changed;
};

// The layer with the rendered pixels merged in, band by band, into the drawable's shadow buffer.
void fillShadow(gint32 drawable, const std::vector<uint8_t>& rendered) {
  const int width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  const Babl* format = gimp_drawable_get_format(drawable);
  BandMerger merger(format);
  GeglBuffer* layer = gimp_drawable_get_buffer(drawable);
  GeglBuffer* shadow = gimp_drawable_get_shadow_buffer(drawable);
  std::vector<uint8_t> band(static_cast<size_t>(width) * KMergedBandRows * babl_format_get_bytes_per_pixel(format));
  for (int y = 0; y < height; y += KMergedBandRows) {
    const int rows = std::min(KMergedBandRows, height - y);
    const GeglRectangle rect = {0, y, width, rows};
    gegl_buffer_get(layer, &rect, 1.0, format, band.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    merger.merge(band.data(), rendered.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * rows);
    gegl_buffer_set(shadow, &rect, 0, format, band.data(), GEGL_AUTO_ROWSTRIDE);
  }
  gegl_buffer_flush(shadow);
  g_object_unref(shadow);
  g_object_unref(layer);
}

// GIMP merges a shadow only inside the selection, while the window edited the whole layer: the
// selection is set aside for the merge and put back as it was (unfeathered), in the same undo
// group. False, with the reason, when a step was refused; the selection is back in every case
// where it could be set aside.
bool mergeShadowOverTheWholeLayer(gint32 image, gint32 drawable, std::string& error) {
  const bool selected = !gimp_selection_is_empty(image);
  gint32 saved = -1;
  if (selected) {
    saved = gimp_selection_save(image);
    if (saved == -1) {
      error = pdbFailure("The selection cannot be set aside");
      return false;
    }
    if (!gimp_selection_none(image)) {
      error = pdbFailure("The selection cannot be set aside");
      gimp_image_remove_channel(image, saved);
      return false;
    }
  }
  bool merged = gimp_drawable_merge_shadow(drawable, TRUE);
  if (!merged) error = pdbFailure("GIMP refused the edited pixels");
  if (selected) {
    gimp_context_push();
    gimp_context_set_feather(FALSE);
    const bool restored = gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, saved);
    gimp_context_pop();
    if (!restored && merged) {
      error = pdbFailure("The selection cannot be put back");
      merged = false;
    }
    if (!gimp_image_remove_channel(image, saved) && merged) {
      error = pdbFailure("The selection's copy cannot be removed");
      merged = false;
    }
  }
  return merged;
}

// Why GIMP would refuse the layer's pixels (the layer gone, or its pixels locked, or a group's
// above it), said before the undo group opens: even an empty one leaves the image dirty.
std::optional<std::string> unwritable(gint32 drawable) {
  if (!gimp_item_is_valid(drawable)) return "The layer is gone: nothing was written.";
  for (gint32 item = drawable; item > 0; item = gimp_item_get_parent(item)) {
    if (gimp_item_get_lock_content(item)) return "The layer's pixels are locked: nothing was written.";
  }
  return std::nullopt;
}

WriteBack writeRenderedPixels(gint32 image, gint32 drawable, const platform::PlatformImage& picture,
                              const platform::AdjustmentData& adjustment, std::string& error) {
  const int width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  if (picture.pixelWidth() != width || picture.pixelHeight() != height) {
    error = "The edited picture is " + std::to_string(picture.pixelWidth()) + "x" + std::to_string(picture.pixelHeight()) +
            ", the layer " + std::to_string(width) + "x" + std::to_string(height) + ": nothing was written.";
    return WriteBack::Failed;
  }
  if (const std::optional<std::string> refused = unwritable(drawable)) {
    error = *refused;
    return WriteBack::Failed;
  }
  std::vector<uint8_t> rendered(static_cast<size_t>(width) * height * 4);
  picture.copyRGBA(rendered.data(), width * 4);
  if (!gimp_image_undo_group_start(image)) {
    error = pdbFailure("The edit cannot be made one undo step");
    return WriteBack::Failed;
  }
  fillShadow(drawable, rendered);
  // The pixels first: when GIMP refuses them, neither the record nor anything else has changed.
  WriteBack result = WriteBack::Failed;
  if (mergeShadowOverTheWholeLayer(image, drawable, error)) {
    gimp_drawable_update(drawable, 0, 0, width, height);
    if (attachImageAdjustment(image, adjustment)) {
      result = WriteBack::Written;
    } else {
      error = pdbFailure("The edit's record cannot be kept on the image");
    }
  }
  gimp_image_undo_group_end(image);
  gimp_displays_flush();
  return result;
}

}  // namespace

WriteBack writeBackEdit(gint32 image, gint32 drawable, const platform::ContentEditingOutput* output, std::string& error) {
  if (output == nullptr || !output->adjustmentData()) return WriteBack::Unchanged;
  const std::string& renderedPath = output->renderedContentPath();
  std::shared_ptr<platform::PlatformImage> picture;
  if (output->hasRenderedContent()) picture = platform::PlatformImage::fromFile(renderedPath);
  WriteBack result = WriteBack::Failed;
  if (picture) {
    result = writeRenderedPixels(image, drawable, *picture, *output->adjustmentData(), error);
  } else {
    error = "The edited picture cannot be read back from " + renderedPath + ": nothing was written.";
  }
  std::error_code removed;
  std::filesystem::remove(renderedPath, removed);
  return result;
}

}  // namespace gimp_sendalix
