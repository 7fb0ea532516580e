// The scripted driver's reading thread and the main thread's queue of commands and steps.
#include "Retouch/Sources/Automation/ScriptedDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "Retouch/Sources/Automation/DriverCommands.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/TestMarkers.h"
#include "platform/ui/Application.h"

namespace automation {
namespace {

// The repeating frame timer's period, about 16.7 ms: a step that has to wait is asked again once
// per frame at 60 frames per second.
constexpr double KFrameInterval = 1.0 / 60;

// The descriptor the environment names, or -1.
int requestedDescriptor() {
  // The descriptor takes precedence: once MENDORA_DRIVER_FD is set, MENDORA_DRIVER_SCRIPT is never
  // read, even when the descriptor proves unusable.
  if (const char* fd = std::getenv("MENDORA_DRIVER_FD")) {
    char* end = nullptr;
    // The whole variable must be a decimal number: "7" passes, "7x" leaves end at 'x' and an empty
    // value fails the first test; fcntl failing rejects a number that names no open descriptor.
    const long value = std::strtol(fd, &end, 10);
    // Taken over: programs the driven one starts do not inherit it.
    if (*fd != '\0' && *end == '\0' && value >= 0 && value <= INT_MAX &&
        fcntl(static_cast<int>(value), F_SETFD, FD_CLOEXEC) != -1)
      return static_cast<int>(value);
    ALGOTEST_LOG_ERROR("MENDORA_DRIVER_FD=%s names no open descriptor: the program runs undriven", fd);
    return -1;
  }
  if (const char* script = std::getenv("MENDORA_DRIVER_SCRIPT")) {
    // A script that cannot be opened answers -1, so startIfRequested makes no driver.
    const int fd = open(script, O_RDONLY | O_CLOEXEC);
    if (fd == -1) ALGOTEST_LOG_ERROR("The driver's script %s cannot be read: %s", script, std::strerror(errno));
    return fd;
  }
  return -1;
}

}  // namespace

// Main thread only.
struct ScriptedDriver::Core {
  // Shared with the marker observer, which a thread printing a marker may still be calling after the driver went.
  std::shared_ptr<MarkerLedger> markers = std::make_shared<MarkerLedger>();
  // Handed to every parse together with the marker ledger, and kept across commands.
  DriverPresses presses;
  // Lines received but not yet begun; a line is taken only once the steps before it have all
  // finished.
  std::deque<std::string> lines;
  std::string command;  // the command word of the steps in progress
  std::deque<DriverStep> steps;
  std::shared_ptr<platform::Timer> frameTimer;
  // Set by the constructor; lets the frame timer reach the Core without keeping it alive.
  std::weak_ptr<Core> self;

  void receive(std::string line) {
    lines.push_back(std::move(line));
    // A line arriving mid-command only queues: the front step is asked again with frameTick false,
    // and a step that needs a frame keeps waiting.
    advance(false);
  }

  // Runs steps until one has to wait for a later frame or nothing is left.
  void advance(bool frameTick) {
    for (;;) {
      // With nothing left, the timer is dropped, so an idle driver schedules no frames.
      if (steps.empty() && !startNextCommand()) {
        if (frameTimer) frameTimer->invalidate();
        frameTimer.reset();
        return;
      }
      // True means the step has finished; false means it is asked again on a later frame.
      if (!steps.front()(frameTick)) {
        keepFrameTimer();
        return;
      }
      // Only the first step run in a pass sees the frame's tick; steps that follow in the same
      // pass get false, so one frame is never counted twice.
      frameTick = false;
      steps.pop_front();
      if (steps.empty()) platform::printTestMarker(("done " + command).c_str());
    }
  }

  // False when no line is waiting.
  bool startNextCommand() {
    while (!lines.empty()) {
      const std::string line = std::move(lines.front());
      lines.pop_front();
      const size_t first = line.find_first_not_of(" \t\r");
      // Blank lines and lines whose first non-blank character is '#' are skipped without any
      // marker.
      if (first == std::string::npos || line[first] == '#') continue;
      DriverCommand parsed = parseDriverCommand(line, *markers, presses);
      // No steps means the line cannot be performed: it is reported with its text and the next
      // line is tried.
      if (parsed.steps.empty()) {
        reportDriverError(parsed.error + ": " + line);
        continue;
      }
      // The command word runs from the first non-blank character to the next blank or the end: "
      // click OK" gives "click"; with no blank, npos makes substr take the rest.
      command = line.substr(first, line.find_first_of(" \t\r", first) - first);
      steps.assign(std::make_move_iterator(parsed.steps.begin()), std::make_move_iterator(parsed.steps.end()));
      return true;
    }
    return false;
  }

