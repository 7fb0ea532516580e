// An album of numbered photos over temporary folders, opened as a grid or as pages with a
// recording navigation behind it; the pictures come from a recording image manager.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"
#include "Retouch/ImagePicker/CustomImagePicker/GalleryNotificationPayload.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "platform/DeviceProfile.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/AlbumsLibraryFolders.h"
#include "tests/Retouch/ImagePicker/CustomImagePicker/RecordingImageManager.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

// The navigation as an album screen sees it: it keeps the place and notes what the screen asks.
class PhotosViewRecordingDelegate final : public PhotosViewControllerDelegate {
 public:
  uint64_t activeAssetIndex() const override { return place; }
  void setActiveAssetIndex(uint64_t index) override {
    place = index;
    places.push_back(index);
  }
  void selectElement(std::shared_ptr<PhotosElement> element) override { selected.push_back(std::move(element)); }
  void changePreviewMode(int newMode) override { modes.push_back(newMode); }
  int previewMode() const override { return mode; }
  void popViewController() override { ++backs; }

  uint64_t place = CollectionsModel::KNoAssetIndex;
  std::vector<uint64_t> places;  // every place the screen stored, in order
  int mode = 0;
  std::vector<std::shared_ptr<PhotosElement>> selected;
  std::vector<int> modes;
  int backs = 0;
};

// An album folder of numbered photos, one every few seconds, oldest first, in a pictures folder of
// its own; and the album the album list makes of it.
class PhotosViewAlbums {
 public:
  // Photos are this many seconds apart, oldest first, so that one can be slipped in between two.
  static constexpr int KPhotosApart = 10;

  // The file of photo `number` of the album folder: older numbers are older photos.
  std::string photoPath(const std::string& album, int number, bool between = false) const {
    char name[32];
    std::snprintf(name, sizeof name, between ? "IMG_%04db.jpg" : "IMG_%04d.jpg", number);
    return album + "/" + name;
  }
  // Writes photo `number` of the album; `between` writes another one half-way to the next photo.
  std::string writePhoto(const std::string& album, int number, bool between = false) {
    return folders.writeFile(photoPath(album, number, between),
                             KPhotosApart * (100000 - number) - (between ? KPhotosApart / 2 : 0));
  }
  void writePhotos(const std::string& album, int count) {
    for (int number = 0; number < count; ++number) writePhoto(album, number);
  }
  void removePhoto(const std::string& album, int number) {
    std::filesystem::remove(std::filesystem::path(folders.picturesFolder()) / photoPath(album, number));
  }

  // The album of the folder as the album list builds it.
  std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> album(const std::string& folder) {
    const platform::PhotoLibraryFetch library = folders.library();
    const platform::CollectionFetchResult albums =
        library.fetchAssetCollections(platform::PhotoCollectionKind::KAlbum, platform::PhotoCollectionKind::KAlbumRegular);
    for (const platform::PhotoLibraryCollection& collection : albums.objects()) {
      if (collection.title != folder) continue;
      auto found = std::make_shared<PhotosCollectionBasedOnPhotosFramework>(
          collection, library.fetchAssetsInCollection(collection, platform::PhotoMediaType::Image));
      found->setPhotosQuantity(found->collectionFetch().count());
      return found;
    }
    ADD_FAILURE() << "no album " << folder;
    return nullptr;
  }

  AlbumsLibraryFolders folders;
};

class PhotosViewFixture : public ::testing::Test, public PhotosViewAlbums {
 protected:
  // Makes the screen for the album in the delegate's mode, loads it and lets its first scroll end.
  template <class Screen>
  Screen& open(std::shared_ptr<PhotosCollection> collection) {
    m_screen.reset();
    auto screen = std::make_unique<Screen>(std::move(collection), imageManager);
    const VisualSettings::ElementsInRow counts = VisualSettings::elementsInRow(uint64_t(delegate.mode));
    screen->setElementsInRow(counts.landscape, counts.portrait);
    screen->setDelegate(&delegate);
    Screen& opened = *screen;
    m_screen = std::move(screen);
    opened.view();
    settle();
    return opened;
  }
  PhotosViewController& screen() { return *m_screen; }
  void closeScreen() { m_screen.reset(); }

  // Runs animations and glides to their end.
  void settle() {
    mainLoop.advanceByFrames(1);
    screen().collectionView()->layoutIfNeeded();
  }
  // The item at the top-left corner of what shows.
  std::optional<int> topItem() {
    const std::optional<ui::IndexPath> item =
        screen().collectionView()->indexPathForItemAtPoint(screen().collectionView()->contentOffset());
    return item ? std::optional<int>(item->item()) : std::nullopt;
  }
  // Tells the open screen what the library is like now, as the navigation does.
  void postLibraryChange() {
    const platform::PhotoLibraryChange change(folders.library());
    GalleryNotificationPayload<platform::PhotoLibraryChange>::post(CollectionsNotifications::KUpdateSelectedCollection, this,
                                                                   change);
  }

  testsupport::VirtualMainRunLoop mainLoop;
  // A landscape tablet of 1024 x 768 points: bars of 30, seven thumbnails of 144 a row.
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 1)};
  gallerytest::RecordingImageManager imageManager;
  PhotosViewRecordingDelegate delegate;

 private:
  std::unique_ptr<PhotosViewController> m_screen;
};
