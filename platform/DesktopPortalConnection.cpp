// The desktop portal client's connection: requests, their Response signals, a portal leaving.
#include "platform/DesktopPortalConnection.h"

#include <algorithm>
#include <utility>

#include "algotest/algotest/algotest_log.h"
#include "platform/MainRunLoopWork.h"

namespace platform {

namespace {

// The portal's bus name and object path; every request, property query and owner watch goes to
// these.
constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalObject = "/org/freedesktop/portal/desktop";
// Bound on the blocking property query behind canSendMail: the caller waits three seconds at most.
constexpr int propertyQueryMilliseconds = 3000;

// Runs work on the thread iterating context. Always queued, never inline: the caller may hold state
// the work changes.
void runOnContext(GMainContext* context, std::function<void()> work) {
  // An idle source runs on the next iteration of context's loop; returning G_SOURCE_REMOVE makes
  // it run once, after which the destroy notify deletes the heap copy of work.
  GSource* source = g_idle_source_new();
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, context);
  // The context keeps the attached source alive; this drops only the reference from
  // g_idle_source_new.
  g_source_unref(source);
}

}  // namespace

// Kept in m_pending under its token from begin until finish; owns parameters and descriptors and
// releases them when destroyed.
struct DesktopPortal::Connection::PendingRequest {
  const char* interface = nullptr;  // the client's constant names
  const char* method = nullptr;
  std::string description;  // "<interface>.<method>", for the log
  std::string token;
  GVariant* parameters = nullptr;
  GUnixFDList* descriptors = nullptr;
  Completion completion;
  std::vector<std::string> paths;    // where its Response may come: the expected path, the returned one
  std::vector<guint> subscriptions;  // one per path
  // The timeout that ends the request with Other; finish destroys and releases it.
  GSource* answerBound = nullptr;

  ~PendingRequest() {
    if (parameters) g_variant_unref(parameters);
    if (descriptors) g_object_unref(descriptors);
  }
};

// Callback data for a call's reply and for an answer bound; it names the request by token, so a
// callback coming after the request has ended finds nothing in m_pending and does nothing.
struct DesktopPortal::Connection::CallContext {
  Connection* connection;
  std::string token;
};

void DesktopPortal::Connection::completeOnMainThread(Completion completion, PortalResponse response) {
  // The program's client outlives its run loop: an answer, or the end of a request still waiting,
  // may come after the run loop has ended, when nothing is left to tell.
  if (!performOnMainIfInstalled([completion = std::move(completion), response] { completion(response); }))
    ALGOTEST_LOG_ERROR("A desktop portal request ended after the main run loop had: nothing is told");
}

// Negative bounds become 0; the default 600 seconds becomes 600000 ms, used both as the call's
// timeout and for the wait for Response.
DesktopPortal::Connection::Connection(double answerBoundSeconds)
    : m_answerBoundMilliseconds(static_cast<unsigned>(std::max(answerBoundSeconds, 0.0) * 1000)),
      m_context(g_main_context_new()),
      m_loop(g_main_loop_new(m_context, FALSE)),
      m_cancellable(g_cancellable_new()) {
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (address) {
    // A connection of our own rather than GIO's shared one: the shared one ends the process when
    // the bus goes away.
    m_bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
  }
  if (m_bus) {
    // A unique name such as ":1.42" becomes "1_42", the form used in request paths.
    std::string sender = g_dbus_connection_get_unique_name(m_bus);
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    m_senderPathElement = sender;
  } else {
    ALGOTEST_LOG_ERROR("No session bus for the desktop portal: %s", error ? error->message : "unknown error");
  }
  if (error) g_error_free(error);
  // The thread starts last, after m_bus and m_senderPathElement are set, since its work reads
  // both; it runs the loop even without a bus, so the destructor's quit can always reach it.
  m_thread = std::thread([this] {
    g_main_context_push_thread_default(m_context);
    // Subscribed on this thread so that the signals arrive in this thread's context, and before any
    // request's call: both go out on the connection in this order.
    if (m_bus)
      m_ownerWatch = g_dbus_connection_signal_subscribe(m_bus, "org.freedesktop.DBus", "org.freedesktop.DBus",
                                                        "NameOwnerChanged", "/org/freedesktop/DBus", portalName,
                                                        G_DBUS_SIGNAL_FLAGS_NONE, onNameOwnerChanged, this, nullptr);
    // Runs until the destructor quits the loop, then ends every request still pending.
    threadMain();
  });
}

DesktopPortal::Connection::~Connection() {
  // The quit is queued on the portal thread's own context; join then waits for threadMain's
  // cleanup before anything it uses is freed.
  runOnContext(m_context, [this] { g_main_loop_quit(m_loop); });
  m_thread.join();
  g_main_loop_unref(m_loop);
  g_object_unref(m_cancellable);
  if (m_bus) {
    g_dbus_connection_close_sync(m_bus, nullptr, nullptr);
    g_object_unref(m_bus);
  }
  g_main_context_unref(m_context);
}

