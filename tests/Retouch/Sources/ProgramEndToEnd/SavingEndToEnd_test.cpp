// Saving from the real program, driven as a person does: a camera photo with a region removed,
// Export, and the Gallery or With history destination; the files the photo library folder holds
// afterwards, read back (pixels, EXIF, quantisation, the edit's original and record), and the alert
// of a save that cannot happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/PlatformImage.h"
#include "platform/PropertyListXml.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/ExifReadBack.h"
#include "tests/support/FileModes.h"
#include "tests/support/JpegQuantisation.h"
#include "tests/support/TemporaryFolder.h"

namespace saving_end_to_end_test {
namespace {

using testsupport::DrivenProcess;
namespace fs = std::filesystem;

// 500 x 375, a camera block with GPS entries, a software entry of another program and a thumbnail.
constexpr char KSavingNikonSample[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";
constexpr int KSavingSampleWidth = 500;
constexpr int KSavingSampleHeight = 375;

// The rectangle of photo pixels the lasso goes around.
struct SavingRegion {
  int left, top, right, bottom;
};
constexpr SavingRegion KSavingRemovedRegion{190, 130, 290, 230};

constexpr std::chrono::seconds KSavingClickWait{30};

const std::string KSavingExport = "click-tag 4003";
const std::string KSavingGo = "click-tag 13";
const std::string KSavingFailedTitle = "The photo could not be saved.";

struct SavingDevice {
  const char* name;
  const char* deviceProfile;  // null keeps the tablet the driven program starts as
};
const SavingDevice KSavingTablet{"tablet", nullptr};
const SavingDevice KSavingPhone{"phone", "phone 375x667@1"};

// Mean per-channel differences of two pictures of one size, inside the region (shrunk by the
// margin) and outside it (grown by the margin).
struct SavingDifferences {
  double inside = 0, outside = 0;
};

SavingDifferences savingDifferences(const platform::PlatformImage& saved, const platform::PlatformImage& source,
                                    const SavingRegion& region, int margin) {
  double insideSum = 0, outsideSum = 0;
  long insideCount = 0, outsideCount = 0;
  for (int y = 0; y < source.pixelHeight(); ++y)
    for (int x = 0; x < source.pixelWidth(); ++x) {
      const bool inside = x >= region.left + margin && x < region.right - margin && y >= region.top + margin &&
                          y < region.bottom - margin;
      const bool outside = x < region.left - margin || x >= region.right + margin || y < region.top - margin ||
                           y >= region.bottom + margin;
      if (!inside && !outside) continue;
      const auto a = saved.pixel(x, y), b = source.pixel(x, y);
      double difference = 0;
      for (int channel = 0; channel < 3; ++channel) difference += std::abs(int(a[channel]) - int(b[channel]));
      (inside ? insideSum : outsideSum) += difference / 3;
      ++(inside ? insideCount : outsideCount);
    }
  return {insideSum / static_cast<double>(insideCount), outsideSum / static_cast<double>(outsideCount)};
}

enum class SavingFileKind { Jpeg, Png, Tiff, Other };

SavingFileKind savingFileKind(const std::vector<unsigned char>& bytes) {
  const auto startsWith = [&bytes](std::initializer_list<unsigned char> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
  };
  if (startsWith({0xFF, 0xD8, 0xFF})) return SavingFileKind::Jpeg;
  if (startsWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return SavingFileKind::Png;
  if (startsWith({'I', 'I', 42, 0}) || startsWith({'M', 'M', 0, 42})) return SavingFileKind::Tiff;
  return SavingFileKind::Other;
}

// The files the folder holds itself (the originals' hidden folder and albums are not among them).
std::vector<fs::path> savingFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

class SavingEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(KSavingNikonSample))
      GTEST_SKIP() << "The camera sample " << KSavingNikonSample
                   << " is missing: install the Debian package golang-github-rwcarlsen-goexif-dev";
  }

  fs::path library() const { return folder.path() / "Pictures" / "Mendora"; }

