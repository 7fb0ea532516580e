// The paths of handed-over URLs: plain paths as they are, file URLs decoded, other schemes and hosts refused.
#include "Retouch/Sources/EditingScreen/HandedOverFiles.h"

#include <gtest/gtest.h>

namespace handed_over_files_test {
namespace {

// This is one row: the URL that is handed over and the path expected from it.
struct UrlCase {
  const char* url;
  const char* path;  // "" when refused
};

TEST(HandedOverUrl, IsReadByItsScheme) {
  const UrlCase cases[] = {
      {"/home/me/photo.jpg", "/home/me/photo.jpg"},
      {"/home/me/http://not-a-url/photo.jpg", "/home/me/http://not-a-url/photo.jpg"},
      {"/home/me/50%25 off.jpg", "/home/me/50%25 off.jpg"},
      {"relative/photo.jpg", "relative/photo.jpg"},
      {"file:///home/me/a%20b%C3%A9.jpg", "/home/me/a b\xC3\xA9.jpg"},
      {"FILE:///home/me/x.jpg", "/home/me/x.jpg"},
      {"file://localhost/home/me/x.jpg", "/home/me/x.jpg"},
      {"file:/home/me/x.jpg", "/home/me/x.jpg"},
      {"file:///home/me/x.jpg#fragment", "/home/me/x.jpg"},
      {"file:///home/me/%2e%2E/x.jpg", "/home/me/../x.jpg"},
      {"file://otherhost/home/me/x.jpg", ""},
      {"file://", ""},
      {"file:relative.jpg", ""},
      {"file:///home/me/bad%2.jpg", ""},
      {"file:///home/me/bad%zz.jpg", ""},
      {"file:///home/me/nul%00.jpg", ""},
      {"http://example.org/x.jpg", ""},
      {"smb://server/share/x.jpg", ""},
  };
  // Every refused case must yield exactly the empty string.
  for (const UrlCase& c : cases) EXPECT_EQ(handed_over_files::filePathOfURL(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace handed_over_files_test
