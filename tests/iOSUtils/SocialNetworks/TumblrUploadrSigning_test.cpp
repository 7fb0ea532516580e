// The uploader's request signing: the published example signatures, the base string's parts, the
// form values in body and base string, the header's order, and nonces under many signers.
#include "iOSUtils/SocialNetworks/NSData_URLEncode.h"
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"
#include "iOSUtils/SocialNetworks/OAuthNonceRegistry.h"
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"
#include "tests/iOSUtils/SocialNetworks/TumblrUploadrTestApi.h"
#include "tests/support/OAuthSignatureCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

using TumblrSigningParameters = TumblrUploadr::ParameterList;

// The token request of the published example, without the realm (which never enters).
const TumblrSigningParameters KTumblrExampleTokenRequest = {
    {"oauth_consumer_key", "dpx95u4j0o4d8s18"}, {"oauth_token", "hh8y41x9cueuliin"},
    {"oauth_signature_method", "HMAC-SHA1"},    {"oauth_timestamp", "137131201"},
    {"oauth_nonce", "walatlh"},                 {"oauth_verifier", "hfdp7dh39dks9884"}};
// The method, the encoded URI and the sorted, encoded parameter string, joined by "&". Each "="
// and "&" inside the parameters is encoded a second time, as %3D and %26.
constexpr char KTumblrExampleTokenBaseString[] =
    "POST&https%3A%2F%2Fphotos.example.net%2Ftoken&oauth_consumer_key%3Ddpx95u4j0o4d8s18%26oauth_nonce%3Dwalatlh%26"
    "oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dhh8y41x9cueuliin%26"
    "oauth_verifier%3Dhfdp7dh39dks9884";
// The non-oauth parameters file and size are sorted in among the oauth ones.
constexpr char KTumblrExampleResourceBaseString[] =
    "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpx95u4j0o4d8s18%26"
    "oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26"
    "oauth_token%3Dnnch734d00sl2jdk%26size%3Doriginal";

std::vector<uint8_t> tumblrSigningBytes(std::string_view text) { return {text.begin(), text.end()}; }

// No delegate: these uploaders are only signed and inspected, never sent.
std::unique_ptr<TumblrUploadr> tumblrSigningPost(std::string_view photo, std::optional<std::string> caption) {
  return TumblrUploadr::initWithNSDataForPhotos({tumblrSigningBytes(photo)}, "blog.example.org", nullptr,
                                                std::move(caption));
}

// The Authorization header's entries in their order, values as written (percent-encoded); none when
// it is malformed, which fails the test.
platform::OAuthParameters tumblrAuthorizationEntries(const TumblrUploadr& uploader) {
  // Requires a signed request; request() is dereferenced unchecked.
  const std::string header = tumblrHeaderField(*uploader.request(), "Authorization");
  const auto entries = testsupport::oauthHeaderWrittenEntries(header);
  EXPECT_TRUE(entries) << "malformed header " << header;
  return entries.value_or(platform::OAuthParameters{});
}

}  // namespace

