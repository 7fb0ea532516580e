// The photo service's client: signatures, addresses, reading answers, and calls and uploads
// against a local HTTPS server.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "iOSUtils/SocialNetworks/FlickrApiContext.h"
#include "iOSUtils/SocialNetworks/FlickrApiRequest.h"
#include "iOSUtils/SocialNetworks/FlickrApiResponse.h"
#include "platform/OAuthEncoding.h"
#include "platform/UserDefaults.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using testsupport::LocalHttpsAnswer;
using testsupport::LocalHttpsRequest;

// Settings whose key and secret the signature checks below recompute; API and upload calls both go
// to the given host, so one local server sees both, while the login host only ever appears inside
// addresses built by loginURL.
FlickrApiSettings flickrApiTestSettings(const std::string& host) {
  FlickrApiSettings settings;
  settings.loginHost = "login.example";
  settings.apiHost = host;
  settings.uploadHost = host;
  settings.apiKey = "k3y";
  settings.sharedSecret = "sekrit";
  return settings;
}

// Copies parsed query or form fields into the argument type the tests compare whole, so one
// equality check also shows that no argument was added or left out.
FlickrApiArguments flickrApiArgumentsOf(const testsupport::LocalHttpsFields& fields) {
  return FlickrApiArguments(fields.begin(), fields.end());
}

// Whether the arguments carry a signature of the rest made with the shared secret.
bool flickrApiSignedWith(const std::string& secret, FlickrApiArguments arguments) {
  // Taken by value, so erasing the signature here leaves the caller's arguments untouched; an
  // absent "api_sig" reads as empty and the check below refuses it.
  const std::string signature = arguments["api_sig"];
  // The signature covers every argument but itself, so it must come out before the rest is signed
  // again for comparison.
  arguments.erase("api_sig");
  return !signature.empty() && signature == flickrApiSignature(secret, arguments);
}

}  // namespace

TEST(FlickrApiSignature, IsTheMd5OfTheSecretAndTheArgumentsInNameOrder) {
  // With no arguments only the secret goes into the digest, so this pins the digest and its hex
  // form apart from any argument ordering.
  EXPECT_EQ(flickrApiSignature("foo", {}), "acbd18db4cc2f85cedef654fccc4a4d8");
  // Byte order puts "a_b" before "ab"; the map's order is the signature's.
  EXPECT_EQ(flickrApiSignature("foo", {{"b", "3"}, {"ab", "2"}, {"a_b", "1"}}), "a18a92bb2592cba508c5c6fedcc12331");
}

TEST(FlickrApiSettings, HostsDefaultToTheServicesAndTheReturnPortMustBeAPort) {
  // A fresh defaults file in a temporary folder, so no setting from another test or run leaks into
  // the unset case.
  testsupport::TemporaryFolder folder;
  platform::UserDefaults defaults(folder.file("defaults"));
  // Nothing stored: each host and the return port take their defaults, while key and secret stay
  // empty because they have none.
  const FlickrApiSettings unset = FlickrApiSettings::read(defaults);
  EXPECT_EQ(unset.loginHost, KFlickrDefaultLoginHost);
  EXPECT_EQ(unset.apiHost, KFlickrDefaultAPIHost);
  EXPECT_EQ(unset.uploadHost, KFlickrDefaultUploadHost);
  EXPECT_EQ(unset.returnPort, KFlickrDefaultReturnPort);
  EXPECT_EQ(unset.apiKey, "");
  EXPECT_EQ(unset.sharedSecret, "");

  // Each stored value paired with the port read back: an integer or numeric string from 1 to 65535
  // is kept, while 0, 65536, -1, a string with trailing letters and an empty string all fall back
  // to the default.
  const std::vector<std::pair<platform::PropertyList, uint16_t>> ports = {
      {platform::PropertyList::integer(8123), 8123},
      {platform::PropertyList::string("8123"), 8123},
      {platform::PropertyList::integer(65535), 65535},
      {platform::PropertyList::integer(0), KFlickrDefaultReturnPort},
      {platform::PropertyList::integer(65536), KFlickrDefaultReturnPort},
      {platform::PropertyList::integer(-1), KFlickrDefaultReturnPort},
      {platform::PropertyList::string("81x"), KFlickrDefaultReturnPort},
      {platform::PropertyList::string(""), KFlickrDefaultReturnPort},
  };
  for (const auto& [setting, port] : ports) {
    defaults.setObject(KFlickrReturnPortKey, setting);
    // On failure both the string and the integer reading of the setting are printed, since either
    // kind of value may have been stored.
    EXPECT_EQ(FlickrApiSettings::read(defaults).returnPort, port) << setting.stringValue() << setting.integerValue();
  }
}

