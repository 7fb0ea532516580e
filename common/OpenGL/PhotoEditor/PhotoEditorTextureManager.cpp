// Reference counts of GL textures and undo files, their links, and the transfers between them.
#include "OpenGL/PhotoEditor/PhotoEditorTextureManager.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/MyGLTextures.h"
#include "algotest/algotest/algotest_log.h"
#include "algotest/mathutils/matr4.h"
#include "algotest/sysutils/PosixMutexScope.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Zero bytes for textures that must start transparent, shared by every editor and kept between
// calls so that repeated tile allocations of one size do not allocate. Used from GL work only,
// which the GL lock serialises.
unsigned char* g_zero_buffer = nullptr;
size_t g_zero_buffer_size = 0;

// Reallocates only when the requested size differs from the kept one. calloc gives zeroed bytes,
// and on failure the size resets to 0, so this call returns null and the next one tries again. For
// example, 256-pixel tiles ask for 262144 bytes each time and get the same buffer back.
unsigned char* zeroBuffer(size_t size) {
  if (g_zero_buffer_size != size) {
    std::free(g_zero_buffer);
    g_zero_buffer = static_cast<unsigned char*>(std::calloc(size, 1));
    g_zero_buffer_size = g_zero_buffer ? size : 0;
  }
  return g_zero_buffer;
}

// Widens to size_t before multiplying, so width x height x 4 is computed in size_t. For example,
// {512, 256} gives 524288.
size_t rgbaBytes(vect2<int> size) { return static_cast<size_t>(size.x) * size.y * 4; }

}  // namespace

// Stores the generation current at construction, so followContextGeneration clears nothing until
// the context is replaced.
PhotoEditorTextureManager::PhotoEditorTextureManager() : m_context_generation(getGLContextGeneration()) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Recursive because locked methods call other locked methods on the same thread. For example,
  // releaseTextureReference calls unlinkTextureFromUndoFile while it holds the mutex.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  // A failed init is only logged, and construction goes on.
  if (pthread_mutex_init(&m_mutex, &attributes) != 0)
    algotest::logError(__FILE__, __LINE__, "PhotoEditorTextureManager", "mutex init : failed");
  pthread_mutexattr_destroy(&attributes);
}

PhotoEditorTextureManager::~PhotoEditorTextureManager() {
  // The buffer is shared by every editor; the next zero-filled allocation makes it again.
  releaseZeroBuffer();
  pthread_mutex_destroy(&m_mutex);
}

void PhotoEditorTextureManager::releaseZeroBuffer() {
  std::free(g_zero_buffer);
  g_zero_buffer = nullptr;
  g_zero_buffer_size = 0;
}

void PhotoEditorTextureManager::incUndoFileRefCount(int undoFile) {
  // 0 stands for no undo file and is never counted.
  if (undoFile == 0) return;
  sysutils::PosixMutexScope lock(m_mutex);
  ++m_undo_file_ref_counts[undoFile];
}

void PhotoEditorTextureManager::releaseUndoFileReference(int& undoFile) {
  if (undoFile == 0) return;
  {
    sysutils::PosixMutexScope lock(m_mutex);
    // The post-decrement keeps the count from before this release. operator[] reads an id without
    // an entry as 0, which takes the last-reference path below.
    const int before = m_undo_file_ref_counts[undoFile]--;
    // Other holders remain, so only the caller's handle is cleared and the blob stays. For
    // example, a count of 3 becomes 2.
    if (before > 1) {
      undoFile = 0;
      return;
    }
    // Last reference: the count and both directions of any texture link are removed, so no later
    // load finds a texture through this id.
    m_undo_file_ref_counts.erase(undoFile);
    const auto link = m_undo_file_to_texture.find(undoFile);
    if (link != m_undo_file_to_texture.end()) {
      m_texture_to_undo_file.erase(link->second);
      m_undo_file_to_texture.erase(link);
    }
  }
  // The blob is deleted after the lock scope has ended, so the user-interface call runs without
  // the mutex held; the caller's handle is zeroed first.
  const int id = undoFile;
  undoFile = 0;
  getUserInterface()->deleteUndoData(id);
}