void DesktopPortal::Connection::threadMain() {
  g_main_loop_run(m_loop);
  // Every request still waiting ends here with Other, which also removes its subscriptions and
  // timeout.
  failEveryPending("the portal client was closed before the portal answered");
  // Calls still on the wire report back once cancelled; their contexts point at this object.
  g_cancellable_cancel(m_cancellable);
  while (m_callsInFlight > 0) g_main_context_iteration(m_context, TRUE);
  // Only after each cancelled call's onCallReturned has brought m_callsInFlight to 0 is the owner
  // watch removed.
  if (m_ownerWatch) g_dbus_connection_signal_unsubscribe(m_bus, m_ownerWatch);
  // Unsubscribing queues the release of the subscriptions' data in this context.
  while (g_main_context_iteration(m_context, FALSE)) {
  }
  g_main_context_pop_thread_default(m_context);
}

bool DesktopPortal::Connection::offersInterface(const char* interface) {
  if (!m_bus) return false;
  GError* error = nullptr;
  // A blocking Get of the interface's version property on the caller's thread; any error,
  // including a missing interface or no answer within 3000 ms, counts as not offered.
  GVariant* reply = g_dbus_connection_call_sync(m_bus, portalName, portalObject, "org.freedesktop.DBus.Properties",
                                                "Get", g_variant_new("(ss)", interface, "version"),
                                                G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
                                                propertyQueryMilliseconds, nullptr, &error);
  if (!reply) {
    ALGOTEST_LOG_ERROR("The desktop portal does not offer %s: %s", interface, error->message);
    g_error_free(error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

// A per-connection counter keeps tokens distinct, so no two requests of this client share a
// request path.
std::string DesktopPortal::Connection::nextToken() { return "mendora_" + std::to_string(m_nextToken++); }

std::string DesktopPortal::Connection::requestPath(const std::string& token) const {
  // With sender "1_42" the path is /org/freedesktop/portal/desktop/request/1_42/ followed by the
  // token.
  return std::string(portalObject) + "/request/" + m_senderPathElement + "/" + token;
}

void DesktopPortal::Connection::request(const char* interface, const char* method, const std::string& token,
                                        GVariant* parameters, GUnixFDList* descriptors, Completion completion) {
  auto pending = std::make_unique<PendingRequest>();
  pending->interface = interface;
  pending->method = method;
  pending->description = std::string(interface) + "." + method;
  pending->token = token;
  // g_variant_ref_sink takes over the floating reference from g_variant_new, so the request owns
  // parameters.
  pending->parameters = g_variant_ref_sink(parameters);
  pending->descriptors = descriptors;
  pending->completion = std::move(completion);
  // Without a bus the request ends with Other at once; pending is destroyed on return, releasing
  // parameters and descriptors.
  if (!m_bus) {
    ALGOTEST_LOG_ERROR("%s: no session bus, so no desktop portal", pending->description.c_str());
    completeOnMainThread(std::move(pending->completion), PortalResponse::Other);
    return;
  }
  // std::function needs a copyable closure: the request travels as a raw pointer and is owned again
  // on the portal thread.
  PendingRequest* handOver = pending.release();
  // begin runs later on the portal thread, the only thread that touches m_pending.
  runOnContext(m_context, [this, handOver] { begin(std::unique_ptr<PendingRequest>(handOver)); });
}

guint DesktopPortal::Connection::subscribeResponse(const std::string& path) {
  // Matches Response signals from the portal's name on that one object path; finish removes each
  // such subscription.
  return g_dbus_connection_signal_subscribe(m_bus, portalName, "org.freedesktop.portal.Request", "Response",
                                            path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, this, nullptr);
}

void DesktopPortal::Connection::begin(std::unique_ptr<PendingRequest> request) {
  // The Response may follow the call's reply at once: the subscription comes first.
  const std::string path = requestPath(request->token);
  request->paths.push_back(path);
  request->subscriptions.push_back(subscribeResponse(path));
  // The answer bound starts with the request and covers the call and the wait for Response
  // together.
  request->answerBound = g_timeout_source_new(m_answerBoundMilliseconds);
  g_source_set_callback(request->answerBound, onAnswerBoundPassed, new CallContext{this, request->token},
                        [](gpointer data) { delete static_cast<CallContext*>(data); });
  g_source_attach(request->answerBound, m_context);

  // Moving the unique_ptr into the map keeps the request at the same address, so this reference
  // stays usable for the call.
  const PendingRequest& pending = *request;
  m_pending.emplace(pending.token, std::move(request));
  // Counted before the call: its callback always comes, even after cancellation, and decrements
  // the count threadMain waits on.
  ++m_callsInFlight;
  g_dbus_connection_call_with_unix_fd_list(m_bus, portalName, portalObject, pending.interface, pending.method,
                                           pending.parameters, G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                                           static_cast<int>(m_answerBoundMilliseconds), pending.descriptors,
                                           m_cancellable, onCallReturned, new CallContext{this, pending.token});
}

void DesktopPortal::Connection::onCallReturned(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<CallContext> call(static_cast<CallContext*>(data));
  Connection& self = *call->connection;
  --self.m_callsInFlight;
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), nullptr, result, &error);
  const auto found = self.m_pending.find(call->token);
  // A failed or cancelled call ends its request with Other, unless Response, the answer bound or
  // failEveryPending already ended it.
  if (!reply) {
    if (found != self.m_pending.end()) {
      ALGOTEST_LOG_ERROR("%s failed: %s", found->second->description.c_str(), error->message);
      self.finish(call->token, PortalResponse::Other);
    }
    g_error_free(error);
    return;
  }
  const gchar* handle = nullptr;
  g_variant_get(reply, "(&o)", &handle);
  // A portal older than handle_token answers on a path of its own choosing.
  if (found != self.m_pending.end() && found->second->paths.front() != handle) {
    // The request then listens on both paths; whichever Response comes first ends it.
    found->second->paths.emplace_back(handle);
    found->second->subscriptions.push_back(self.subscribeResponse(handle));
  }
  g_variant_unref(reply);
}

void DesktopPortal::Connection::onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                           const gchar*, GVariant* parameters, gpointer data) {
  Connection& self = *static_cast<Connection*>(data);
  // A signal of another shape is ignored, leaving the request to its answer bound.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  // 0 gives Done, 1 Cancelled, and 2 or any other number Other; the results dictionary is not
  // read.
  guint32 response = 2;
  g_variant_get(parameters, "(u@a{sv})", &response, nullptr);
  for (const auto& [token, request] : self.m_pending) {
    if (std::find(request->paths.begin(), request->paths.end(), path) == request->paths.end()) continue;
    self.finish(token, response == 0   ? PortalResponse::Done
                       : response == 1 ? PortalResponse::Cancelled
                                       : PortalResponse::Other);
    // finish erased the entry being visited, so the loop must stop here.
    return;
  }
}

