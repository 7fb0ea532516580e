// The test's own session bus: dbus-daemon on a private socket, the stand-in portal on demand.
#include "tests/support/PortalTestBus.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/support/ChildEnd.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"

// Needed so that the spawned programs inherit this process's environment.
extern char** environ;

namespace testsupport {

namespace {

constexpr const char* portalTestBusDaemon = "/usr/bin/dbus-daemon";
constexpr auto portalTestBusWait = std::chrono::seconds(10);

// A session bus that listens only on the folder's socket, lets everyone talk and own names, and has
// no service directories.
std::string portalTestBusConfiguration(const std::filesystem::path& socket) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" + socket.string() + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

// Starts program with the arguments and this process's environment plus extra; its standard output
// goes to outputTo when that is not negative. The child dies with this process, so that a test
// ended by its watchdog leaves no bus or portal behind. The child's id, or -1.
int portalTestBusSpawn(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& extraEnvironment, int outputTo) {
  // The extra entries come before the inherited ones in the child's environment.
  std::vector<std::string> environment(extraEnvironment);
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Taken before the fork so that the child can tell that its parent already died before the death
  // signal was armed.
  const pid_t parent = getpid();
  const pid_t child = fork();
  // The parent returns here with the child's id, or -1 when fork failed.
  if (child != 0) return child;
  // Only async-signal-safe calls from here: the test process has other threads.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  // dup2 clears close-on-exec on the new standard output, so the pipe survives execve while its
  // original descriptors close.
  if (outputTo >= 0 && dup2(outputTo, STDOUT_FILENO) < 0) _exit(127);
  execve(program.c_str(), argv.data(), envp.data());
  // Reached only when execve failed.
  _exit(127);
}

// Resetting the id leaves the member naming no process once it has been ended.
void portalTestBusEnd(int& child, const char* what) {
  endChildProcess(child, what);
  child = -1;
}

// The first line the descriptor gives within the wait, without its newline.
std::optional<std::string> portalTestBusReadLine(int descriptor) {
  LoadScaledDeadline deadline(portalTestBusWait);
  std::string line;
  while (!deadline.passed()) {
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char c;
    if (read(descriptor, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

}  // namespace

bool PortalTestBus::daemonInstalled() { return access(portalTestBusDaemon, X_OK) == 0; }

// --nofork keeps the daemon as the child whose id is held, and --print-address writes its address
// line to the pipe.
PortalTestBus::PortalTestBus(const std::filesystem::path& folder) : m_folder(folder) {
  const std::filesystem::path configuration = folder / "bus.conf";
  std::ofstream(configuration) << portalTestBusConfiguration(folder / "bus");
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return;
  m_daemon = portalTestBusSpawn(portalTestBusDaemon,
                                {"--config-file=" + configuration.string(), "--print-address", "--nofork"}, {},
                                output[1]);
  // Closing the parent's write end lets the read see end of file if the daemon exits without
  // printing.
  close(output[1]);
  if (m_daemon > 0) m_address = portalTestBusReadLine(output[0]);
  close(output[0]);
  // Only a daemon that printed its address becomes the session bus for the object's life.
  if (m_address) m_busAddress.emplace("DBUS_SESSION_BUS_ADDRESS", m_address->c_str());
}

PortalTestBus::~PortalTestBus() {
  portalTestBusEnd(m_standIn, "portal-stand-in");
  portalTestBusEnd(m_daemon, "dbus-daemon");
}

// Its standard output is left as this process's, and the name is polled every 20 ms.
bool PortalTestBus::startStandIn(const std::string& response) {
  if (!m_address) return false;
  m_standIn = portalTestBusSpawn(PORTAL_STAND_IN, {},
                                 {"PORTAL_STAND_IN_LOG=" + (m_folder / "portal.log").string(),
                                  "PORTAL_STAND_IN_RESPONSE=" + response},
                                 -1);
  LoadScaledDeadline deadline(portalTestBusWait);
  while (!deadline.passed()) {
    if (portalNameOwned()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Opens a fresh connection for each check, registered with the bus, and asks NameHasOwner with a 2
// second timeout; a failed connection or call counts as not owned. Needs m_address set, as
// startStandIn checks.
bool PortalTestBus::portalNameOwned() const {
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      m_address->c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", "org.freedesktop.portal.Desktop"),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return owned;
}

namespace {

// A file not yet written gives no lines.
std::vector<std::string> portalTestBusLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream log(file);
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> PortalTestBus::logLines() const { return portalTestBusLines(m_folder / "portal.log"); }

std::vector<std::string> PortalTestBus::answerLines() const { return portalTestBusLines(m_folder / "portal.log.answers"); }

std::vector<unsigned char> PortalTestBus::descriptorBytes(int nth) const {
  return readFileBytes((m_folder / ("portal.log." + std::to_string(nth))).string());
}

}  // namespace testsupport
