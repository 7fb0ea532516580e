// The analytics facade: the application's usage events go here and stop here.
#pragma once

#include <atomic>
#include <map>
#include <string>

// Receives the tools' statistics events, the screens' names and the session start. This build sends
// no analytics anywhere, so every reporting call accepts its arguments and does nothing; only the
// switch the editing screen turns on is kept, for the rest of the process (never persisted).
class FluryManager {
 public:
  FluryManager() = delete;

  using Parameters = std::map<std::string, std::string>;

  static void initSession() {}
  static void logScreen(const std::string& /*screenName*/) {}
  static void logEvent(const std::string& /*name*/) {}
  static void logEvent(const std::string& /*name*/, const Parameters* /*params*/) {}
  static void logEventwithCategory(const std::string& /*category*/, const std::string& /*action*/,
                                   const std::string& /*label*/, const std::string& /*value*/) {}
  static void startTimedEvent(const std::string& /*name*/, const Parameters* /*params*/) {}
  static void endTimedEvent(const std::string& /*name*/, const Parameters* /*params*/) {}

  static void setIsFluryEnabled(bool enabled) { s_enabled.store(enabled); }
  static bool getIsFluryEnabled() { return s_enabled.load(); }

 private:
  static inline std::atomic<bool> s_enabled{false};
};
