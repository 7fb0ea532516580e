// The ordered list of editor images of the desktop, with the current one.
#pragma once

#include "Sessions/SessionObject.h"

class PhotoEditorImage;

// The images opened in the editor, each with its own layers and history. The list owns its
// images; removeImage hands one back to the caller. An index outside the list is a programming
// error that stops the process.
class PhotoEditorImageArray : public SessionObject {
 public:
  // Inserts before position index (0 ... count) and takes ownership.
  virtual void insertImage(PhotoEditorImage* image, int index) = 0;
  virtual void changeImageOrder(int from, int to) = 0;
  virtual int getNumImages() = 0;
  // Null when the list is empty, whatever the index.
  virtual PhotoEditorImage* getImage(int index) = 0;
  // The first image with that id, or null.
  virtual PhotoEditorImage* findImage(int id) = 0;
  // Null when the list is empty.
  virtual PhotoEditorImage* getCurrentImage() = 0;
  // The removed image, not deleted: the caller owns it.
  virtual PhotoEditorImage* removeImage(int index) = 0;
  // The index of the first image with that id, or -1.
  virtual int findImageIndex(int id) = 0;
  // -1 for a null image.
  virtual int getImageIndex(const PhotoEditorImage* image) = 0;
  virtual int getCurrentImageIndex() = 0;
  virtual void setCurrentImage(int index) = 0;

  // A new empty array (no images, current index 0), owned by the caller.
  static PhotoEditorImageArray* createImageArray();
};
