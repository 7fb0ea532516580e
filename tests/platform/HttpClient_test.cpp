// The HTTP client against a local HTTPS server: which answers succeed and which fail, what goes on
// the wire, certificate checks, and handlers that never run once the client is gone.
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include "platform/OAuthRequest.h"
#include "tests/support/EchoedSecretForms.h"
#include "tests/support/CountedWakes.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThreadGate.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::HttpClient;
using platform::HttpClientOptions;
using platform::HttpFailure;
using platform::HttpRequest;
using platform::HttpResponse;
using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsCertificate;
using testsupport::LocalHttpsServer;

// What the handlers of one request saw.
struct HttpClientOutcome {
  int handlerCalls = 0;
  std::optional<HttpResponse> response;
  std::optional<HttpFailure> failure;
};

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() { certificate.writeCertificate(trustedFile()); }

  std::string trustedFile() const { return folder.file("trusted.pem"); }
  HttpClientOptions trustingOptions() const {
    HttpClientOptions options;
    options.trustedCertificatesFile = trustedFile();
    return options;
  }

  // Sends one request and runs the main loop until its handler ran.
  HttpClientOutcome exchange(HttpRequest request, HttpClient& through) {
    HttpClientOutcome outcome;
    through.send(
        std::move(request),
        [&outcome](const HttpResponse& response) {
          ++outcome.handlerCalls;
          outcome.response = response;
        },
        [&outcome](const HttpFailure& failure) {
          ++outcome.handlerCalls;
          outcome.failure = failure;
        });
    EXPECT_TRUE(testsupport::runMainLoopUntil(main.loop, [&outcome] { return outcome.handlerCalls > 0; }));
    // A second call would come right behind the first.
    main.loop.runPending();
    EXPECT_EQ(outcome.handlerCalls, 1);
    return outcome;
  }
  HttpClientOutcome exchange(HttpRequest request) { return exchange(std::move(request), *client); }

  HttpRequest get(const std::string& path) {
    HttpRequest request;
    request.url = server.url(path);
    return request;
  }

  testsupport::TemporaryFolder folder;
  // Counts the handlers the transfer thread queues on the main loop.
  testsupport::CountedWakes* queued = nullptr;
  testsupport::VirtualMainRunLoop main{0, [this] {
                                         auto wakes = std::make_unique<testsupport::CountedWakes>();
                                         queued = wakes.get();
                                         return wakes;
                                       }()};
  LocalHttpsCertificate certificate = LocalHttpsCertificate::make();
  LocalHttpsServer server{certificate};
  std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>(trustingOptions());
};

