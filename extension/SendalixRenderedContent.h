// What a host does with the edit the plug-in renders: keeps it as the edited photo, or puts its pixels back into a picture of its own.
#pragma once

namespace sendalix {

// Photo: the rendered content is the edited photo, a JPEG with the photo's properties; a photo
// over the megapixel limit is edited, and rendered, at display size.
// Pixels: the host puts the rendered pixels back into its own picture at that picture's size: the
// photo is edited at full size whatever its megapixels, and rendered losslessly as an 8-bit RGB
// PNG without properties, so that every pixel the edit left alone comes back as it was handed over.
enum class RenderedContent { Photo, Pixels };

}  // namespace sendalix