void DesktopPortal::Connection::onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                                   const gchar*, GVariant* parameters, gpointer data) {
  const gchar* newOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
  // The subscription matches only the portal's name; an empty new owner means it left the bus,
  // while a portal starting up has a non-empty one and is ignored.
  if (newOwner[0] == '\0')
    static_cast<Connection*>(data)->failEveryPending("the desktop portal left the bus before answering");
}

gboolean DesktopPortal::Connection::onAnswerBoundPassed(gpointer data) {
  const CallContext& bound = *static_cast<CallContext*>(data);
  Connection& self = *bound.connection;
  // The token is copied because finish destroys this source, which owns the CallContext that bound
  // refers to.
  const std::string token = bound.token;
  const auto found = self.m_pending.find(token);
  if (found != self.m_pending.end()) {
    ALGOTEST_LOG_ERROR("%s: the desktop portal did not answer within %u ms", found->second->description.c_str(),
                       self.m_answerBoundMilliseconds);
    self.finish(token, PortalResponse::Other);
  }
  // The bound fires once; if the request ended first, finish already destroyed this source and it
  // never fires.
  return G_SOURCE_REMOVE;
}

void DesktopPortal::Connection::failEveryPending(const char* why) {
  // finish erases the first entry each time, so the loop ends when m_pending is empty.
  while (!m_pending.empty()) {
    ALGOTEST_LOG_ERROR("%s: %s", m_pending.begin()->second->description.c_str(), why);
    finish(m_pending.begin()->first, PortalResponse::Other);
  }
}

void DesktopPortal::Connection::finish(const std::string& token, PortalResponse response) {
  const auto found = m_pending.find(token);
  // An unknown token is a request already ended, so a late Response, reply or timeout changes
  // nothing and each request ends once.
  if (found == m_pending.end()) return;
  std::unique_ptr<PendingRequest> request = std::move(found->second);
  m_pending.erase(found);
  for (guint subscription : request->subscriptions) g_dbus_connection_signal_unsubscribe(m_bus, subscription);
  // Destroying removes the timeout from the context and frees its CallContext; the unref drops the
  // reference from g_timeout_source_new.
  g_source_destroy(request->answerBound);
  g_source_unref(request->answerBound);
  // The completion is posted to the main run loop's thread, never run on the portal thread.
  completeOnMainThread(std::move(request->completion), response);
}

}  // namespace platform
