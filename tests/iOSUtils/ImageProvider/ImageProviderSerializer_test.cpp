// Provider records in a session: each class's record round-trips through a session document and
// the serialisation factory, and the restored provider saves with what it restored.
#include <gtest/gtest.h>

#include <tiffio.h>

#include "ProviderTest.h"
#include "Sessions/SerializeFactory.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "libexif/ExifBlock.h"
#include "tests/common/OpenGL/PhotoEditor/SessionText.h"

namespace image_provider_test {
namespace {

// Each test gets the editor fixture with the provider session types registered, so the
// serialisation factory knows every provider record name.
class Serializers : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    // The base fixture fills m_editor only after its own setup succeeds, so returning here keeps
    // the next lines from touching an editor that was never made.
    if (HasFatalFailure()) return;
    registerImageProviderSessionTypes();
    // The writing provider deletes its blobs when it goes; a later session still reads them.
    m_editor->store.keepDeletedBlobs = true;
  }

  // The provider's record written into a session document, created again by its type name and
  // read back, then turned into a provider.
  std::unique_ptr<ImageProvider> roundTrip(const ImageProvider& provider, std::string& typeName) {
    // The record comes from the provider's own class, so its type name shows which class wrote it.
    // The name is handed back through typeName even when reading fails.
    std::unique_ptr<ImageProvideSerializer> written = provider.createSerializer();
    typeName = written->typeName();
    const std::string text = mendora_test::writeSession("image_provider", *written);
    // The factory builds a fresh, empty record from the name alone, as a later session would, so
    // only the session text carries the values.
    std::unique_ptr<SessionObject> created(getSerializeFactory()->createObject(typeName));
    auto* read = dynamic_cast<ImageProvideSerializer*>(created.get());
    // A name that maps to no provider record, or text that fails to read, gives nullptr, and the
    // callers assert against that.
    if (!read || !mendora_test::readSession(text, "image_provider", *read)) return nullptr;
    return read->createProvider();
  }
};

