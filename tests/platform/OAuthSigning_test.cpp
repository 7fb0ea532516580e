// OAuth 1.0a signing against the published examples: base strings, HMAC-SHA1 and PLAINTEXT
// signatures, the Authorization header, encodings, tokens read from answers, and nonces.
#include "platform/OAuthRequest.h"

#include <gtest/gtest.h>

#include "platform/OAuthBaseString.h"

#include <set>
#include <string>
#include <vector>

namespace {

using platform::OAuthConsumer;
using platform::OAuthParameters;
using platform::OAuthRequest;
using platform::OAuthSignatureMethod;
using platform::OAuthTimestampAndNonce;
using platform::OAuthToken;

// A consumer key and secret shared by the tests below.
const OAuthConsumer kOAuthSigningPrinter{"dpf43f3p2l4k3l03", "kd94hf93k423kf44"};

TEST(OAuthSigning, TheResourceRequestExampleSignsTheSameWithItsQueryInTheUrlOrAsParameters) {
  const OAuthToken token{"nnpp935s01sl7vtp", "pfsferu6ol9j7j98"};
  const OAuthTimestampAndNonce stamp{"137131202", "chapoH"};
  const OAuthRequest inUrl("http://photos.example.net/photos?file=vacation.jpg&size=original", kOAuthSigningPrinter,
                           token, {}, "GET");
  const OAuthRequest asParameters("http://photos.example.net/photos", kOAuthSigningPrinter, token,
                                  {{"file", "vacation.jpg"}, {"size", "original"}}, "GET");
  // The query in the URL and the same pairs given as parameters give the same signature and the
  // same GET URL with an empty body.
  for (const OAuthRequest* request : {&inUrl, &asParameters}) {
    EXPECT_EQ(request->signature(stamp), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
    const auto sent = request->signedRequest(stamp);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    EXPECT_EQ(sent->url, "http://photos.example.net/photos?file=vacation.jpg&size=original");
    EXPECT_EQ(sent->body, "");
  }
}

TEST(OAuthSigning, TheTokenRequestExampleUnderHmacSha1AndPlaintext) {
  const OAuthToken token{"hh8y41x9cueuliin", "hdro6908p8h5va26"};
  const OAuthTimestampAndNonce stamp{"137131201", "walatlh"};
  const OAuthParameters verifier{{"oauth_verifier", "hfdp7dh39dks9884"}};
  // By default the method is POST and the signature method is HMAC-SHA1.
  const OAuthRequest hmac("https://photos.example.net/token", kOAuthSigningPrinter, token, verifier);
  EXPECT_EQ(hmac.signature(stamp), "gKgrFCywp7rO0OXSjdot/IHF7IU=");
  const OAuthRequest plaintext("https://photos.example.net/token", kOAuthSigningPrinter, token, verifier, "POST",
                               OAuthSignatureMethod::Plaintext);
  // PLAINTEXT is the consumer secret, "&" and the token secret; neither secret here needs
  // encoding.
  EXPECT_EQ(plaintext.signature(stamp), "kd94hf93k423kf44&hdro6908p8h5va26");

  // The header lists the protocol parameters in their order, values encoded, the signature last;
  // the extra parameter travels in the form body.
  const auto sent = hmac.signedRequest(stamp);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->method, "POST");
  EXPECT_EQ(sent->url, "https://photos.example.net/token");
  EXPECT_EQ(sent->body, "oauth_verifier=hfdp7dh39dks9884");
  // The base64 signature's "/" and "=" appear encoded as %2F and %3D in the header, and the form
  // body comes with its content type.
  const platform::HttpHeaders expectedHeaders = {
      {"Authorization",
       "OAuth oauth_consumer_key=\"dpf43f3p2l4k3l03\", oauth_token=\"hh8y41x9cueuliin\", "
       "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131201\", oauth_nonce=\"walatlh\", "
       "oauth_signature=\"gKgrFCywp7rO0OXSjdot%2FIHF7IU%3D\""},
      {"Content-Type", "application/x-www-form-urlencoded"}};
  EXPECT_EQ(sent->headers, expectedHeaders);
}

TEST(OAuthSigning, PlaintextWithoutATokenIsTheEncodedConsumerSecretAndAnAmpersand) {
  const OAuthRequest request("https://api.example.org/oauth/request_token", {"key", "s&c r"}, std::nullopt,
                             {{"oauth_callback", "tumblr://authorized"}}, "POST", OAuthSignatureMethod::Plaintext);
  // The secret "s&c r" is encoded to s%26c%20r, then "&" and the empty token secret follow; the
  // stamp does not appear.
  EXPECT_EQ(request.signature({"1", "n"}), "s%26c%20r&");
  EXPECT_EQ(platform::oauthPlaintextSignature("kd94hf93k423kf44", ""), "kd94hf93k423kf44&");
}

TEST(OAuthSigning, TheBaseStringOfTheNormalisationExampleIsBuiltExactly) {
  // Query and body parameters with encoded "=" and "%", an empty value, a name needing encoding,
  // a repeated name and a "+" that a form means as a space.
  const OAuthRequest request("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b",
                             {"9dagj38o78pch4q4", "j49sk3j29djd"}, OAuthToken{"kkg2d1bg8f75shh5", "dh893hdasih9"},
                             {{"c2", ""}, {"a3", "2 q"}});
  // Values are decoded and re-encoded, then the whole string is encoded once more. For example,
  // a2's "r%20b" becomes "r b", then "r%20b", then "r%2520b"; b5's "%3D%253D" ends as
  // "%253D%25253D". Pairs are sorted by encoded name, then by value.
  EXPECT_EQ(request.signatureBaseString({"137131201", "7d8f3e4a"}),
            "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540%"
            "3D%26c2%3D%26oauth_consumer_key%3D9dagj38o78pch4q4%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%"
            "3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
  // The form body carries the extra parameters (the query stays in the URL).
  EXPECT_EQ(request.signedRequest({"137131201", "7d8f3e4a"})->body, "c2=&a3=2%20q");
}

TEST(OAuthSigning, NamesAreEncodedLikeValuesAndSortedInTheirEncodedForm) {
  // "[" sorts after letters but "%5B" before them; equal names sort by encoded value.
  const OAuthParameters parameters = {{"data[0]", "~ x"}, {"a", "z"}, {"a", "["}, {"Z", "1"}};
  // The method is uppercased. Encoded names sort as bytes: "Z" comes before "a", and "%5B" before
  // "z" because "%" sorts below letters; the tilde stays unencoded.
  EXPECT_EQ(platform::oauthBaseString("post", "https://h/p", parameters),
            "POST&https%3A%2F%2Fh%2Fp&Z%3D1%26a%3D%255B%26a%3Dz%26data%255B0%255D%3D~%2520x");
}

TEST(OAuthSigning, BaseStringUris) {
  // Scheme and host are lowercased, the port is dropped only when it is the default for the
  // scheme, the path keeps its case and encoding, the query is dropped, and an empty path becomes
  // "/".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HTTP://EXAMPLE.COM:80/r%20v/X?id=123", "http://example.com/r%20v/X"},
      {"https://www.example.net:8080/?q=1", "https://www.example.net:8080/"},
      {"https://api.example.org:443/v2/user/info", "https://api.example.org/v2/user/info"},
      {"http://api.example.org:8080/v2", "http://api.example.org:8080/v2"},
      {"https://api.example.org:80/v2", "https://api.example.org:80/v2"},
      {"https://api.example.org", "https://api.example.org/"},
  };
  for (const auto& [url, expected] : cases) {
    SCOPED_TRACE(url);
    const auto parts = platform::oauthUrlParts(url);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->baseStringUri, expected);
  }
  EXPECT_FALSE(platform::oauthUrlParts("not a url"));
  // A bad escape in the query makes the URL unreadable, and signedRequest then returns nothing.
  EXPECT_FALSE(platform::oauthUrlParts("https://h/p?a=%G0"));
  EXPECT_FALSE(OAuthRequest("https://h/p?a=%G0", kOAuthSigningPrinter, std::nullopt).signedRequest({"1", "n"}));
}

