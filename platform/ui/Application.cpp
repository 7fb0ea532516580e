// The application's life cycle and the translation of SDL's window events into it.
#include "platform/ui/Application.h"

#include "platform/DeviceProfile.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DisplayConnectionLoss.h"
#include "platform/ui/Image.h"
#include "platform/ui/SdlEventSource.h"
#include "platform/ui/SdlKeyCommands.h"
#include "platform/ui/TextView.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

#include <SDL2/SDL.h>

namespace ui {
namespace {

Application* g_application = nullptr;

std::optional<TextEditingKey> textEditingKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return TextEditingKey::Backspace;
    case SDLK_DELETE: return TextEditingKey::Delete;
    case SDLK_LEFT: return TextEditingKey::Left;
    case SDLK_RIGHT: return TextEditingKey::Right;
    case SDLK_HOME: return TextEditingKey::Home;
    case SDLK_END: return TextEditingKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TextEditingKey::Return;
    default: return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<Application> Application::create(ApplicationDelegate& delegate, platform::Clock& clock) {
  ALGOTEST_ASSERT(!g_application);
  // Window contexts must be EGL contexts, so that the engine's context can share with them; on
  // X11 SDL would otherwise choose GLX.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // A desktop window takes the click that gives it the focus: on a click-to-focus window manager
  // the press arrives with the focus, and SDL would otherwise drop it, so that a person's first
  // click on a button of a window without the focus did nothing.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Started once and kept for the life of the process, like the headless EGL display: quitting
  // SDL's video unloads the GL driver, and loading it again is slow.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      ALGOTEST_LOG_ERROR("SDL's video cannot start: %s", SDL_GetError());
      return nullptr;
    }
    // SDL unloads the GL library with the last GL window, and the driver with it: each later
    // window loaded it again, and the blocks the driver keeps for its life were lost with each
    // unloading. One reference held for the process keeps it loaded.
    if (SDL_GL_LoadLibrary(nullptr) != 0) ALGOTEST_LOG_ERROR("SDL cannot load the GL library: %s", SDL_GetError());
    endAtOnceWhenTheDisplayGoes();
  }
  return std::unique_ptr<Application>(new Application(delegate, clock));
}

Application::Application(ApplicationDelegate& delegate, platform::Clock& clock) : m_delegate(delegate) {
  // Events left in SDL's queue by an earlier application of the process (its windows closing)
  // are not this one's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // SDL starts the desktop's text input with its video; it runs only while a text view edits.
  if (!TextView::firstResponder()) SDL_StopTextInput();
  m_runLoop = std::make_unique<platform::RunLoop>(
      clock, std::make_unique<SdlEventSource>([this](const SDL_Event& event) { handleEvent(event); }));
  platform::RunLoop::setMain(m_runLoop.get());
  g_application = this;
}

Application::~Application() {
  if (m_displayTimer) m_displayTimer->invalidate();
  m_touchInput.reset();
  m_window.reset();
  platform::RunLoop::setMain(nullptr);
  m_runLoop.reset();
  g_application = nullptr;
}

Application* Application::sharedApplication() { return g_application; }

Window* Application::setWindow(std::unique_ptr<Window> window) {
  m_touchInput.reset();
  m_window = std::move(window);
  if (!m_window) return nullptr;
  m_touchInput = std::make_unique<SdlTouchInput>(m_window->touchDispatcher());
  // The first window fixes the device profile where the setting leaves it open; later ones change
  // nothing. Bundle images are looked up with the device's suffixes from then on.
  const Size size = m_window->size();
  platform::DeviceProfile::setFirstWindowSize(size.width, size.height, m_window->scale());
  if (!m_deviceTraitsFixed) {
    m_deviceTraitsFixed = true;
    const platform::DeviceProfile& profile = platform::DeviceProfile::current();
    Image::setDeviceTraits(static_cast<int>(profile.scale), profile.isPad());
  }
  return m_window.get();
}

void Application::post(const char* name) { platform::NotificationCenter::defaultCenter().post(name, this); }