unsigned PhotoEditorTextureManager::findAndCopyTextureReferenceByUndoFile(int undoFile) {
  if (undoFile == 0) return 0;
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  const auto link = m_undo_file_to_texture.find(undoFile);
  // A found texture comes back with one more reference, and the caller owns it.
  return link == m_undo_file_to_texture.end() ? 0 : copyTextureReference(link->second);
}

unsigned PhotoEditorTextureManager::copyTextureReference(unsigned texture) {
  if (texture == 0) return 0;
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  // A name with no count starts at 1. This is how allocTextureWithData gives a new texture its
  // first counted reference.
  ++m_texture_ref_counts[texture];
  return texture;
}

void PhotoEditorTextureManager::releaseTextureReference(unsigned& texture) {
  if (texture == 0) return;
  {
    sysutils::PosixMutexScope lock(m_mutex);
    followContextGeneration();
    const auto count = m_texture_ref_counts.find(texture);
    // A name without a count was made in an ended context; the new context may use the same
    // name for a live texture.
    if (count == m_texture_ref_counts.end() || --count->second > 0) {
      texture = 0;
      return;
    }
    // Last reference: the count and any undo link are dropped under the lock, and the GL texture
    // is deleted only after the lock is released.
    m_texture_ref_counts.erase(count);
    unlinkTextureFromUndoFile(texture);
  }
  algotest::MyGL::releaseTexture(texture);
}

void PhotoEditorTextureManager::followContextGeneration() {
  const unsigned generation = getGLContextGeneration();
  if (generation == m_context_generation) return;
  m_context_generation = generation;
  m_texture_ref_counts.clear();
  m_undo_file_to_texture.clear();
  // Both link maps are cleared together, so each stays the inverse of the other.
  m_texture_to_undo_file.clear();
}

void PhotoEditorTextureManager::linkUndoFileAndTexture(int undoFile, unsigned texture) {
  // An id of 0 on either side leaves nothing to link; no reference count changes here.
  if (undoFile == 0 || texture == 0) return;
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  m_undo_file_to_texture[undoFile] = texture;
  m_texture_to_undo_file[texture] = undoFile;
}

void PhotoEditorTextureManager::unlinkTextureFromUndoFile(unsigned texture) {
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  const auto link = m_texture_to_undo_file.find(texture);
  // A texture without a link is a no-op. Texture 0 also finds nothing, because no link is ever
  // made with 0.
  if (link == m_texture_to_undo_file.end()) return;
  m_undo_file_to_texture.erase(link->second);
  m_texture_to_undo_file.erase(link);
}

int PhotoEditorTextureManager::findUndoFileByTexture(unsigned texture) {
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  const auto link = m_texture_to_undo_file.find(texture);
  return link == m_texture_to_undo_file.end() ? 0 : link->second;
}

int PhotoEditorTextureManager::getTextureRefCounter(unsigned texture) {
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  const auto count = m_texture_ref_counts.find(texture);
  // Returns 0 for a name without a count, such as one made in an ended context.
  return count == m_texture_ref_counts.end() ? 0 : count->second;
}

int PhotoEditorTextureManager::getTextureCount() {
  sysutils::PosixMutexScope lock(m_mutex);
  followContextGeneration();
  return static_cast<int>(m_texture_ref_counts.size());
}

void PhotoEditorTextureManager::checkAllTexturesAreReleased() {}

int PhotoEditorTextureManager::saveTextureToUndoFile(unsigned texture, int size, unsigned char* pixels) {
  return saveTextureToUndoFile(texture, vect2<int>{size, size}, pixels);
}