  void keepFrameTimer() {
    if (frameTimer) return;
    // The weak capture makes a tick that fires after the Core is gone do nothing.
    frameTimer = platform::RunLoop::main().scheduleTimer(KFrameInterval, true, [weak = self](platform::Timer&) {
      if (const auto core = weak.lock()) core->advance(true);
    });
  }
};

std::unique_ptr<ScriptedDriver> ScriptedDriver::startIfRequested() {
  const int fd = requestedDescriptor();
  return fd == -1 ? nullptr : std::make_unique<ScriptedDriver>(fd);
}

ScriptedDriver::ScriptedDriver(int fd)
    : m_fd(fd), m_stopFd(eventfd(0, EFD_CLOEXEC)), m_core(std::make_shared<Core>()) {
  m_core->self = m_core;
  platform::setTestMarkerObserver([ledger = m_core->markers](const std::string& marker) { ledger->record(marker); });
  platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
  centre.addObserver(this, ui::kApplicationDidFinishLaunchingNotification, [this](const platform::Notification&) { startDelivering(); });
  centre.addObserver(this, ui::kApplicationWillTerminateNotification, [this](const platform::Notification&) { stopDelivering(); });
  const ui::Application* application = ui::Application::sharedApplication();
  // A driver made after launch starts delivering at once, since the launch notification has
  // already been posted.
  if (application != nullptr && application->applicationState() != ui::Application::State::NotLaunched &&
      application->applicationState() != ui::Application::State::Terminated)
    startDelivering();
  // Without a stop event the reader could never be woken, so it is not started; the destructor
  // still closes m_fd.
  if (m_stopFd == -1) {
    ALGOTEST_LOG_ERROR("The driver cannot make its stop event (%s): no commands are read", std::strerror(errno));
    return;
  }
  // Started last, so the observers and the Core exist before any line is delivered.
  m_reader = std::thread([this] { readLines(); });
}

ScriptedDriver::~ScriptedDriver() {
  if (m_reader.joinable()) {
    const uint64_t one = 1;
    // Wakes the reader's poll; the join makes sure deliver is no longer called while the rest is
    // torn down.
    if (write(m_stopFd, &one, sizeof one) != sizeof one) ALGOTEST_LOG_ERROR("The driver's reader cannot be told to stop");
    m_reader.join();
  }
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  stopDelivering();
  platform::setTestMarkerObserver(nullptr);
  if (m_stopFd != -1) close(m_stopFd);
  close(m_fd);
}

void ScriptedDriver::deliver(std::string line) {
  std::lock_guard<std::mutex> lock(m_deliveryMutex);
  if (!m_delivering) {
    m_waitingLines.push_back(std::move(line));
    return;
  }
  // The weak pointer drops a line still queued on the run loop after the driver is destroyed.
  platform::RunLoop::main().performOnMainThread([core = std::weak_ptr<Core>(m_core), line = std::move(line)]() mutable {
    if (const auto alive = core.lock()) alive->receive(std::move(line));
  }, false);
}

void ScriptedDriver::startDelivering() {
  std::vector<std::string> waiting;
  {
    std::lock_guard<std::mutex> lock(m_deliveryMutex);
    m_delivering = true;
    // Swapped under the lock, received outside it; lines the reader delivers from now on are
    // posted to the main thread and so run after these, keeping their order.
    waiting.swap(m_waitingLines);
  }
  for (std::string& line : waiting) m_core->receive(std::move(line));
}

void ScriptedDriver::stopDelivering() {
  {
    std::lock_guard<std::mutex> lock(m_deliveryMutex);
    m_delivering = false;
    // Waiting lines, the command in progress and queued lines are all dropped; the abandoned
    // command prints no "done".
    m_waitingLines.clear();
  }
  if (m_core->frameTimer) m_core->frameTimer->invalidate();
  m_core->frameTimer.reset();
  m_core->steps.clear();
  m_core->lines.clear();
}

void ScriptedDriver::readLines() {
  std::string buffer;
  char chunk[4096];
  for (;;) {
    // Waits with no timeout on both the input and the stop event.
    pollfd waits[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("The driver's input cannot be waited for: %s", std::strerror(errno));
      break;
    }
    // A stop returns at once, without delivering a partial line.
    if (waits[1].revents != 0) return;
    const ssize_t got = read(m_fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // End of input (0) or a read error ends the reading.
    if (got <= 0) break;
    buffer.append(chunk, static_cast<size_t>(got));
    // Each complete line goes out without its '\n': "a\nb" delivers "a" and keeps "b"; a trailing
    // '\r' stays and startNextCommand treats it as blank.
    for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) deliver(buffer.substr(0, end));
  }
  // A last line with no newline is still delivered when the input ends.
  if (!buffer.empty()) deliver(buffer);
}

}  // namespace automation
