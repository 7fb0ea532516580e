// The image array of the desktop: owned images in a list with the current index.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorImageArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorImage.h"

#include <memory>
#include <vector>

// Used by the desktop tool on the thread that drives the editor; no lock of its own.
class PhotoEditorImageArrayImpl : public PhotoEditorImageArray {
 public:
  PhotoEditorImageArrayImpl();
  PhotoEditorImageArrayImpl(const PhotoEditorImageArrayImpl&) = delete;
  PhotoEditorImageArrayImpl& operator=(const PhotoEditorImageArrayImpl&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // "images" then "current_image"; reading first deletes the images held.
  void serialize(SessionStorage* storage) override;

  void insertImage(PhotoEditorImage* image, int index) override;
  void changeImageOrder(int from, int to) override;
  int getNumImages() override;
  PhotoEditorImage* getImage(int index) override;
  PhotoEditorImage* findImage(int id) override;
  PhotoEditorImage* getCurrentImage() override;
  PhotoEditorImage* removeImage(int index) override;
  int findImageIndex(int id) override;
  int getImageIndex(const PhotoEditorImage* image) override;
  int getCurrentImageIndex() override;
  void setCurrentImage(int index) override;

 private:
  void checkIndexException(int index) const;
  void checkInsertIndexException(int index) const;
  // A current index left outside a non-empty list points at the first image; an empty list has 0.
  void clampCurrentImage();

  std::vector<std::unique_ptr<PhotoEditorImage>> m_images;
  int m_current_image = 0;
};
