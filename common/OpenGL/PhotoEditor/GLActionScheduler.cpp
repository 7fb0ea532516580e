// The scheduler factory.
#include "OpenGL/PhotoEditor/GLActionScheduler.h"

#include "OpenGL/PhotoEditor/GLActionSchedulerOnMainThread.h"

// Always a GLActionSchedulerOnMainThread; the caller gets sole ownership through the unique_ptr.
std::unique_ptr<GLActionScheduler> GLActionScheduler::createMainThreadScheduler() {
  return std::make_unique<GLActionSchedulerOnMainThread>();
}
