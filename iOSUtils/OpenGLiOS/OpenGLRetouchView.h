// The one view through which the editor is seen and touched: its GL context, framebuffer, render timer and locks.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "OpenGL/GLUtils/GLDisplay.h"
#include "iOSUtils/OpenGLiOS/OpenGLViewTouches.h"
#include "platform/GLContext.h"
#include "platform/Timer.h"
#include "platform/ui/View.h"

class PhotoEditor;

// Panel animations in progress, raised and lowered by the panels and work menus on the main
// thread. While it is above 0 the view draws only frames of an editor animation and runs no
// scheduled GL actions.
extern int g_ui_animation_counter;

// The editor draws into a framebuffer whose colour attachment is a texture of the window
// context's share group; only the holder of the view's scope touches it, on whatever thread. The
// view's layer shows another texture of that group, the shown frame, which only the main thread's
// render loop creates, fills (a copy of each whole frame it draws), resizes and deletes: a job
// drawing into the framebuffer or rebuilding it never changes what the compositor samples, and
// while a job holds the view the screen keeps the last whole frame. Only the compositor's context
// draws to the window. The engine's context (never current with the window's surface) belongs to
// the view, which registers it as the engine's.
//
// The locking rule: the engine's context is current on a thread only while that thread holds the
// GL mutex. Every scope of the view (the render tick, layout, every background job) takes the
// view lock first, then the GL mutex, then makes the context current, and releases them in
// reverse order; scopes nest on one thread. The main thread never blocks on these locks: its
// calls into the engine go through performInScope, which queues them in order while a job holds
// the locks. A job never waits for the main thread inside its scope.
class OpenGLRetouchView : public ui::View {
 public:
  // Holds the view lock, the GL mutex and the engine's context current for its life. An empty
  // scope (tryScope found the locks busy) holds nothing.
  class Scope {
   public:
    Scope() = default;
    Scope(Scope&& other) noexcept;
    Scope& operator=(Scope&& other) noexcept;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool isHeld() const { return m_view != nullptr; }
    explicit operator bool() const { return isHeld(); }
    // Ends the scope early (as the destructor would).
    void release();

   private:
    friend class OpenGLRetouchView;
    explicit Scope(OpenGLRetouchView* view) : m_view(view) {}
    OpenGLRetouchView* m_view = nullptr;
  };

  // Made on the main thread with the engine's context (a context of the window context's share
  // group: ui::WindowGLContext::createSharedContext()). Registers the context as the engine's and
  // the view as the live one. A missing context is logged and stops the process. No GL work yet:
  // startGL does it, on any thread. The editor keeps the view's display: the program keeps the view
  // for its whole life, and tests destroy the editor first.
  OpenGLRetouchView(const ui::Rect& frame, std::unique_ptr<platform::GLContext> context);
  ~OpenGLRetouchView() override;

  // The view made, its GL started and its framebuffer built for the frame, all on the calling
  // thread (the main thread, when nothing else holds the locks yet).
  static std::unique_ptr<OpenGLRetouchView> createWithFrame(const ui::Rect& frame,
                                                            std::unique_ptr<platform::GLContext> context);
  // The live view (the last one made or started), null when there is none.
  static OpenGLRetouchView* live();

  // The GL start-up: in a blocking scope, sets the canvas to the process's editor (made now when
  // needed), the display to a new one at the display scale, and builds the framebuffer for size
  // (points). Called once, from the start-up job or from createWithFrame.
  void startGL(const ui::Size& size);

  // ---- Locks ----
  // Background threads: waits for the view lock and the GL mutex, then makes the context current.
  // On a thread that already holds the scope it nests. Asking on the main thread for a scope it
  // does not hold already is a broken invariant (the main thread never blocks on them).
  Scope blockingScope();
  // Any thread: the scope when both locks are free (or already held by this thread), else empty.
  Scope tryScope();
  // On the main thread: runs work in a scope now when the locks are free and nothing is waiting;
  // otherwise queues it behind the work already waiting, and runs the queue in order once the
  // locks are free (the end of a job's scope sends for it). Work that throws ends its scope; the
  // error goes on to the caller when run at once; from the queue a PhotoEditorError goes to the
  // engine-failure handler, any other error is logged, and the queue goes on. On another thread
  // the work runs at once in a blocking scope (nested in the thread's own scope when it holds one).
  void performInScope(std::function<void()> work);
  // Work queued by performInScope and not yet run.
  size_t pendingScopedWork() const;

