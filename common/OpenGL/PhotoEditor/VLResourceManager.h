// The cache of interface images loaded as GL textures, shared by reference count.
#pragma once

#include <string>

#include "OpenGL/PhotoEditor/PhotoEditorResourceTextures.h"
#include "algotest/mathutils/vect.h"

// Tools and the selection drawers ask for interface images by number and give every texture they
// get back exactly once with releaseTexture. Release operations set the caller's name to 0.
class VLResourceManager {
 public:
  virtual ~VLResourceManager() = default;

  // Deletes every texture handed out and empties the cache; names held elsewhere become invalid.
  virtual void releaseGLResources() = 0;
  // Forgets every texture without deleting it, for a GL context that has already lost them.
  virtual void recreateGLResources() = 0;
  // The table number of a bundle image name, or -1. A ".png" name also finds the ".jpg" entry
  // of the same stem.
  virtual int getTextureId(const std::string& name) = 0;
  // The texture of a table entry, loaded on first use; width and height receive its size when
  // not null. An id outside the table gives 0 and size 0. flag goes to the image loader.
  virtual unsigned getTexture(PhotoEditorResourceTextures::ResourceTextures id, int* width, int* height,
                              bool flag) = 0;
  // A counted sub-texture of an atlas image, as the user interface makes it.
  virtual unsigned getTexture(const std::string& name, int a, int b, vect2<float>* size) = 0;
  // Drops one reference; the last one (or a texture the manager never counted) deletes it.
  virtual void releaseTexture(unsigned& texture) = 0;
  // Adds a reference to a texture the manager handed out; false for any other.
  virtual bool incTextureRef(unsigned& texture) = 0;
};
