// Image properties: read with libexif, PNG chunks and lcms2; updated for saves; embedded into bytes.
#include "iOSUtils/ImageProvider/ImageMetaData.h"

#include <lcms2.h>
#include <libexif/exif-data.h>
#include <libexif/exif-mem.h>
#include <libexif/exif-utils.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/EmbeddedProfile.h"
#include "iOSUtils/ImageProvider/PngChunks.h"
#include "platform/OutsideFile.h"
#include "platform/PlatformImage.h"

namespace keys = ImageMetaDataKeys;
using platform::PropertyList;

namespace {

// The JPEG start marker followed by the next marker's FF byte; isPng checks the eight-byte PNG
// signature.
bool isJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }
bool isPng(const uint8_t* data, size_t size) { return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0; }

// lcms2 parses the profile and its English (US) description is cut to 255 characters; an empty or
// unparsable profile gives empty text.
std::string profileDescription(const std::vector<uint8_t>& icc) {
  if (icc.empty()) return {};
  cmsHPROFILE profile = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
  if (!profile) return {};
  char text[256] = "";
  cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
  cmsCloseProfile(profile);
  return text;
}

// Only single SHORT, LONG and RATIONAL values become numbers, a zero denominator giving none;
// ASCII is cut at its first NUL. Any other entry gives none, which readExif drops.
PropertyList exifValue(ExifEntry* entry, ExifByteOrder order) {
  if (entry->components == 1) {
    switch (entry->format) {
      case EXIF_FORMAT_SHORT: return PropertyList::integer(exif_get_short(entry->data, order));
      case EXIF_FORMAT_LONG: return PropertyList::integer(exif_get_long(entry->data, order));
      case EXIF_FORMAT_RATIONAL: {
        const ExifRational value = exif_get_rational(entry->data, order);
        return value.denominator ? PropertyList::real(double(value.numerator) / value.denominator) : PropertyList();
      }
      default: break;
    }
  }
  if (entry->format == EXIF_FORMAT_ASCII && entry->size > 0) {
    return PropertyList::string(std::string(reinterpret_cast<const char*>(entry->data), strnlen(reinterpret_cast<const char*>(entry->data), entry->size)));
  }
  return {};
}

// Fed whole JPEG bytes by loadImageMetaData and a bare EXIF block by loadExifMetaData; bytes
// libexif cannot read leave properties untouched.
void readExif(const uint8_t* data, size_t size, PropertyList& properties) {
  ExifData* exif = exif_data_new_from_data(data, static_cast<unsigned int>(size));
  if (!exif) return;
  const ExifByteOrder order = exif_data_get_byte_order(exif);
  // IFD0 fills the TIFF dictionary and the EXIF IFD the Exif one; other IFDs, such as GPS, are not
  // read.
  const std::pair<ExifIfd, const char*> dictionaries[] = {{EXIF_IFD_0, keys::KTIFFDictionary},
                                                          {EXIF_IFD_EXIF, keys::KExifDictionary}};
  for (const auto& [ifd, key] : dictionaries) {
    ExifContent* content = exif->ifd[ifd];
    if (!content || content->count == 0) continue;
    PropertyList dictionary = PropertyList::dictionary();
    for (unsigned i = 0; i < content->count; ++i) {
      ExifEntry* entry = content->entries[i];
      // Entries libexif has no name for in this IFD are left out.
      const char* name = exif_tag_get_name_in_ifd(entry->tag, ifd);
      PropertyList value = exifValue(entry, order);
      if (name && !value.isNone()) dictionary.set(name, value);
    }
    // Orientation is also copied to the top level, where updatePart and jpegWithExif read and
    // write it.
    if (ifd == EXIF_IFD_0 && dictionary.contains(keys::KOrientation)) {
      properties.set(keys::KOrientation, dictionary[keys::KOrientation]);
    }
    properties.set(key, dictionary);
  }
  exif_data_unref(exif);
}

// A PNG's software text, from its chunks before the image data.
void readPngChunks(const uint8_t* data, size_t size, PropertyList& properties) {
  // Returning true keeps the walk going, so a later Software text replaces an earlier one; the
  // bytes after the keyword are kept as they are.
  png_chunks::forEachBeforeImageData(data, size, [&properties](const uint8_t* type, const uint8_t* body, size_t length) {
    if (std::memcmp(type, "tEXt", 4) == 0 && length > 9 && std::memcmp(body, "Software\0", 9) == 0) {
      PropertyList png = properties[keys::KPNGDictionary];
      png.set(keys::KSoftware, PropertyList::string(std::string(reinterpret_cast<const char*>(body + 9), length - 9)));
      properties.set(keys::KPNGDictionary, png);
    }
    return true;
  });
}