TEST_F(Serializers, EveryClassRoundTripsItsRecord) {
  // Written with orientation 6, the file gives the source provider an EXIF block saved to an undo
  // blob, and every case copies that block.
  writeJpeg(file("turned.jpg"), smoothPicture(40, 30), 6);
  JPGImageProvider exifSource(FileInfo::forFile(file("turned.jpg")));
  ASSERT_NE(exifSource.exifUndo(), 0);

  struct Case {
    std::unique_ptr<ImageProvider> provider;
    const char* typeName;
  };
  std::vector<Case> cases;
  // There is one case per provider class, with the record name it must write, and the same values
  // go through each.
  cases.push_back({std::make_unique<ImageProvider>(), "BaseImageProviderSerializer"});
  cases.push_back({std::make_unique<UIImageProvider>(), "UIImageProviderSerializer"});
  cases.push_back({std::make_unique<PNGImageProvider>(), "PngImageProviderSerializer"});
  cases.push_back({std::make_unique<TIFFImageProvider>(), "TiffImageProviderSerializer"});
  cases.push_back({std::make_unique<JPGImageProvider>(), "JpegImageProviderSerializer"});
  cases.push_back({std::make_unique<RAWImageProvider>(), "RawImageProviderSerializer"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    ImageProvider& p = *c.provider;
    // The fractional sizes show that the record keeps whole pixels: 4000.7 by 3000.2 comes back as
    // 4000 by 3000.
    p.setOriginalSize({4000.7, 3000.2});
    p.setSelectedSize({2000, 1500});
    p.setOrientation(3);
    p.setShouldMixAlphaWithBlack(false);
    p.setShouldFixHalfTransparentPixels(true);
    p.setOpenMode(ImageProvider::KOpenUndoBlobs);
    p.setDPIsize({300, 150});
    p.setPhotosAssetLocalID("asset-7");
    platform::PropertyList metadata = platform::PropertyList::dictionary();
    metadata.set("Orientation", platform::PropertyList::integer(6));
    p.setMetadata(metadata);
    // Saving metadata and EXIF to undo blobs gives the ids that the record carries, and the
    // restored provider must load the contents back from those same blobs.
    p.saveMetadataToUndo();
    p.copyExif(&exifSource);
    p.saveExifToUndo();
    ASSERT_NE(p.exifUndo(), 0);
    // Only the JPEG provider has a quality. 85 differs from its default of 100, so a lost value
    // would show.
    if (auto* jpeg = dynamic_cast<JPGImageProvider*>(&p)) jpeg->setQuality(85);

    std::string typeName;
    std::unique_ptr<ImageProvider> restored = roundTrip(p, typeName);
    EXPECT_EQ(typeName, c.typeName);
    ASSERT_TRUE(restored);
    // The dynamic types must match: each record rebuilds the class that wrote it, not the base
    // provider.
    EXPECT_EQ(typeid(*restored), typeid(p));
    EXPECT_EQ(restored->originalSize(), (ImageSize{4000, 3000}));
    EXPECT_EQ(restored->selectedSize(), (ImageSize{2000, 1500}));
    EXPECT_EQ(restored->orientation(), 3);
    EXPECT_FALSE(restored->shouldMixAlphaWithBlack());
    EXPECT_TRUE(restored->shouldFixHalfTransparentPixels());
    EXPECT_EQ(restored->openMode(), ImageProvider::KOpenUndoBlobs);
    EXPECT_EQ(restored->DPIsize(), (ImageSize{300, 150}));
    EXPECT_EQ(restored->photosAssetLocalID(), "asset-7");
    // Texts the provider did not have come back empty.
    EXPECT_EQ(restored->extension(), "");
    EXPECT_EQ(restored->originalFileName(), "");
    // Equal blob ids would also pass with empty blobs, so the metadata and EXIF contents are
    // checked as well.
    EXPECT_EQ(restored->metaDataUndo(), p.metaDataUndo());
    EXPECT_EQ(restored->exifUndo(), p.exifUndo());
    ASSERT_TRUE(restored->metadata());
    EXPECT_EQ((*restored->metadata())["Orientation"].intValue(), 6);
    ASSERT_TRUE(restored->exifData());
    EXPECT_EQ(restored->exifData()->getOrientation(), exifSource.exifData()->getOrientation());
    if (auto* jpeg = dynamic_cast<JPGImageProvider*>(restored.get())) {
      EXPECT_EQ(jpeg->quality(), 85);
    }
  }
}

// A fresh provider saved no blobs, so its record restores none, and the JPEG quality falls back to
// 100.
TEST_F(Serializers, RecordWithoutBlobsRestoresNoMetadataOrExif) {
  JPGImageProvider provider;
  std::string typeName;
  auto restored = roundTrip(provider, typeName);
  ASSERT_TRUE(restored);
  EXPECT_FALSE(restored->metadata());
  EXPECT_FALSE(restored->exifData());
  EXPECT_EQ(dynamic_cast<JPGImageProvider&>(*restored).quality(), 100);
}

// The TIFF provider holds no pixels of its own and saves the picture open in the editor, so a 64 x
// 48 JPEG is opened there first.
TEST_F(Serializers, RestoredTiffProviderSavesWithItsResolution) {
  const Picture picture = smoothPicture(64, 48);
  writeJpeg(file("p.jpg"), picture);
  JPGImageProvider source(FileInfo::forFile(file("p.jpg")));
  ASSERT_EQ(source.splitImage(), 0);
  openInEditor(*source.imageSplit());
  TIFFImageProvider provider;
  provider.setDPIsize({240, 240});
  std::string typeName;
  auto restored = roundTrip(provider, typeName);
  ASSERT_TRUE(restored);
  // -1, -1 keeps the editor's image size, which is why the width read back is 64.
  const auto bytes = restored->saveToMemoryWithWidth(-1, -1);
  ASSERT_TRUE(bytes);
  writeFile(file("saved.tif"), *bytes);
  TIFF* tiff = TIFFOpen(file("saved.tif").c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  float resolution = 0;
  uint32_t width = 0;
  // libtiff hands the resolution back as a float. Left unset it would stay 0 and fail the check,
  // so 240 can only come from the restored record.
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &resolution);
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFClose(tiff);
  EXPECT_EQ(resolution, 240.0f);
  EXPECT_EQ(width, 64u);
}

TEST_F(Serializers, UnknownTypeNameCreatesNothing) {
  // The factory matches whole names, so a known name with a suffix builds nothing.
  EXPECT_EQ(getSerializeFactory()->createObject("RawImageProviderSerializerX"), nullptr);
}

}  // namespace
}  // namespace image_provider_test
