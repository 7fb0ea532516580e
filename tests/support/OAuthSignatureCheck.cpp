// Reading OAuth headers and recomputing signatures as a service does.
#include "tests/support/OAuthSignatureCheck.h"

#include "platform/OAuthBaseString.h"
#include "platform/OAuthSignature.h"

namespace testsupport {

// Walks entries of the form name="value" after the "OAuth " prefix, skipping one ", " between
// them; for example, OAuth a="x%20y", b="z" gives ("a", "x%20y") then ("b", "z"), and anything
// before the prefix or a missing quote gives nullopt.
std::optional<platform::OAuthParameters> oauthHeaderWrittenEntries(const std::string& header) {
  const std::string prefix = "OAuth ";
  if (!header.starts_with(prefix)) return std::nullopt;
  platform::OAuthParameters entries;
  for (size_t position = prefix.size(); position < header.size();) {
    const size_t equals = header.find("=\"", position);
    // When no =" is left, close is set to npos as well, so the check below returns nullopt rather
    // than cutting a name at npos.
    const size_t close = equals == std::string::npos ? equals : header.find('"', equals + 2);
    if (close == std::string::npos) return std::nullopt;
    entries.emplace_back(header.substr(position, equals - position), header.substr(equals + 2, close - equals - 2));
    position = close + 1;
    // The separator is optional, so entries written back to back without ", " are still split at
    // each closing quote.
    if (header.compare(position, 2, ", ") == 0) position += 2;
  }
  return entries;
}

namespace {

// The header's entries with names and values decoded; nullopt also when an escape is malformed.
std::optional<platform::OAuthParameters> oauthHeaderDecodedEntries(const std::string& header) {
  // Decoding happens only after the header splits cleanly, so a value's own escaped quote or comma
  // cannot move an entry boundary.
  const auto written = oauthHeaderWrittenEntries(header);
  if (!written) return std::nullopt;
  platform::OAuthParameters entries;
  for (const auto& [writtenName, writtenValue] : *written) {
    auto name = platform::oauthPercentDecode(writtenName, false);
    auto value = platform::oauthPercentDecode(writtenValue, false);
    if (!name || !value) return std::nullopt;
    entries.emplace_back(std::move(*name), std::move(*value));
  }
  return entries;
}

}  // namespace

std::string oauthSignatureProblem(const LocalHttpsRequest& request, const std::string& url,
                                  const std::string& consumerSecret, const std::string& tokenSecret) {
  // The signature and every other parameter are compared in decoded form; the base string encodes
  // them again itself.
  const auto header = oauthHeaderDecodedEntries(request.header("Authorization"));
  if (!header) return "no readable Authorization header";
  platform::OAuthParameters parameters;
  // Form fields count only for a urlencoded body; any other body adds no parameters.
  if (request.header("Content-Type").starts_with("application/x-www-form-urlencoded")) {
    const auto form = platform::oauthParseForm(request.body);
    if (!form) return "unreadable form body";
    parameters = *form;
  }
  // Query arguments follow the form fields, and header entries follow them; the base string is
  // given all of them, duplicates included.
  parameters.insert(parameters.end(), request.queryArguments.begin(), request.queryArguments.end());
  std::string received;
  for (const auto& [name, value] : *header) {
    // If the header carries oauth_signature more than once, the last one is the one checked.
    if (name == "oauth_signature") {
      received = value;
    } else if (name != "realm") {
      parameters.emplace_back(name, value);
    }
  }
  // A header without a signature, or with an empty one, fails here before any address parsing.
  if (received.empty()) return "no signature";
  const auto parts = platform::oauthUrlParts(url);
  if (!parts) return "unreadable address " + url;
  const std::string baseString = platform::oauthBaseString(request.method, parts->baseStringUri, parameters);
  const std::string expected = platform::oauthHmacSha1Signature(baseString, consumerSecret, tokenSecret);
  return received == expected ? std::string() : "signature " + received + " is not " + expected;
}

// Splits the query out of the URL and checks the request as a service would receive it, with those
// parameters as its query arguments.
std::string oauthSignatureProblem(const platform::HttpRequest& request, const std::string& consumerSecret,
                                  const std::string& tokenSecret) {
  const auto parts = platform::oauthUrlParts(request.url);
  if (!parts) return "unreadable address " + request.url;
  // The second field is left empty; the full URL is still passed on for the base string.
  const LocalHttpsRequest received{request.method, "", parts->queryParameters, request.headers, request.body};
  return oauthSignatureProblem(received, request.url, consumerSecret, tokenSecret);
}

}  // namespace testsupport
