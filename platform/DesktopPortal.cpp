// The desktop portal's requests: their parameters, options and descriptors.
#include "platform/DesktopPortal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "algotest/algotest/algotest_log.h"
#include "platform/DesktopPortalConnection.h"

namespace platform {

namespace {

// The interfaces the requests are sent to; canSendMail also asks the Email one for its version.
constexpr const char* emailInterface = "org.freedesktop.portal.Email";
constexpr const char* openURIInterface = "org.freedesktop.portal.OpenURI";

// A descriptor list holding the file opened for reading, or null (logged) when it cannot be opened.
GUnixFDList* descriptorListFor(const std::string& path) {
  // O_CLOEXEC keeps this descriptor out of programs the process starts later.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    ALGOTEST_LOG_ERROR("Cannot open %s for the desktop portal: %s", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  GError* error = nullptr;
  GUnixFDList* list = g_unix_fd_list_new();
  // The list keeps a duplicate; ours closes here.
  const int index = g_unix_fd_list_append(list, descriptor, &error);
  close(descriptor);
  if (index < 0) {
    ALGOTEST_LOG_ERROR("Cannot pass %s to the desktop portal: %s", path.c_str(), error->message);
    g_error_free(error);
    g_object_unref(list);
    return nullptr;
  }
  // The caller owns the list; the requests below pass it to the connection, whose pending request
  // releases it.
  return list;
}

// Every request's options carry the token its Response path is built from.
void startOptions(GVariantBuilder* options, const std::string& token) {
  // The portal builds the request object's path from the caller's bus name and this token; the
  // connection computes the same path so it can subscribe before the call.
  g_variant_builder_init(options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
}

}  // namespace

std::string PortalParentWindow::handle() const {
  // A missing id gives the empty text; an id of 0x3a00007 becomes "x11:3a00007", well within 32
  // characters for any unsigned long.
  if (!x11WindowId) return {};
  char text[32];
  std::snprintf(text, sizeof text, "x11:%lx", *x11WindowId);
  return text;
}

// Making the connection starts its bus thread at once.
DesktopPortal::DesktopPortal(double answerBoundSeconds) : m_connection(std::make_unique<Connection>(answerBoundSeconds)) {}

DesktopPortal::~DesktopPortal() = default;

namespace {
// Atomic so that install and shared may be called from different threads; the pointer is not
// owned.
std::atomic<DesktopPortal*> g_installedPortal{nullptr};
}  // namespace

DesktopPortal* DesktopPortal::shared() { return g_installedPortal.load(); }

void DesktopPortal::install(DesktopPortal* portal) { g_installedPortal.store(portal); }

bool DesktopPortal::canSendMail() { return m_connection->offersInterface(emailInterface); }

void DesktopPortal::composeEmail(const std::string& subject, const std::string& body, const std::string& attachmentPath,
                                 const PortalParentWindow& parent, Completion completion) {
  // Delegates with no recipients, which leaves out the addresses option.
  composeEmail({}, subject, body, attachmentPath, parent, std::move(completion));
}

void DesktopPortal::composeEmail(const std::vector<std::string>& recipients, const std::string& subject,
                                 const std::string& body, const std::string& attachmentPath,
                                 const PortalParentWindow& parent, Completion completion) {
  GUnixFDList* descriptors = nullptr;
  if (!attachmentPath.empty()) {
    descriptors = descriptorListFor(attachmentPath);
    // A file that cannot be opened ends the request with Other before any token is taken.
    if (!descriptors) return Connection::completeOnMainThread(std::move(completion), PortalResponse::Other);
  }
  const std::string token = m_connection->nextToken();
  GVariantBuilder options;
  startOptions(&options, token);
  if (!recipients.empty()) {
    std::vector<const gchar*> addresses;
    // The vector holds pointers into recipients, which outlive the call that builds the string
    // array.
    for (const std::string& recipient : recipients) addresses.push_back(recipient.c_str());
    g_variant_builder_add(&options, "{sv}", "addresses",
                          g_variant_new_strv(addresses.data(), static_cast<gssize>(addresses.size())));
  }
  g_variant_builder_add(&options, "{sv}", "subject", g_variant_new_string(subject.c_str()));
  g_variant_builder_add(&options, "{sv}", "body", g_variant_new_string(body.c_str()));
  if (descriptors) {
    // 0 is the index of the attachment's descriptor in the list, where descriptorListFor put it as
    // the only entry.
    const gint32 attachment = 0;
    g_variant_builder_add(&options, "{sv}", "attachment_fds",
                          g_variant_new_fixed_array(G_VARIANT_TYPE_HANDLE, &attachment, 1, sizeof attachment));
  }
  // Passing the builder to g_variant_new ends it, so options needs no clearing here.
  m_connection->request(emailInterface, "ComposeEmail", token,
                        g_variant_new("(sa{sv})", parent.handle().c_str(), &options), descriptors,
                        std::move(completion));
}

void DesktopPortal::openFile(const std::string& path, bool ask, const PortalParentWindow& parent, Completion completion) {
  // The file goes to the portal as a descriptor; the handle value 0 below indexes it in the list.
  GUnixFDList* descriptors = descriptorListFor(path);
  if (!descriptors) return Connection::completeOnMainThread(std::move(completion), PortalResponse::Other);
  const std::string token = m_connection->nextToken();
  GVariantBuilder options;
  startOptions(&options, token);
  g_variant_builder_add(&options, "{sv}", "ask", g_variant_new_boolean(ask));
  m_connection->request(openURIInterface, "OpenFile", token,
                        g_variant_new("(sha{sv})", parent.handle().c_str(), 0, &options), descriptors,
                        std::move(completion));
}

void DesktopPortal::openURI(const std::string& uri, const PortalParentWindow& parent, Completion completion) {
  const std::string token = m_connection->nextToken();
  GVariantBuilder options;
  startOptions(&options, token);
  // No descriptor list: the link travels as the second string of the parameters, unchanged.
  m_connection->request(openURIInterface, "OpenURI", token,
                        g_variant_new("(ssa{sv})", parent.handle().c_str(), uri.c_str(), &options), nullptr,
                        std::move(completion));
}

void DesktopPortal::openDirectory(const std::string& path, const PortalParentWindow& parent, Completion completion) {
  // The file's own descriptor is sent, and OpenDirectory shows the folder holding it, so no parent
  // path is worked out here.
  GUnixFDList* descriptors = descriptorListFor(path);
  if (!descriptors) return Connection::completeOnMainThread(std::move(completion), PortalResponse::Other);
  const std::string token = m_connection->nextToken();
  GVariantBuilder options;
  startOptions(&options, token);
  m_connection->request(openURIInterface, "OpenDirectory", token,
                        g_variant_new("(sha{sv})", parent.handle().c_str(), 0, &options), descriptors,
                        std::move(completion));
}

}  // namespace platform
