// Merging a tile layer drawn by a tool into the photo's tiles.
#pragma once

class ImageSplit;
class PhotoEditorHost;

// Draws every tile of `layer` that has a texture over the tile of `image` with the same index,
// blended by the layer's alpha while the image keeps its own alpha, and releases the layer's
// texture; the two must share one tile geometry. The image's tiles are made its own before they
// are drawn into (a copy on write), and the default framebuffer is selected at the end.
void compositeTileLayer(PhotoEditorHost& host, ImageSplit& layer, ImageSplit& image);
