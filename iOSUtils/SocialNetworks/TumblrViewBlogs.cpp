// Reading the user-information answer and the blogs' hosts with every member's type checked.
#include "iOSUtils/SocialNetworks/TumblrViewBlogs.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/TumblrJson.h"
#include "platform/OAuthBaseString.h"

// Walks "response", "user" and "blogs" one level at a time, so the log names the first member that
// is missing. A single bad blog rejects the whole answer rather than being skipped, which keeps
// names and urls the same length and in the same order.
std::optional<TumblrBlogList> tumblrBlogListFromUserInfo(std::string_view body) {
  const std::optional<nlohmann::json> document = tumblrJsonDocument(body);
  if (!document) {
    ALGOTEST_LOG_ERROR("jsonError: the user information is not JSON nested a few levels");
    return std::nullopt;
  }
  const nlohmann::json* blogs = &*document;
  // Each step needs the current value to be an object that holds the member. For example,
  // {"response":{"user":[]}} fails at "blogs" because "user" is not an object.
  for (const char* member : {"response", "user", "blogs"}) {
    if (!blogs->is_object() || !blogs->contains(member)) {
      ALGOTEST_LOG_ERROR("jsonError: the user information has no response.user.blogs (\"%s\" missing)", member);
      return std::nullopt;
    }
    blogs = &(*blogs)[member];
  }
  // An empty list is refused as well, so callers may take the first blog as the main one without
  // checking.
  if (!blogs->is_array() || blogs->empty()) {
    ALGOTEST_LOG_ERROR("jsonError: the user information's blogs are not a list of blogs");
    return std::nullopt;
  }
  TumblrBlogList list;
  for (const nlohmann::json& blog : *blogs) {
    if (!blog.is_object() || !blog.contains("name") || !blog["name"].is_string() || !blog.contains("url") ||
        !blog["url"].is_string()) {
      // The number logged is the count of blogs already accepted, which is the failing blog's
      // position counting from zero.
      ALGOTEST_LOG_ERROR("jsonError: blog %zu of the user information has no name or url text", list.names.size());
      return std::nullopt;
    }
    list.names.push_back(blog["name"].get<std::string>());
    list.urls.push_back(blog["url"].get<std::string>());
  }
  return list;
}

std::optional<std::string> tumblrBlogHost(const std::string& blogUrl) {
  const std::optional<platform::OAuthUrlParts> parts = platform::oauthUrlParts(blogUrl);
  if (!parts) return std::nullopt;
  // "scheme://host[:port]/path": the host lies between the scheme's "://" and the next ":" or "/".
  const std::string& uri = parts->baseStringUri;
  const size_t start = uri.find("://");
  if (start == std::string::npos) return std::nullopt;
  const size_t end = uri.find_first_of(":/", start + 3);
  std::string host = uri.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
  if (host.empty()) return std::nullopt;
  return host;
}
