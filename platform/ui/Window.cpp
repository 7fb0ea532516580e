// Creating the SDL window with its context, and drawing and reading its frames.
#include "platform/ui/Window.h"

#include "platform/RunLoop.h"

#include "algotest/algotest/algotest_log.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cmath>
#include <functional>
#include <vector>

namespace ui {

std::unique_ptr<Window> Window::create(const std::string& title, Size points) {
  // The context attributes are set before the window is created, since SDL reads them when it
  // makes the window and its context: GL ES 2.0 with 8 bits for each of red, green, blue and
  // alpha.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // The new context shares no objects with whatever context happens to be current.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // The size is in points; with high DPI allowed the drawable may have more pixels than that,
  // which scale reports.
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(points.width), static_cast<int>(points.height),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    ALGOTEST_LOG_ERROR("SDL cannot open a %gx%g window: %s", points.width, points.height, SDL_GetError());
    return nullptr;
  }
  auto context = WindowGLContext::create(window);
  if (!context) {
    // The window is destroyed here so a failed context leaks nothing; the caller gets null for
    // either failure.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, std::move(context)));
}

Window::Window(SDL_Window* window, std::unique_ptr<WindowGLContext> context)
    : m_window(window), m_context(std::move(context)), m_compositor(std::make_unique<Compositor>()) {
  // The root view is sized to the window from the start; with no root controller yet, no
  // controller callbacks run.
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
  // The context goes before the window it was made for, and the window goes last.
  m_context.reset();
  SDL_DestroyWindow(m_window);
}

Size Window::size() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(m_window, &width, &height);
  // This is in points, not the drawable's pixels.
  return {double(width), double(height)};
}

double Window::scale() const {
  // The scale is the same across and down: the widths alone give it.
  int width = 0, pixels = 0;
  SDL_GetWindowSize(m_window, &width, nullptr);
  SDL_GL_GetDrawableSize(m_window, &pixels, nullptr);
  // An 800-point-wide window with a 1600-pixel drawable gives 2.0; a zero width on either side
  // falls back to 1.0.
  return width > 0 && pixels > 0 ? double(pixels) / width : 1.0;
}

uint32_t Window::identifier() const { return SDL_GetWindowID(m_window); }

std::optional<unsigned long> Window::x11WindowId() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the struct's version filled in before it will answer.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11)
    return static_cast<unsigned long>(info.info.x11.window);
#endif
  return std::nullopt;
}

ViewController* Window::setRootViewController(std::unique_ptr<ViewController> controller) {
  // The outgoing controller is told it is disappearing and gets its view back before the new one
  // is attached.
  if (m_rootViewController) {
    m_rootViewController->beginAppearanceTransition(false, false);
    m_rootViewController->returnView(m_rootViewController->view().removeFromSuperview());
    m_rootViewController->endAppearanceTransition();
  }
  m_rootViewController = std::move(controller);
  if (!m_rootViewController) return nullptr;
  std::unique_ptr<View> view = m_rootViewController->takeView();
  // The new view fills the root view and stretches with it, so later resizes carry it along.
  view->setFrame(m_rootView->bounds());
  view->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
  m_rootViewController->beginAppearanceTransition(true, false);
  m_rootView->addSubview(std::move(view));
  m_rootViewController->endAppearanceTransition();
  return m_rootViewController.get();
}