TEST(OAuthSigning, HmacFedInPiecesEqualsHmacOfTheWhole) {
  std::string message;
  // 100000 bytes of i*7 % 256, which covers every byte value.
  for (int i = 0; i < 100000; ++i) message += static_cast<char>(i * 7 % 256);
  const std::string whole = platform::oauthHmacSha1Signature(message, "consumer secret", "token secret");
  // 65536 leaves a shorter last piece of 34464 bytes, and substr clamps it at the end.
  for (const size_t pieceSize : {size_t{1}, size_t{7}, size_t{65536}}) {
    platform::OAuthHmacSha1 hmac("consumer secret", "token secret");
    for (size_t at = 0; at < message.size(); at += pieceSize) hmac.update(std::string_view(message).substr(at, pieceSize));
    EXPECT_EQ(hmac.finishBase64(), whole) << pieceSize;
  }
  // A base string written in pieces (a value longer than one encoding piece) signs as the whole.
  const OAuthParameters photo = {{"data", std::string(200000, ' ') + "~+"}};
  platform::OAuthHmacSha1 pieces("c", "t");
  platform::oauthWriteBaseString("POST", "https://h/p", photo, [&pieces](std::string_view piece) { pieces.update(piece); });
  EXPECT_EQ(pieces.finishBase64(), platform::oauthHmacSha1Signature(platform::oauthBaseString("POST", "https://h/p", photo), "c", "t"));
}

