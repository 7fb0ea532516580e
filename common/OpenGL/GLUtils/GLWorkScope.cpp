// Engine GL work off the render loop: the GL lock and the engine's context held together, and lent while waiting.
#include "OpenGL/GLUtils/GLWorkScope.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

GLWorkScope::GLWorkScope(bool tryLockForRenderLoop) : m_lock(SynchronizeGlViewObj::getSynchronizeGlViewObj()) {
  if (tryLockForRenderLoop) m_lock->smartLockUsingTryLock();
  m_lock->lock();
  m_made_current = acquireOpenGLContext();
}

GLWorkScope::~GLWorkScope() {
  if (m_made_current) releaseOpenGLContext();
  m_lock->unlock();
}

GLContextLoan::GLContextLoan() : m_lent(isOpenGLContextCurrent()) {
  if (m_lent) releaseOpenGLContext();
  m_lock_depth = SynchronizeGlViewObj::getSynchronizeGlViewObj()->unlockEntirely();
}

GLContextLoan::~GLContextLoan() {
  SynchronizeGlViewObj::getSynchronizeGlViewObj()->relock(m_lock_depth);
  if (m_lent) acquireOpenGLContext();
}
