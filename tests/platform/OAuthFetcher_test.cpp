// The OAuth fetcher against a local HTTPS server that recomputes every signature from the secrets:
// what it sends for each method, and which answers reach the finish handler.
#include "platform/OAuthFetcher.h"

#include <gtest/gtest.h>

#include "tests/support/LocalHttpsServer.h"
#include "tests/support/OAuthSignatureCheck.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::HttpFailure;
using platform::HttpResponse;
using platform::OAuthConsumer;
using platform::OAuthRequest;
using platform::OAuthToken;
using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsRequest;

// What one fetch's handlers saw.
struct OAuthFetcherOutcome {
  // Counts calls to both handlers, so that a test can require exactly one handler call in total.
  int calls = 0;
  std::optional<HttpResponse> finished;
  std::optional<HttpFailure> failed;
};

class OAuthFetcherTest : public ::testing::Test {
 protected:
  OAuthFetcherTest() {
    // The local server's certificate is written out and named as the trusted file, so HTTPS to the
    // local server passes verification.
    certificate.writeCertificate(folder.file("trusted.pem"));
    platform::HttpClientOptions options;
    options.trustedCertificatesFile = folder.file("trusted.pem");
    client = std::make_unique<platform::HttpClient>(options);
    // The fetcher is built over *client, and the last test destroys the fetcher before the client.
    fetcher = std::make_unique<platform::OAuthFetcher>(*client);
  }

  // The service knows these secrets and hands out a token to every request it can verify.
  void serveVerifiedTokens(const std::string& consumerSecret, const std::string& tokenSecret) {
    // The origin is joined with each request's path to give the URL the check signs over.
    const std::string origin = server.url("");
    server.answerWith([origin, consumerSecret, tokenSecret](const LocalHttpsRequest& request) {
      // An empty problem means the signature matched; any text is sent back as the reason.
      const std::string problem =
          testsupport::oauthSignatureProblem(request, origin + request.path, consumerSecret, tokenSecret);
      if (!problem.empty()) return LocalHttpsAnswer{401, "oauth_problem=signature_invalid&why=" + problem};
      // The token fields are percent-encoded, so a token read as "tok en" and "se&cret" proves the
      // answer body was decoded.
      return LocalHttpsAnswer{200, "oauth_token=tok%20en&oauth_token_secret=se%26cret",
                              "application/x-www-form-urlencoded"};
    });
  }

  OAuthFetcherOutcome fetch(const OAuthRequest& request, platform::OAuthFetcher& through) {
    OAuthFetcherOutcome outcome;
    through.fetch(
        request,
        [&outcome](const HttpResponse& response) {
          ++outcome.calls;
          outcome.finished = response;
        },
        [&outcome](const HttpFailure& failure) {
          ++outcome.calls;
          outcome.failed = failure;
        });
    // Handlers must run later from the main loop, never inside fetch itself.
    EXPECT_EQ(outcome.calls, 0) << "a handler ran inside fetch";
    EXPECT_TRUE(testsupport::runMainLoopUntil(main.loop, [&outcome] { return outcome.calls > 0; }));
    // After the first handler call, pending work runs once more so that a second handler call
    // would be counted.
    main.loop.runPending();
    EXPECT_EQ(outcome.calls, 1);
    return outcome;
  }
  // Routes the fetch through the fixture's own fetcher.
  OAuthFetcherOutcome fetch(const OAuthRequest& request) { return fetch(request, *fetcher); }

  testsupport::TemporaryFolder folder;
  testsupport::VirtualMainRunLoop main;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  // Members start in declaration order, so the certificate exists before the server that uses it,
  // and both exist before the constructor body writes the file.
  testsupport::LocalHttpsServer server{certificate};
  std::unique_ptr<platform::HttpClient> client;
  std::unique_ptr<platform::OAuthFetcher> fetcher;
};