TEST(FlickrApiContext, LoginAddressCarriesKeyFrobPermissionAndTheirSignature) {
  const FlickrApiContext context(flickrApiTestSettings("api.example"));
  // Built the way flickrApiResponse shapes answers, with the frob's text under "_text", so
  // loginURL reads it exactly as it would a real answer.
  platform::PropertyList frobAnswer = platform::PropertyList::dictionary();
  frobAnswer.set("frob", platform::PropertyList::dictionary({{"_text", platform::PropertyList::string("12-34")}}));
  const std::string url = context.loginURL(frobAnswer, "write");
  const std::string prefix = "https://login.example/services/auth/?";
  ASSERT_TRUE(url.starts_with(prefix)) << url;
  // Everything after the fixed prefix must parse as a form, so the address carries no fragment or
  // second query.
  const auto arguments = platform::oauthParseForm(url.substr(prefix.size()));
  ASSERT_TRUE(arguments);
  const FlickrApiArguments expected = {{"api_key", "k3y"}, {"frob", "12-34"}, {"perms", "write"}};
  FlickrApiArguments received = flickrApiArgumentsOf(*arguments);
  // Checked before the signature is erased: the signature must match the other three arguments and
  // the shared secret.
  EXPECT_TRUE(flickrApiSignedWith("sekrit", received));
  received.erase("api_sig");
  EXPECT_EQ(received, expected);

  // An answer without a frob gives an empty address rather than a sign-in page with no frob.
  EXPECT_EQ(context.loginURL(platform::PropertyList::dictionary(), "write"), "");
}

TEST(FlickrApiResponse, AnswersBecomeDictionariesWithTextUnderUnderscoreText) {
  // One answer holding attributes, an entity, an empty element, text-only elements, a repeated
  // name and a CDATA section.
  const auto answer = flickrApiResponse(
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n"
      "  <auth>\n    <token>45-76598454353455</token>\n    <perms>write</perms>\n"
      "    <user nsid=\"12037949754@N01\" username=\"Bees &amp; Co\" />\n  </auth>\n"
      "  <photo id=\"1\">first</photo><photo id=\"2\"><![CDATA[<second>]]></photo>\n</rsp>\n");
  ASSERT_TRUE(std::holds_alternative<platform::PropertyList>(answer));
  const auto& response = std::get<platform::PropertyList>(answer);
  // Attributes of the root element land directly on the top dictionary, beside its child elements.
  EXPECT_EQ(response["stat"].stringValue(), "ok");
  EXPECT_EQ(response["auth"]["token"]["_text"].stringValue(), "45-76598454353455");
  // The entity in the attribute comes back decoded.
  EXPECT_EQ(response["auth"]["user"]["username"].stringValue(), "Bees & Co");
  // Elements with children carry no "_text" for the white space between them.
  EXPECT_FALSE(response["auth"].contains("_text"));
  EXPECT_FALSE(response["auth"]["user"].contains("_text"));
  // Two elements of one name become an array in document order instead of the second replacing the
  // first.
  const auto& photos = response["photo"].arrayValue();
  ASSERT_EQ(photos.size(), 2u);
  EXPECT_EQ(photos[0]["id"].stringValue(), "1");
  // The CDATA content comes through literally; its angle brackets are not read as a tag.
  EXPECT_EQ(photos[1]["_text"].stringValue(), "<second>");
}

