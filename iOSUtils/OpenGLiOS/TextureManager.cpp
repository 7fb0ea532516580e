// Finding, decoding, masking, repairing, padding, converting and uploading bundle images.
#include "iOSUtils/OpenGLiOS/TextureManager.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "OpenGL/GLUtils/MyGL.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/OpenGLiOS/BundleImageDecoders.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/ui/ImageContext.h"

namespace {

// Upper bound for GetGLLenForLen, so a padded texture side never exceeds 2048 and larger images
// are clipped to it.
constexpr int KMaximumTextureSide = 2048;
// Larger images are interface art whose edges are already clean; repairing them costs too much.
constexpr int KRepairLimit = 300;
// Logged when the upload is asked for a pixel size it has no format for, such as 3 bytes as
// output.
constexpr char KInvalidPixelSize[] = "INVALID SIZE OF IMAGE PIXEL";

using FileCloser = int (*)(FILE*);
using OwnedFile = std::unique_ptr<FILE, FileCloser>;

// The extension of the last path component ("" when it has none).
std::string extensionOf(const std::string& name) {
  // Only a dot after the last slash counts: "dir.v2/file" has its dot at 3 and the component
  // starting at 7, so the result is ""; ".hidden" gives "" too, because its dot is at the
  // component's start.
  const size_t slash = name.rfind('/');
  const size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot <= componentStart) return {};
  return name.substr(dot + 1);
}

// "a.png" gives "a"; a name without an extension comes back unchanged.
std::string withoutExtension(const std::string& name) {
  const std::string extension = extensionOf(name);
  return extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
}

// The name that opened is kept because its extension, not the requested name's, picks the decoder
// and builds the mask name.
struct OpenedImage {
  OwnedFile file;
  std::string name;  // the name that opened, relative to the resource folder
};

// The first of: the device's variant, its JPEG twin for a PNG name, the name itself.
std::optional<OpenedImage> openBundleImage(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string suffixed = SysInfo::appendDeviceSuffics(name);
  std::vector<std::string> candidates{suffixed};
  // The JPEG twin is built from the suffixed name, so a device variant in JPEG is tried before the
  // plain PNG name.
  if (extensionOf(name) == "png") candidates.push_back(withoutExtension(suffixed) + ".jpg");
  candidates.push_back(name);
  const std::string folder = TextureManager::getPathToResurces();
  for (const std::string& candidate : candidates) {
    // The first candidate that opens wins; later candidates are never tried, and the file closes
    // when OpenedImage is destroyed.
    if (FILE* file = std::fopen((folder + "/" + candidate).c_str(), "rb")) {
      return OpenedImage{OwnedFile(file, &std::fclose), candidate};
    }
  }
  return std::nullopt;
}

// Gives a JPEG the alpha of its grey mask PNG when the mask has exactly its size.
void applyMask(DecodedBitmap& image, const std::string& maskName) {
  // A missing mask file leaves the image untouched; the PNG decoder runs only on a file that
  // opened.
  OwnedFile maskFile(std::fopen((TextureManager::getPathToResurces() + "/" + maskName).c_str(), "rb"), &std::fclose);
  if (!maskFile) return;
  const DecodedBitmap mask = read_png(maskFile.get());
  if (!mask.pixels) {
    ALGOTEST_LOG_ERROR("%s", maskName.c_str());
    return;
  }
  // Only a one-byte grey mask of exactly the image's width and height is applied; any other mask
  // is decoded, ignored and freed.
  if (mask.pixelSize == 1 && mask.width == image.width && mask.height == image.height) {
    const size_t count = static_cast<size_t>(image.width) * image.height;
    // The image is expected to hold 4 bytes per pixel, so mask byte i becomes the alpha byte at i
    // * 4 + 3.
    for (size_t i = 0; i < count; ++i) image.pixels[i * 4 + 3] = mask.pixels[i];
  }
  std::free(mask.pixels);
}