// The software text: the application's name, appended to another program's.
PropertyList appendedSoftware(const PropertyList& old, const std::string& app) {
  // Text that already contains the name anywhere is kept, so saving twice does not add it twice;
  // "Camera 1.0" with "App" gives "Camera 1.0, App".
  const std::string& text = old.stringValue();
  if (text.empty()) return PropertyList::string(app);
  if (text.find(app) != std::string::npos) return old;
  return PropertyList::string(text + ", " + app);
}

PropertyList subDictionary(const PropertyList& m, const char* key) {
  // A missing or non-dictionary value gives an empty dictionary for the caller to fill.
  return m[key].kind() == PropertyList::Kind::Dictionary ? m[key] : PropertyList::dictionary();
}

// PNG chunk layout: big-endian body length, type, body, then the CRC-32 over type and body only,
// which is why start is taken after the length.
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::string& body) {
  const uint32_t length = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(length >> shift));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[start], static_cast<uInt>(png.size() - start)));
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(crc >> shift));
}

// Entry data comes from libexif's default allocator, which frees it with the entry.
ExifMem* defaultExifMemory() {
  // Made once on first use as a function-local static and never freed.
  static ExifMem* const memory = exif_mem_new_default();
  return memory;
}

// Sets one entry from a metadata value: text as ASCII, numbers in numberFormat (SHORT or LONG),
// replacing the entry the block had; a missing value leaves the block as it is.
void setExifEntry(ExifData* exif, ExifIfd ifd, ExifTag tag, const PropertyList& value,
                  ExifFormat numberFormat = EXIF_FORMAT_LONG) {
  if (value.isNone()) return;
  ExifContent* content = exif->ifd[ifd];
  // Removing the old entry first keeps one entry per tag.
  if (ExifEntry* old = exif_content_get_entry(content, tag)) exif_content_remove_entry(content, old);
  ExifEntry* entry = exif_entry_new();
  // The content takes its own reference, so the unref at the end leaves it the only owner.
  exif_content_add_entry(content, entry);
  entry->tag = tag;
  const ExifByteOrder order = exif_data_get_byte_order(exif);
  if (value.kind() == PropertyList::Kind::String) {
    const std::string& text = value.stringValue();
    entry->format = EXIF_FORMAT_ASCII;
    // The count includes the terminating NUL: "App" takes 4 bytes.
    entry->components = text.size() + 1;
    entry->size = static_cast<unsigned int>(text.size() + 1);
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(defaultExifMemory(), entry->size));
    std::memcpy(entry->data, text.c_str(), entry->size);
  } else {
    entry->format = numberFormat;
    entry->components = 1;
    // Two bytes for SHORT, four for LONG.
    entry->size = exif_format_get_size(numberFormat);
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(defaultExifMemory(), entry->size));
    if (numberFormat == EXIF_FORMAT_SHORT) {
      // The integer is cut to 16 bits by the cast.
      exif_set_short(entry->data, order, static_cast<ExifShort>(value.integerValue()));
    } else {
      exif_set_long(entry->data, order, static_cast<ExifLong>(value.integerValue()));
    }
  }
  exif_entry_unref(entry);
}

// The thumbnail shows the picture as it was before the edit: a saved photo never carries it.
void dropThumbnail(ExifData* exif) {
  ExifContent* thumbnailIfd = exif->ifd[EXIF_IFD_1];
  // Removing from the end keeps the remaining indices valid while count shrinks.
  while (thumbnailIfd->count > 0) {
    exif_content_remove_entry(thumbnailIfd, thumbnailIfd->entries[thumbnailIfd->count - 1]);
  }
  // exif->data holds libexif's thumbnail image, freed with the same default allocator.
  if (exif->data) {
    exif_mem_free(defaultExifMemory(), exif->data);
    exif->data = nullptr;
    exif->size = 0;
  }
}

// The block a saved JPEG starts from: the source's kept block (camera, exposure, GPS…) without
// its thumbnail, else a new big-endian one.
ExifData* savedExifBase(const std::vector<uint8_t>& keptExif) {
  if (!keptExif.empty()) {
    if (ExifData* kept = exif_data_new_from_data(keptExif.data(), static_cast<unsigned int>(keptExif.size()))) {
      dropThumbnail(kept);
      return kept;
    }
    ALGOTEST_LOG_ERROR("The source's EXIF block of %zu bytes cannot be read: the saved photo gets a new one",
                       keptExif.size());
  }
  // The caller owns the returned block and must unref it; it is null only when libexif cannot make
  // one.
  ExifData* fresh = exif_data_new();
  if (fresh) exif_data_set_byte_order(fresh, EXIF_BYTE_ORDER_MOTOROLA);
  return fresh;
}

