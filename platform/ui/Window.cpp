// Creating the SDL window with its context, and drawing and reading its frames.
#include "platform/ui/Window.h"

#include "platform/RunLoop.h"

#include "algotest/algotest/algotest_log.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cmath>

namespace ui {

std::unique_ptr<Window> Window::create(const std::string& title, Size points) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(points.width), static_cast<int>(points.height),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    ALGOTEST_LOG_ERROR("SDL cannot open a %gx%g window: %s", points.width, points.height, SDL_GetError());
    return nullptr;
  }
  auto context = WindowGLContext::create(window);
  if (!context) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, std::move(context)));
}

Window::Window(SDL_Window* window, std::unique_ptr<WindowGLContext> context)
    : m_window(window), m_context(std::move(context)), m_compositor(std::make_unique<Compositor>()) {
  windowDidResize();
}

Window::~Window() {
  // Views may hold GL objects of the window context's share group (the editing view's context and
  // framebuffer): they go while the window, its context and its display still exist.
  m_rootViewController.reset();
  m_rootView.reset();
  // The compositor's textures belong to the window's context: delete them while it is current.
  m_context->makeCurrent();
  m_compositor.reset();
  m_context.reset();
  SDL_DestroyWindow(m_window);
}

Size Window::size() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(m_window, &width, &height);
  return {double(width), double(height)};
}

double Window::scale() const {
  int width = 0, height = 0, pixels = 0;
  SDL_GetWindowSize(m_window, &width, &height);
  SDL_GL_GetDrawableSize(m_window, &pixels, &height);
  return width > 0 && pixels > 0 ? double(pixels) / width : 1.0;
}

uint32_t Window::identifier() const { return SDL_GetWindowID(m_window); }

ViewController* Window::setRootViewController(std::unique_ptr<ViewController> controller) {
  if (m_rootViewController) {
    m_rootViewController->beginAppearanceTransition(false, false);
    m_rootViewController->returnView(m_rootViewController->view().removeFromSuperview());
    m_rootViewController->endAppearanceTransition();
  }
  m_rootViewController = std::move(controller);
  if (!m_rootViewController) return nullptr;
  std::unique_ptr<View> view = m_rootViewController->takeView();
  view->setFrame(m_rootView->bounds());
  view->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  m_rootViewController->beginAppearanceTransition(true, false);
  m_rootView->addSubview(std::move(view));
  m_rootViewController->endAppearanceTransition();
  return m_rootViewController.get();
}

void Window::windowDidResize() {
  const Size newSize = size();
  if (m_rootViewController && newSize != m_rootView->bounds().size) m_rootViewController->viewWillTransitionToSize(newSize);
  m_rootView->setFrame({{0, 0}, newSize});
}

void Window::render() {
  m_rootView->layoutIfNeeded();
  m_context->makeCurrent();
  m_compositor->render(m_rootView->layer(), size(), scale(), platform::RunLoop::hasMain() ? platform::RunLoop::main().now() : 0.0);
}

void Window::present() { m_context->swapBuffers(); }

PixelImage Window::readPixels() const {
  m_context->makeCurrent();
  const Size points = size();
  const double pixelsPerPoint = scale();
  PixelImage image;
  image.width = static_cast<int>(std::lround(points.width * pixelsPerPoint));
  image.height = static_cast<int>(std::lround(points.height * pixelsPerPoint));
  std::vector<uint8_t> bottomUp(static_cast<size_t>(image.width) * image.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(&bottomUp[(image.height - 1 - y) * row], row, &image.rgba[y * row]);
  }
  return image;
}

}  // namespace ui
