// The properties the plug-in writes into the rendered photo: the photo's own, with its size, orientation and software stated.
#include <gtest/gtest.h>

#include "extension/SendalixViewController.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"

namespace {

using platform::PropertyList;
namespace keys = ImageMetaDataKeys;

// Each test makes its own controller, so no loaded or written properties carry from one test to
// the next.
std::unique_ptr<SendalixViewController> sendalixFinishingMetaDataController() {
  // The view never loads: no context is ever asked for.
  return std::make_unique<SendalixViewController>([] { return std::unique_ptr<platform::GLContext>(); });
}

TEST(SendalixViewControllerFinishingMetaData, APhotoWithoutTiffAndExifGetsBothWithExactlyTheTablesEntries) {
  const auto controller = sendalixFinishingMetaDataController();
  PropertyList properties = PropertyList::dictionary();
  properties.set(keys::KPixelWidth, PropertyList::integer(4032));
  properties.set(keys::KPixelHeight, PropertyList::integer(3024));
  // The input states orientation 6. The output states 1, both at the top level and in the TIFF
  // dictionary.
  properties.set(keys::KOrientation, PropertyList::integer(6));
  properties.set(keys::KProfileName, PropertyList::string("sRGB"));
  controller->loadImageMetaData(properties);

  // Fractional sizes are truncated, not rounded. 2048.7 gives 2048 and 1536.2 gives 1536, for the
  // pixel sizes and for the Exif dimensions alike.
  controller->setMetaDataUsingImageSize(2048.7, 1536.2);
  const PropertyList& out = controller->outputMetaData();
  EXPECT_EQ(out[keys::KPixelWidth].integerValue(), 2048);
  EXPECT_EQ(out[keys::KPixelHeight].integerValue(), 1536);
  EXPECT_EQ(out[keys::KOrientation].integerValue(), 1);
  EXPECT_EQ(out[keys::KProfileName].stringValue(), "sRGB") << "other properties are kept";
  // The input had no TIFF dictionary, so the one created holds exactly the software and
  // orientation entries and nothing else.
  const PropertyList::Dictionary expectedTiff{{keys::KSoftware, PropertyList::string("Mendora")},
                                              {keys::KOrientation, PropertyList::integer(1)}};
  EXPECT_EQ(out[keys::KTIFFDictionary].dictionaryValue(), expectedTiff);
  const PropertyList::Dictionary expectedExif{{keys::KPixelXDimension, PropertyList::integer(2048)},
                                              {keys::KPixelYDimension, PropertyList::integer(1536)}};
  EXPECT_EQ(out[keys::KExifDictionary].dictionaryValue(), expectedExif);
  // Whole-dictionary comparison: setting the size changes only the output's properties and leaves
  // the loaded input untouched.
  EXPECT_EQ(controller->inputMetaData(), properties) << "the input's properties stay as they were read";
}

TEST(SendalixViewControllerFinishingMetaData, TheTablesEntriesJoinThePhotosOwnSubDictionaries) {
  const auto controller = sendalixFinishingMetaDataController();
  PropertyList properties = PropertyList::dictionary();
  PropertyList tiff = PropertyList::dictionary();
  // Make is not one of the table's entries. Its presence in the output shows the entries are
  // merged into the photo's dictionary, which is not replaced.
  tiff.set("Make", PropertyList::string("NIKON"));
  tiff.set(keys::KSoftware, PropertyList::string("Camera firmware"));
  properties.set(keys::KTIFFDictionary, tiff);
  PropertyList exif = PropertyList::dictionary();
  exif.set("ExposureTime", PropertyList::real(0.004));
  properties.set(keys::KExifDictionary, exif);
  controller->loadImageMetaData(properties);

  controller->setMetaDataUsingImageSize(640, 480);
  const PropertyList& out = controller->outputMetaData();
  EXPECT_EQ(out[keys::KTIFFDictionary]["Make"].stringValue(), "NIKON");
  // An entry the photo already has under a table key is overwritten by the table's value.
  EXPECT_EQ(out[keys::KTIFFDictionary][keys::KSoftware].stringValue(), "Mendora");
  EXPECT_EQ(out[keys::KExifDictionary]["ExposureTime"].doubleValue(), 0.004);
  EXPECT_EQ(out[keys::KExifDictionary][keys::KPixelYDimension].integerValue(), 480);
  EXPECT_EQ(controller->inputMetaData()[keys::KTIFFDictionary][keys::KSoftware].stringValue(), "Camera firmware")
      << "the output's copy is changed, not the input's";
}

}  // namespace