int PhotoEditorTextureManager::saveTextureToUndoFile(unsigned texture, vect2<int> size, unsigned char* pixels) {
  if (texture == 0) return 0;
  // A texture that is already linked has its pixels stored, so the caller gets one more reference
  // to the same undo file instead of a new blob.
  const int linked = findUndoFileByTexture(texture);
  if (linked != 0) {
    incUndoFileRefCount(linked);
    return linked;
  }
  std::vector<unsigned char> readBack;
  // With no pixels given, they are read back from the texture into a buffer that lives until the
  // function returns.
  if (pixels == nullptr) {
    readBack.resize(rgbaBytes(size));
    algotest::MyGL::readRGBATexture(texture, size.x, size.y, readBack.data());
    pixels = readBack.data();
  }
  const int undoFile = saveUndoFile(pixels, static_cast<int>(rgbaBytes(size)));
  // saveUndoFile gave the new file its first reference, which the caller owns. The link lets later
  // saves and loads of the same pixels reuse it.
  linkUndoFileAndTexture(undoFile, texture);
  return undoFile;
}

int PhotoEditorTextureManager::saveUndoFile(const void* data, int length) {
  const int undoFile = getUserInterface()->saveUndoData(data, length);
  // The store refuses blobs while its writes fail (it has logged why, once). Carrying on with no
  // undo file would record history and sessions that name pixels nowhere stored.
  if (undoFile == 0) throw PEDiskSpaceError();
  incUndoFileRefCount(undoFile);
  return undoFile;
}

void* PhotoEditorTextureManager::mallocAndReadUndoFile(int undoFile, int& length) {
  return getUserInterface()->loadUndoData(undoFile, length);
}

void* PhotoEditorTextureManager::readTileBlob(int undoFile, vect2<int> size) {
  int length = 0;
  void* blob = mallocAndReadUndoFile(undoFile, length);
  // A failed read is raised as PEMemoryError.
  if (blob == nullptr) {
    ALGOTEST_LOG_ERROR("PEMemoryError");
    throw PEMemoryError();
  }
  const int expected = static_cast<int>(rgbaBytes(size));
  // A 256 x 256 tile expects 262144 bytes. A blob of any other length is freed and raised as
  // PEDiskSpaceError.
  if (length != expected) {
    std::free(blob);
    ALGOTEST_LOG_ERROR("Expected file length %d does not equal read %d", expected, length);
    throw PEDiskSpaceError();
  }
  return blob;
}

unsigned PhotoEditorTextureManager::loadTextureFromUndoFile(int undoFile, int size) {
  return loadTextureFromUndoFile(undoFile, vect2<int>{size, size});
}

unsigned PhotoEditorTextureManager::loadTextureFromUndoFile(int undoFile, vect2<int> size) {
  if (undoFile == 0) return 0;
  // A live texture linked to the file is shared with one more reference, so nothing is uploaded
  // again.
  const unsigned shared = findAndCopyTextureReferenceByUndoFile(undoFile);
  if (shared != 0) return shared;
  void* blob = readTileBlob(undoFile, size);
  unsigned texture = 0;
  // allocTextureWithData may throw; the blob is freed on both paths, and on the error path before
  // the exception propagates.
  try {
    texture = allocTextureWithData(size, blob);
  } catch (...) {
    std::free(blob);
    throw;
  }
  std::free(blob);
  linkUndoFileAndTexture(undoFile, texture);
  return texture;
}

