// Loading, sharing and dropping the resource textures.
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"

#include <cstdlib>
#include <vector>

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"

using PhotoEditorResourceTextures::KResourceTexturesCount;
using PhotoEditorResourceTextures::ResourceTextures;

namespace {

// Owned here and deleted only by destroyResourceManager: deleting textures needs the GL
// context, which is gone by the time static objects are destroyed.
ResourceManagerImpl* g_resource_manager = nullptr;

// False whenever ending is longer than text, so the compare never starts at an offset before the
// text.
bool endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

// Builds the name lookup once; it stays fixed for the manager's lifetime.
ResourceManagerImpl::ResourceManagerImpl(PhotoEditorHost* host) : m_host(host) {
  if (!m_host) {
    algotest::logError(__FILE__, __LINE__, "ResourceManagerImpl", "ResourceManager: Editor cannot be NULL!");
    std::abort();
  }
  // Assignment through operator[] overwrites, so if two ids share a resource name the higher id is
  // the one found.
  for (int id = 0; id < KResourceTexturesCount; ++id)
    m_name_index[PhotoEditorResourceTextures::getResourceName(static_cast<ResourceTextures>(id))] = id;
}

ResourceManagerImpl::~ResourceManagerImpl() { forgetTextures(true); }

// Deletes every counted texture, then empties the entries and both maps.
void ResourceManagerImpl::releaseGLResources() { forgetTextures(true); }

// Only forgets: no delete call is made for the names counted so far, and the emptied entries make
// the next getTexture load the file again.
void ResourceManagerImpl::recreateGLResources() { forgetTextures(false); }

// Exact names win; only a miss tries the JPEG twin.
int ResourceManagerImpl::getTextureId(const std::string& name) {
  auto found = m_name_index.find(name);
  if (found != m_name_index.end()) return found->second;
  // Some images are bundled as JPEG although callers name them as PNG.
  if (name.size() < 4 || !endsWith(name, "png")) return -1;
  // Example: "frame.png" (9 characters) keeps substr(0, 6) = "frame." and looks up "frame.jpg".
  found = m_name_index.find(name.substr(0, name.size() - 3) + "jpg");
  return found != m_name_index.end() ? found->second : -1;
}

unsigned ResourceManagerImpl::getTexture(ResourceTextures id, int* width, int* height, bool flag) {
  // A negative id gets the same empty result as a too-large one, but only a too-large id is
  // logged.
  if (id < 0 || id >= KResourceTexturesCount) {
    if (id >= KResourceTexturesCount)
      algotest::logError(__FILE__, __LINE__, "getTexture", "Resource texture %d is out of range [0,%d)",
                         static_cast<int>(id), static_cast<int>(KResourceTexturesCount));
    if (width) *width = 0;
    if (height) *height = 0;
    return 0;
  }
  Entry& entry = m_entries[id];
  // The file is loaded only while the entry is empty; later calls reuse the texture and its stored
  // size.
  if (entry.texture == 0) {
    entry.texture = m_host->getUserInterface()->loadTextureFromFile(PhotoEditorResourceTextures::getResourceName(id),
                                                                    &entry.width, &entry.height, 0, flag);
    // Records which entry loaded this name, so that its last release empties that entry.
    m_owners[entry.texture] = id;
  }
  // Every call, first or cached, adds one reference, so each call needs its own releaseTexture.
  ++m_ref_counts[entry.texture];
  if (width) *width = entry.width;
  if (height) *height = entry.height;
  return entry.texture;
}

// Not cached here: each call asks the user interface and counts one more reference on whatever
// name comes back. No owner is recorded, so the last release only deletes it.
unsigned ResourceManagerImpl::getTexture(const std::string& name, int a, int b, vect2<float>* size) {
  const unsigned texture = m_host->getUserInterface()->getSubTexture(name, a, b, size);
  ++m_ref_counts[texture];
  return texture;
}

// The caller's variable is zeroed before anything else, so the same variable cannot be released
// twice.
void ResourceManagerImpl::releaseTexture(unsigned& texture) {
  if (texture == 0) return;
  const GLuint name = texture;
  texture = 0;
  auto counted = m_ref_counts.find(name);
  const int count = counted != m_ref_counts.end() ? counted->second : 0;
  if (count > 1) {
    counted->second = count - 1;
  } else {
    MyGL::deleteTextures(1, &name);
    if (counted != m_ref_counts.end()) m_ref_counts.erase(counted);
    auto owner = m_owners.find(name);
    if (owner != m_owners.end()) {
      // Emptying the entry lets a later getTexture for that id load the file anew.
      m_entries[owner->second] = Entry();
      m_owners.erase(owner);
    }
  }
}

// False for 0 or for a name with no count (never handed out here, or already fully released); the
// variable is not changed.
bool ResourceManagerImpl::incTextureRef(unsigned& texture) {
  if (texture == 0) return false;
  auto counted = m_ref_counts.find(texture);
  if (counted == m_ref_counts.end()) return false;
  ++counted->second;
  return true;
}

void ResourceManagerImpl::forgetTextures(bool deleteThem) {
  m_entries.fill(Entry());
  if (deleteThem) {
    std::vector<GLuint> textures;
    for (const auto& [texture, count] : m_ref_counts)
      if (texture != 0) textures.push_back(texture);
    const GLuint* names = textures.data();
    // All counted names are deleted in one call; an empty list makes no call.
    if (!textures.empty()) MyGL::deleteTextures(static_cast<GLsizei>(textures.size()), names);
  }
  m_ref_counts.clear();
  m_owners.clear();
}

// Created lazily with the host from getPhotoEditorHost; there is no locking around the check.
ResourceManagerImpl* getResourceManager() {
  if (!g_resource_manager) g_resource_manager = new ResourceManagerImpl(getPhotoEditorHost());
  return g_resource_manager;
}

void destroyResourceManager() {
  delete g_resource_manager;
  g_resource_manager = nullptr;
}