void Application::launch(std::optional<std::string> file) {
  if (m_state != State::NotLaunched) return;
  m_state = State::Inactive;
  m_delegate.applicationDidFinishLaunching(*this, file);
  post(kApplicationDidFinishLaunchingNotification);
  m_displayTimer = m_runLoop->scheduleTimer(Animator::kFrameInterval, true, [this](platform::Timer&) { displayIfNeeded(); });
  becomeActive();
}

void Application::displayIfNeeded() {
  if (!m_window || m_state == State::Background) return;
  // Views take their places on every tick, where touches find them.
  m_window->rootView().layoutIfNeeded();
  // The frame is skipped while a job's GL work runs; the changes stay marked for the next tick.
  const GLFrameScope frame;
  if (!frame) return;
  const uint64_t changeCount = Layer::changeCount();
  const bool layersChanged = changeCount != m_shownChangeCount;
  m_shownChangeCount = changeCount;
  if (!layersChanged && !Animator::shared().isAnimating() && !m_window->needsComposite()) return;
  m_window->render();
  m_window->present();
}

bool Application::owesFrame() const {
  return m_window && m_state != State::Background && Layer::changeCount() != m_shownChangeCount;
}

void Application::resignActive() {
  if (m_state != State::Active) return;
  // A finger cannot stay down across an interruption.
  if (m_window) m_window->touchDispatcher().cancelAllTouches(m_runLoop->now());
  m_delegate.applicationWillResignActive(*this);
  post(kApplicationWillResignActiveNotification);
  m_state = State::Inactive;
}

void Application::becomeActive() {
  if (m_state != State::Inactive) return;
  m_state = State::Active;
  m_delegate.applicationDidBecomeActive(*this);
  post(kApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
  resignActive();
  if (m_state != State::Inactive) return;
  m_state = State::Background;
  m_delegate.applicationDidEnterBackground(*this);
  post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
  if (m_state != State::Background) return;
  m_delegate.applicationWillEnterForeground(*this);
  post(kApplicationWillEnterForegroundNotification);
  m_state = State::Inactive;
}

void Application::terminate() {
  if (m_state == State::Terminated) return;
  resignActive();
  m_delegate.applicationWillTerminate(*this);
  post(kApplicationWillTerminateNotification);
  m_state = State::Terminated;
  if (m_displayTimer) m_displayTimer->invalidate();
  m_runLoop->stop();
}

void Application::run() {
  if (m_state != State::Terminated) m_runLoop->run();
}

void Application::handleEvent(const SDL_Event& event) {
  const double time = m_eventTime.timeOf(event, m_runLoop->now());
  if (m_touchInput && m_touchInput->handle(event, m_window->size(), time)) return;
  switch (event.type) {
    case SDL_QUIT:
      terminate();
      break;
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) {
        const std::string path = event.drop.file;
        SDL_free(event.drop.file);
        m_delegate.applicationOpenURL(*this, path);
      }
      break;
    case SDL_TEXTINPUT:
      if (TextView* responder = TextView::firstResponder()) responder->insertText(event.text.text);
      break;
    case SDL_KEYDOWN:
      if (TextView* responder = TextView::firstResponder()) {
        if (const auto key = textEditingKey(event.key.keysym.sym)) {
          responder->pressKey(*key);
          break;
        }
      }
      if (const auto command = keyCommandFor(event.key.keysym.sym, event.key.keysym.mod)) {
        // A held Escape closes one thing; held Ctrl+Z steps on as the key repeats.
        const bool repeatIgnored = *command == KeyCommand::Dismiss && event.key.repeat != 0;
        ViewController* root = m_window ? m_window->rootViewController() : nullptr;
        if (root != nullptr && !repeatIgnored) routeKeyCommand(*root, *command);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          resignActive();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          becomeActive();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          enterForeground();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (m_window) m_window->windowDidResize();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The system lost the window's pixels: composite them again on the next frame.
          if (m_window) m_window->exposed();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace ui