// Each null out-pointer is skipped.
void reportSize(const DecodedBitmap& image, int* width, int* height, int* pixelSize) {
  if (width) *width = image.width;
  if (height) *height = image.height;
  if (pixelSize) *pixelSize = image.pixelSize;
}

// Sets the unpack alignment for one upload and puts the caller's back.
class UnpackAlignmentScope {
 public:
  explicit UnpackAlignmentScope(GLint alignment) {
    // Saves the caller's alignment first so the destructor can put it back after the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  }
  ~UnpackAlignmentScope() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_previous); }
  UnpackAlignmentScope(const UnpackAlignmentScope&) = delete;
  UnpackAlignmentScope& operator=(const UnpackAlignmentScope&) = delete;

 private:
  // GL's initial unpack alignment.
  GLint m_previous = 4;
};

void upload(GLenum format, GLenum type, int width, int height, const void* pixels) {
  // Alignment 1 because rows of 1-, 2- or 3-byte pixels need not fill a multiple of 4 bytes: a
  // grey row 5 pixels wide is 5 bytes, which alignment 4 would read as 8.
  const UnpackAlignmentScope alignment(1);
  MyGL::texImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type, pixels);
}

void logPendingGLError() {
  // glGetError returns and clears one pending flag per call, so only one error is logged here.
  switch (glGetError()) {
    case GL_INVALID_ENUM: ALGOTEST_LOG_ERROR("GL_INVALID_ENUM"); break;
    case GL_INVALID_VALUE: ALGOTEST_LOG_ERROR("GL_INVALID_VALUE"); break;
    case GL_INVALID_OPERATION: ALGOTEST_LOG_ERROR("GL_INVALID_OPERATION"); break;
    case GL_OUT_OF_MEMORY: ALGOTEST_LOG_ERROR("GL_OUT_OF_MEMORY"); break;
    default: break;
  }
}

// In-place conversions of `count` pixels of a canvas with room for 4 bytes per pixel.
void toGrey(uint8_t* pixels, size_t count, int inputPixelSize) {
  // Writing byte i while reading from i * inputPixelSize never overwrites an unread pixel; R, G
  // and B weigh equally, so (30, 60, 90) becomes 60.
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = pixels + i * inputPixelSize;
    pixels[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
  }
}

// RGB input reads 3 bytes a pixel and counts as opaque.
void toRgba5551(uint8_t* pixels, size_t count, int inputPixelSize) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = pixels + i * inputPixelSize;
    // The alpha bit is set only when alpha is at least 128.
    const uint8_t alpha = inputPixelSize == 4 ? p[3] : 0xff;
    // Each channel keeps its top 5 bits: (255, 128, 0) with alpha 200 packs to 31 << 11 | 16 << 6
    // | 0 << 1 | 1 = 64513.
    const uint16_t packed = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 | alpha >> 7);
    // The short is copied in native byte order; the write at i * 2 never passes the read at i * 3
    // or i * 4.
    std::memcpy(pixels + i * 2, &packed, 2);
  }
}

// OpenGL ES takes RGBA textures from RGBA data only, so RGB input is widened (from the end, in place).
void rgbToRgba(uint8_t* pixels, size_t count) {
  // Going backwards, each pixel is read before it is overwritten: forwards, writing pixel 1 to
  // bytes 4 to 7 would overwrite bytes 6 and 7 of pixel 2. The buffer needs room for count * 4
  // bytes.
  for (size_t i = count; i-- > 0;) {
    const uint8_t r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
    pixels[i * 4] = r;
    pixels[i * 4 + 1] = g;
    pixels[i * 4 + 2] = b;
    pixels[i * 4 + 3] = 0xff;
  }
}

}  // namespace

int TextureManager::GetGLLenForLen(int length) {
  // Doubling stops at the first side that is not below the length or at the cap: 300 gives 512,
  // 5000 gives 2048, and 0 or a negative length gives 1.
  int side = 1;
  while (side < length && side < KMaximumTextureSide) side *= 2;
  return side;
}