  // ---- Engine failures ----
  // Receives the kind of every PhotoEditorError the view's own engine calls (touches, rotation,
  // margins, frames, framebuffer rebuilds) and its queued work meet, on the main thread, after the
  // view has logged it; the view and its queue go on either way. None (the default): only logged.
  using EngineFailureHandler = std::function<void(int errorKind)>;
  void setEngineFailureHandler(EngineFailureHandler handler) { m_engineFailureHandler = std::move(handler); }

  // ---- Render timer ----
  // Start, restart and stop the repeating 1/60 s main-run-loop timer that draws the editor. They
  // take no lock; from another thread they are posted to the main thread (a job that stops the
  // timer posts the stop). A running timer is not replaced by startAnimation; restartTimer
  // replaces it.
  void startAnimation();
  void restartTimer();
  void stopAnimation();
  bool isAnimating() const { return m_timer != nullptr; }
  double animationInterval() const { return m_animationInterval; }

  // ---- Drawing (main thread) ----
  // The timer's tick: draws when the editor needs a redraw and runs its scheduled GL actions when
  // idle, or every 30th consecutive drawn frame, never while a panel animation runs. A busy view
  // lock or GL mutex skips the frame.
  void drawViewByTimer();
  // Draws one frame now, while the timer runs or a rotation is in progress; skipped when the locks
  // are busy (also when this thread holds them).
  void drawView();
  // Consecutive frames drawn by the ticks; 0 after a tick that needed no redraw.
  static int consecutiveDrawnFrames();

  // ---- Layout ----
  void layoutSubviews() override;
  // Rebuilds the framebuffer when size (points) differs from the one built, through performInScope:
  // while a job holds the locks, the rebuild waits in the queue ahead of the work asked for after
  // it, which then meets the new size. On another thread it waits for the locks, or nests inside
  // the thread's own scope.
  void updateOpenGLContentWithSize(const ui::Size& size);
  // The editor's margins from the difference between the view and content size, then a draw.
  void updateGLMargins(const ui::Size& contentSize);
  void willBeginRotate();
  void didFinishRotate(const ui::Rect& content);

  // ---- State ----
  PhotoEditor* canvas() const { return m_canvas.load(); }
  void setCanvas(PhotoEditor* canvas) { m_canvas = canvas; }
  GLDisplay* getGLDisplay() const { return m_display.get(); }
  void setDisplay(std::unique_ptr<GLDisplay> display) { m_display = std::move(display); }
  // False when the display or canvas is missing; attaches the canvas to the display when needed.
  bool checkCanvasAndDisplay();
  int getDisplayScale() const { return m_openGLScale; }
  int getOpenGLVersion() const { return m_openGLVersion; }
  platform::GLContext& context() { return *m_context; }
  bool isFramebufferComplete() const { return m_frameBufferComplete; }
  // The framebuffer's colour texture (0 before the first build) and its size in pixels. The layer
  // never shows this texture, only the copy the render loop makes of it.
  unsigned framebufferTexture() const { return m_colorTexture.load(); }
  int backingWidth() const { return m_backingWidth; }
  int backingHeight() const { return m_backingHeight; }
  bool isApplicationInBackground() const { return m_isApplicationInBackground; }
  void setIsApplicationInBackground(bool inBackground) { m_isApplicationInBackground = inBackground; }

