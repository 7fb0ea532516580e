// The editing view's life: its context, the GL start-up, the framebuffer texture and its rebuild on size changes, margins and rotation.
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/RunLoop.h"
#include "platform/ui/ScreenStillness.h"

int g_ui_animation_counter = 0;

namespace {

// The view live() returns; becomeLive sets it, and the destructor clears it only while it still
// names that view.
OpenGLRetouchView* g_liveView = nullptr;

// The editor's actions the rotation hooks send: cancel both tracked touches, and rotation begins
// (argument 1) or ends (argument 0).
constexpr int KActionCancelTouches = 84;
constexpr int KActionRotation = 110;

}  // namespace

// The touch model reaches the editor through touchModel and deviceMetric, both bound to this view;
// m_self is the shared pointer that posted work checks to see whether the view still exists.
OpenGLRetouchView::OpenGLRetouchView(const ui::Rect& frame, std::unique_ptr<platform::GLContext> context)
    : ui::View(frame),
      m_context(std::move(context)),
      m_touches([this](int id, int x, int y, EGLTouchType type, double time) { touchModel(id, x, y, type, time); },
                [this](int index) { return deviceMetric(index); }),
      m_self(std::make_shared<OpenGLRetouchView*>(this)) {
  if (!m_context) {
    std::fprintf(stderr, "Failted to create OpenGL context!!!\n");
    std::abort();
  }
  // At scale 2 the framebuffer has twice as many pixels as the view has points on each side.
  m_openGLScale = SysInfo::sharedInfo().getIsRetinaDisplay() ? 2 : 1;
  m_openGLVersion = 2;
  platform::GLContext::setEngineContext(m_context.get());
  becomeLive();
  setMultipleTouchEnabled(true);
  setUserInteractionEnabled(true);
  // Read by a wait for a still screen: the engine's step comes on a tick of the view's timer.
  ui::ScreenStillness::addStepSource(this,
                                     [this] { return m_timer != nullptr && !m_isApplicationInBackground && m_stepDueLater; });
}

// The step source goes first, so no wait for a still screen asks a view being torn down; the timer
// stops and pending main-thread performs are cancelled before m_self is reset, which work already
// posted reads to see the view gone.
OpenGLRetouchView::~OpenGLRetouchView() {
  ui::ScreenStillness::removeStepSource(this);
  stopAnimation();
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
  m_self.reset();
  {
    // The main thread only tries, as it never blocks on the locks; finding them held means a job
    // still uses the view's GL objects, so the process stops rather than delete them under it.
    Scope scope = platform::RunLoop::isMainThread() ? tryScope() : blockingScope();
    if (!scope) {
      std::fprintf(stderr, "The editing view was destroyed while a job held its locks\n");
      std::abort();
    }
    deleteShownTexture();
    destroyFramebuffer();
  }
  // The engine context is unregistered only if it is still this view's, so a newer registration
  // stays.
  if (platform::GLContext::engineContext() == m_context.get()) platform::GLContext::setEngineContext(nullptr);
  if (g_liveView == this) g_liveView = nullptr;
}

std::unique_ptr<OpenGLRetouchView> OpenGLRetouchView::createWithFrame(const ui::Rect& frame,
                                                                      std::unique_ptr<platform::GLContext> context) {
  auto view = std::make_unique<OpenGLRetouchView>(frame, std::move(context));
  view->startGL(frame.size);
  return view;
}

OpenGLRetouchView* OpenGLRetouchView::live() { return g_liveView; }

void OpenGLRetouchView::becomeLive() { g_liveView = this; }

void OpenGLRetouchView::startGL(const ui::Size& size) {
  Scope scope = platform::RunLoop::isMainThread() ? tryScope() : blockingScope();
  if (!scope) {
    std::fprintf(stderr, "The GL start-up found the locks held\n");
    std::abort();
  }
  // The canvas and display are made only when missing, so a second start-up keeps the ones it
  // finds.
  if (m_canvas == nullptr) m_canvas = getPhotoEditor();
  if (!m_display) m_display = createGLDisplay(m_openGLScale);
  // Set before the build, so from here on the size check in updateOpenGLContentWithSize can
  // rebuild.
  m_started = true;
  rebuildFramebuffer(size);
}

bool OpenGLRetouchView::checkCanvasAndDisplay() {
  if (!m_display || m_canvas == nullptr) return false;
  if (canvas()->getDisplay() != m_display.get()) canvas()->setDisplay(m_display.get());
  return true;
}

double OpenGLRetouchView::deviceMetric(int index) {
  constexpr int KUIDeviceMetric = 6;
  return canvas()->getUserInterface()->doUICommand(KUIDeviceMetric, index, 0);
}

void OpenGLRetouchView::layoutSubviews() { updateOpenGLContentWithSize(bounds().size); }