std::string TextureManager::getPathToResurces() { return platform::Bundle::mainBundle().resourcePath(); }

void TextureManager::repairTransparentEdges(unsigned char* rgba, int width, int height) {
  // Alpha is never written below, so repaired pixels never serve as sources: only pixels directly
  // beside a visible one change, and they stay transparent.
  const auto visible = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = rgba + (static_cast<size_t>(y) * width + x) * 4;
      if (pixel[3] != 0) continue;
      // Left, right, above, below; the first visible neighbour inside the image wins.
      const std::pair<int, int> neighbours[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [nx, ny] : neighbours) {
        if (nx < 0 || nx >= width || ny < 0 || ny >= height || !visible(nx, ny)) continue;
        // Only the three colour bytes are copied; alpha stays 0.
        std::memcpy(pixel, rgba + (static_cast<size_t>(ny) * width + nx) * 4, 3);
        break;
      }
    }
  }
}

unsigned char* TextureManager::ReadImageDataNamed(const std::string& name, int* width, int* height, int* pixelSize,
                                                  bool fixAlphaColor) {
  const auto opened = openBundleImage(name);
  if (!opened) return nullptr;
  const std::string extension = extensionOf(opened->name);
  DecodedBitmap image;
  if (extension == "png") {
    image = read_png(opened->file.get());
    if (!image.pixels) {
      ALGOTEST_LOG_ERROR("%s", opened->name.c_str());
      return nullptr;
    }
    // Repair runs only on 4-byte PNGs smaller than 300 on both sides; a 300 x 10 image is left as
    // decoded.
    if (fixAlphaColor && image.pixelSize == 4 && image.height < KRepairLimit && image.width < KRepairLimit) {
      repairTransparentEdges(image.pixels, image.width, image.height);
    }
  } else if (extension == "jpg") {
    // The mask is named after the file that opened, so "bg.jpg" looks for "bg_mask.png" beside it.
    const std::string maskName = withoutExtension(opened->name) + "_mask.png";
    std::error_code error;
    // The error_code overload reports a failed check as no mask instead of throwing.
    const bool masked = std::filesystem::exists(getPathToResurces() + "/" + maskName, error);
    // A masked JPEG is decoded with a fourth byte per pixel so applyMask has an alpha slot to
    // fill.
    image = read_jpeg(opened->file.get(), masked ? 4 : 3);
    if (!image.pixels) return nullptr;
    if (masked) applyMask(image, maskName);
  } else {
    return nullptr;
  }
  // The caller owns the returned buffer from here; any other extension returns null with the file
  // closed.
  reportSize(image, width, height, pixelSize);
  return image.pixels;
}

unsigned char* TextureManager::readResourceBitmap(const std::string& name, int* pixelSize, int* width, int* height,
                                                  unsigned char* outBuff) {
  // From here on this function owns the caller's buffer and frees it on every path that does
  // not return it.
  const bool expectedSizeGiven = width && height;
  // Without both expected dimensions the buffer cannot be reused, so it is released at once.
  if (!expectedSizeGiven) {
    std::free(outBuff);
    outBuff = nullptr;
  }
  const auto opened = openBundleImage(name);
  // A name that opened nothing yields an empty extension and goes down the non-JPEG path, which
  // frees outBuff.
  const std::string extension = opened ? extensionOf(opened->name) : std::string();
  DecodedBitmap image;
  if (extension == "jpg") {
    // A JPEG is always read as 3-byte RGB, with no mask and no edge repair.
    image = expectedSizeGiven ? read_jpeg(opened->file.get(), 3, outBuff, *width, *height)
                              : read_jpeg(opened->file.get(), 3);
  } else {
    // Every non-JPEG path frees outBuff; after the release above this may be freeing null.
    std::free(outBuff);
    if (extension == "png") {
      image = read_png(opened->file.get());
      if (!image.pixels) ALGOTEST_LOG_ERROR("%s", opened->name.c_str());
    }
  }
  // Sizes are written only on success, so on failure *width and *height keep the caller's values.
  if (image.pixels) reportSize(image, width, height, pixelSize);
  return image.pixels;
}

