// Bundle images as OpenGL ES textures and CPU bitmaps for the engine.
#pragma once

#include "platform/PlatformImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>

// Turns images of the bundle into textures and bitmaps: picks the device's variant of a name,
// falls back from PNG to JPEG, gives JPEG images alpha from a mask file, repairs the colour of
// transparent pixels beside visible ones, pads to powers of two and uploads in the asked pixel
// size (1 grey, 2 RGBA 5-5-5-1, 4 RGBA; 3 RGB as input only). Stateless; texture creation needs a
// current GL context on the calling thread.
class TextureManager {
 public:
  // The texture of the named bundle image, 0 for an empty name. Output pixel size 0 means grey
  // data stays grey and everything else becomes RGBA. A name the decoders cannot read (no
  // extension, another format, a damaged file) is looked up as a platform image, whose size is
  // reported in points. Without any image of that name the result is a new texture without
  // contents and a size of 0 x 0.
  static unsigned CreateTextureByName(const std::string& name, unsigned textureId, int pixelSize, int* width,
                                      int* height, bool twoMultiple, bool fixAlphaColor);

  // The named image's pixels in a new buffer from the C allocator (the caller frees it), or null.
  // Any out-pointer may be null.
  static unsigned char* ReadImageDataNamed(const std::string& name, int* width, int* height, int* pixelSize,
                                           bool fixAlphaColor);

  // The named image as a bitmap, without mask or repair. The function owns outBuff: it is filled
  // and returned when the image is a JPEG of the size that *width and *height give (both pointers
  // needed), and freed otherwise; the returned buffer is the caller's.
  static unsigned char* readResourceBitmap(const std::string& name, int* pixelSize, int* width, int* height,
                                           unsigned char* outBuff);

  // Uploads width x height pixels of inputPixelSize bytes into the texture (a new one for id 0),
  // converted to pixelSize (0 meaning 4) and, with twoMultiple, padded with zeros to powers of two
  // no larger than 2048; a larger image is clipped to the texture. An input pixel size outside
  // 1 to 4 returns the given id untouched. No texture parameters are set.
  static unsigned createTextureWithData(const void* data, int width, int height, int inputPixelSize,
                                        unsigned textureId, bool twoMultiple, int pixelSize);

  // The image's pixels drawn flipped (the texture's first row is the image's bottom row), in the
  // output pixel size (0 meaning 4), padded to powers of two with twoMultiple.
  static unsigned createTexture(const ui::Image& image, unsigned textureId, int pixelSize, bool twoMultiple);

  // Text textures. The string in white "NeoSansW1G-Medium" at 18 points, laid out in the
  // rectangle, on a transparent canvas of the rectangle's far corner rounded up to powers of two
  // (no cap), uploaded flipped as a new RGBA texture.
  static unsigned createTexture(const std::string& text, const ui::Rect& rect);
  // The label's text set for any number of lines in "NeoSansW1G-Medium" 26 points (a tablet keeps
  // the label's font) within 98 points times the screen scale, drawn 3 points down, filled white,
  // stroked white at 80 % (width: point size / 60) over a white glow at 70 % (blur: point size /
  // 10), on a canvas of maxRect's size rounded up to powers of two, uploaded flipped as a new
  // RGBA texture; *returnSize (when given) is the text's fitted size.
  static unsigned createTextureWithLabel(const ui::Label& label, const ui::Rect& maxRect, ui::Size* returnSize);
  // The size createTextureWithLabel fits the label's text to; the label is left as it was.
  static ui::Size getTextSizeForLabel(const ui::Label& label);

  // The smallest power of two not below the length, from 1 up to 2048.
  static int GetGLLenForLen(int length);

  // The folder the bundle images are read from.
  static std::string getPathToResurces();

  // Makes the colour of every transparent pixel that of its first visible neighbour (left,
  // right, above, below) in one pass, so that filtering at edges does not bleed black.
  static void repairTransparentEdges(unsigned char* rgba, int width, int height);

 private:
  // The picture's stored pixels as RGBA, last row first, uploaded by createTextureWithData.
  static unsigned uploadFlipped(const platform::PlatformImage& picture, unsigned textureId, int pixelSize, bool twoMultiple);
};

// The entry the engine's bridge calls: CreateTextureByName with the name as text.
unsigned loadTextureFromFile(const char* name, unsigned textureId, int pixelSize, int* width, int* height,
                             bool twoMultiple, bool fixAlphaColor);