// A name that repeats gathers its elements in order, however many; an answer with more tags than
// any of the service's is refused before it is read.
TEST(FlickrApiResponse, RepeatedElementsKeepTheirOrderAndAnAnswerOfManyTagsIsRefused) {
  // Builds an ok answer holding the given number of empty photo elements, numbered from 0.
  const auto answerOf = [](int photos) {
    std::string body = "<rsp stat=\"ok\">";
    for (int i = 0; i < photos; ++i) body += "<photo id=\"" + std::to_string(i) + "\"/>";
    return flickrApiResponse(body + "</rsp>");
  };
  // 4000 photo elements plus the root stay under the 4096-tag limit named in the refusal.
  const auto many = answerOf(4000);
  ASSERT_TRUE(std::holds_alternative<platform::PropertyList>(many));
  const auto& photos = std::get<platform::PropertyList>(many)["photo"].arrayValue();
  ASSERT_EQ(photos.size(), 4000u);
  // ASSERT inside the loop stops at the first misplaced element instead of reporting thousands of
  // failures.
  for (std::size_t i = 0; i < photos.size(); ++i) ASSERT_EQ(photos[i]["id"].stringValue(), std::to_string(i));

  // 5000 elements exceed the limit, so the answer is refused with the unreadable code and a
  // message naming the limit.
  const auto tooMany = answerOf(5000);
  ASSERT_TRUE(std::holds_alternative<FlickrApiError>(tooMany));
  EXPECT_EQ(std::get<FlickrApiError>(tooMany).code, KFlickrApiUnreadableAnswerCode);
  EXPECT_EQ(std::get<FlickrApiError>(tooMany).message, "an answer with more than 4096 tags");
}

TEST(FlickrApiResponse, FailuresCarryTheServiceCodeAndUnreadableAnswersTheirOwn) {
  // A hundred thousand unclosed '<' inside the root; it must be refused as unreadable like the
  // malformed answers.
  const std::string deep = "<rsp stat=\"ok\">" + std::string(100000, '<') + "</rsp>";
  // A failure with a numeric code keeps that code, whether its error element is self-closing or
  // closed; a missing or non-numeric code, a failure without an error element, a missing status,
  // another root, JSON, a mismatched tag, an empty body and the deep body all get the unreadable
  // code.
  const std::vector<std::pair<std::string, int>> cases = {
      {"<rsp stat=\"fail\"><err code=\"108\" msg=\"Invalid frob\" /></rsp>", 108},
      {"<rsp stat=\"fail\"><err code=\"98\" msg=\"Login failed\"></err></rsp>", 98},
      {"<rsp stat=\"fail\"><err msg=\"no code\" /></rsp>", KFlickrApiUnreadableAnswerCode},
      {"<rsp stat=\"fail\"><err code=\"108x\" /></rsp>", KFlickrApiUnreadableAnswerCode},
      {"<rsp stat=\"fail\"></rsp>", KFlickrApiUnreadableAnswerCode},
      {"<rsp><frob>1</frob></rsp>", KFlickrApiUnreadableAnswerCode},
      {"<answer stat=\"ok\" />", KFlickrApiUnreadableAnswerCode},
      {"{\"stat\": \"ok\"}", KFlickrApiUnreadableAnswerCode},
      {"<rsp stat=\"ok\"><frob>1</rsp>", KFlickrApiUnreadableAnswerCode},
      {"", KFlickrApiUnreadableAnswerCode},
      {deep, KFlickrApiUnreadableAnswerCode},
  };
  for (const auto& [body, code] : cases) {
    const auto answer = flickrApiResponse(body);
    // Only the first 80 characters are printed, so the deep case does not flood the output.
    ASSERT_TRUE(std::holds_alternative<FlickrApiError>(answer)) << body.substr(0, 80);
    EXPECT_EQ(std::get<FlickrApiError>(answer).code, code) << body.substr(0, 80);
  }
  // The description joins the service's code and message with ": ".
  EXPECT_EQ(std::get<FlickrApiError>(flickrApiResponse(cases[0].first)).description(), "108: Invalid frob");
}

namespace {

// Records how each call ended, with the label it carried then.
class FlickrApiRecordingDelegate : public FlickrApiRequestDelegate {
 public:
  void flickrAPIRequestDidCompleteWithResponse(FlickrApiRequest& request,
                                               const platform::PropertyList& response) override {
    // The label is read when the call ends, so a later change of label does not alter what was
    // recorded.
    labels.push_back(request.callLabel());
    responses.push_back(response);
  }
  void flickrAPIRequestDidFailWithError(FlickrApiRequest& request, const FlickrApiError& error) override {
    labels.push_back(request.callLabel());
    errors.push_back(error);
  }
  // Counts both outcomes; runUntilEnded waits on this total, so a failure ends a wait as a success
  // does.
  std::size_t ended() const { return responses.size() + errors.size(); }