// A size the locks hold back waits in the queue rather than being tried again later: the margins
// and the fit of the photo asked for after it must meet the framebuffer of this size, whenever the
// job holding the locks lets go. The next tick shows the new size.
void OpenGLRetouchView::updateOpenGLContentWithSize(const ui::Size& size) {
  performInScope([this, size] {
    // Before the GL start-up there is no display to size: the start-up builds the first framebuffer.
    if (m_started && size != m_oldFrameSize) rebuildFramebuffer(size);
  });
}

void OpenGLRetouchView::rebuildFramebuffer(const ui::Size& size) {
  // The old framebuffer is always deleted first; a failed build leaves none, and
  // isFramebufferComplete false.
  destroyFramebuffer();
  // Points times the scale: 375 x 667 points at scale 2 build a 750 x 1334 pixel framebuffer.
  if (!createFramebuffer(static_cast<int>(size.width) * m_openGLScale, static_cast<int>(size.height) * m_openGLScale))
    return;
  m_oldFrameSize = size;
  // The programs are compiled once, on the first successful build, not on every resize.
  if (!m_shadersCompiled) {
    g_programs.init();
    m_shadersCompiled = true;
  }
  if (m_canvas != nullptr) callEngine("re-creating the editor's GL resources", [this] { canvas()->recreateGLResources(); });
  // View and content sizes are equal, so the margins are zero until updateGLMargins or a rotation
  // sets others.
  applyMargins(size, size);
}

unsigned OpenGLRetouchView::newFrameTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

bool OpenGLRetouchView::createFramebuffer(int width, int height) {
  glGenFramebuffers(1, &m_framebuffer);
  const GLuint texture = newFrameTexture();
  m_colorTexture = texture;
  // newFrameTexture left the texture bound, so this allocates its storage; the null data leaves
  // its pixels undefined until the editor draws.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // The backing size is stored before the status check, so it holds the attempted size even when
  // the build fails.
  m_backingWidth = width;
  m_backingHeight = height;
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    ALGOTEST_LOG_ERROR("failed to make complete framebuffer object 1 %x", status);
    m_frameBufferComplete = false;
    return false;
  }
  ALGOTEST_LOG_ERROR("ES 2.0 Framebuffer %d x %d without Z buffer created", m_backingWidth, m_backingHeight);
  m_frameBufferComplete = true;
  checkCanvasAndDisplay();
  if (m_display) m_display->setSize(m_backingWidth, m_backingHeight);
  if (m_canvas != nullptr) canvas()->setDisplay(m_display.get());
  return true;
}

void OpenGLRetouchView::destroyFramebuffer() {
  if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
  const GLuint texture = m_colorTexture;
  if (texture != 0) glDeleteTextures(1, &texture);
  // The names are zeroed, so a second call deletes nothing.
  m_framebuffer = 0;
  m_colorTexture = 0;
  m_frameBufferComplete = false;
}

void OpenGLRetouchView::applyMargins(const ui::Size& viewSize, const ui::Size& contentSize) {
  if (m_canvas == nullptr) return;
  // Half the difference on each side, made an integer before the division: a 400-point view with
  // 301-point content gives 99 / 2 = 49.
  const int horizontal = static_cast<int>(viewSize.width - contentSize.width) / 2;
  const int vertical = static_cast<int>(viewSize.height - contentSize.height) / 2;
  callEngine("setting the margins", [&] { canvas()->setMargins(horizontal, vertical, horizontal, vertical); });
}

void OpenGLRetouchView::updateGLMargins(const ui::Size& contentSize) {
  // Read now, so queued work uses the bounds at the time of the call, not when it runs.
  const ui::Size viewSize = bounds().size;
  performInScope([this, viewSize, contentSize] { applyMargins(viewSize, contentSize); });
  drawView();
}

void OpenGLRetouchView::willBeginRotate() {
  // Set before the work and the draw, since drawView draws during a rotation even when the timer
  // is stopped.
  m_rotateInAction = true;
  performInScope([this] {
    if (m_canvas == nullptr) return;
    callEngine("beginning a rotation", [this] {
      // The touches are cancelled before the rotation begins, so no touch carries across the turn.
      canvas()->doAction(static_cast<PhotoEditorAction::Action>(KActionCancelTouches), 0, 0);
      canvas()->doAction(static_cast<PhotoEditorAction::Action>(KActionRotation), 1, 0);
    });
  });
  drawView();
}

void OpenGLRetouchView::didFinishRotate(const ui::Rect& content) {
  const ui::Size viewSize = bounds().size;
  performInScope([this, viewSize, content] {
    // The margins go in before the rotation-end action, in the same scope.
    applyMargins(viewSize, content.size);
    if (m_canvas == nullptr) return;
    callEngine("ending a rotation",
               [this] { canvas()->doAction(static_cast<PhotoEditorAction::Action>(KActionRotation), 0, 0); });
  });
  drawView();
  // Cleared only after the final draw, so that draw still happens as part of the rotation.
  m_rotateInAction = false;
}