TEST_F(HttpClientTest, OnlyA2xxAnswerSucceedsAndARefusalCarriesStatusAndTheServersPlainTextMessage) {
  struct Case {
    const char* what;
    LocalHttpsAnswer answer;
    long expectedStatus;
    bool succeeds;
    std::string expectedMessage;
  };
  const std::vector<Case> cases = {
      {"created", {201, "{\"id\":7}", "application/json"}, 201, true, ""},
      {"no content", {204, "", "text/plain"}, 204, true, ""},
      {"refused signature", {401, "  Not Authorized\n", "text/plain; charset=utf-8"}, 401, false, "Not Authorized"},
      {"structured refusal", {403, "{\"meta\":{\"msg\":\"Forbidden\"}}", "application/json"}, 403, false, ""},
      {"redirect not followed", {302, "", "text/plain"}, 302, false, ""},
      // A long text is cut to a short reason.
      {"server error", {500, std::string(2000, 'x'), "text/plain"}, 500, false, std::string(157, 'x') + "…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answerWith(c.answer);
    const HttpClientOutcome outcome = exchange(get("/answer"));
    if (c.succeeds) {
      ASSERT_TRUE(outcome.response);
      EXPECT_EQ(outcome.response->status, c.expectedStatus);
      EXPECT_EQ(outcome.response->body, c.answer.body);
      EXPECT_EQ(outcome.response->header("content-type"), c.answer.contentType);
    } else {
      ASSERT_TRUE(outcome.failure);
      EXPECT_EQ(outcome.failure->status, c.expectedStatus);
      EXPECT_EQ(outcome.failure->message, c.expectedMessage);
      EXPECT_EQ(outcome.failure->body, c.answer.body);
    }
  }
  EXPECT_EQ(HttpFailure({401, "Not Authorized", ""}).description(), "HTTP 401: Not Authorized");
}

TEST_F(HttpClientTest, ADroppedConnectionAndAnAnswerOverTheBoundAreTransportFailures) {
  constexpr size_t kBound = 4096;
  struct Case {
    const char* what;
    LocalHttpsAnswer answer;
    bool succeeds;
  };
  const std::vector<Case> cases = {
      {"announced body one byte over", {200, std::string(kBound + 1, 'a'), "text/plain", false, false}, false},
      {"chunked body over", {200, std::string(kBound * 3, 'b'), "text/plain", false, true}, false},
      {"chunked refusal over", {404, std::string(kBound * 3, 'c'), "text/plain", false, true}, false},
      {"body exactly at the bound", {200, std::string(kBound, 'd'), "text/plain", false, true}, true},
      // After an answer that leaves its connection open for the next request.
      {"dropped connection", {200, "", "text/plain", true, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answerWith(c.answer);
    HttpRequest request = get("/bounded");
    request.maxResponseBytes = kBound;
    const size_t before = server.requests().size();
    const HttpClientOutcome outcome = exchange(request);
    // Sent once: a connection that dies is never tried again, whatever was sent before on it.
    EXPECT_EQ(server.requests().size(), before + 1);
    if (c.succeeds) {
      ASSERT_TRUE(outcome.response);
      EXPECT_EQ(outcome.response->body.size(), kBound);
    } else {
      ASSERT_TRUE(outcome.failure);
      EXPECT_TRUE(outcome.failure->isTransportFailure());
      EXPECT_FALSE(outcome.failure->message.empty());
      EXPECT_TRUE(outcome.failure->body.empty());
    }
  }
}

TEST_F(HttpClientTest, TheDefaultBoundIsOneMebibyte) {
  server.answerWith(LocalHttpsAnswer{200, std::string(1024 * 1024 + 1, 'e'), "text/plain", false, true});
  const HttpClientOutcome outcome = exchange(get("/large"));
  ASSERT_TRUE(outcome.failure);
  EXPECT_TRUE(outcome.failure->isTransportFailure());
}

TEST_F(HttpClientTest, AStalledAnswerIsATransportFailure) {
  HttpClientOptions impatient = trustingOptions();
  impatient.lowSpeedSeconds = 1;
  HttpClient impatientClient(impatient);
  // The server answers only once the client has given up.
  testsupport::ThreadGate clientGaveUp;
  server.answerWith([pass = clientGaveUp.passage()](const testsupport::LocalHttpsRequest&) {
    pass();
    return LocalHttpsAnswer{};
  });
  const HttpClientOutcome outcome = exchange(get("/slow"), impatientClient);
  clientGaveUp.open();
  ASSERT_TRUE(outcome.failure);
  EXPECT_TRUE(outcome.failure->isTransportFailure());
}

TEST_F(HttpClientTest, ServersThatCannotBeTrustedGetNoRequest) {
  const LocalHttpsCertificate stranger = LocalHttpsCertificate::make();
  const LocalHttpsCertificate elsewhere = LocalHttpsCertificate::make("127.0.0.2");
  struct Case {
    const char* what;
    const LocalHttpsCertificate& serverCertificate;
    const LocalHttpsCertificate* trusted;  // null: the system's store
  };
  const std::vector<Case> cases = {
      {"certificate not in the trusted file", stranger, &certificate},
      {"trusted certificate naming another address", elsewhere, &elsewhere},
      {"self-signed certificate against the system's store", certificate, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpClientOptions options;
    if (c.trusted) {
      options.trustedCertificatesFile = folder.file("case.pem");
      c.trusted->writeCertificate(options.trustedCertificatesFile);
    }
    LocalHttpsServer untrusted(c.serverCertificate);
    HttpClient caseClient(options);
    HttpRequest request;
    request.url = untrusted.url("/secret");
    const HttpClientOutcome outcome = exchange(request, caseClient);
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.failure->isTransportFailure());
    EXPECT_TRUE(untrusted.requests().empty());
  }
}

TEST_F(HttpClientTest, NeitherTheQueryNorTheSecretsOfAFailedRequestsAnswerReachTheLogOrItsReason) {
  server.answerWith(LocalHttpsAnswer{401, "oauth_token=hush-token&oauth_token_secret=hush-answer", "text/plain"});
  testing::internal::CaptureStderr();
  const HttpClientOutcome outcome = exchange(get("/v2/user/info?oauth_token=hush-query"));
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->description(), "HTTP 401: oauth_token=***&oauth_token_secret=***");
  EXPECT_EQ(outcome.failure->body, "oauth_token=hush-token&oauth_token_secret=hush-answer");
  EXPECT_NE(log.find("/v2/user/info"), std::string::npos) << log;
  EXPECT_EQ(log.find("hush"), std::string::npos) << log;
}

TEST_F(HttpClientTest, ALogLineMasksASecretTheRequestSentWhereverItStandsInIt) {
  // Some services take their key in the path as well as in a field.
  server.answerWith(LocalHttpsAnswer{403, "", "text/plain"});
  testing::internal::CaptureStderr();
  const HttpClientOutcome outcome = exchange(get("/v1/key-4711x/photos?api_key=key-4711x"));
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(outcome.failure);
  EXPECT_NE(log.find("/v1/***/photos failed: HTTP 403"), std::string::npos) << log;
  EXPECT_EQ(log.find("key-4711x"), std::string::npos) << log;
}

TEST_F(HttpClientTest, ARefusalsSecretsAreMaskedInTheFormsAServerWritesThem) {
  struct Case {
    const char* form;
    LocalHttpsAnswer answer;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"pretty-printed JSON sent as plain text",
       {400, "{\n  \"error\": \"invalid_grant\",\n  \"access_token\":\n    \"hush-token\"\n}\n", "text/plain"},
       R"(HTTP 400: { "error": "invalid_grant", "access_token": "***" })"},
      {"the request's password part echoed",
       {422, "--b0\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nhush-password\r\n--b0--\r\n",
        "text/plain"},
       R"(HTTP 422: --b0 Content-Disposition: form-data; name="password" *** --b0--)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    server.answerWith(c.answer);
    const HttpClientOutcome outcome = exchange(get("/upload"));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->description(), c.reason);
    EXPECT_EQ(outcome.failure->body, c.answer.body);
  }
}

// Each kind of request carrying secrets, the server echoing each of them back in each form.
TEST_F(HttpClientTest, EverySecretARequestSentIsMaskedInEveryFormItsRefusalEchoesIt) {
  struct Sent {
    const char* what;
    HttpRequest request;
    std::vector<std::string> secrets;
  };
  const auto base64 = [](const std::string& bytes) {
    return platform::oauthBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  const platform::OAuthTimestampAndNonce stamp{"1700000000", "n0nce-5150"};
  const platform::OAuthRequest signIn(server.url("/oauth/access_token"), {"ck-4711-key", "cs-&-secret"},
                                      platform::OAuthToken{"tk-0815-token", "ts-secret\"x"},
                                      {{"oauth_verifier", "ver 9876/+"}}, "POST");
  const platform::OAuthRequest plaintext(server.url("/oauth/request_token"), {"ck-4711-key", "cs-&-plain \xC3\xA9"},
                                         platform::OAuthToken{"tk-0815-token", "ts<plain>'"}, {}, "GET",
                                         platform::OAuthSignatureMethod::Plaintext);
  const std::string password = "pa ss\"&<'/+%\xC3\xA9";
  HttpRequest basic = get("/sign-in");
  basic.headers = {{"Authorization", "Basic " + base64("someone:" + password)}};
  HttpRequest upload;
  upload.method = "POST";
  upload.url = server.url("/upload?api_key=key%204711%2B%22x&page=2");
  upload.form = {{"password", "pw\"<&> 77 \xC3\xA9", "", ""}, {"photo", "JFIF", "photo.jpg", "image/jpeg"}};
  const std::vector<Sent> sent = {
      {"an OAuth sign-in", *signIn.signedRequest(stamp),
       {"ck-4711-key", "tk-0815-token", "ver 9876/+", *signIn.signature(stamp)}},
      {"a PLAINTEXT signature", *plaintext.signedRequest(stamp), {"cs-&-plain \xC3\xA9", "ts<plain>'"}},
      {"a Basic sign-in", basic, {password, "someone:" + password, base64("someone:" + password)}},
      {"an upload's key and password", upload, {"key 4711+\"x", "pw\"<&> 77 \xC3\xA9"}},
  };
  for (const Sent& s : sent) {
    for (const std::string& secret : s.secrets) {
      for (const testsupport::EchoedSecretForm& form : testsupport::echoedSecretForms()) {
        const std::string echoed = form.write(secret);
        SCOPED_TRACE(std::string(s.what) + ", " + secret + ", " + form.name + ": " + echoed);
        server.answerWith(LocalHttpsAnswer{401, "denied " + echoed + " end", "text/plain"});
        testing::internal::CaptureStderr();
        const HttpClientOutcome outcome = exchange(s.request);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(outcome.failure);
        const std::string description = outcome.failure->description();
        EXPECT_TRUE(description.starts_with("HTTP 401: denied ")) << description;
        for (const std::string& text : {description, outcome.failure->body, log}) {
          EXPECT_EQ(text.find(echoed), std::string::npos) << text;
          EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
      }
    }
  }
}

TEST_F(HttpClientTest, APlainHttpUrlIsRefusedWithoutSending) {
  HttpRequest request;
  request.url = "http://127.0.0.1:1/upload";
  const HttpClientOutcome outcome = exchange(request);
  ASSERT_TRUE(outcome.failure);
  EXPECT_TRUE(outcome.failure->isTransportFailure());
}

TEST_F(HttpClientTest, SendsTheMethodPathQueryHeadersAndBodyAsGiven) {
  HttpRequest post;
  post.method = "POST";
  post.url = server.url("/v2/blog/x/post?a=1&b=%20z");
  post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Authorization", "OAuth a=\"b\""}};
  post.body = "type=photo&caption=a%20b";
  exchange(post);
  HttpRequest plainGet = get("/v2/user/info");
  plainGet.body = "ignored";
  exchange(plainGet);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/v2/blog/x/post");
  EXPECT_EQ(requests[0].queryArguments, (testsupport::LocalHttpsFields{{"a", "1"}, {"b", " z"}}));
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].header("Authorization"), "OAuth a=\"b\"");
  EXPECT_EQ(requests[0].body, post.body);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].body, "");
}