TEST(TumblrUploadrSigning, SignaturesOfThePublishedExample) {
  // The published resource example, keyed by the consumer secret and the token secret.
  EXPECT_EQ(TumblrUploadr::oauthGenerateHMAC_SHA1SignatureFor(KTumblrExampleResourceBaseString, "kd94hf93k423kf44",
                                                              "pfsferu6ol9j7j98"),
            "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
  EXPECT_EQ(TumblrUploadr::oauthGenerateHMAC_SHA1SignatureFor(KTumblrExampleTokenBaseString, "kd94hf93k423kf44",
                                                              "hdro6908p8h5va26"),
            "gKgrFCywp7rO0OXSjdot/IHF7IU=");
  // PLAINTEXT ignores the base string and returns the key itself, "consumer secret&token secret".
  EXPECT_EQ(TumblrUploadr::oauthGeneratePlaintextSignatureFor(KTumblrExampleTokenBaseString, "kd94hf93k423kf44",
                                                              "hdro6908p8h5va26"),
            "kd94hf93k423kf44&hdro6908p8h5va26");
  // Without a token secret: the encoded consumer secret and "&".
  EXPECT_EQ(TumblrUploadr::oauthGeneratePlaintextSignatureFor("", "a b&c", ""), "a%20b%26c&");
}

TEST(TumblrUploadrSigning, ParameterStringAndBaseStringOfTheExampleTokenRequest) {
  // The blog-name uploader only carries the URL here; setUrl points it at the example's endpoint.
  auto uploader = TumblrUploadr::initWithNSBlogName("user", nullptr, std::nullopt);
  uploader->setUrl("https://photos.example.net/token");
  // The returned parameter string is already encoded for the base string, so it is joined as it
  // is, while the URI is encoded here with encodeForURL.
  const std::string baseString = "POST&" + encodeForURL(uploader->oauthBaseStringURI()) + "&" +
                                 uploader->oauthRequestParameterString(KTumblrExampleTokenRequest);
  EXPECT_EQ(baseString, KTumblrExampleTokenBaseString);
  EXPECT_EQ(TumblrUploadr::oauthGenerateHMAC_SHA1SignatureFor(baseString, "kd94hf93k423kf44", "hdro6908p8h5va26"),
            "gKgrFCywp7rO0OXSjdot/IHF7IU=");
}

TEST(TumblrUploadrSigning, BaseStringURIDropsOnlyTheSchemesOwnPort) {
  // The scheme and host are lowercased and the path keeps its case. Only port 80 under http and
  // 443 under https are dropped, and the query and fragment are cut; in "#frag?x" the "#" comes
  // first, so everything after it goes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://Photos.Example.NET:80/v2/Post", "http://photos.example.net/v2/Post"},
      {"https://photos.example.net:443/token", "https://photos.example.net/token"},
      {"http://photos.example.net:8080/token", "http://photos.example.net:8080/token"},
      {"https://photos.example.net:80/token", "https://photos.example.net:80/token"},
      {"http://photos.example.net:443/token", "http://photos.example.net:443/token"},
      {"HTTPS://127.0.0.1:8443/a/b?x=1#f", "https://127.0.0.1:8443/a/b"},
      {"https://photos.example.net/path#frag?x", "https://photos.example.net/path"},
  };
  // One uploader serves every case, since setUrl replaces the URL each time.
  auto uploader = TumblrUploadr::initWithNSBlogName("user", nullptr, std::nullopt);
  for (const auto& [url, expected] : cases) {
    uploader->setUrl(url);
    EXPECT_EQ(uploader->oauthBaseStringURI(), expected) << url;
  }
}

TEST(TumblrUploadrSigning, PhotoBytesStandOnceEncodedInTheBodyAndTwiceInTheBaseString) {
  auto uploader = tumblrSigningPost("a ~", std::nullopt);
  uploader->signRequestWithClientIdentifier("key", "secret", "token", "tokensecret", TumblrUploadr::KSignatureMethodHmacSha1);
  // The space byte is "+" in the body and "%2520" in the base string; the tilde "%7E" and "~".
  EXPECT_EQ(uploader->request()->body, "data%5B0%5D=a+%7E&type=photo&tags=mendora");
  // With no extra parameters only the request's own enter, sorted as data, tags, type, while the
  // body keeps the order data, type, tags.
  const std::string parameters = uploader->oauthRequestParameterString({});
  // "[" is %5B in the body and %255B here, because its "%" is encoded again as %25.
  EXPECT_EQ(parameters, "data%255B0%255D%3Da%2520~%26tags%3Dmendora%26type%3Dphoto");
}

TEST(TumblrUploadrSigning, CaptionIsStoredEncodedAndSignedEncodedTwice) {
  struct Case {
    std::optional<std::string> caption;
    std::optional<std::string> stored;
  };
  // "+" is stored as %2B while "~" stays as it is. No caption means no caption parameter, and an
  // empty caption is kept as an empty one.
  for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt}, {"", ""}, {"a b", "a%20b"}, {"1+1~", "1%2B1~"}}) {
    auto uploader = tumblrSigningPost("x", c.caption);
    std::optional<std::string> stored;
    for (const TumblrUploadr::Parameter& parameter : uploader->params()) {
      if (parameter.key == "caption") stored = parameter.value;
    }
    EXPECT_EQ(stored, c.stored) << c.caption.value_or("(none)");
  }
  // The stored "a%20b" is encoded once more in the parameter string, giving "a%2520b".
  EXPECT_NE(tumblrSigningPost("x", "a b")->oauthRequestParameterString({}).find("caption%3Da%2520b%26"),
            std::string::npos);
}

