// The process-wide resource texture cache.
#pragma once

#include <array>
#include <map>
#include <string>

#include "OpenGL/PhotoEditor/VLResourceManager.h"

class PhotoEditorHost;

// Loads table images through the editor's user interface, at most once while any holder keeps a
// reference, and counts every texture it hands out. Not locked: it is used on the thread that
// holds the GL context and the process-wide GL lock.
class ResourceManagerImpl : public VLResourceManager {
 public:
  // A null host is a programming error: logged, then the process stops.
  explicit ResourceManagerImpl(PhotoEditorHost* host);
  // Deletes every texture it counts.
  ~ResourceManagerImpl() override;
  ResourceManagerImpl(const ResourceManagerImpl&) = delete;
  ResourceManagerImpl& operator=(const ResourceManagerImpl&) = delete;

  void releaseGLResources() override;
  void recreateGLResources() override;
  int getTextureId(const std::string& name) override;
  unsigned getTexture(PhotoEditorResourceTextures::ResourceTextures id, int* width, int* height, bool flag) override;
  unsigned getTexture(const std::string& name, int a, int b, vect2<float>* size) override;
  void releaseTexture(unsigned& texture) override;
  bool incTextureRef(unsigned& texture) override;

 private:
  // A table image while loaded: its texture (0 = not loaded) and size.
  struct Entry {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
  };

  // Empties the entries and both maps, deleting the counted textures first when asked.
  void forgetTextures(bool deleteThem);

  PhotoEditorHost* m_host;
  std::array<Entry, PhotoEditorResourceTextures::KResourceTexturesCount> m_entries;
  std::map<unsigned, int> m_ref_counts;
  // The table entry that loaded each texture, so that its last release empties the entry.
  std::map<unsigned, int> m_owners;
  std::map<std::string, int> m_name_index;
};

// The process-wide manager, made on first use for the process's editor host.
ResourceManagerImpl* getResourceManager();
// Deletes the process-wide manager when there is one; the next getResourceManager makes a new one.
void destroyResourceManager();
