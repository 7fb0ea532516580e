// The application's window over SDL: its GL context, its root layer and the compositor drawing it.
#pragma once

#include "platform/PlatformImage.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowGLContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace ui {

// A resizable window drawn with OpenGL ES 2. Its context is made current on the main thread at
// creation and stays the compositor's. The root view fills the window and takes its touches.
// SDL's video subsystem must be running (the Application starts it).
class Window {
 public:
  // Null, logged, when SDL makes no window or no OpenGL ES 2 context over EGL for it.
  static std::unique_ptr<Window> create(const std::string& title, Size points);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The size in points; the drawable may have more pixels (scale).
  Size size() const;
  double scale() const;
  uint32_t identifier() const;
  // The X11 window's id, for dialogs of other programs that belong to this window; none on other
  // window systems.
  std::optional<unsigned long> x11WindowId() const;

  View& rootView() { return *m_rootView; }
  Layer& rootLayer() { return m_rootView->layer(); }
  TouchDispatcher& touchDispatcher() { return m_touchDispatcher; }

  // The controller whose view fills the window; the window owns it and shows it at once (its
  // appearance pair runs now). Replacing it takes the previous one's view off first.
  ViewController* rootViewController() const { return m_rootViewController.get(); }
  ViewController* setRootViewController(std::unique_ptr<ViewController> controller);
  WindowGLContext& glContext() { return *m_context; }

  // Lays out the views that need it and draws what changed in the layer tree into the window's
  // back buffer.
  void render();
  // Shows what render drew; nothing when it drew nothing.
  void present();
  // The system lost the window's pixels: the next frame composites the whole tree again (no
  // layer draws its backing again).
  void exposed() { m_compositor->invalidate(); }
  // Whether the next frame must be drawn although no layer changed.
  bool needsComposite() const { return m_compositor->isInvalid(); }
  // The back buffer as render left it (before present), top row first.
  std::shared_ptr<platform::PlatformImage> readPixels() const;

  // Follows a resize of the window by its user or the system: the controllers on screen hear the
  // new size (and a rotation, when the new shape turns the interface), then the root view takes it.
  void windowDidResize();
  // Resizes the window as its user would.
  void setSize(Size points);
  // Restores the window when minimised and raises it above the others (a later start of the
  // program asked for it).
  void bringToFront();

  // The orientation of the interface: at first the one the window's shape gives; after that it
  // turns only as ViewController's rotation rules allow.
  InterfaceOrientation interfaceOrientation() const { return m_orientation; }
  // Rotation callbacks carry no animation: the desktop window takes its new shape at once.
  static constexpr double kRotationDuration = 0.0;

  // The status bar is hidden when the controller that decides it prefers so: the last controller
  // presented full screen (else the root controller), or the child it shows, down to the innermost.
  // A desktop window draws no status bar; the screens still lay themselves out below its frame.
  static constexpr double kStatusBarHeight = 20;
  bool isStatusBarHidden() const;
  // A strip across the top of the window, empty while hidden.
  Rect statusBarFrame() const;

 private:
  Window(SDL_Window* window, std::unique_ptr<WindowGLContext> context);

  // The root controller, or the last controller presented full screen above it (by any
  // controller on screen).
  ViewController* rotationDecider() const;

  SDL_Window* m_window;
  InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
  std::unique_ptr<WindowGLContext> m_context;
  std::unique_ptr<Compositor> m_compositor;
  // Whether render drew something present has not shown yet.
  bool m_frameDrawn = false;
  std::unique_ptr<View> m_rootView = std::make_unique<View>();
  TouchDispatcher m_touchDispatcher{*m_rootView};
  // After the root view: destroyed first, while the view it is shown in still exists.
  std::unique_ptr<ViewController> m_rootViewController;
};

}  // namespace ui
