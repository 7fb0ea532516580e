// Writing the layer's pixels handed to the plug-in.
#include "extension/Gimp/GimpSendalixInput.h"

#include <gegl.h>
#include <libgimp/gimpui.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

#include "extension/Gimp/GimpSendalixHandOverFiles.h"
#include "extension/Gimp/GimpSendalixParasite.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"

namespace gimp_sendalix {

std::optional<sendalix_host::HostPhoto> handOverDrawable(gint32 image, gint32 drawable, const std::string& folder,
                                                         std::string& error) {
  // The files are named after this process, so removeHandOverFilesOfEndedRuns in another run
  // leaves them alone while this one is alive.
  const HandOverFiles files = handOverFiles(folder, getpid());
  sendalix_host::HostPhoto photo{files.input, imageAdjustment(image), files.rendered, sendalix::RenderedContent::Pixels};
  std::error_code made;
  // A failure to create the folder is not reported here; it shows up as a write failure below.
  std::filesystem::create_directories(folder, made);
  const int width = gimp_drawable_width(drawable), height = gimp_drawable_height(drawable);
  GeglBuffer* buffer = gimp_drawable_get_buffer(drawable);
  // babl converts from the drawable's own format, whatever its precision, to 8-bit non-linear RGBA
  // on each read.
  const Babl* format = babl_format("R'G'B'A u8");
  // The encoder calls this for each band; it fills rows y to y + rows - 1, at the full layer
  // width, into the band buffer.
  const image_saving::BandReader layerBand = [buffer, format, width](uint8_t* band, int y, int rows) {
    const GeglRectangle rect = {0, y, width, rows};
    gegl_buffer_get(buffer, &rect, 1.0, format, band, GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  };
  image_saving::SaveOutput file(image_saving::SaveOutput::Kind::Path, photo.fullSizeImagePath);
  // Read back at once and removed after the edit: speed over size.
  const bool written = PNGImageProvider::encodeBands(file, {width, height}, layerBand, {false, false, false, false},
                                                     nullptr, Z_BEST_SPEED) &&
                       file.close();
  // The buffer is released whether or not the PNG was written; the reader lambda is not used after
  // encodeBands returns.
  g_object_unref(buffer);
  if (!written) {
    // A partly written PNG is removed; a failure to remove it is ignored.
    std::filesystem::remove(photo.fullSizeImagePath, made);
    error = "The layer's pixels cannot be written to " + photo.fullSizeImagePath;
    return std::nullopt;
  }
  return photo;
}

}  // namespace gimp_sendalix
