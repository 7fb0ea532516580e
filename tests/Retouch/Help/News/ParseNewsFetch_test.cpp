// The news fetch against a local HTTPS server: the address the endpoint sees, and every way a
// fetch fails setting Error with nothing parsed.
#include "Retouch/Help/ParseNews.h"

#include <gtest/gtest.h>

#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsCertificate;
using testsupport::LocalHttpsServer;

// A valid reply that carries version 3 and the text "Fresh" under EN.
constexpr const char* kParseNewsFetchDocument = "<news><data><version>3</version><EN>Fresh</EN></data></news>";

class ParseNewsFetchTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the folder and certificate exist before the trusted
  // file is written here.
  ParseNewsFetchTest() { certificate.writeCertificate(trustedFile()); }

  std::string trustedFile() const { return folder.file("trusted.pem"); }
  // The program's settings but for the endpoint, the trusted certificate and a short overall limit
  // for the server that never answers.
  NewsFetchSettings settingsFor(const std::string& endpointBase) const {
    NewsFetchSettings settings;
    settings.endpointBase = endpointBase;
    settings.client.trustedCertificatesFile = trustedFile();
    settings.client.connectTimeoutSeconds = 10;
    // A one-second total limit makes the three-second silent server fail quickly, while the
    // connect limit stays at the program's 10 seconds.
    settings.client.totalTimeoutSeconds = 1;
    return settings;
  }

  testsupport::TemporaryFolder folder;
  LocalHttpsCertificate certificate = LocalHttpsCertificate::make();
  LocalHttpsServer server{certificate};
};

// Blank or whitespace-only versions send no query at all; the others are trimmed and sent as one
// value, so '&' and '#' do not split it or end it.
TEST_F(ParseNewsFetchTest, AsksForNewsPhpWithTheTrimmedVersionAsOneEncodedQueryValue) {
  server.answerWith(LocalHttpsAnswer{200, kParseNewsFetchDocument, "text/xml"});
  struct Case {
    const char* version;
    testsupport::LocalHttpsFields expectedQuery;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {" \n\t ", {}},
      {"5.0", {{"version", "5.0"}}},
      {" 4.2 beta&x=1#part\n", {{"version", "4.2 beta&x=1#part"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Requests pile up across cases, so back() is this case's request.
    ParseNews news(settingsFor(server.url("")));
    news.ParseNewsWithVersion(c.version);
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, "GET");
    EXPECT_EQ(requests.back().path, "/news.php");
    EXPECT_EQ(requests.back().queryArguments, c.expectedQuery);
    EXPECT_FALSE(news.Error());
    EXPECT_TRUE(news.DidFinishParsing());
    EXPECT_EQ(news.NewsData(), (ParseNews::NewsDictionary{{"EN", "Fresh"}}));
    EXPECT_EQ(news.VersionNumber(), "3");
  }
}

// The program's own fetch is bounded in time of itself, whatever the tests' settings say: a
// connection within 10 s, the whole fetch within 30 s, and no stall longer than 30 s.
TEST(ParseNewsFetchSettings, TheProgramsFetchHasItsOwnTimeLimits) {
  const platform::HttpClientOptions client = NewsFetchSettings::standard().client;
  EXPECT_EQ(client.connectTimeoutSeconds, 10);
  EXPECT_EQ(client.totalTimeoutSeconds, 30);
  EXPECT_GE(client.lowSpeedBytesPerSecond, 1);
  EXPECT_EQ(client.lowSpeedSeconds, 30);
}

TEST_F(ParseNewsFetchTest, AFetchThatFailsSetsErrorAndParsesNothing) {
  const LocalHttpsCertificate stranger = LocalHttpsCertificate::make();
  LocalHttpsServer untrusted(stranger);
  untrusted.answerWith(LocalHttpsAnswer{200, kParseNewsFetchDocument, "text/xml"});
  const std::string serverBase = server.url("");
  // Keeps everything after the scheme and swaps "https" for "http", aiming a plain request at the
  // same HTTPS server.
  const std::string plainBase = "http" + serverBase.substr(std::string("https").size());
  struct Case {
    const char* what;
    std::string endpointBase;
    std::function<LocalHttpsAnswer(const testsupport::LocalHttpsRequest&)> answer;
  };
  // Wraps a fixed answer in a handler that ignores the request.
  const auto answering = [](LocalHttpsAnswer answer) { return [answer](const auto&) { return answer; }; };
  // The body is 2 * 1024 * 1024 'x' characters plus the tags around them.
  const std::string twoMebibytes = "<n><data><EN>" + std::string(2 * 1024 * 1024, 'x') + "</EN></data></n>";
  const std::vector<Case> cases = {
      {"a certificate not trusted", untrusted.url(""), answering({200, kParseNewsFetchDocument})},
      {"an http address", plainBase, answering({200, kParseNewsFetchDocument})},
      {"not found", serverBase, answering({404, kParseNewsFetchDocument})},
      {"a success other than 200", serverBase, answering({203, kParseNewsFetchDocument})},
      {"2 MiB announced", serverBase, answering({200, twoMebibytes})},
      {"2 MiB without a length", serverBase, answering({200, twoMebibytes, "text/xml", false, true})},
      {"a dropped connection", serverBase, answering({200, "", "text/xml", true})},
      {"a server that never answers", serverBase,
       [](const auto&) {
         // Three seconds is past the one-second total limit from settingsFor.
         std::this_thread::sleep_for(std::chrono::seconds(3));
         return LocalHttpsAnswer{200, kParseNewsFetchDocument};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answerWith(c.answer);
    ParseNews news(settingsFor(c.endpointBase));
    // Data from an earlier fetch must be cleared by the failure, not kept.
    news.setNewsData({{"EN", "from an earlier fetch"}});
    // Every failure has to log a line containing "News: " to stderr.
    testing::internal::CaptureStderr();
    news.ParseNewsWithVersion("1");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(news.Error());
    EXPECT_FALSE(news.DidFinishParsing());
    EXPECT_TRUE(news.NewsData().empty());
    EXPECT_NE(log.find("News: "), std::string::npos) << log;
  }
  // The untrusted server never saw a request, so the fetch was refused before anything was sent.
  EXPECT_TRUE(untrusted.requests().empty());
}

}  // namespace