// A photo larger than the pieces the signature is fed in: the streamed base-string form must be
// the bytes' own base-string encoding, with no seam at a piece's edge.
TEST(TumblrUploadrSigning, LargePhotoEntersTheBaseStringAsItsDataEncoding) {
  // A fixed seed makes the 300,000 bytes the same on every run.
  std::mt19937 generator(7);
  std::vector<uint8_t> photo(300 * 1000);
  for (uint8_t& byte : photo) byte = static_cast<uint8_t>(generator());
  auto uploader = TumblrUploadr::initWithNSDataForPhotos({photo, photo}, "blog.example.org", nullptr);
  // The whole-buffer encoding is the reference that the streamed pieces must add up to.
  const std::string encoded = encodeForOauthBaseString(photo);
  // Equal photos share one name; the two entries are then equal.
  EXPECT_EQ(uploader->oauthRequestParameterString({}), "data%255B0%255D%3D" + encoded + "%26data%255B0%255D%3D" +
                                                            encoded + "%26tags%3Dmendora%26type%3Dphoto");
}

TEST(TumblrUploadrSigning, HeaderListsEntriesInOrderWithTheSignatureLastAndSignsTheBaseString) {
  auto uploader = tumblrSigningPost(" ", "a b");
  // The published example's timestamp and nonce make the base string known in advance.
  TumblrUploadrTestApi::setTimestampAndNonce(*uploader, "137131201", "walatlh");
  // This overload also takes the verifier, which then enters both the header and the base string.
  uploader->signRequestWithClientIdentifier("dpx95u4j0o4d8s18", "kd94hf93k423kf44", "hh8y41x9cueuliin", "hdro6908p8h5va26",
                                            "hfdp7dh39dks9884", TumblrUploadr::KSignatureMethodHmacSha1);
  const std::string expectedBaseString =
      "POST&https%3A%2F%2Fapi.tumblr.com%2Fv2%2Fblog%2Fblog.example.org%2Fpost&"
      "caption%3Da%2520b%26data%255B0%255D%3D%2520%26oauth_consumer_key%3Ddpx95u4j0o4d8s18%26"
      "oauth_nonce%3Dwalatlh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26"
      "oauth_token%3Dhh8y41x9cueuliin%26oauth_verifier%3Dhfdp7dh39dks9884%26oauth_version%3D1.0%26"
      "tags%3Dmendora%26type%3Dphoto";
  // The header order is fixed: version, consumer key, token, verifier, method, timestamp, nonce,
  // and the signature last, percent-encoded as written.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"oauth_version", "1.0"},
      {"oauth_consumer_key", "dpx95u4j0o4d8s18"},
      {"oauth_token", "hh8y41x9cueuliin"},
      {"oauth_verifier", "hfdp7dh39dks9884"},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", "137131201"},
      {"oauth_nonce", "walatlh"},
      {"oauth_signature", encodeForURL(TumblrUploadr::oauthGenerateHMAC_SHA1SignatureFor(
                              expectedBaseString, "kd94hf93k423kf44", "hdro6908p8h5va26"))}};
  EXPECT_EQ(tumblrAuthorizationEntries(*uploader), expected);
  // The body keeps the fields' own order: the space photo becomes "+" and the stored caption
  // "a%20b" goes in unchanged.
  EXPECT_EQ(uploader->request()->body, "data%5B0%5D=+&type=photo&caption=a%20b&tags=mendora");
}

TEST(TumblrUploadrSigning, PlaintextWithoutATokenSignsWithTheConsumerSecretAlone) {
  auto uploader = tumblrSigningPost("x", std::nullopt);
  // No token and no token secret, so the PLAINTEXT key is the encoded consumer secret followed by
  // "&".
  uploader->signRequestWithClientIdentifier("key", "s&cret", std::nullopt, std::nullopt,
                                            TumblrUploadr::KSignatureMethodPlaintext);
  const auto entries = tumblrAuthorizationEntries(*uploader);
  std::map<std::string, std::string> byName(entries.begin(), entries.end());
  EXPECT_EQ(byName.count("oauth_token"), 0u);
  EXPECT_EQ(byName["oauth_signature_method"], "PLAINTEXT");
  // "s&cret" encodes to "s%26cret", followed by "&"; the header then encodes that whole value once
  // more.
  EXPECT_EQ(byName["oauth_signature"], encodeForURL("s%26cret&"));
  EXPECT_EQ(entries.back().first, "oauth_signature");
}