TEST(OAuthSigning, PercentEncodingAndForms) {
  EXPECT_EQ(platform::oauthPercentEncode("AZaz09-._~"), "AZaz09-._~");
  // Every other byte is encoded with uppercase hex, and the UTF-8 bytes of "ü" are encoded one by
  // one.
  EXPECT_EQ(platform::oauthPercentEncode(" +*%/?#[]&=ü"), "%20%2B%2A%25%2F%3F%23%5B%5D%26%3D%C3%BC");
  EXPECT_EQ(platform::oauthPercentEncode(std::string("\0\xFF", 2)), "%00%FF");

  // true decodes "+" as a space and accepts lowercase hex; false leaves "+" as it is.
  EXPECT_EQ(platform::oauthPercentDecode("a%20b+c%c3%BC", true), "a b c\xC3\xBC");
  EXPECT_EQ(platform::oauthPercentDecode("a+b", false), "a+b");
  for (const char* malformed : {"%", "%2", "%G0", "a%2x"}) EXPECT_FALSE(platform::oauthPercentDecode(malformed, true)) << malformed;

  // A name without "=" gets an empty value, empty pairs are skipped, and only the first "=" splits
  // a pair.
  EXPECT_EQ(platform::oauthParseForm("c2&a3=2+q&&b=x=y"), (OAuthParameters{{"c2", ""}, {"a3", "2 q"}, {"b", "x=y"}}));
  EXPECT_EQ(platform::oauthParseForm(""), OAuthParameters{});
  EXPECT_FALSE(platform::oauthParseForm("a=%ZZ"));
  // Both names and values are encoded.
  EXPECT_EQ(platform::oauthFormEncode({{"a b", "c&d"}, {"e", ""}}), "a%20b=c%26d&e=");
}

TEST(OAuthSigning, ATokenIsReadFromAFormAnswerOnlyWhenBothFieldsAreThere) {
  // Extra fields are ignored; %2B decodes to "+" and "+" to a space.
  const auto token = OAuthToken::fromResponseBody("oauth_token=ab%2Bc&oauth_token_secret=s+1&oauth_callback_confirmed=true");
  ASSERT_TRUE(token);
  EXPECT_EQ(token->key, "ab+c");
  EXPECT_EQ(token->secret, "s 1");
  // Empty values still make a token; only a missing field or a bad escape gives none.
  EXPECT_EQ(OAuthToken::fromResponseBody("oauth_token=&oauth_token_secret=")->key, "");
  for (const char* body : {"oauth_token=a", "oauth_token_secret=b", "", "<html>Expired</html>", "oauth_token=%&oauth_token_secret=b"}) {
    EXPECT_FALSE(OAuthToken::fromResponseBody(body)) << body;
  }
}

TEST(OAuthNonce, EachByteBelow248MapsToOneOf62CharactersAndTheRestAreRefused) {
  // A byte is taken modulo 62 to index a-z, A-Z, 0-9: 62 maps to 'a', and 247 = 3·62 + 61 maps to
  // '9'.
  const std::vector<std::pair<unsigned char, char>> mapped = {
      {0, 'a'}, {25, 'z'}, {26, 'A'}, {51, 'Z'}, {52, '0'}, {61, '9'}, {62, 'a'}, {247, '9'}};
  for (const auto& [byte, expected] : mapped) {
    std::string out;
    EXPECT_TRUE(platform::oauthAppendAlphanumeric(byte, out));
    EXPECT_EQ(out, std::string(1, expected)) << int(byte);
  }
  // 248 = 4·62 is the largest multiple of 62 that fits in a byte, so refusing 248-255 gives each
  // character exactly four accepted bytes.
  for (const int byte : {248, 255}) {
    std::string out;
    EXPECT_FALSE(platform::oauthAppendAlphanumeric(static_cast<unsigned char>(byte), out));
    EXPECT_EQ(out, "");
  }
}

TEST(OAuthNonce, CurrentStampsAreNowWithDistinctAlphanumericNonces) {
  std::set<std::string> nonces;
  for (int i = 0; i < 200; ++i) {
    const auto stamp = platform::oauthCurrentTimestampAndNonce();
    EXPECT_EQ(stamp.nonce.size(), 32u);
    EXPECT_EQ(stamp.nonce.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
              std::string::npos);
    nonces.insert(stamp.nonce);
    const long long seconds = std::stoll(stamp.timestamp);
    // The timestamp is in seconds and must be within 5 s of time(nullptr).
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(std::time(nullptr)), 5.0);
  }
  EXPECT_EQ(nonces.size(), 200u);
  // Length 0 gives an empty string, and large lengths are returned in full.
  EXPECT_EQ(platform::oauthRandomAlphanumeric(0), "");
  EXPECT_EQ(platform::oauthRandomAlphanumeric(1000).size(), 1000u);
}

}  // namespace
