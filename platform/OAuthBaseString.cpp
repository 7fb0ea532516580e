// The OAuth 1.0a signature base string, written in pieces.
#include "platform/OAuthBaseString.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

// Deleter for unique_ptr, so the parsed handle is freed on every return path of oauthUrlParts.
struct OAuthCurlUrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// curl_url_get allocates the text, which must be released with curl_free once it is copied into
// the string. nullopt when the part is absent (a URL with no port or query) or cannot be read.
std::optional<std::string> oauthUrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string value = text;
  curl_free(text);
  return value;
}

// Each char goes through unsigned char, because std::tolower on a negative char is undefined.
std::string oauthLowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Encodes a parameter text twice (once as a parameter, once as a part of the base string) in
// bounded pieces, handing each to the sink.
void oauthWriteTwiceEncoded(std::string_view text, const std::function<void(std::string_view)>& sink) {
  // Percent-encoding works byte by byte, so encoding 64 KiB pieces separately gives the same text
  // as encoding the whole. One byte grows to at most five: " " becomes "%20" and then "%2520". So
  // each piece grows to at most 320 KiB. Empty text writes nothing.
  constexpr size_t kPieceBytes = 64 * 1024;
  std::string once;
  std::string twice;
  for (size_t start = 0; start < text.size(); start += kPieceBytes) {
    once.clear();
    twice.clear();
    oauthAppendPercentEncoded(text.substr(start, kPieceBytes), once);
    oauthAppendPercentEncoded(once, twice);
    sink(twice);
  }
}

}  // namespace

std::optional<OAuthUrlParts> oauthUrlParts(const std::string& url) {
  // CURLU_NON_SUPPORT_SCHEME accepts schemes libcurl itself cannot fetch. CURLU_PATH_AS_IS keeps
  // "." and ".." segments, so the signed path is the one sent.
  const std::unique_ptr<CURLU, OAuthCurlUrlFree> parsed(curl_url());
  if (!parsed ||
      curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) != CURLUE_OK) {
    return std::nullopt;
  }
  const auto scheme = oauthUrlPart(parsed.get(), CURLUPART_SCHEME);
  const auto host = oauthUrlPart(parsed.get(), CURLUPART_HOST);
  const auto path = oauthUrlPart(parsed.get(), CURLUPART_PATH);
  // All three are required; a URL without a host is refused.
  if (!scheme || !host || !path) return std::nullopt;
  OAuthUrlParts parts;
  const std::string lowerScheme = oauthLowerCase(*scheme);
  parts.baseStringUri = lowerScheme + "://" + oauthLowerCase(*host);
  // Only a port the URL names is reported.
  if (const auto port = oauthUrlPart(parsed.get(), CURLUPART_PORT)) {
    const bool isDefault = (lowerScheme == "http" && *port == "80") || (lowerScheme == "https" && *port == "443");
    if (!isDefault) parts.baseStringUri += ":" + *port;
  }
  parts.baseStringUri += path->empty() ? "/" : *path;
  if (const auto query = oauthUrlPart(parsed.get(), CURLUPART_QUERY)) {
    // Query names and values are decoded with "+" as a space. One malformed escape rejects the
    // whole URL.
    auto queryParameters = oauthParseForm(*query);
    if (!queryParameters) return std::nullopt;
    parts.queryParameters = std::move(*queryParameters);
  }
  return parts;
}

void oauthWriteBaseString(std::string_view method, std::string_view baseStringUri, const OAuthParameters& parameters,
                          const std::function<void(std::string_view)>& sink) {
  // Sorted by encoded name, then by encoded value; values are encoded for comparing only when two
  // names are equal, which a large photo's never is.
  struct Entry {
    std::string encodedName;
    const std::string* value;
  };
  std::vector<Entry> entries;
  entries.reserve(parameters.size());
  // Each name is encoded once, up front. The value is kept as a pointer into parameters, which
  // outlives entries.
  for (const auto& [name, value] : parameters) entries.push_back({oauthPercentEncode(name), &value});
  // The comparison is on the encoded text, so "a=10" sorts before "a=2" because "1" < "2".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.encodedName != b.encodedName) return a.encodedName < b.encodedName;
    return oauthPercentEncode(*a.value) < oauthPercentEncode(*b.value);
  });

  std::string upperMethod(method);
  std::transform(upperMethod.begin(), upperMethod.end(), upperMethod.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  sink(upperMethod);
  sink("&");
  sink(oauthPercentEncode(baseStringUri));
  sink("&");
  bool first = true;
  for (const Entry& entry : entries) {
    // The separator comes before every pair but the first, so no "&" trails the text.
    if (!first) sink("%26");  // "&" encoded
    first = false;
    // The already encoded name is encoded again, because the normalized parameter string is itself
    // encoded as one part of the base string.
    sink(oauthPercentEncode(entry.encodedName));
    sink("%3D");  // "=" encoded
    oauthWriteTwiceEncoded(*entry.value, sink);
  }
}

std::string oauthBaseString(std::string_view method, std::string_view baseStringUri,
                            const OAuthParameters& parameters) {
  std::string baseString;
  // Joins the pieces in the order the writer produces them.
  oauthWriteBaseString(method, baseStringUri, parameters, [&baseString](std::string_view piece) { baseString += piece; });
  return baseString;
}

}  // namespace platform
