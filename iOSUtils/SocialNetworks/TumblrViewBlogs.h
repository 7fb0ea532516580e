// Reading what the Tumblr service says about the person's blogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The person's blogs in the service's order.
struct TumblrBlogList {
  std::vector<std::string> names;
  std::vector<std::string> urls;
};

// The blogs of a user-information answer ("response" -> "user" -> "blogs", each with a "name" and
// a "url" text); none, with the reason logged, when the answer is not JSON, a member is missing or
// of another type, or the list is empty.
std::optional<TumblrBlogList> tumblrBlogListFromUserInfo(std::string_view body);

// The host name a post to the blog goes to: the host of its URL ("http://name.example.org/" or an
// "https" one alike); none for a URL without one.
std::optional<std::string> tumblrBlogHost(const std::string& blogUrl);
