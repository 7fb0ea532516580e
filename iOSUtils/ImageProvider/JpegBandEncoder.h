// The JPEG encoder of every save: libjpeg compresses the picture band by band as it is read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "iOSUtils/ImageProvider/ImageProviderSaving.h"

namespace image_saving {

// Fills band with rows y .. y + rows - 1 of the picture being saved, RGBA, width x 4 bytes a row.
using BandReader = std::function<void(uint8_t* band, int y, int rows)>;
// The editor's whole picture scaled to size, or at its own size.
BandReader editorBands(vect2<int> size, bool ownSize);

// Encodes width x height pixels read in bands of 512 rows into output at the quality, reporting
// progress per band as the style says; false when the output is not open, or (logged "jpeg save
// fail") when libjpeg gave up.
bool encodeJpeg(SaveOutput& output, vect2<int> size, int quality, const BandReader& readBand, const SaveStyle& style,
                ImageProviderSavingDelegate* delegate);
// The encoded bytes, through memory or the temporary save file ("save.dat"), with a final 100
// when the style asks for it; none after an error.
std::optional<std::vector<uint8_t>> encodeJpegToBytes(bool inMemory, vect2<int> size, int quality,
                                                      const BandReader& readBand, const SaveStyle& style,
                                                      ImageProviderSavingDelegate* delegate);

}  // namespace image_saving
