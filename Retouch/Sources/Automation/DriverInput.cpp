// Pushing SDL events, finding labels in the window's views, writing the window as a picture.
#include "Retouch/Sources/Automation/DriverInput.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "algotest/algotest/algotest_log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"

namespace automation {
namespace {

uint32_t windowIdentifier() {
  const ui::Application* application = ui::Application::sharedApplication();
  return application != nullptr && application->window() != nullptr ? application->window()->identifier() : 0;
}

void push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0) ALGOTEST_LOG_ERROR("SDL refused a driver's event: %s", SDL_GetError());
}

int pixelCoordinate(double points) { return static_cast<int>(std::lround(points)); }

bool isShown(const ui::View& view) {
  for (const ui::View* above = &view; above != nullptr; above = above->superview())
    if (above->isHidden() || above->alpha() <= 0.01) return false;
  return true;
}

const ui::Label* findLabel(const ui::View& view, const std::string& text) {
  if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text && isShown(*label))
    return label;
  for (const auto& subview : view.subviews())
    if (const ui::Label* found = findLabel(*subview, text)) return found;
  return nullptr;
}

}  // namespace

void pushMouseMotion(const ui::Point& point) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowIdentifier();
  event.motion.x = pixelCoordinate(point.x);
  event.motion.y = pixelCoordinate(point.y);
  push(event);
}

void pushMouseButton(const ui::Point& point, MouseButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = windowIdentifier();
  event.button.button = button == MouseButton::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = pixelCoordinate(point.x);
  event.button.y = pixelCoordinate(point.y);
  push(event);
}

void pushWheel(int steps) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = windowIdentifier();
  event.wheel.y = steps;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  push(event);
}

void pushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  push(event);
}

std::optional<ui::Point> visibleLabelCentre(const std::string& text) {
  const ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) return std::nullopt;
  const ui::Label* label = findLabel(application->window()->rootView(), text);
  if (label == nullptr) return std::nullopt;
  const ui::Rect bounds = label->bounds();
  return label->convertPoint({bounds.midX(), bounds.midY()}, nullptr);
}

bool writeWindowScreenshot(const std::string& path) {
  const ui::Application* application = ui::Application::sharedApplication();
  if (application == nullptr || application->window() == nullptr) {
    ALGOTEST_LOG_ERROR("No window to take a screenshot of");
    return false;
  }
  ui::Window& window = *application->window();
  window.render();
  const std::shared_ptr<platform::PlatformImage> picture = window.readPixels();
  window.present();
  if (!picture || !picture->writePNG(path)) {
    ALGOTEST_LOG_ERROR("The screenshot could not be written to %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace automation
