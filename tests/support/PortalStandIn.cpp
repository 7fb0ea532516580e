// portal-stand-in: answers as the desktop portal's Email and OpenURI interfaces on the session bus it
// is given (DBUS_SESSION_BUS_ADDRESS), for tests of the program's portal client.
//
// Each call appends one line "<Method> <parameters as GVariant text>" to the file named by
// PORTAL_STAND_IN_LOG and writes the bytes of each descriptor passed with it to "<log>.1",
// "<log>.2", … in the order received. Each request is answered with the Response code named by
// PORTAL_STAND_IN_RESPONSE (0 by default) on the request path the caller expects; "leave" exits
// after replying to the call without answering the request, "silent" never answers it. Once a
// request's answer has gone out on the bus, "<Method> <code>" (or "<Method> left" before leaving)
// is appended to "<log>.answers": a test tells the portal's own answer from the client giving up.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* portalStandInInterfaces = R"(
<node>
  <interface name="org.freedesktop.portal.Email">
    <method name="ComposeEmail">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.OpenURI">
    <method name="OpenURI">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="uri" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="h" name="fd" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="OpenDirectory">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="h" name="fd" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>)";

std::string portalStandInLogPath() {
  const char* path = std::getenv("PORTAL_STAND_IN_LOG");
  return path ? path : "/dev/null";
}

std::string portalStandInResponse() {
  const char* response = std::getenv("PORTAL_STAND_IN_RESPONSE");
  return response && response[0] ? response : "0";
}

// Copies what the descriptor reads, from its start, into the file.
void portalStandInSaveDescriptor(int descriptor, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  std::vector<char> buffer(65536);
  off_t offset = 0;
  for (;;) {
    const ssize_t got = pread(descriptor, buffer.data(), buffer.size(), offset);
    if (got <= 0) break;
    out.write(buffer.data(), got);
    offset += got;
  }
}

void portalStandInRecord(const gchar* method, GVariant* parameters, GDBusMessage* message) {
  static int descriptorsSaved = 0;
  const std::string log = portalStandInLogPath();
  gchar* text = g_variant_print(parameters, FALSE);
  {
    std::ofstream out(log, std::ios::app);
    out << method << ' ' << text << '\n';
  }
  g_free(text);
  GUnixFDList* descriptors = g_dbus_message_get_unix_fd_list(message);
  if (!descriptors) return;
  for (int index = 0; index < g_unix_fd_list_get_length(descriptors); ++index) {
    const int descriptor = g_unix_fd_list_get(descriptors, index, nullptr);
    if (descriptor < 0) continue;
    portalStandInSaveDescriptor(descriptor, log + "." + std::to_string(++descriptorsSaved));
    close(descriptor);
  }
}

// The request path a caller expects: its unique name without the colon, dots as underscores, then
// its handle_token.
std::string portalStandInRequestPath(const gchar* sender, GVariant* parameters) {
  std::string element = sender[0] == ':' ? sender + 1 : sender;
  for (char& c : element)
    if (c == '.') c = '_';
  GVariant* options = g_variant_get_child_value(parameters, g_variant_n_children(parameters) - 1);
  const gchar* token = nullptr;
  std::string path = "/org/freedesktop/portal/desktop/request/" + element + "/";
  path += g_variant_lookup(options, "handle_token", "&s", &token) ? token : "t";
  g_variant_unref(options);
  return path;
}

void portalStandInCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  portalStandInRecord(method, parameters, g_dbus_method_invocation_get_message(invocation));
  const std::string path = portalStandInRequestPath(sender, parameters);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
  const std::string response = portalStandInResponse();
  if (response == "silent") return;
  if (response != "leave") {
    g_dbus_connection_emit_signal(connection, sender, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(u@a{sv})", static_cast<guint32>(std::atoi(response.c_str())),
                                                g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
                                  nullptr);
  }
  g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  std::ofstream(portalStandInLogPath() + ".answers", std::ios::app)
      << method << ' ' << (response == "leave" ? "left" : response) << '\n';
  if (response == "leave") std::_Exit(0);
}

GVariant* portalStandInProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                                gpointer) {
  return g_variant_new_uint32(4);
}

void portalStandInBusAcquired(GDBusConnection* connection, const gchar*, gpointer data) {
  static const GDBusInterfaceVTable vtable = {portalStandInCall, portalStandInProperty, nullptr, {}};
  auto* node = static_cast<GDBusNodeInfo*>(data);
  for (GDBusInterfaceInfo** interface = node->interfaces; *interface; ++interface) {
    GError* error = nullptr;
    if (!g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop", *interface, &vtable,
                                           nullptr, nullptr, &error)) {
      std::fprintf(stderr, "portal-stand-in: %s\n", error->message);
      std::exit(1);
    }
  }
}

void portalStandInNameLost(GDBusConnection*, const gchar* name, gpointer) {
  std::fprintf(stderr, "portal-stand-in: cannot own %s\n", name);
  std::exit(1);
}

}  // namespace

int main() {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(portalStandInInterfaces, nullptr);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                 portalStandInBusAcquired, nullptr, portalStandInNameLost, node, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
