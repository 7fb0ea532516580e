// The secrets the HTTP client finds in a request it sends: where they stand and which are not secret.
#include "platform/HttpClientSecrets.h"

#include <gtest/gtest.h>

#include "platform/OAuthRequest.h"

#include <string>
#include <vector>

namespace {

using platform::HttpRequest;

std::string base64(const std::string& bytes) {
  return platform::oauthBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

HttpRequest requestTo(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

TEST(HttpClientSecrets, EverySecretARequestSendsIsFoundWhereverItStandsAndNothingElse) {
  struct Case {
    const char* where;
    HttpRequest request;
    std::string echo;
    std::string masked;
  };
  HttpRequest basic = requestTo("https://h.example/sign-in");
  basic.headers = {{"Authorization", "Basic " + base64("someone:hunter22")}};
  HttpRequest bearerAndKey = requestTo("https://h.example/p");
  bearerAndKey.headers = {{"authorization", "Bearer eyJ0.eXAi.c2ln"}, {"X-Api-Key", "k3y-4711"},
                          {"Accept", "text/plain, */*"}};
  HttpRequest form = requestTo("https://h.example/p");
  form.method = "POST";
  form.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  form.body = "oauth_verifier=ver+9876%2F&name=someone-else";
  HttpRequest multipartByHand = requestTo("https://h.example/api/write");
  multipartByHand.method = "POST";
  multipartByHand.body =
      "--b0\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\npat@h.example\r\n--b0\r\n"
      "Content-Disposition: form-data; name=\"password\"\r\n\r\npw 5544 33\r\n--b0--\r\n";
  HttpRequest parts = requestTo("https://h.example/upload");
  parts.form = {{"api_sig", "0f1e2d3c4b", "", ""},
                {"title", "holiday photo", "", ""},
                {"photo", "JFIF password=photo-bytes", "photo.jpg", "image/jpeg"}};
  const platform::OAuthRequest plaintext("https://h.example/oauth/access_token?page=123456",
                                         {"ck-4711-key", "cs&-secret"}, platform::OAuthToken{"tk-0815", "ts/secret"},
                                         {}, "GET", platform::OAuthSignatureMethod::Plaintext);

  const std::vector<Case> cases = {
      {"a Basic blob, its user:password and the password, not the user alone", basic,
       base64("someone:hunter22") + " someone:hunter22 hunter22 someone",
       "*** *** *** someone"},
      {"a bearer token and a header named for a key", bearerAndKey, "eyJ0.eXAi.c2ln k3y-4711 text/plain, */*",
       "*** *** text/plain, */*"},
      {"a form body's secret fields, + read both ways", form, "ver 9876/ ver+9876/ someone-else",
       "*** *** someone-else"},
      {"a multipart body written by hand", multipartByHand, "pw 5544 33 pat@h.example", "*** pat@h.example"},
      {"form parts named for secrets, files not", parts, "0f1e2d3c4b holiday photo photo-bytes",
       "*** holiday photo photo-bytes"},
      {"a query's secret fields", requestTo("https://h.example/m?api_key=key%204711&page=200000"),
       "key 4711 page 200000", "*** page 200000"},
      {"a URL's user information", requestTo("https://someone:pw%40word9@h.example/p"),
       "someone:pw@word9 pw@word9 someone", "*** *** someone"},
      {"an OAuth header's key, token and PLAINTEXT signature with each secret in it, not the rest",
       *plaintext.signedRequest({"1700000000", "n0nce-123456"}),
       "ck-4711-key tk-0815 cs&-secret ts/secret cs%26-secret&ts%2Fsecret PLAINTEXT 1700000000 123456",
       "*** *** *** *** *** PLAINTEXT 1700000000 123456"},
      {"values too short to mask", requestTo("https://h.example/m?api_key=k3y&token=t0k3n"), "k3y t0k3n",
       "k3y t0k3n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::httpRequestSecrets(c.request).masked(c.echo), c.masked) << c.where;
  }
}

}  // namespace
