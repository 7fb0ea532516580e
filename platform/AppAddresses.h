// The addresses the program writes to and opens, kept in one table of the bundle's information file.
#pragma once

#include <string>

namespace platform {

class Bundle;

// The entries of the "MendoraAddresses" dictionary in the bundle's "Info.plist".
enum class AppAddress {
  SupportMail,        // a mail address, the support and suggestion mails' recipient
  StorePagePhone,     // the application's page for phones
  StorePageTablet,    // the application's page for tablets
  MakerApplications,  // the maker's page listing its applications
  ProductPage,        // the product's page on the maker's web site
  MakerSite,
  FacebookPage,
  TwitterPage,
  InstagramPage,
  TutorialVideos,
  NewsEndpoint,           // the base the news document's path and query join
  OtherProductStorePage,  // the store page of the maker's other photo editor, which older help screens promote
};

// The entry's key in the dictionary ("SupportMail", "StorePagePhone", ...).
const char* appAddressKey(AppAddress address);

// The entry from the bundle, or empty (logged) when it is missing or not of its kind: web pages must
// be https addresses, the support address a plain mail address.
std::string appAddress(const Bundle& bundle, AppAddress address);
// The same from the main bundle.
std::string appAddress(AppAddress address);

}  // namespace platform
