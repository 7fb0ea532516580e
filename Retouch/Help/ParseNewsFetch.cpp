// The news document's fetch: its address on the news endpoint and the transfer's limits.
#include "Retouch/Help/ParseNews.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/AppAddresses.h"
#include "platform/OAuthEncoding.h"

#include <algorithm>
#include <cctype>

namespace {

// The news transfer allows 10 s to connect and 30 s overall. A document over 1 MiB (1048576 bytes)
// is refused by the request's limit, and only HTTP 200 counts as an answer.
constexpr long kNewsConnectSeconds = 10;
constexpr long kNewsTotalSeconds = 30;
constexpr size_t kLargestNewsDocument = 1024 * 1024;
constexpr long kNewsAnswerStatus = 200;

// Trims leading and trailing whitespace, so "  5.2 \n" becomes "5.2", and text that is all
// whitespace becomes empty. Each char is passed to std::isspace as unsigned char because a
// negative value other than EOF is undefined there.
std::string parseNewsTrimmed(const std::string& text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

// Starts from the options in the user defaults, then overrides only the two time limits.
NewsFetchSettings NewsFetchSettings::standard() {
  NewsFetchSettings settings;
  settings.endpointBase = platform::appAddress(platform::AppAddress::NewsEndpoint);
  settings.client = platform::HttpClientOptions::fromUserDefaults();
  settings.client.connectTimeoutSeconds = kNewsConnectSeconds;
  settings.client.totalTimeoutSeconds = kNewsTotalSeconds;
  return settings;
}

// Trailing slashes are stripped so that "/news.php" joins with exactly one slash. A version that
// is empty or all blanks adds no query.
void ParseNews::ParseNewsWithVersion(const std::string& version) {
  m_error = false;
  m_didFinishParsing = false;
  std::string base = m_settings.endpointBase;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string address = base + "/news.php";
  // Encoded as a query value, so that an "&" or "#" in a version cannot change the query.
  const std::string trimmedVersion = parseNewsTrimmed(version);
  if (!trimmedVersion.empty()) address += "?version=" + platform::oauthPercentEncode(trimmedVersion);
  ParseNewsXMLFileAtURL(address);
}

// NewsData is cleared before the fetch, so a failed fetch leaves it empty. A failure reports
// either its transport message or its HTTP status. A response that arrives with a status other
// than 200 is a separate error.
void ParseNews::ParseNewsXMLFileAtURL(const std::string& address) {
  m_error = false;
  m_didFinishParsing = false;
  m_newsData.clear();
  platform::HttpRequest request;
  request.method = "GET";
  request.url = address;  // the client sends https only
  request.maxResponseBytes = kLargestNewsDocument;
  const platform::HttpOutcome outcome = platform::HttpClient::sendAndWait(std::move(request), m_settings.client);
  if (const auto* failure = std::get_if<platform::HttpFailure>(&outcome)) {
    // The client has logged the transfer's own reason.
    ALGOTEST_LOG_ERROR("News: the document could not be fetched: %s",
                       failure->isTransportFailure() ? failure->message.c_str()
                                                     : ("HTTP " + std::to_string(failure->status)).c_str());
    m_error = true;
    return;
  }
  const auto& response = std::get<platform::HttpResponse>(outcome);
  if (response.status != kNewsAnswerStatus) {
    ALGOTEST_LOG_ERROR("News: the endpoint answered HTTP %ld instead of %ld", response.status, kNewsAnswerStatus);
    m_error = true;
    return;
  }
  parseNewsDocument(response.body);
}