  // mendora on the photo, with this test's user folders and pictures folder; the photo opened.
  std::unique_ptr<DrivenProcess> startMendora(const std::string& photo, const SavingDevice& device = KSavingTablet) {
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    environment.emplace_back("XDG_PICTURES_DIR", (folder.path() / "Pictures").string());
    if (device.deviceProfile != nullptr)
      for (auto& [name, value] : environment)
        if (name == "MENDORA_DEVICE_PROFILE") value = device.deviceProfile;
    auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{photo}, environment);
    EXPECT_TRUE(child->started());
    EXPECT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
    return child;
  }

  static bool click(DrivenProcess& child, const std::string& command) {
    return child.perform(command, KSavingClickWait) && child.perform("wait-idle");
  }
  // Until a sheet, a pushed screen or the settings panel has finished moving, so that a click aims
  // at where its control stays: a number of frames is no measure of that on a busy machine.
  static bool settle(DrivenProcess& child) { return child.perform("wait-still"); }

  // The removal tool's lasso around the region, then Go, until the removal is done.
  static bool removeRegion(DrivenProcess& child) {
    const SavingRegion& region = KSavingRemovedRegion;
    return click(child, "click-text Object Removal") && click(child, "click-text Lasso") &&
           testsupport::lassoAroundRegion(child, region.left, region.top, region.right, region.bottom) &&
           child.perform(KSavingGo, KSavingClickWait) && child.waitForMarker("removal done") && child.perform("wait-idle");
  }

  static bool openExport(DrivenProcess& child) { return click(child, KSavingExport) && settle(child); }

  // The settings panel opened, each choice's segment clicked, the panel closed again.
  static bool choose(DrivenProcess& child, const std::vector<std::string>& segments) {
    if (!click(child, "click-text Settings") || !settle(child)) return false;
    for (const std::string& segment : segments)
      if (!click(child, "click-text " + segment)) return false;
    return click(child, "click-text Settings") && settle(child);
  }

  static void quit(DrivenProcess& child) {
    ASSERT_TRUE(child.send("quit"));
    EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  }

  // The one file the library holds; a failure recorded, and an empty path, when it holds another
  // number.
  fs::path onlyLibraryFile() const {
    const std::vector<fs::path> files = savingFilesIn(library());
    EXPECT_EQ(files.size(), 1u) << "the library holds exactly the new photo";
    return files.size() == 1 ? files[0] : fs::path();
  }

  testsupport::TemporaryFolder folder;
};

// ---- A new photo in the library ----