  std::vector<std::string> labels;
  std::vector<platform::PropertyList> responses;
  std::vector<FlickrApiError> errors;
};

class FlickrApiRequestTest : public ::testing::Test {
 protected:
  // The context takes the server's host in the initializer list, which works only because server
  // is declared, and so built, before context.
  FlickrApiRequestTest() : context(flickrApiTestSettings(hostOf(server))) {
    // The HTTP client is told to accept the local server's certificate through this file; without
    // it every call would fail as an HTTP failure.
    certificate.writeCertificate(folder.file("trusted.pem"));
    options.trustedCertificatesFile = folder.file("trusted.pem");
  }

  // Keeps everything after "://", so the host carries whatever port the server's address names.
  static std::string hostOf(const testsupport::LocalHttpsServer& server) {
    const std::string url = server.url("");
    return url.substr(url.find("://") + 3);
  }
  // calls is a running total over the test, not a count of new endings, so callers pass the number
  // seen before plus one.
  void runUntilEnded(std::size_t calls = 1) {
    ASSERT_TRUE(testsupport::runMainLoopUntil(main.loop, [this, calls] { return delegate.ended() >= calls; }));
  }

  // Declared first and so destroyed last, after every member that may have posted work to its
  // loop.
  testsupport::VirtualMainRunLoop main;
  testsupport::TemporaryFolder folder;
  testsupport::LocalHttpsCertificate certificate = testsupport::LocalHttpsCertificate::make();
  testsupport::LocalHttpsServer server{certificate};
  platform::HttpClientOptions options;
  FlickrApiContext context;
  FlickrApiRecordingDelegate delegate;
};

TEST_F(FlickrApiRequestTest, MethodCallIsASignedGetAndItsAnswerReachesTheDelegateWithTheLabel) {
  // The server gives this answer to every request until told otherwise.
  server.answerWith(LocalHttpsAnswer{200, "<rsp stat=\"ok\"><frob>12-34</frob></rsp>", "text/xml"});
  // The token set on the context is added to every signed call made through it.
  context.setAuthToken("t0ken");
  FlickrApiRequest request(context, &delegate, options);
  request.setCallLabel("getToken");
  // The value holds a space and an ampersand, which must be encoded in the query and come back as
  // one argument.
  request.callAPIMethodWithGET("flickr.auth.getToken", {{"frob", "a b&c"}});
  runUntilEnded();

  ASSERT_EQ(server.requests().size(), 1u);
  const LocalHttpsRequest sent = server.requests()[0];
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.path, "/services/rest/");
  FlickrApiArguments arguments = flickrApiArgumentsOf(sent.queryArguments);
  EXPECT_TRUE(flickrApiSignedWith("sekrit", arguments));
  arguments.erase("api_sig");
  // Exactly key, token, the caller's argument and the method; nothing else but the signature is
  // sent.
  const FlickrApiArguments expected = {
      {"api_key", "k3y"}, {"auth_token", "t0ken"}, {"frob", "a b&c"}, {"method", "flickr.auth.getToken"}};
  EXPECT_EQ(arguments, expected);

  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0]["frob"]["_text"].stringValue(), "12-34");
  // The label set before the call is the one reported with its answer.
  EXPECT_EQ(delegate.labels, std::vector<std::string>{"getToken"});
}

TEST_F(FlickrApiRequestTest, FailuresReachTheDelegateWithTheirCodes) {
  struct Case {
    const char* what;
    LocalHttpsAnswer answer;
    int code;
  };
  const std::vector<Case> cases = {
      {"service failure", {200, "<rsp stat=\"fail\"><err code=\"108\" msg=\"Invalid frob\"/></rsp>", "text/xml"}, 108},
      {"HTTP status", {500, "", "text/plain"}, KFlickrApiHttpFailureCode},
      {"dropped connection", {200, "", "text/plain", true}, KFlickrApiHttpFailureCode},
      {"not XML", {200, "<html>maintenance</html>", "text/html"}, KFlickrApiUnreadableAnswerCode},
  };
  // One request object serves all four cases, so a request can be called again after an earlier
  // call failed.
  FlickrApiRequest request(context, &delegate, options);
  for (const Case& testCase : cases) {
    server.answerWith(testCase.answer);
    // Errors accumulate across cases, so each case waits for one more than it saw before.
    const std::size_t before = delegate.errors.size();
    request.callAPIMethodWithGET("flickr.auth.getFrob", {});
    runUntilEnded(before + 1);
    ASSERT_EQ(delegate.errors.size(), before + 1) << testCase.what;
    EXPECT_EQ(delegate.errors.back().code, testCase.code) << testCase.what;
  }
  // No case may be mistaken for success.
  EXPECT_TRUE(delegate.responses.empty());
}

