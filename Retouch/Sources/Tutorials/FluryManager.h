// The analytics facade: the application's usage events go here and stop here.
#pragma once

#include <atomic>
#include <map>
#include <string>

// Receives the tools' statistics events and the screens' session start. This build sends no
// analytics anywhere, so every event call does nothing; only the user's consent flag is kept, so
// that the settings screen reads back what it stored.
class FluryManager {
 public:
  FluryManager() = delete;

  using Parameters = std::map<std::string, std::string>;

  static void initSession() {}
  static void logEvent(const std::string& /*name*/) {}
  static void logEvent(const std::string& /*name*/, const Parameters* /*params*/) {}
  static void startTimedEvent(const std::string& /*name*/, const Parameters* /*params*/) {}
  static void endTimedEvent(const std::string& /*name*/, const Parameters* /*params*/) {}

  static void setIsFluryEnabled(bool enabled) { s_enabled.store(enabled); }
  static bool isFluryEnabled() { return s_enabled.load(); }

 private:
  static inline std::atomic<bool> s_enabled{false};
};
