// The desktop's URL scheme handlers, asked through GIO.
#include "platform/AppHandlers.h"

#include <gio/gio.h>

namespace platform {

bool canOpenURL(const std::string& url) {
  gchar* scheme = g_uri_parse_scheme(url.c_str());
  if (scheme == nullptr) return false;
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme);
  g_free(scheme);
  if (handler == nullptr) return false;
  g_object_unref(handler);
  return true;
}

}  // namespace platform
