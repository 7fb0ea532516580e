// One album tile: the album's first picture, its title along the bottom and its photo count in the
// top right corner.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionViewDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerView.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"

class CollectionView : public CustomImagePickerView {
 public:
  // A tap opens the album: the choice at once, a flip after KFlipDelay, the album KShowDelay later.
  static constexpr double KFlipDelay = 0.1;
  static constexpr double KFlipDuration = 0.4;
  static constexpr double KShowDelay = 0.15;
  // Flip from the right, repeating.
  static constexpr unsigned KFlipOptions = 0x200008;
  // Room around the count's text.
  static constexpr double KCountPadding = 4;

  explicit CollectionView(const ui::Rect& frame = {});
  ~CollectionView() override;

  // Builds the picture, title, count and spinner; nothing without an album.
  void createSubviews() override;

  void collectionSelected();
  void rotateSelectedCollection();
  void showSelectedCollection();

  CollectionViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(CollectionViewDelegate* delegate) { m_delegate = delegate; }
  const std::shared_ptr<PhotosCollection>& photosCollection() const { return m_photosCollection; }
  void setPhotosCollection(std::shared_ptr<PhotosCollection> collection) { m_photosCollection = std::move(collection); }

 private:
  CollectionViewDelegate* m_delegate = nullptr;
  std::shared_ptr<PhotosCollection> m_photosCollection;
};