TEST_F(HttpClientTest, AFormGoesAsMultipartInItsOrderWithFileNameAndType) {
  // Bytes that a careless writer would cut short or take for a boundary.
  const std::string photo = std::string("\xFF\xD8\0\r\n--x\r\n", 11) + std::string(300000, '\x7F');
  HttpRequest upload;
  upload.method = "POST";
  upload.url = server.url("/api/uploadAndPost");
  upload.form = {{"username", "someone", "", ""},
                 {"password", "", "", ""},
                 {"message", "Made with Mendora ✓", "", ""},
                 {"media", photo, "file", "application/octet-stream"}};
  const HttpClientOutcome outcome = exchange(upload);
  EXPECT_TRUE(outcome.response);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  const auto parts = testsupport::localHttpsFormParts(requests[0]);
  ASSERT_EQ(parts.size(), 4u);
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(upload.form[i].name);
    EXPECT_EQ(parts[i].name, upload.form[i].name);
    EXPECT_EQ(parts[i].data, upload.form[i].data);
    EXPECT_EQ(parts[i].fileName, upload.form[i].fileName);
    EXPECT_EQ(parts[i].contentType, upload.form[i].contentType);
  }
}

TEST_F(HttpClientTest, NoHandlerRunsOnceTheClientIsGoneEvenFromInsideAHandler) {
  server.answerWith(LocalHttpsAnswer{200, "late"});
  int calls = 0;
  const int queuedAtStart = queued->count();
  for (int i = 0; i < 3; ++i) {
    client->send(
        get("/first"), [&calls](const HttpResponse&) { ++calls; }, [&calls](const HttpFailure&) { ++calls; });
  }
  // Let the answers arrive and queue on the main loop, then destroy the client before they run.
  ASSERT_TRUE(queued->waitForCount(queuedAtStart + 3)) << "the answers were not queued";
  ASSERT_EQ(server.requests().size(), 3u);
  client.reset();
  main.loop.runPending();
  EXPECT_EQ(calls, 0);

  // An owner that ends itself, and its client, in the first handler.
  client = std::make_unique<HttpClient>(trustingOptions());
  bool ended = false;
  const auto endOwner = [&] {
    ++calls;
    client.reset();
    ended = true;
  };
  const int queuedBefore = queued->count();
  client->send(
      get("/a"), [&](const HttpResponse&) { endOwner(); }, [&](const HttpFailure&) { endOwner(); });
  client->send(
      get("/b"), [&](const HttpResponse&) { endOwner(); }, [&](const HttpFailure&) { endOwner(); });
  // Both answers wait on the main loop when the first handler ends the client.
  ASSERT_TRUE(queued->waitForCount(queuedBefore + 2)) << "the answers were not queued";
  EXPECT_TRUE(testsupport::runMainLoopUntil(main.loop, [&] { return ended; }));
  main.loop.runPending();
  EXPECT_EQ(calls, 1);
}