// The JPEG with an EXIF segment right after its start marker: the base block with the entries the
// metadata brings up to date.
std::vector<uint8_t> jpegWithExif(const PropertyList& meta, const std::vector<uint8_t>& data,
                                  const std::vector<uint8_t>& keptExif) {
  ExifData* exif = savedExifBase(keptExif);
  if (!exif) return data;
  const PropertyList tiff = meta[keys::KTIFFDictionary], exifDictionary = meta[keys::KExifDictionary];
  // Orientation is written as a SHORT; the rest are LONG or ASCII by their value's kind, and
  // values the metadata lacks leave the kept entries as they were.
  setExifEntry(exif, EXIF_IFD_0, EXIF_TAG_ORIENTATION, meta[keys::KOrientation], EXIF_FORMAT_SHORT);
  setExifEntry(exif, EXIF_IFD_0, EXIF_TAG_SOFTWARE, tiff[keys::KSoftware]);
  setExifEntry(exif, EXIF_IFD_0, EXIF_TAG_DATE_TIME, tiff[keys::KDateTime]);
  setExifEntry(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, exifDictionary[keys::KPixelXDimension]);
  setExifEntry(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, exifDictionary[keys::KPixelYDimension]);
  setExifEntry(exif, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED, exifDictionary[keys::KDateTimeDigitized]);
  // A kept block that states the picture's size in its main IFD states the saved one.
  for (const auto& [tag, key] : {std::pair{EXIF_TAG_IMAGE_WIDTH, keys::KPixelWidth},
                                 std::pair{EXIF_TAG_IMAGE_LENGTH, keys::KPixelHeight}}) {
    if (exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag)) setExifEntry(exif, EXIF_IFD_0, tag, meta[key]);
  }
  unsigned char* bytes = nullptr;
  unsigned int length = 0;
  exif_data_save_data(exif, &bytes, &length);
  exif_data_unref(exif);
  // The segment's 16-bit length field counts its own two bytes, so the block may hold at most
  // 65533 bytes; otherwise the JPEG is returned without it.
  if (!bytes || length + 2 > 0xFFFF) {
    ALGOTEST_LOG_ERROR("EXIF block of %u bytes cannot go into the saved JPEG", length);
    free(bytes);
    return data;
  }
  // Start marker, APP1 marker and the big-endian length: a 1000-byte block gives 1002, bytes 0x03
  // 0xEA.
  std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1, static_cast<uint8_t>((length + 2) >> 8),
                              static_cast<uint8_t>((length + 2) & 0xFF)};
  out.insert(out.end(), bytes, bytes + length);
  free(bytes);
  // The source's bytes after its own start marker follow; addMetaData has checked it is a JPEG, so
  // it has at least three bytes.
  out.insert(out.end(), data.begin() + 2, data.end());
  return out;
}

// The PNG with the software text before its end chunk.
std::vector<uint8_t> pngWithText(const PropertyList& meta, const std::vector<uint8_t>& data) {
  const std::string software = meta[keys::KPNGDictionary][keys::KSoftware].stringValue();
  // Fewer than 20 bytes cannot hold the 8-byte signature and a 12-byte end chunk.
  if (software.empty() || data.size() < 20) return data;
  // The last 12 bytes are taken as the end chunk with its empty body: length, type and CRC.
  std::vector<uint8_t> out(data.begin(), data.end() - 12);
  appendChunk(out, "tEXt", std::string("Software") + '\0' + software);
  out.insert(out.end(), data.end() - 12, data.end());
  return out;
}

}  // namespace

std::optional<PropertyList> ImageMetaData::loadImageMetaDataUsingURL(const std::string& path) {
  const platform::OutsideFileBytes file = platform::readOutsideFile(path);
  // The reason for the failed read is logged and no properties are returned.
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("No image properties: %s", file.failure.c_str());
    return std::nullopt;
  }
  return loadImageMetaData(file.bytes.data(), file.bytes.size());
}