void PhotoEditorTextureManager::loadUndoFileToTexture(unsigned& texture, int undoFile, int size) {
  // File 0 means an empty tile: the caller's texture reference is released and its handle becomes
  // 0.
  if (undoFile == 0) {
    releaseTextureReference(texture);
    return;
  }
  // The texture already shows this file's pixels, so there is nothing to do.
  if (texture != 0 && findUndoFileByTexture(texture) == undoFile) return;
  // The texture's old link is dropped first, because its pixels are about to change or it is about
  // to be released.
  unlinkTextureFromUndoFile(texture);
  // Another texture already holds this file's pixels, so the caller trades its own reference for
  // one to that texture.
  const unsigned live = findAndCopyTextureReferenceByUndoFile(undoFile);
  if (live != 0) {
    releaseTextureReference(texture);
    texture = live;
    return;
  }
  // A texture held only by the caller (count 0 or 1) is overwritten in place and keeps its name. A
  // shared texture is released and a fresh one is loaded, so the other holders keep their pixels.
  if (texture != 0 && getTextureRefCounter(texture) < 2) {
    void* blob = readTileBlob(undoFile, {size, size});
    algotest::MyGL::bindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, blob);
    const GLenum error = MYGL_CHECK("glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, data)");
    std::free(blob);
    if (error != GL_NO_ERROR) {
      // releaseTextureReference always zeroes the handle, so the caller has no texture when
      // PEMemoryError leaves.
      releaseTextureReference(texture);
      throw PEMemoryError();
    }
  } else {
    releaseTextureReference(texture);
    texture = loadTextureFromUndoFile(undoFile, size);
  }
  // Links the pair for the in-place path; the load path has already linked the same pair.
  linkUndoFileAndTexture(undoFile, texture);
}

unsigned PhotoEditorTextureManager::allocTextureWithData(int size, void* data) {
  return allocTextureWithData(vect2<int>{size, size}, data);
}

unsigned PhotoEditorTextureManager::allocTextureWithData(vect2<int> size, void* data) {
  const unsigned texture = algotest::MyGL::createRGBATexture(size.x, size.y, data);
  // GL failing to create the texture is raised as PEMemoryError. Otherwise the texture starts with
  // one reference, the caller's.
  if (texture == 0) throw PEMemoryError();
  return copyTextureReference(texture);
}

void PhotoEditorTextureManager::prepareTextureForChanges(unsigned& texture, int size, bool zeroFill) {
  if (texture == 0) {
    // Without zeroFill, null data goes to createRGBATexture.
    texture = allocTextureWithData(size, zeroFill ? zeroBuffer(rgbaBytes({size, size})) : nullptr);
    return;
  }
  if (getTextureRefCounter(texture) < 2) {
    // The pixels are about to differ from the undo file's.
    unlinkTextureFromUndoFile(texture);
    return;
  }
  // Shared texture: its pixels are copied into a new, unlinked texture, then the caller drops the
  // shared one. For example, counts 2 -> 1 on the old texture and 1 on the copy, so other holders
  // keep the old pixels.
  std::vector<unsigned char> pixels(rgbaBytes({size, size}));
  algotest::MyGL::readRGBATexture(texture, size, size, pixels.data());
  const unsigned copy = allocTextureWithData(size, pixels.data());
  releaseTextureReference(texture);
  texture = copy;
}

void PhotoEditorTextureManager::prepareTextureForSelfRendering(unsigned& texture, unsigned& out, int size) {
  prepareTextureForChanges(texture, size, false);
  // out is the name the caller can now draw into without touching other holders; it is never
  // zero-filled.
  out = texture;
}

void PhotoEditorTextureManager::prepareTextureForRender(unsigned& texture, int size, unsigned framebuffer,
                                                        bool zeroFill) {
  prepareTextureForChanges(texture, size, zeroFill);
  // 0 selects the framebuffer that the subclass provides.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer != 0 ? framebuffer : getTextureFramebuffer());
  MYGL_CHECK("glBindFramebuffer(GL_FRAMEBUFFER, framebuffer)");
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  MYGL_CHECK("glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0)");
  // An incomplete framebuffer is logged and raised as PEMemoryError; the caller keeps its
  // reference to the prepared texture.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    ALGOTEST_LOG_ERROR("CheckFramebufferStatus = false");
    throw PEMemoryError();
  }
  glViewport(0, 0, size, size);
  // The same box as every other render target of the editor: x 0..size, y 0..size, z -200..200.
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::orthoProjectionX(0, static_cast<float>(size), 0, static_cast<float>(size), -200, 200);
  // Resetting the texture and view matrices makes drawing coordinates map straight onto tile
  // pixels.
  algotest::g_texture_matrix = identityMatrix();
  algotest::g_view_matrix = identityMatrix();
}
