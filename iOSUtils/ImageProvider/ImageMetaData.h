// Reading, copying, updating and embedding the image properties of opened and saved photos.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList.h"

// The property names of the metadata dictionary: top-level entries and three sub-dictionaries.
namespace ImageMetaDataKeys {
constexpr char KPixelWidth[] = "PixelWidth";
constexpr char KPixelHeight[] = "PixelHeight";
constexpr char KOrientation[] = "Orientation";
constexpr char KProfileName[] = "ProfileName";
constexpr char KTIFFDictionary[] = "{TIFF}";
constexpr char KExifDictionary[] = "{Exif}";
constexpr char KPNGDictionary[] = "{PNG}";
constexpr char KDateTime[] = "DateTime";
constexpr char KSoftware[] = "Software";
constexpr char KCompression[] = "Compression";
constexpr char KPixelXDimension[] = "PixelXDimension";
constexpr char KPixelYDimension[] = "PixelYDimension";
constexpr char KDateTimeDigitized[] = "DateTimeDigitized";
constexpr char KModificationTime[] = "ModificationTime";
}  // namespace ImageMetaDataKeys

class ImageMetaData {
 public:
  // Which groups of properties updatePart changes; KPartsPresent adds the top level and every group
  // the dictionary already holds.
  static constexpr int KTopLevel = 0x1;
  static constexpr int KExifPart = 0x2;
  static constexpr int KTIFFPart = 0x4;
  static constexpr int KPNGPart = 0x8;
  static constexpr int KPartsPresent = 0x4000;

  // The properties of a JPEG, PNG or TIFF file: sizes, orientation, the ICC profile's name, the
  // TIFF and EXIF entries of a JPEG's EXIF block, a PNG's software text; none when unreadable.
  static std::optional<platform::PropertyList> loadImageMetaDataUsingURL(const std::string& path);
  static std::optional<platform::PropertyList> loadImageMetaData(const uint8_t* data, size_t size);
  // The TIFF and EXIF entries and the orientation of an EXIF block alone (an APP1 segment after a
  // start-of-image marker); none when the bytes hold no readable block.
  static std::optional<platform::PropertyList> loadExifMetaData(const std::vector<uint8_t>& exif);
  // A deep copy (values are copied on write, so a copy is already independent).
  static std::optional<platform::PropertyList> createDictionaryCopy(const std::optional<platform::PropertyList>& m);
  // Brings the sizes, dates, orientation and software entries up to date for a saved picture.
  static void updatePart(int flags, platform::PropertyList* m, double width, double height, const std::string& app);
  // The encoded picture with the metadata inside (EXIF for JPEG, text for PNG); the data itself
  // without metadata or for another format. A JPEG carries keptExif (an EXIF block alone, as
  // loadExifMetaData reads it) when given, every IFD of it but the thumbnail, with the entries the
  // metadata brings up to date; else a new block of those entries.
  static std::vector<uint8_t> addMetaData(const std::optional<platform::PropertyList>& meta,
                                          const std::vector<uint8_t>& data, const std::vector<uint8_t>& keptExif = {});
  // Whether encoded bytes are a JPEG, the one format whose metadata travels as an EXIF block.
  static bool isJpegData(const std::vector<uint8_t>& data);
  // The current local time as "yyyy:MM:dd HH:mm:ss".
  static std::string now();
};
