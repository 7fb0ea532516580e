// Registering, removing and calling observers.
#include "platform/NotificationCenter.h"

namespace platform {

// A function-local static: it is built on the first call, with initialization that is thread-safe
// since C++11, and every caller shares that one centre.
NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

// The registration is built before the lock is taken, so the allocation and moves happen outside
// it. It is held by a shared_ptr so that a post in progress keeps it alive after it leaves the
// vector.
void NotificationCenter::addObserver(const void* observer, std::string name, Callback callback, const void* object) {
  auto registration = std::make_shared<Registration>(Registration{observer, std::move(name), object, std::move(callback)});
  std::lock_guard lock(m_mutex);
  m_registrations.push_back(std::move(registration));
}

// Each match has its removed flag set under the same lock that erases it. A post that has already
// copied the shared pointer then sees the flag through isRemoved and skips the callback.
template <typename Matches>
void NotificationCenter::removeWhere(Matches matches) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& registration) {
    if (!matches(*registration)) return false;
    registration->removed = true;
    return true;
  });
}

void NotificationCenter::removeObserver(const void* observer) {
  removeWhere([&](const Registration& registration) { return registration.observer == observer; });
}

// An empty name and a null object act as wildcards. For example, removeObserver(o, "", p) removes
// o's registrations for any name that came from sender p.
void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object) {
  removeWhere([&](const Registration& registration) {
    return registration.observer == observer && (name.empty() || registration.name == name) &&
           (!object || registration.object == object);
  });
}

// The lock is needed because removeWhere may write the flag from another thread.
bool NotificationCenter::isRemoved(const Registration& registration) {
  std::lock_guard lock(m_mutex);
  return registration.removed;
}

void NotificationCenter::post(const Notification& notification) {
  // The matching registrations are taken under the lock and called without it, so that an
  // observer may post, add or remove observers itself.
  std::vector<std::shared_ptr<Registration>> matching;
  {
    std::lock_guard lock(m_mutex);
    for (const auto& registration : m_registrations) {
      // An empty registered name matches every name, and a null registered object matches any
      // sender, a null one included.
      if ((registration->name.empty() || registration->name == notification.name) &&
          (!registration->object || registration->object == notification.object)) {
        matching.push_back(registration);
      }
    }
  }
  for (const auto& registration : matching) {
    // The flag is checked again just before each call, so an observer removed by an earlier
    // callback in this same post is skipped.
    if (!isRemoved(*registration)) registration->callback(notification);
  }
}

void NotificationCenter::post(std::string name, const void* object, PropertyList userInfo) {
  post(Notification{std::move(name), object, std::move(userInfo)});
}

}  // namespace platform