std::optional<PropertyList> ImageMetaData::loadImageMetaData(const uint8_t* data, size_t size) {
  const auto header = platform::PlatformImage::readHeader(data, size);
  // Bytes whose header the platform cannot read give none; for every other format the pixel size
  // keys are set.
  if (!header) return std::nullopt;
  PropertyList properties = PropertyList::dictionary();
  properties.set(keys::KPixelWidth, PropertyList::integer(header->pixelWidth));
  properties.set(keys::KPixelHeight, PropertyList::integer(header->pixelHeight));
  // EXIF is read only from JPEG and the software text only from PNG, while the profile name can
  // come from JPEG, PNG or TIFF.
  if (isJpeg(data, size)) {
    readExif(data, size, properties);
  } else if (isPng(data, size)) {
    readPngChunks(data, size, properties);
  }
  const std::string description = profileDescription(embedded_profile::iccProfile(data, size));
  if (!description.empty()) properties.set(keys::KProfileName, PropertyList::string(description));
  return properties;
}

std::optional<PropertyList> ImageMetaData::loadExifMetaData(const std::vector<uint8_t>& exif) {
  PropertyList properties = PropertyList::dictionary();
  readExif(exif.data(), exif.size(), properties);
  // None when neither dictionary came out, as for a block libexif rejects or one whose two IFDs
  // hold nothing.
  if (!properties.contains(keys::KTIFFDictionary) && !properties.contains(keys::KExifDictionary)) return std::nullopt;
  return properties;
}

bool ImageMetaData::isJpegData(const std::vector<uint8_t>& data) { return isJpeg(data.data(), data.size()); }

std::optional<PropertyList> ImageMetaData::createDictionaryCopy(const std::optional<PropertyList>& m) { return m; }

std::string ImageMetaData::now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a caller-owned struct, so calls on several threads share no result.
  localtime_r(&seconds, &local);
  char text[32];
  // Nineteen characters in EXIF's year:month:day hour:minute:second form, in local time.
  std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
  return text;
}

void ImageMetaData::updatePart(int flags, PropertyList* m, double width, double height, const std::string& app) {
  if (!m) return;
  // KPartsPresent turns on the top level plus every dictionary the metadata already has; without
  // it only the flagged parts are written, and a flagged dictionary that is missing is created.
  if (flags & KPartsPresent) {
    flags |= KTopLevel;
    if (m->contains(keys::KTIFFDictionary)) flags |= KTIFFPart;
    if (m->contains(keys::KExifDictionary)) flags |= KExifPart;
    if (m->contains(keys::KPNGDictionary)) flags |= KPNGPart;
  }
  const PropertyList date = PropertyList::string(now());
  // Sizes are truncated to int before being stored.
  const auto w = PropertyList::integer(static_cast<int>(width)), h = PropertyList::integer(static_cast<int>(height));
  if (flags & KTopLevel) {
    m->set(keys::KPixelWidth, w);
    m->set(keys::KPixelHeight, h);
    // Orientation 1 marks the pixels as stored upright.
    m->set(keys::KOrientation, PropertyList::integer(1));
  }
  if (flags & KTIFFPart) {
    PropertyList tiff = subDictionary(*m, keys::KTIFFDictionary);
    tiff.set(keys::KDateTime, date);
    tiff.set(keys::KSoftware, appendedSoftware(tiff[keys::KSoftware], app));
    // 5 is the TIFF code for LZW compression.
    tiff.set(keys::KCompression, PropertyList::integer(5));
    tiff.set(keys::KOrientation, PropertyList::integer(1));
    m->set(keys::KTIFFDictionary, tiff);
  }
  if (flags & KExifPart) {
    PropertyList exif = subDictionary(*m, keys::KExifDictionary);
    exif.set(keys::KPixelXDimension, w);
    exif.set(keys::KPixelYDimension, h);
    exif.set(keys::KDateTimeDigitized, date);
    m->set(keys::KExifDictionary, exif);
  }
  if (flags & KPNGPart) {
    PropertyList png = subDictionary(*m, keys::KPNGDictionary);
    png.set(keys::KSoftware, appendedSoftware(png[keys::KSoftware], app));
    png.set(keys::KModificationTime, date);
    m->set(keys::KPNGDictionary, png);
  }
}

std::vector<uint8_t> ImageMetaData::addMetaData(const std::optional<PropertyList>& meta,
                                                const std::vector<uint8_t>& data, const std::vector<uint8_t>& keptExif) {
  if (!meta) return data;
  // JPEG bytes get the EXIF segment and PNG bytes the text chunk; other bytes, and missing
  // metadata, come back unchanged.
  if (isJpeg(data.data(), data.size())) return jpegWithExif(*meta, data, keptExif);
  if (isPng(data.data(), data.size())) return pngWithText(*meta, data);
  return data;
}
