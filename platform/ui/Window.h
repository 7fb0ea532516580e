// The application's window over SDL: its GL context, its root layer and the compositor drawing it.
#pragma once

#include "platform/ui/Compositor.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PixelImage.h"
#include "platform/ui/WindowGLContext.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace ui {

// A resizable window drawn with OpenGL ES 2. Its context is made current on the main thread at
// creation and stays the compositor's; the root layer fills the window. SDL's video subsystem
// must be running (the Application starts it).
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

  Layer& rootLayer() { return m_rootLayer; }
  WindowGLContext& glContext() { return *m_context; }

  // Draws the layer tree into the window's back buffer.
  void render();
  // Shows what render drew.
  void present();
  // The back buffer as render left it (before present), top row first.
  PixelImage readPixels() const;

  // Follows a resize of the window by its user or the system: the root layer takes the new size.
  void windowDidResize();

 private:
  Window(SDL_Window* window, std::unique_ptr<WindowGLContext> context);

  SDL_Window* m_window;
  std::unique_ptr<WindowGLContext> m_context;
  std::unique_ptr<Compositor> m_compositor;
  Layer m_rootLayer;
};

}  // namespace ui