unsigned TextureManager::createTextureWithData(const void* data, int width, int height, int inputPixelSize,
                                               unsigned textureId, bool twoMultiple, int pixelSize) {
  // An unusable input pixel size returns before any texture name is generated.
  if (inputPixelSize < 1 || inputPixelSize > 4) return textureId;
  const int outputPixelSize = pixelSize == 0 ? 4 : pixelSize;
  GLuint texture = textureId;
  // The name is generated before the data check, so an empty image still returns a usable texture
  // name.
  if (texture == 0) MyGL::genTextures(1, &texture);
  if (width < 1 || height < 1 || !data) {
    ALGOTEST_LOG_ERROR("No pixels to upload for an image of %d x %d", width, height);
    return texture;
  }

  const int textureWidth = twoMultiple ? GetGLLenForLen(width) : width;
  const int textureHeight = twoMultiple ? GetGLLenForLen(height) : height;
  const size_t pixelCount = static_cast<size_t>(textureWidth) * textureHeight;
  const uint8_t* pixels = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> canvas;
  // A copy is needed whenever the pixel size changes or padding is added. A 300 x 200 RGB image
  // padded for RGBA gets a 512 x 256 canvas of 524288 zero bytes.
  if (inputPixelSize != outputPixelSize || textureWidth != width || textureHeight != height) {
    // The image lies in the canvas's first rows and columns; whatever exceeds the largest
    // texture is clipped.
    canvas.assign(pixelCount * 4, 0);
    // Width is clipped to the texture: a 3000-pixel row copies only 2048 pixels.
    const size_t copiedRowBytes = static_cast<size_t>(std::min(width, textureWidth)) * inputPixelSize;
    for (int y = 0; y < std::min(height, textureHeight); ++y) {
      // Canvas rows keep the input pixel size at a stride of textureWidth pixels, so the
      // conversions below can treat the canvas as pixelCount contiguous input pixels.
      std::memcpy(&canvas[static_cast<size_t>(y) * textureWidth * inputPixelSize],
                  pixels + static_cast<size_t>(y) * width * inputPixelSize, copiedRowBytes);
    }
    pixels = canvas.data();
  }

  MyGL::bindTexture(GL_TEXTURE_2D, texture);
  // Null when no canvas was built; that happens only when the sizes match, and then the upload
  // reads pixels instead.
  uint8_t* converted = canvas.data();
  if (inputPixelSize == outputPixelSize) {
    switch (inputPixelSize) {
      // RGB input kept as RGB falls to the default and is logged, since 3 is an input size only.
      case 1: upload(GL_LUMINANCE, GL_UNSIGNED_BYTE, textureWidth, textureHeight, pixels); break;
      case 2: upload(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, textureWidth, textureHeight, pixels); break;
      case 4: upload(GL_RGBA, GL_UNSIGNED_BYTE, textureWidth, textureHeight, pixels); break;
      default: ALGOTEST_LOG_ERROR("%s", KInvalidPixelSize); break;
    }
  } else if (outputPixelSize == 1 && inputPixelSize >= 3) {
    toGrey(converted, pixelCount, inputPixelSize);
    upload(GL_LUMINANCE, GL_UNSIGNED_BYTE, textureWidth, textureHeight, converted);
  } else if (outputPixelSize == 2 && inputPixelSize >= 3) {
    toRgba5551(converted, pixelCount, inputPixelSize);
    upload(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, textureWidth, textureHeight, converted);
  } else if (outputPixelSize == 4 && inputPixelSize == 3) {
    rgbToRgba(converted, pixelCount);
    upload(GL_RGBA, GL_UNSIGNED_BYTE, textureWidth, textureHeight, converted);
  } else if (outputPixelSize != 1 && outputPixelSize != 2 && outputPixelSize != 4) {
    ALGOTEST_LOG_ERROR("%s", KInvalidPixelSize);
  }
  logPendingGLError();
  return texture;
}