// Many requests in flight at once, sent from several threads: the transfer thread's queue and its
// hand-over to the main run loop (run under the thread sanitizer too).
TEST_F(HttpClientTest, RequestsSentFromSeveralThreadsAreEachAnsweredOnceOnTheMainThread) {
  server.answerWith([](const testsupport::LocalHttpsRequest& request) {
    return LocalHttpsAnswer{request.path == "/refuse" ? 409 : 200, request.path};
  });
  constexpr int kThreads = 4;
  constexpr int kRequestsPerThread = 6;
  std::vector<std::string> answered;  // touched by handlers only, so on the main thread only
  int offMainThread = 0;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kRequestsPerThread; ++i) {
        const std::string path = i == 0 ? "/refuse" : "/t" + std::to_string(t) + "-" + std::to_string(i);
        client->send(
            get(path),
            [&](const HttpResponse& response) {
              if (!platform::RunLoop::isMainThread()) ++offMainThread;
              answered.push_back(response.body);
            },
            [&](const HttpFailure& failure) {
              if (!platform::RunLoop::isMainThread()) ++offMainThread;
              answered.push_back(std::to_string(failure.status));
            });
      }
    });
  }
  for (auto& sender : senders) sender.join();
  EXPECT_TRUE(
      testsupport::runMainLoopUntil(main.loop, [&] { return answered.size() >= kThreads * kRequestsPerThread; }));
  main.loop.runPending();
  EXPECT_EQ(answered.size(), static_cast<size_t>(kThreads * kRequestsPerThread));
  EXPECT_EQ(std::count(answered.begin(), answered.end(), "409"), kThreads);
  EXPECT_EQ(offMainThread, 0);
}

}  // namespace
