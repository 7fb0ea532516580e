// The notification centre: named notifications posted to the observers registered for them.
#pragma once

#include "platform/PropertyList.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A posted notification: its exact name, the object that posted it (may be null) and extra
// values.
struct Notification {
  std::string name;
  const void* object = nullptr;
  PropertyList userInfo;
};

// Observers register for a name (an empty name: every notification) and, optionally, one sender.
// post calls the matching observers synchronously on the posting thread, in registration order.
// Thread-safe; an observer removed while a post is under way is not called after its removal.
class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  static NotificationCenter& defaultCenter();

  // observer identifies the registration for removal; object null accepts every sender.
  void addObserver(const void* observer, std::string name, Callback callback, const void* object = nullptr);
  // Removes every registration of the observer.
  void removeObserver(const void* observer);
  // Removes the observer's registrations for that name (empty: any name) and sender (null: any).
  void removeObserver(const void* observer, const std::string& name, const void* object = nullptr);

  void post(const Notification& notification);
  void post(std::string name, const void* object = nullptr, PropertyList userInfo = {});

 private:
  struct Registration {
    const void* observer;
    std::string name;
    const void* object;
    Callback callback;
    bool removed = false;  // guarded by the centre's mutex
  };

  bool isRemoved(const Registration& registration);
  template <typename Matches>
  void removeWhere(Matches matches);

  std::mutex m_mutex;
  std::vector<std::shared_ptr<Registration>> m_registrations;  // guarded by m_mutex
};

}  // namespace platform
