// The desktop portal client's bus side: one connection, one thread running its GLib context, the
// requests waiting for their Response. Private to DesktopPortal.
#pragma once

#include "platform/DesktopPortal.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class DesktopPortal::Connection {
 public:
  explicit Connection(double answerBoundSeconds);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Queues the completion with the response on the main thread: completions never run inside the
  // call that started them. Without a main run loop (the program's has ended) it is dropped.
  static void completeOnMainThread(Completion completion, PortalResponse response);

  // Whether the portal object answers for the interface (its "version" property). Any thread.
  bool offersInterface(const char* interface);

  // A handle_token not used before by this client.
  std::string nextToken();

  // Calls method of interface on the portal's object with parameters (a floating or owned
  // reference, taken over) and descriptors (taken over; may be null). token is the handle_token the
  // parameters carry. The completion runs once on the main thread. Any thread.
  void request(const char* interface, const char* method, const std::string& token, GVariant* parameters,
               GUnixFDList* descriptors, Completion completion);

 private:
  struct PendingRequest;
  struct CallContext;

  void threadMain();
  void begin(std::unique_ptr<PendingRequest> request);
  std::string requestPath(const std::string& token) const;
  guint subscribeResponse(const std::string& path);
  // Ends a pending request: no more signals or timeout for it, the completion queued on the main
  // thread. Portal thread only.
  void finish(const std::string& token, PortalResponse response);
  void failEveryPending(const char* why);

  static void onCallReturned(GObject* source, GAsyncResult* result, gpointer data);
  static void onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data);
  static void onNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* parameters, gpointer data);
  static gboolean onAnswerBoundPassed(gpointer data);

  const unsigned m_answerBoundMilliseconds;
  GDBusConnection* m_bus = nullptr;  // null when there is no session bus
  std::string m_senderPathElement;   // the unique name as request paths spell it
  GMainContext* m_context = nullptr;
  GMainLoop* m_loop = nullptr;
  GCancellable* m_cancellable = nullptr;
  std::atomic<unsigned> m_nextToken{1};
  // Portal thread only:
  std::map<std::string, std::unique_ptr<PendingRequest>> m_pending;  // by handle_token
  unsigned m_callsInFlight = 0;
  guint m_ownerWatch = 0;
  std::thread m_thread;
};

}  // namespace platform
