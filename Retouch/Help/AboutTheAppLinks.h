// The web addresses the about page shows and opens, made from the bundle's addresses table.
#pragma once

#include <optional>
#include <string>

// The social buttons' tags, left to right.
enum AboutTheAppSocialTag { kAboutTheAppFacebook = 0, kAboutTheAppTwitter = 1, kAboutTheAppInstagram = 2 };

struct AboutTheAppLinks {
  // The maker's web site.
  static std::string makerSite();
  // The host name of the maker's web site, as the page shows it ("www.example.org").
  static std::string makerSiteHost();
  // The address a social button opens: the product's Facebook page (with "fref"), a Twitter search
  // for the product word in lower case ("search" with "q", "src" and "lang"), the maker's Instagram
  // account. None for any other tag.
  static std::optional<std::string> socialAddress(int tag);
};

// The host of an address ("https://www.example.org/a" gives "www.example.org"); the text itself when
// it names no scheme.
std::string aboutTheAppHostName(const std::string& address);
