// An object handed to the observers of one notification, which a property list cannot carry.
#pragma once

#include <string>

#include "platform/NotificationCenter.h"

// Notifications are posted and handled synchronously on the main thread, so the payload lives on
// the poster's stack for exactly as long as the observers run.
template <class Payload>
class GalleryNotificationPayload {
 public:
  static void post(const std::string& name, const void* sender, const Payload& payload) {
    const Payload* outer = s_current;
    s_current = &payload;
    platform::NotificationCenter::defaultCenter().post(name, sender);
    s_current = outer;
  }
  // The payload of the notification being handled; null outside a post.
  static const Payload* current() { return s_current; }

 private:
  static inline thread_local const Payload* s_current = nullptr;
};