TEST_F(FlickrApiRequestTest, WithoutKeyOrSecretNothingIsSent) {
  for (const bool keyMissing : {true, false}) {
    FlickrApiSettings settings = flickrApiTestSettings(hostOf(server));
    (keyMissing ? settings.apiKey : settings.sharedSecret).clear();
    const FlickrApiContext unkeyed(settings);
    FlickrApiRequest request(unkeyed, &delegate, options);
    const std::size_t before = delegate.errors.size();
    request.callAPIMethodWithGET("flickr.auth.getFrob", {});
    // The missing-keys error is not delivered inside callAPIMethodWithGET but posted, so it
    // reaches the delegate only when the main loop runs.
    EXPECT_EQ(delegate.errors.size(), before) << "reported inside the call";
    runUntilEnded(before + 1);
    EXPECT_EQ(delegate.errors.back().code, KFlickrApiMissingKeysCode);
  }
  // Neither case reached the server.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FlickrApiRequestTest, UploadIsAMultipartPostOfTheStreamWithSignedArguments) {
  server.answerWith(LocalHttpsAnswer{200, "<rsp stat=\"ok\"><photoid>1234</photoid></rsp>", "text/xml"});
  context.setAuthToken("t0ken");
  // The length is given because the bytes include NUL characters, which would end a C string and
  // cut the data short.
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF\0 bytes\xFF\xD9", 18);
  std::istringstream stream(jpeg);
  FlickrApiRequest request(context, &delegate, options);
  // The photo goes as a file part named "photo" with the given file name and type; the extra
  // arguments go as fields beside it.
  request.uploadImageStream(stream, "Vellicor.jpg", "image/jpeg", {{"title", "A title"}, {"is_public", "1"}});
  runUntilEnded();

  ASSERT_EQ(server.requests().size(), 1u);
  const LocalHttpsRequest sent = server.requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/services/upload/");
  FlickrApiArguments fields;
  std::optional<testsupport::LocalHttpsFormPart> photo;
  // Every part except the photo is a text field, and only those are signed.
  for (const auto& part : testsupport::localHttpsFormParts(sent)) {
    if (part.name == "photo") {
      photo = part;
    } else {
      fields[part.name] = part.data;
    }
  }
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->fileName, "Vellicor.jpg");
  EXPECT_EQ(photo->contentType, "image/jpeg");
  EXPECT_EQ(photo->data, jpeg);
  // The signature is checked over the text fields alone, so the photo's bytes are not part of it.
  EXPECT_TRUE(flickrApiSignedWith("sekrit", fields));
  fields.erase("api_sig");
  // No "method" argument: uploads are told apart by their path, not by a method name.
  const FlickrApiArguments expected = {
      {"api_key", "k3y"}, {"auth_token", "t0ken"}, {"is_public", "1"}, {"title", "A title"}};
  EXPECT_EQ(fields, expected);
  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0]["photoid"]["_text"].stringValue(), "1234");
}

TEST_F(FlickrApiRequestTest, DestroyedRequestTellsItsDelegateNothing) {
  server.answerWith(LocalHttpsAnswer{200, "<rsp stat=\"ok\"/>", "text/xml"});
  auto request = std::make_unique<FlickrApiRequest>(context, &delegate, options);
  request->callAPIMethodWithGET("flickr.auth.getFrob", {});
  // The main loop does not run meanwhile: the answer may already wait in its queue.
  for (int tries = 0; tries < 5000 && server.requests().empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(server.requests().size(), 1u);
  // Destroyed while its answer may already be queued on the main loop.
  request.reset();
  // A second request on the same loop shows the loop ran long enough for the first answer.
  FlickrApiRequest later(context, &delegate, options);
  later.setCallLabel("later");
  later.callAPIMethodWithGET("flickr.auth.getFrob", {});
  runUntilEnded();
  // Only the later request's label: the destroyed request's answer never reached the delegate.
  EXPECT_EQ(delegate.labels, std::vector<std::string>{"later"});
}

}  // namespace