  // ---- Input (main thread) ----
  void touchesBegan(const ui::TouchSet& touches) override;
  void touchesMoved(const ui::TouchSet& touches) override;
  void touchesEnded(const ui::TouchSet& touches) override;
  void touchesCancelled(const ui::TouchSet& touches) override;
  // One touch to the editor (id, position in points, phase, time), in a scope (queued while a job
  // holds the locks).
  void touchModel(int touchId, int x, int y, EGLTouchType type, double time);
  // Cancels every tracked touch at the present time and empties the touch list.
  void cancelAllTouches();

 private:
  friend class Scope;
  enum class ScopeEntry {
    Wait,
    Try,
    // Refused also when this thread holds the scope already: draws requested inside a scope skip.
    TryUnheld,
  };
  bool enterScope(ScopeEntry entry);
  void leaveScope();
  Scope tryRenderScope();
  void runScopedQueue();
  void scheduleScopedQueue();
  void retryScopedQueueLater();
  void rebuildFramebuffer(const ui::Size& size);
  bool createFramebuffer(int width, int height);
  // A new texture of a frame's kind (linear, clamped to its edges), bound, without pixels yet.
  static unsigned newFrameTexture();
  void destroyFramebuffer();
  void applyMargins(const ui::Size& viewSize, const ui::Size& contentSize);
  void renderFrame();
  // Copies the frame just drawn into the shown texture and hands that to the layer (main thread,
  // in the render scope, the framebuffer bound).
  void present();
  // A new shown texture of the framebuffer's size filled from it; the layer names it before the
  // previous one is deleted.
  void replaceShownTexture();
  void deleteShownTexture();
  void postToMain(std::function<void(OpenGLRetouchView&)> action);
  // Runs a call into the engine; a PhotoEditorError is logged with what was being done and handed
  // to the engine-failure handler.
  void callEngine(const char* what, const std::function<void()>& call);
  void reportEngineFailure(const char* what, int errorKind);
  double deviceMetric(int index);
  void becomeLive();
  void scheduleTimer();

  std::unique_ptr<platform::GLContext> m_context;
  // Set by the GL start-up, which may run on a job's thread; read by the main thread's tick.
  std::atomic<PhotoEditor*> m_canvas{nullptr};
  std::unique_ptr<GLDisplay> m_display;
  int m_openGLScale = 1;
  int m_openGLVersion = 0;
  bool m_frameBufferComplete = false;
  int m_backingWidth = 0;
  int m_backingHeight = 0;
  ui::Size m_oldFrameSize{0, 0};
  unsigned m_framebuffer = 0;
  // Written by whichever thread rebuilds the framebuffer; framebufferTexture() may ask from another.
  std::atomic<unsigned> m_colorTexture{0};
  // The texture the layer shows and its size in pixels; main thread only.
  unsigned m_shownTexture = 0;
  int m_shownWidth = 0;
  int m_shownHeight = 0;
  bool m_shadersCompiled = false;
  std::atomic<bool> m_started{false};
  bool m_rotateInAction = false;
  bool m_isApplicationInBackground = false;
  double m_animationInterval = 1.0 / 60;
  std::shared_ptr<platform::Timer> m_timer;
  // The canvas's answer at the timer's last tick: a step of its own still to come.
  bool m_stepDueLater = false;
  OpenGLViewTouches m_touches;
  EngineFailureHandler m_engineFailureHandler;

  // The view lock: a mutex with its owner, so that one thread's scopes nest.
  std::mutex m_viewLock;
  std::atomic<std::thread::id> m_owner{};
  int m_depth = 0;  // scopes open on the owning thread

  mutable std::mutex m_queueMutex;
  std::deque<std::function<void()>> m_scopedQueue;  // guarded by m_queueMutex
  bool m_queueRunPosted = false;                    // guarded by m_queueMutex
  bool m_runningQueue = false;                      // main thread
  // Lets work posted to the main thread find out that the view is gone.
  std::shared_ptr<OpenGLRetouchView*> m_self;
};

// The engine's platform functions that reach the live view.
// Sends one touch to the live view's editor (see touchModel).
void sendTouchToOpenGLView(int touchId, int x, int y, EGLTouchType type, double time);
// Cancels every tracked touch of the live view; the application calls it when it resigns active.
void CancelAllTouches();