void Window::windowDidResize() {
  const Size newSize = size();
  // An unchanged size does nothing, which also keeps a call from the constructor cheap when the
  // sizes already match.
  if (newSize == m_rootView->bounds().size) return;
  if (!m_rootViewController) {
    // With no controller every orientation is allowed and autorotation is on; only the orientation
    // and the frame change.
    m_orientation = orientationForWindowSize(newSize, m_orientation, kInterfaceOrientationMaskAll, true);
    m_rootView->setFrame({{0, 0}, newSize});
    return;
  }
  // The decider is the last full-screen presented controller, or the root one when none is shown.
  const ViewController* decider = rotationDecider();
  const InterfaceOrientation from = m_orientation;
  const InterfaceOrientation to =
      orientationForWindowSize(newSize, from, decider->supportedInterfaceOrientations(), decider->shouldAutorotate());
  // The callbacks may push, pop or dismiss controllers: each is called only while it lives.
  const std::vector<ViewController*> shown = m_rootViewController->shownControllers();
  std::vector<std::weak_ptr<const void>> alive;
  for (ViewController* controller : shown) alive.push_back(controller->lifetime());
  auto forEachShown = [&](const std::function<void(ViewController&)>& call) {
    for (size_t i = 0; i < shown.size(); ++i) {
      if (!alive[i].expired()) call(*shown[i]);
    }
  };
  // The rotation callbacks run only when the orientation changes; every resize gets the size
  // transition.
  if (to != from) forEachShown([&](ViewController& c) { c.willRotateToInterfaceOrientation(to, kRotationDuration); });
  m_orientation = to;
  TransitionCoordinator coordinator(kRotationDuration);
  forEachShown([&](ViewController& c) { c.viewWillTransitionToSize(newSize, coordinator); });
  // A popover points at a view its controller may lay out alongside the transition: it follows
  // once every controller has, and the views they moved have laid themselves out.
  coordinator.animateAlongsideTransition([&](const TransitionCoordinator&) {
    m_rootView->layoutIfNeeded();
    forEachShown([](ViewController& c) { c.placePresentedPopoverAgain(); });
  });
  // The new frame and its layout are the transition the coordinator runs; the popovers are placed
  // again in the block given to the same coordinator.
  coordinator.run([&] {
    m_rootView->setFrame({{0, 0}, newSize});
    m_rootView->layoutIfNeeded();
  });
  if (to == from) return;
  // willAnimate comes before didRotate, and both run after the views have taken the new size.
  forEachShown([&](ViewController& c) { c.willAnimateRotationToInterfaceOrientation(to, kRotationDuration); });
  forEachShown([&](ViewController& c) { c.didRotateFromInterfaceOrientation(from); });
}

void Window::setSize(Size points) {
  SDL_SetWindowSize(m_window, static_cast<int>(std::lround(points.width)), static_cast<int>(std::lround(points.height)));
  windowDidResize();
}

void Window::bringToFront() {
  SDL_RestoreWindow(m_window);
  SDL_RaiseWindow(m_window);
}

ViewController* Window::rotationDecider() const {
  if (!m_rootViewController) return nullptr;
  ViewController* decider = m_rootViewController.get();
  for (ViewController* shown : m_rootViewController->shownControllers()) {
    // Later controllers in the shown list override earlier ones, and only full-screen
    // presentations qualify: other presentation styles do not decide rotation.
    if (shown->presentingViewController() && shown->modalPresentationStyle() == ModalPresentationStyle::FullScreen) {
      decider = shown;
    }
  }
  return decider;
}

bool Window::isStatusBarHidden() const {
  const ViewController* decider = rotationDecider();
  if (!decider) return false;
  while (const ViewController* child = decider->shownChildViewController()) decider = child;
  return decider->prefersStatusBarHidden();
}

Rect Window::statusBarFrame() const {
  // A hidden bar gives an empty rectangle; otherwise the bar is a strip kStatusBarHeight points
  // tall across the window's width.
  return isStatusBarHidden() ? Rect{} : Rect{0, 0, size().width, kStatusBarHeight};
}

void Window::render() {
  // Pending layout is done before compositing, and the window's context is made current because
  // another context may be current.
  m_rootView->layoutIfNeeded();
  m_context->makeCurrent();
  const double now = platform::RunLoop::hasMain() ? platform::RunLoop::main().now() : 0.0;
  // The time drives animations and is 0 when there is no main run loop; the buffer age tells the
  // compositor how old the back buffer's contents are.
  const bool drawn = m_compositor->render(m_rootView->layer(), size(), scale(), now, Color::black(), m_context->bufferAge());
  // A drawn frame stays pending across several renders until present swaps it.
  m_frameDrawn = m_frameDrawn || drawn;
}

void Window::present() {
  // When nothing was drawn since the last swap, the shown frame stays as it is.
  if (!m_frameDrawn) return;
  m_frameDrawn = false;
  m_context->swapBuffers();
}

std::shared_ptr<platform::PlatformImage> Window::readPixels() const {
  m_context->makeCurrent();
  const Size points = size();
  const double pixelsPerPoint = scale();
  // An 800 by 600 point window at scale 2 is read as 1600 by 1200 pixels, which is 7,680,000
  // bytes.
  const int width = static_cast<int>(std::lround(points.width * pixelsPerPoint));
  const int height = static_cast<int>(std::lround(points.height * pixelsPerPoint));
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  // An alignment of 1 makes GL pack the rows exactly rowBytes apart, as the buffer and the flip
  // below assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; the compositor blends premultiplied colours.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Row y swaps with row height-1-y across the top half; with a height of 3, rows 0 and 2 swap and
  // row 1 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes,
                     pixels.begin() + (height - 1 - y) * rowBytes);
  }
  // The rows are now top-down, which is the order the image is built from.
  return platform::PlatformImage::fromRGBA(pixels.data(), width, height, 0, platform::ImageOrientation::Up);
}

}  // namespace ui