TEST_F(OAuthFetcherTest, EachKindOfRequestArrivesSignedSoThatTheServiceAcceptsIt) {
  const OAuthConsumer consumer{"consumer-key", "consumer secret & more"};
  const OAuthToken token{"token-key", "tøken=secret"};
  struct Case {
    const char* what;
    OAuthRequest request;
    std::string tokenSecret;
    std::string expectedMethod;
    std::string expectedBody;
    testsupport::LocalHttpsFields expectedQuery;
  };
  const std::vector<Case> cases = {
      {"request token",
       OAuthRequest(server.url("/oauth/request_token"), consumer, std::nullopt,
                    {{"oauth_callback", "tumblr://authorized"}}),
       "",
       "POST",
       "oauth_callback=tumblr%3A%2F%2Fauthorized",
       {}},
      {"access token",
       OAuthRequest(server.url("/oauth/access_token"), consumer, token, {{"oauth_verifier", "v 1"}}),
       token.secret,
       "POST",
       "oauth_verifier=v%201",
       {}},
      {"signed post without parameters",
       OAuthRequest(server.url("/v2/user/info"), consumer, token),
       token.secret,
       "POST",
       "",
       {}},
      {"signed get",
       OAuthRequest(server.url("/v2/blog/info?api=1"), consumer, token, {{"name", "zoë ~*"}, {"name", "a+b"}}, "GET"),
       token.secret,
       "GET",
       "",
       {{"api", "1"}, {"name", "zoë ~*"}, {"name", "a+b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer is replaced for each case because the expected token secret changes.
    serveVerifiedTokens(consumer.secret, c.tokenSecret);
    // The count taken before lets each case check that exactly one new request arrived.
    const size_t before = server.requests().size();
    const OAuthFetcherOutcome outcome = fetch(c.request);
    ASSERT_TRUE(outcome.finished) << (outcome.failed ? outcome.failed->body : "");
    const auto received = OAuthToken::fromResponseBody(outcome.finished->body);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->key, "tok en");
    EXPECT_EQ(received->secret, "se&cret");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().method, c.expectedMethod);
    EXPECT_EQ(requests.back().body, c.expectedBody);
    EXPECT_EQ(requests.back().queryArguments, c.expectedQuery);
  }
}

TEST_F(OAuthFetcherTest, TheInjectedStampIsWhatTheRequestCarries) {
  // The injected function supplies the timestamp and nonce, so the header is predictable.
  platform::OAuthFetcher fixed(*client, [] { return platform::OAuthTimestampAndNonce{"137131201", "walatlh"}; });
  fetch(OAuthRequest(server.url("/token"), {"k", "s"}, std::nullopt), fixed);
  // Parses the Authorization header that the server received into its entries.
  const auto header = testsupport::oauthHeaderWrittenEntries(server.requests().at(0).header("Authorization"));
  ASSERT_TRUE(header);
  EXPECT_NE(
      std::find(header->begin(), header->end(), std::pair<std::string, std::string>("oauth_timestamp", "137131201")),
      header->end());
  EXPECT_NE(std::find(header->begin(), header->end(), std::pair<std::string, std::string>("oauth_nonce", "walatlh")),
            header->end());
}

TEST_F(OAuthFetcherTest, AnyAnswerButA2xxGoesToTheFailHandlerWithStatusAndBody) {
  // The service knows another token secret than the one signed with: it refuses the signature.
  serveVerifiedTokens("consumer", "the service's secret");
  OAuthFetcherOutcome outcome =
      fetch(OAuthRequest(server.url("/oauth/access_token"), {"k", "consumer"}, OAuthToken{"t", "an expired secret"}));
  ASSERT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.failed->status, 401);
  // rfind with position 0 checks that the body starts with the problem field.
  EXPECT_EQ(outcome.failed->body.rfind("oauth_problem=signature_invalid", 0), 0u);

  // An error page that happens to hold token fields is still an error, not a token.
  server.answerWith(LocalHttpsAnswer{500, "oauth_token=x&oauth_token_secret=y"});
  outcome = fetch(OAuthRequest(server.url("/oauth/request_token"), {"k", "consumer"}, std::nullopt));
  ASSERT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.failed->status, 500);
  EXPECT_EQ(outcome.failed->body, "oauth_token=x&oauth_token_secret=y");

  // This answer has status 200, yet the fetch fails, and the failure is of the transport kind.
  server.answerWith(LocalHttpsAnswer{200, "", "text/plain", true});
  outcome = fetch(OAuthRequest(server.url("/oauth/request_token"), {"k", "consumer"}, std::nullopt));
  ASSERT_TRUE(outcome.failed);
  EXPECT_TRUE(outcome.failed->isTransportFailure());
}

TEST_F(OAuthFetcherTest, AnUnreadableUrlFailsWithoutSendingAndNotAfterTheClientIsGone) {
  // "%ZZ" is not a valid escape, so the URL cannot be read.
  const OAuthRequest broken(server.url("/p?a=%ZZ"), {"k", "s"}, std::nullopt);
  // The failure still arrives through the main loop, since the helper requires that no handler run
  // inside fetch.
  const OAuthFetcherOutcome outcome = fetch(broken);
  ASSERT_TRUE(outcome.failed);
  EXPECT_TRUE(outcome.failed->isTransportFailure());
  EXPECT_TRUE(server.requests().empty());

  int calls = 0;
  // A second fetch is queued, then the fetcher and the client are destroyed before the loop runs.
  fetcher->fetch(
      broken, [&calls](const HttpResponse&) { ++calls; }, [&calls](const HttpFailure&) { ++calls; });
  fetcher.reset();
  client.reset();
  main.loop.runPending();
  // No handler runs once the fetcher and client are gone.
  EXPECT_EQ(calls, 0);
}

}  // namespace