unsigned TextureManager::CreateTextureByName(const std::string& name, unsigned textureId, int pixelSize, int* width,
                                             int* height, bool twoMultiple, bool fixAlphaColor) {
  if (name.empty()) return 0;
  int imageWidth = 0, imageHeight = 0, inputPixelSize = 0;
  unsigned char* data = ReadImageDataNamed(name, &imageWidth, &imageHeight, &inputPixelSize, fixAlphaColor);
  if (data) {
    // With 0 requested, grey stays 1 byte and RGB or RGBA becomes 4: an RGB PNG uploads as RGBA.
    const int outputPixelSize = pixelSize != 0 ? pixelSize : inputPixelSize == 1 ? 1 : 4;
    const unsigned texture =
        createTextureWithData(data, imageWidth, imageHeight, inputPixelSize, textureId, twoMultiple, outputPixelSize);
    // The upload does not keep the decoded buffer, so it is freed right after.
    std::free(data);
    if (width) *width = imageWidth;
    if (height) *height = imageHeight;
    return texture;
  }
  // Reached when no decoder could read the name; this size comes from size(), while the texture is
  // built from the image's pixel size.
  if (const ui::ImagePtr image = ui::Image::imageNamed(name)) {
    const unsigned texture = createTexture(*image, textureId, pixelSize, twoMultiple);
    if (width) *width = static_cast<int>(image->size().width);
    if (height) *height = static_cast<int>(image->size().height);
    return texture;
  }
  // When nothing is found, the caller still gets a texture name without contents (a new one for id
  // 0) and a size of 0 x 0.
  GLuint texture = textureId;
  if (texture == 0) MyGL::genTextures(1, &texture);
  if (width) *width = 0;
  if (height) *height = 0;
  return texture;
}

unsigned TextureManager::createTexture(const ui::Image& image, unsigned textureId, int pixelSize, bool twoMultiple) {
  const int width = image.pixelWidth(), height = image.pixelHeight();
  // The canvas has the image's pixel size at scale 1, so drawing maps one image pixel to one
  // canvas pixel.
  const std::unique_ptr<ui::ImageContext> canvas = ui::ImageContext::create({double(width), double(height)}, 1);
  if (!canvas) {
    GLuint texture = textureId;
    if (texture == 0) MyGL::genTextures(1, &texture);
    return texture;
  }
  image.drawInRect(canvas->cairo(), {0, 0, double(width), double(height)});
  return uploadFlipped(*canvas->image()->picture(), textureId, pixelSize != 0 ? pixelSize : 4, twoMultiple);
}

unsigned TextureManager::uploadFlipped(const platform::PlatformImage& picture, unsigned textureId, int pixelSize,
                                       bool twoMultiple) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  // Four bytes per pixel with no row padding, which matches the input pixel size passed to the
  // upload.
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  picture.copyRGBA(rows.data(), 0);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Row y is swapped with row height - 1 - y over the top half: with height 5, rows 0↔4 and 1↔3
  // swap and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(rows.begin() + y * rowBytes, rows.begin() + (y + 1) * rowBytes, rows.begin() + (height - 1 - y) * rowBytes);
  }
  return createTextureWithData(rows.data(), width, height, 4, textureId, twoMultiple, pixelSize);
}

unsigned loadTextureFromFile(const char* name, unsigned textureId, int pixelSize, int* width, int* height,
                             bool twoMultiple, bool fixAlphaColor) {
  // A null name becomes empty, which CreateTextureByName answers with 0.
  return TextureManager::CreateTextureByName(name ? name : "", textureId, pixelSize, width, height, twoMultiple,
                                             fixAlphaColor);
}
