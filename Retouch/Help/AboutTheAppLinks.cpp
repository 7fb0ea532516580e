// The web addresses the about page shows and opens, made from the bundle's addresses table.
#include "Retouch/Help/AboutTheAppLinks.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/AppAddresses.h"

namespace {

constexpr const char* kAboutTheAppProductWord = "mendora";

// The address with the query appended after "?", or after "&" when it already has a query. A missing
// address stays empty, so that nothing is opened.
std::string aboutTheAppWithQuery(const std::string& address, const std::string& query) {
  if (address.empty()) return address;
  return address + (address.find('?') == std::string::npos ? "?" : "&") + query;
}

// The address with a path segment appended; a missing address stays empty.
std::string aboutTheAppWithPath(const std::string& address, const std::string& segment) {
  if (address.empty()) return address;
  return address + (address.back() == '/' ? "" : "/") + segment;
}

}  // namespace

std::string aboutTheAppHostName(const std::string& address) {
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  const size_t start = scheme + 3;
  return address.substr(start, address.find_first_of("/?#", start) - start);
}

std::string AboutTheAppLinks::makerSite() { return platform::appAddress(platform::AppAddress::MakerSite); }

std::string AboutTheAppLinks::makerSiteHost() { return aboutTheAppHostName(makerSite()); }

std::optional<std::string> AboutTheAppLinks::socialAddress(int tag) {
  switch (tag) {
    case kAboutTheAppFacebook:
      return aboutTheAppWithQuery(platform::appAddress(platform::AppAddress::FacebookPage), "fref=ts");
    case kAboutTheAppTwitter: {
      // The search speaks the interface language: its marker ("EN", "RU", "UK") in lower case.
      const std::string language = utf8ChangeCase(helpLocalized("EN"), false);
      return aboutTheAppWithQuery(
          aboutTheAppWithPath(platform::appAddress(platform::AppAddress::TwitterPage), "search"),
          std::string("q=") + kAboutTheAppProductWord + "&src=typd&lang=" + language);
    }
    case kAboutTheAppInstagram:
      return platform::appAddress(platform::AppAddress::InstagramPage);
    default:
      return std::nullopt;
  }
}