TEST_F(SavingEndToEnd, TabletGallerySaveIsANewJpegWithTheRemovalTheCameraBlockAndTheBestQuality) {
  std::unique_ptr<DrivenProcess> child = startMendora(KSavingNikonSample);
  ASSERT_TRUE(removeRegion(*child)) << child->transcript();
  ASSERT_TRUE(openExport(*child) && click(*child, "click-text Gallery")) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("photo saved")) << child->transcript();
  quit(*child);

  const fs::path saved = onlyLibraryFile();
  ASSERT_FALSE(saved.empty());
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(saved);
  ASSERT_EQ(savingFileKind(bytes), SavingFileKind::Jpeg) << saved;
  const auto picture = platform::PlatformImage::fromFile(saved);
  const auto source = platform::PlatformImage::fromFile(KSavingNikonSample);
  ASSERT_TRUE(picture && source);
  ASSERT_EQ(picture->pixelWidth(), KSavingSampleWidth);
  ASSERT_EQ(picture->pixelHeight(), KSavingSampleHeight);
  const SavingDifferences differences = savingDifferences(*picture, *source, KSavingRemovedRegion, 8);
  EXPECT_GT(differences.inside, 8) << "the region shows the removal";
  EXPECT_LT(differences.outside, 3) << "the rest shows the photo";

  testsupport::ExifReadBack exif(bytes);
  ASSERT_TRUE(exif.read());
  EXPECT_EQ(exif.text(EXIF_IFD_0, EXIF_TAG_MODEL), "NIKON D2H");
  EXPECT_EQ(exif.text(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF)), "E");
  EXPECT_NE(exif.entry(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE)), nullptr);
  EXPECT_NE(exif.entry(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE)), nullptr);
  EXPECT_EQ(exif.number(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
  EXPECT_TRUE(exif.text(EXIF_IFD_0, EXIF_TAG_SOFTWARE).ends_with("Mendora")) << exif.text(EXIF_IFD_0, EXIF_TAG_SOFTWARE);
  EXPECT_FALSE(exif.hasThumbnail()) << "the camera's thumbnail shows the unedited picture";

  // The screen offers a quality, but the tablet's library saves take the best whatever it shows.
  const auto tables = testsupport::readJpegQuantisationTables(saved);
  ASSERT_TRUE(tables);
  EXPECT_TRUE(testsupport::allQuantisationStepsAreOne(*tables));
}

// A choice made in the settings panel by clicking its segment, and the file it gives.
struct SavingChoiceCase {
  const char* name;
  const char* segment;
  SavingFileKind kind;
  int width, height;
};

void PrintTo(const SavingChoiceCase& choice, std::ostream* out) { *out << choice.segment; }

class SavingChoices : public SavingEndToEnd, public testing::WithParamInterface<SavingChoiceCase> {};

TEST_P(SavingChoices, GallerySaveTakesTheChosenSizeOrFormat) {
  const SavingChoiceCase& choice = GetParam();
  std::unique_ptr<DrivenProcess> child = startMendora(KSavingNikonSample);
  ASSERT_TRUE(openExport(*child) && choose(*child, {choice.segment}) && click(*child, "click-text Gallery"))
      << child->transcript();
  ASSERT_TRUE(child->waitForMarker("photo saved")) << child->transcript();
  quit(*child);

  const fs::path saved = onlyLibraryFile();
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(savingFileKind(testsupport::readFileBytes(saved)), choice.kind) << saved;
  const auto header = platform::PlatformImage::readHeader(saved.string());
  ASSERT_TRUE(header) << saved;
  EXPECT_EQ(header->pixelWidth, choice.width);
  EXPECT_EQ(header->pixelHeight, choice.height);
}

// Medium halves both sides (187 is 375 halved, cut down to whole pixels).
INSTANTIATE_TEST_SUITE_P(Segments, SavingChoices,
                         testing::Values(SavingChoiceCase{"medium", "Medium", SavingFileKind::Jpeg, 250, 187},
                                         SavingChoiceCase{"png", "PNG", SavingFileKind::Png, 500, 375},
                                         SavingChoiceCase{"tiff", "TIFF", SavingFileKind::Tiff, 500, 375}),
                         [](const testing::TestParamInfo<SavingChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(SavingEndToEnd, PhoneGallerySaveFollowsTheQualityChoice) {
  std::unique_ptr<DrivenProcess> child = startMendora(KSavingNikonSample, KSavingPhone);
  // A JPEG's screen starts at "High-95".
  ASSERT_TRUE(openExport(*child) && click(*child, "click-text Gallery")) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("photo saved")) << child->transcript();
  quit(*child);

  const fs::path saved = onlyLibraryFile();
  ASSERT_FALSE(saved.empty());
  const auto tables = testsupport::readJpegQuantisationTables(saved);
  ASSERT_TRUE(tables) << saved;
  EXPECT_FALSE(tables->empty());
  EXPECT_FALSE(testsupport::allQuantisationStepsAreOne(*tables)) << "a phone saves at the quality shown, not at 100";
}

// ---- Edits with history ----

// The record an edit leaves beside the original: its version and its data (the history-save
// counter, eight bytes, least significant first).
struct SavingEditRecord {
  std::string version;
  std::vector<uint8_t> data;
};

std::optional<SavingEditRecord> readSavingEditRecord(const fs::path& path) {
  const std::optional<platform::PropertyList> record = platform::readPropertyListFile(path.string());
  if (!record) return std::nullopt;
  return SavingEditRecord{(*record)["formatVersion"].stringValue(), (*record)["data"].dataValue()};
}

std::vector<uint8_t> savingCounterBytes(uint8_t count) { return {count, 0, 0, 0, 0, 0, 0, 0}; }

class SavingWithHistory : public SavingEndToEnd {
 protected:
  fs::path originals() const { return library() / ".originals"; }

  // Copies the camera sample into the folder under the name; its path.
  static fs::path placeSample(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    fs::copy_file(KSavingNikonSample, folder / name);
    return folder / name;
  }

  // "With history" pressed on the save-and-share screen that is shown, and its end awaited.
  static bool saveWithHistory(DrivenProcess& child, const std::string& end) {
    return click(child, "click-text With history") && child.waitForMarker(end);
  }
};

TEST_F(SavingWithHistory, ALibraryPhotoSavedTwiceHoldsTheEditKeepsItsOriginalAndCountsTheSaves) {
  const fs::path asset = placeSample(library(), "sample.jpg");
  const std::vector<unsigned char> original = testsupport::readFileBytes(KSavingNikonSample);
  const fs::path kept = originals() / "sample.jpg";
  const fs::path record = originals() / "sample.jpg.adjustment";
  const auto source = platform::PlatformImage::fromFile(KSavingNikonSample);
  ASSERT_TRUE(source);
  {
    std::unique_ptr<DrivenProcess> child = startMendora(asset.string());
    ASSERT_TRUE(removeRegion(*child)) << child->transcript();
    ASSERT_TRUE(openExport(*child) && saveWithHistory(*child, "photo saved")) << child->transcript();

    const auto edit = platform::PlatformImage::fromFile(asset);
    ASSERT_TRUE(edit) << asset;
    EXPECT_GT(savingDifferences(*edit, *source, KSavingRemovedRegion, 8).inside, 8) << "the asset holds the edit";
    EXPECT_EQ(testsupport::readFileBytes(kept), original) << "the untouched original is kept";
    std::optional<SavingEditRecord> saved = readSavingEditRecord(record);
    ASSERT_TRUE(saved) << record;
    EXPECT_EQ(saved->version, "4");
    EXPECT_EQ(saved->data, savingCounterBytes(0));

    // The screen stays after a save with history: the second save is one click away.
    ASSERT_TRUE(saveWithHistory(*child, "photo saved")) << child->transcript();
    EXPECT_EQ(testsupport::readFileBytes(kept), original) << "a later edit never replaces the original";
    saved = readSavingEditRecord(record);
    ASSERT_TRUE(saved) << record;
    EXPECT_EQ(saved->data, savingCounterBytes(1));
    quit(*child);
  }
  // The counter lives as long as the program.
  std::unique_ptr<DrivenProcess> child = startMendora(asset.string());
  ASSERT_TRUE(openExport(*child) && saveWithHistory(*child, "photo saved")) << child->transcript();
  quit(*child);
  const std::optional<SavingEditRecord> saved = readSavingEditRecord(record);
  ASSERT_TRUE(saved) << record;
  EXPECT_EQ(saved->data, savingCounterBytes(0));
  EXPECT_EQ(testsupport::readFileBytes(kept), original);
  EXPECT_EQ(savingFilesIn(library()), std::vector<fs::path>{asset}) << "an edit adds no photo";
}

TEST_F(SavingWithHistory, APngLibraryPhotoBecomesAJpegOfItsStemAndStaysOnlyAmongTheOriginals) {
  fs::create_directories(library());
  const fs::path asset = library() / "sample.png";
  const auto source = platform::PlatformImage::fromFile(KSavingNikonSample);
  ASSERT_TRUE(source && source->writePNG(asset.string()));
  const std::vector<unsigned char> original = testsupport::readFileBytes(asset);

  std::unique_ptr<DrivenProcess> child = startMendora(asset.string());
  ASSERT_TRUE(openExport(*child) && saveWithHistory(*child, "photo saved")) << child->transcript();
  quit(*child);

  const fs::path edit = library() / "sample.jpg";
  EXPECT_EQ(savingFilesIn(library()), std::vector<fs::path>{edit});
  EXPECT_EQ(savingFileKind(testsupport::readFileBytes(edit)), SavingFileKind::Jpeg);
  EXPECT_EQ(testsupport::readFileBytes(originals() / "sample.png"), original);
  const std::optional<SavingEditRecord> record = readSavingEditRecord(originals() / "sample.jpg.adjustment");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->version, "4");
}

// As a careful user keeps them: a photo only its owner may read, and beside it a file of the user's
// own whose name looks like a temporary of the photo's. After "With history" the photo and its kept original are
// still the owner's alone, the user's file is as it was, and the defaults the program saved (which
// hold the sharing back-ends' secrets) are the user's alone in a folder only the user may enter.
TEST_F(SavingWithHistory, APrivatePhotoStaysPrivateWithItsOriginalAndTheFileBesideItStays) {
  const fs::path asset = placeSample(library(), "sample.jpg");
  fs::permissions(asset, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  const fs::path usersFile = library() / "sample.jpg.writing";
  testsupport::writeFileBytes(usersFile.string(), {'m', 'i', 'n', 'e'});

  std::unique_ptr<DrivenProcess> child = startMendora(asset.string());
  ASSERT_TRUE(openExport(*child) && saveWithHistory(*child, "photo saved")) << child->transcript();
  quit(*child);

  EXPECT_EQ(testsupport::fileMode(asset.string()), 0600u);
  EXPECT_EQ(testsupport::fileMode((originals() / "sample.jpg").string()), 0600u);
  EXPECT_EQ(testsupport::readFileBytes(usersFile.string()), (std::vector<unsigned char>{'m', 'i', 'n', 'e'}));
  const fs::path settings = folder.path() / "XDG_CONFIG_HOME" / "mendora";
  ASSERT_TRUE(fs::exists(settings / "defaults"));
  EXPECT_EQ(testsupport::fileMode((settings / "defaults").string()), 0600u);
  EXPECT_EQ(testsupport::fileMode(settings.string()), 0700u);
}

TEST_F(SavingWithHistory, APhotoOutsideTheLibraryChangesNoFileAndShowsTheAlert) {
  const fs::path outside = placeSample(folder.path() / "outside", "sample.jpg");
  std::unique_ptr<DrivenProcess> child = startMendora(outside.string());
  ASSERT_TRUE(removeRegion(*child)) << child->transcript();
  ASSERT_TRUE(openExport(*child) && saveWithHistory(*child, "photo not saved")) << child->transcript();
  EXPECT_TRUE(child->perform("wait-text " + KSavingFailedTitle, KSavingClickWait) &&
              child->perform("wait-text Can`t save with history.", KSavingClickWait))
      << "the alert says why:\n" << child->transcript();
  ASSERT_TRUE(click(*child, "click-text OK")) << child->transcript();
  quit(*child);

  EXPECT_EQ(testsupport::readFileBytes(outside), testsupport::readFileBytes(KSavingNikonSample));
  EXPECT_EQ(savingFilesIn(outside.parent_path()), std::vector<fs::path>{outside});
  EXPECT_FALSE(fs::exists(originals()));
  EXPECT_TRUE(savingFilesIn(library()).empty());
}

// ---- A library that cannot be written ----

TEST_F(SavingEndToEnd, ALibraryFolderThatCannotBeWrittenShowsTheAlertAndLeavesTheProgramAnswering) {
  // A file where the library's folder would be: no folder can be made there.
  fs::create_directories(library().parent_path());
  testsupport::writeFileBytes(library().string(), {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
  const fs::path outside = folder.path() / "outside" / "sample.jpg";
  fs::create_directories(outside.parent_path());
  fs::copy_file(KSavingNikonSample, outside);

  std::unique_ptr<DrivenProcess> child = startMendora(outside.string());
  // Each failed save ends with the alert and lets the next one start: the wait is gone and the
  // screen answers. The retry comes a few frames after OK, while the progress strip fades out.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE((attempt > 0 || openExport(*child)) && click(*child, "click-text Gallery")) << child->transcript();
    ASSERT_TRUE(child->waitForMarker("photo not saved")) << child->transcript();
    EXPECT_TRUE(child->perform("wait-text " + KSavingFailedTitle, KSavingClickWait)) << child->transcript();
    ASSERT_TRUE(click(*child, "click-text OK") && settle(*child)) << child->transcript();
  }
  quit(*child);

  EXPECT_TRUE(fs::is_regular_file(library()));
  EXPECT_EQ(testsupport::readFileBytes(outside), testsupport::readFileBytes(KSavingNikonSample));
}

}  // namespace
}  // namespace saving_end_to_end_test
