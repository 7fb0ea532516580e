// The panel's multipart write request.
#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"
#include "iOSUtils/SocialNetworks/TumblrView.h"

namespace {

constexpr char KTumblrWriteBoundary[] = "0xKhTmLbOuNdArY";

}  // namespace

// Each field becomes its own part, in key order, and the photo comes last under the name "data" as
// octet-stream. For example, the fields {a: 1} give "--B", the part for "a" with body "1", "--B",
// then the data part, and finally "--B--", where B is the boundary.
platform::HttpRequest TumblrView::createTumblrRequest(const std::map<std::string, std::string>& fields,
                                                      std::string_view data) {
  const std::string boundary = KTumblrWriteBoundary;
  platform::HttpRequest request;
  request.method = "POST";
  // The host is read from the settings on every call.
  request.url = "https://" + TumblrSettings::read().webHost + "/api/write";
  request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
  std::string& body = request.body;
  body = "--" + boundary + "\r\n";
  for (const auto& [key, value] : fields) {
    body += "Content-Disposition: form-data; name=\"" + key + "\"\r\n\r\n" + value + "\r\n--" + boundary + "\r\n";
  }
  body += "Content-Disposition: form-data; name=\"data\"\r\n";
  body += "Content-Type: application/octet-stream\r\n\r\n";
  body += data;
  body += "\r\n--" + boundary + "--\r\n";
  return request;
}