TEST(TumblrUploadrSigning, SignedGetCarriesItsParametersInTheQueryAndNamesItself) {
  // The third argument is the caption, which a GET carries in its query.
  auto uploader = TumblrUploadr::initWithNSBlogName("user", nullptr, std::string("a b"));
  TumblrUploadrTestApi::setTimestampAndNonce(*uploader, "1", "n");
  uploader->signRequestWithClientIdentifier("k", "s", "t", "ts", TumblrUploadr::KSignatureMethodHmacSha1);
  EXPECT_EQ(uploader->request()->method, "GET");
  EXPECT_EQ(uploader->request()->url, "https://api.tumblr.com/v2/user/info?caption=a%20b");
  EXPECT_TRUE(uploader->request()->body.empty());
  // The URI part leaves the query out, while its caption still enters as a parameter. The
  // five-argument signing adds no verifier.
  const std::string baseString =
      "GET&https%3A%2F%2Fapi.tumblr.com%2Fv2%2Fuser%2Finfo&caption%3Da%2520b%26oauth_consumer_key%3Dk%26"
      "oauth_nonce%3Dn%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1%26oauth_token%3Dt%26"
      "oauth_version%3D1.0";
  const auto entries = tumblrAuthorizationEntries(*uploader);
  EXPECT_EQ(entries.back().second, encodeForURL(TumblrUploadr::oauthGenerateHMAC_SHA1SignatureFor(baseString, "s", "ts")));
}

TEST(TumblrUploadrNonces, RegistryRedrawsARepeatWithinASecondAndForgetsAtTheNext) {
  std::vector<std::string> draws = {"same", "same", "other", "same"};
  size_t next = 0;
  // The draws come from the list in order; at() throws if more draws are made than listed.
  OAuthNonceRegistry registry([&] { return draws.at(next++); });
  EXPECT_EQ(registry.issueNonce(100), "same");
  // A repeat within second 100 is redrawn, which uses up the list's second "same" and then
  // "other".
  EXPECT_EQ(registry.issueNonce(100), "other");
  // At a new second the earlier nonce may be issued again.
  EXPECT_EQ(registry.issueNonce(101), "same");
  // Exactly four draws: the repeat cost one extra draw.
  EXPECT_EQ(next, draws.size());
}

TEST(TumblrUploadrNonces, DrawnNoncesAreSixteenCharactersOfTheAlphabet) {
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string nonce = drawOAuthNonce();
    ASSERT_EQ(nonce.size(), 16u);
    for (char c : nonce) {
      // The cast to unsigned char keeps isalnum defined for any byte value.
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << nonce;
      seen.insert(c);
    }
  }
  // 3200 draws reach every one of the 62 characters unless the mapping leaves some out.
  EXPECT_EQ(seen.size(), 62u);
}

// Many signers at once share the process's registry: every signature of one second carries a nonce
// of its own.
TEST(TumblrUploadrNonces, ConcurrentSignersNeverShareANonceWithinASecond) {
  // 8 threads × 150 signatures gives 1200 pairs, all of which must differ.
  constexpr int KThreads = 8, KSignaturesPerThread = 150;
  std::vector<std::vector<std::pair<std::string, std::string>>> issued(KThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < KThreads; ++t) {
    // Each thread writes only its own inner vector, sized before any thread starts, so the writes
    // need no lock.
    threads.emplace_back([&issued, t] {
      for (int i = 0; i < KSignaturesPerThread; ++i) {
        auto uploader = tumblrSigningPost("x", std::nullopt);
        uploader->signRequestWithClientIdentifier("k", "s", "t", "ts", TumblrUploadr::KSignatureMethodHmacSha1);
        std::map<std::string, std::string> entries;
        for (auto& entry : tumblrAuthorizationEntries(*uploader))
          entries.insert(entry);
        // The same pair twice would mean the same nonce was issued twice within one second.
        issued[t].emplace_back(entries["oauth_timestamp"], entries["oauth_nonce"]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::pair<std::string, std::string>> unique;
  for (const auto& list : issued) {
    // insert reports false for a pair already seen, so each duplicate fails here.
    for (const auto& entry : list) EXPECT_TRUE(unique.insert(entry).second) << entry.first << " " << entry.second;
  }
  EXPECT_EQ(unique.size(), static_cast<size_t>(KThreads * KSignaturesPerThread));
}
