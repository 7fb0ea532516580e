// The addresses table of the bundle's information file, checked entry by entry.
#include "platform/AppAddresses.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"

namespace platform {

namespace {

constexpr const char* kAddressesKey = "MendoraAddresses";

bool isHttpsAddress(const std::string& text) {
  static const std::string scheme = "https://";
  return text.size() > scheme.size() && text.compare(0, scheme.size(), scheme) == 0 &&
         text.find_first_of(" \t\r\n") == std::string::npos;
}

// One "@" with text on both sides, no scheme, no blanks: what a recipient field takes.
bool isMailAddress(const std::string& text) {
  const size_t at = text.find('@');
  // For "a@b", at is 1, so there is text before it, 2 < 3 leaves text after it, and no second "@"
  // follows.
  return at != std::string::npos && at > 0 && at + 1 < text.size() && text.find('@', at + 1) == std::string::npos &&
         text.find(':') == std::string::npos && text.find_first_of(" \t\r\n<>") == std::string::npos;
}

}  // namespace

const char* appAddressKey(AppAddress address) {
  switch (address) {
    case AppAddress::SupportMail: return "SupportMail";
    case AppAddress::StorePagePhone: return "StorePagePhone";
    case AppAddress::StorePageTablet: return "StorePageTablet";
    case AppAddress::MakerApplications: return "MakerApplications";
    case AppAddress::ProductPage: return "ProductPage";
    case AppAddress::MakerSite: return "MakerSite";
    case AppAddress::FacebookPage: return "FacebookPage";
    case AppAddress::TwitterPage: return "TwitterPage";
    case AppAddress::InstagramPage: return "InstagramPage";
    case AppAddress::TutorialVideos: return "TutorialVideos";
    case AppAddress::NewsEndpoint: return "NewsEndpoint";
    case AppAddress::OtherProductStorePage: return "OtherProductStorePage";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

std::string appAddress(const Bundle& bundle, AppAddress address) {
  const char* key = appAddressKey(address);
  const PropertyList& entry = bundle.infoDictionary()[kAddressesKey][key];
  // Any entry that is not a string is refused here, with the key named in the log.
  if (entry.kind() != PropertyList::Kind::String) {
    ALGOTEST_LOG_ERROR("The bundle's %s has no text for %s", kAddressesKey, key);
    return {};
  }
  const std::string& text = entry.stringValue();
  // Only SupportMail is checked as a mail address; every other entry, NewsEndpoint included, must
  // pass the https test.
  const bool valid = address == AppAddress::SupportMail ? isMailAddress(text) : isHttpsAddress(text);
  if (!valid) {
    ALGOTEST_LOG_ERROR("The bundle's %s entry %s is not %s: \"%s\"", kAddressesKey, key,
                       address == AppAddress::SupportMail ? "a mail address" : "an https address", text.c_str());
    return {};
  }
  // The text is returned as stored, with no trimming.
  return text;
}

std::string appAddress(AppAddress address) { return appAddress(Bundle::mainBundle(), address); }

}  // namespace platform
