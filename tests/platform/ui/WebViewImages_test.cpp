// Pictures in the web view: base64 PNG and JPEG data addresses and bundle files are drawn; other
// data, files outside the bundle and every network address are not, and nothing connects anywhere.
#include "ApplicationFixture.h"

#include "platform/DeviceProfile.h"
#include "platform/PlatformImage.h"
#include "platform/ui/ViewSnapshot.h"
#include "platform/ui/WebView.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <arpa/inet.h>
#include <glib.h>
#include <zlib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A 12 x 12 square of one colour, encoded.
std::vector<uint8_t> webViewSquare(uint8_t red, uint8_t green, uint8_t blue, bool jpeg) {
  // Gathers 144 red, green and blue triples row by row. PNG keeps the colour exactly, while JPEG
  // at quality 95 may shift it slightly, which the tolerances below allow for.
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 12 * 12; ++i) rgb.insert(rgb.end(), {red, green, blue});
  const auto picture = platform::PlatformImage::fromPixels(rgb.data(), 12, 12, 3);
  return jpeg ? picture->encodeJPEG(95) : picture->encodePNG();
}

std::string webViewBase64(const std::vector<uint8_t>& bytes) {
  // g_base64_encode hands back a new string, which is copied and then released with g_free.
  gchar* text = g_base64_encode(bytes.data(), bytes.size());
  std::string encoded = text;
  g_free(text);
  return encoded;
}

// A black square PNG of one bit per pixel: tiny when encoded whatever its side, as a picture
// meant to exhaust memory once decoded would be.
std::vector<uint8_t> webViewBlackPng(uint32_t side) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto bigEndian = [](std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
  };
  // Each chunk is written as its data length in big-endian order, its four-letter type, its data,
  // and a CRC-32 over type and data, as PNG requires.
  const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    bigEndian(png, uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    bigEndian(png, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
  };
  std::vector<uint8_t> header;
  bigEndian(header, side);
  bigEndian(header, side);
  // Compression and filter method 0 are the only ones PNG defines, so all three trailing fields
  // are zero.
  header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit of grey, no interlace
  chunk("IHDR", header);
  // Each row holds one filter byte of 0 and the bits rounded up to bytes. A side of 16 gives 3
  // bytes a row and 48 in all. A side of 12000 gives 1501 a row, all zeros, which deflate shrinks
  // to almost nothing.
  const std::vector<uint8_t> rows(size_t(side) * (1 + (side + 7) / 8), 0);  // filter byte and black bits
  // compressBound gives room for the worst case. compress2 writes the size it actually used back
  // into packedSize, and the buffer is trimmed to that size.
  uLongf packedSize = compressBound(uLong(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9);
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return png;
}

// A TCP listener on 127.0.0.1 that only notes whether anyone connected.
class WebViewConnectionWatch {
 public:
  WebViewConnectionWatch() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // The port stays 0 from the zero fill, so bind takes any free port, and getsockname reads back
    // which one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "cannot listen on the loopback address";
    m_port = ntohs(address.sin_port);
  }
  // Copying is deleted, so the socket is closed by one owner only.
  ~WebViewConnectionWatch() { ::close(m_socket); }
  WebViewConnectionWatch(const WebViewConnectionWatch&) = delete;
  WebViewConnectionWatch& operator=(const WebViewConnectionWatch&) = delete;

  // The listener's address behind a scheme ("http:", "https:", or "" for a scheme-relative one).
  std::string address(const std::string& scheme, const std::string& path) const {
    return scheme + "//127.0.0.1:" + std::to_string(m_port) + path;
  }
  // Whether a connection arrived within the wait.
  bool connected(int waitMilliseconds) const {
    pollfd watched{m_socket, POLLIN, 0};
    // A pending connection makes the listening socket readable. It is never accepted, so it stays
    // pending. A timeout gives 0 and an error gives -1, and both count as no connection.
    return ::poll(&watched, 1, waitMilliseconds) > 0;
  }

 private:
  int m_socket = -1;
  uint16_t m_port = 0;
};

class WebViewImages : public uitest::ApplicationTest {
 protected:
  // The picture of a page whose body is html, at 200 x 100 points.
  std::shared_ptr<const platform::PlatformImage> drawPage(const std::string& html) {
    // A new view is built for each call. The zero body margin puts the page's first block at (0,
    // 0), so an image drawn there has its middle at (6, 6).
    ui::WebView view(ui::Rect{0, 0, 200, 100});
    view.loadHTMLString("<body style=\"margin: 0\">" + html + "</body>", "https://news.vellicor.example/");
    view.layoutIfNeeded();
    const ui::ImagePtr image = ui::imageWithView(view);
    if (!image) ADD_FAILURE() << "no picture of the web view";
    // The image is returned only if one exists; otherwise the caller gets a null pointer, and the
    // test's ASSERT_TRUE stops it.
    return image ? image->picture() : nullptr;
  }
  // The colour shown at a point of the page.
  static std::array<uint8_t, 4> shownAt(const platform::PlatformImage& shown, double x, double y) {
    const double scale = platform::DeviceProfile::current().scale;
    return shown.pixel(int(x * scale), int(y * scale));
  }
};

TEST_F(WebViewImages, Base64PngAndJpegDataAddressesAreDrawnAndOtherDataIsNot) {
  const std::string png = webViewBase64(webViewSquare(220, 0, 0, false));
  const std::string jpeg = webViewBase64(webViewSquare(220, 0, 0, true));
  struct Case {
    std::string source;
    bool drawn;
  };
  // Scheme and type words match in any case. A picture is refused when the type is not PNG or
  // JPEG, when the base64 marker is missing, when the data is cut in half or is not a picture, or
  // when there is no comma.
  const Case cases[] = {
      {"data:image/png;base64," + png, true},
      {"DATA:image/PNG;BASE64," + png, true},
      {"data:image/jpeg;base64," + jpeg, true},
      {"data:image/gif;base64," + png, false},
      {"data:text/html;base64," + png, false},
      {"data:image/png," + png, false},
      {"data:image/png;base64," + png.substr(0, png.size() / 2), false},
      {"data:image/png;base64,bm90IGEgcGljdHVyZQ==", false},
      {"data:image/png;base64", false},
  };
  for (const Case& c : cases) {
    const auto shown = drawPage("<img style=\"display: block\" src=\"" + c.source + "\">");
    ASSERT_TRUE(shown);
    const auto middle = shownAt(*shown, 6, 6);
    if (c.drawn) {
      // Red within 6 of 220 and almost no green stand for the square; a refused picture leaves the
      // page white.
      EXPECT_NEAR(middle[0], 220, 6) << c.source.substr(0, 30);
      EXPECT_LT(middle[1], 8) << c.source.substr(0, 30);
    } else {
      EXPECT_EQ(middle, (std::array<uint8_t, 4>{255, 255, 255, 255})) << c.source.substr(0, 30);
    }
  }
}

TEST_F(WebViewImages, APictureTooLargeOnceDecodedIsRefusedFromItsHeader) {
  const std::vector<uint8_t> small = webViewBlackPng(16);
  const std::vector<uint8_t> huge = webViewBlackPng(12000);  // 550 MiB once decoded
  // The encoded picture is under 64 KiB, so only the width and height in its header can show that
  // it is too large.
  ASSERT_LT(huge.size(), 64u << 10) << "a small address";
  const auto shownSmall =
      drawPage("<img style=\"display: block\" src=\"data:image/png;base64," + webViewBase64(small) + "\">");
  ASSERT_TRUE(shownSmall);
  // The 16-point black square covers (6, 6) when it is drawn.
  EXPECT_EQ(shownAt(*shownSmall, 6, 6), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "the small square is drawn";
  const auto shownHuge =
      drawPage("<img style=\"display: block\" src=\"data:image/png;base64," + webViewBase64(huge) + "\">");
  ASSERT_TRUE(shownHuge);
  EXPECT_EQ(shownAt(*shownHuge, 6, 6), (std::array<uint8_t, 4>{255, 255, 255, 255})) << "the huge one is refused";
}

TEST_F(WebViewImages, BundleFilesAreDrawnAndFilesOutsideTheBundleAreNot) {
  // outside.png sits beside the bundle folder, so "../outside.png" from the bundle root reaches
  // it.
  testsupport::TemporaryFolder folder;
  const std::filesystem::path bundle = folder.path() / "bundle";
  std::filesystem::create_directories(bundle / "news");
  const std::vector<uint8_t> blue = webViewSquare(0, 0, 220, false);
  const auto write = [&](const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT_TRUE here leaves only the lambda, not the test.
    ASSERT_TRUE(file);
    std::fwrite(blue.data(), 1, blue.size(), file);
    std::fclose(file);
  };
  write(bundle / "news" / "square.png");
  write(folder.path() / "outside.png");
  // The variable is set only for this scope and points the view at the bundle folder for relative
  // names.
  testsupport::ScopedEnvironment bundleDir("MENDORA_BUNDLE_DIR", bundle.c_str());

  struct Case {
    std::string source;
    bool drawn;
  };
  // Only names that stay inside the bundle are drawn: a relative name, an absolute path within the
  // bundle, or a ".." that comes back inside. A name that leaves the bundle, a file: address, a
  // missing file and a folder are all refused.
  const Case cases[] = {
      {"news/square.png", true},
      {(bundle / "news" / "square.png").string(), true},
      {"news/../news/square.png", true},
      {"../outside.png", false},
      {(folder.path() / "outside.png").string(), false},
      {"file://" + (bundle / "news" / "square.png").string(), false},
      {"news/missing.png", false},
      {"news", false},
  };
  for (const Case& c : cases) {
    const auto shown = drawPage("<img style=\"display: block\" src=\"" + c.source + "\">");
    ASSERT_TRUE(shown);
    const auto middle = shownAt(*shown, 6, 6);
    if (c.drawn)
      EXPECT_NEAR(middle[2], 220, 4) << c.source;
    else
      EXPECT_EQ(middle, (std::array<uint8_t, 4>{255, 255, 255, 255})) << c.source;
  }
}

TEST_F(WebViewImages, NetworkAddressesInThePageMakeNoConnection) {
  const WebViewConnectionWatch watch;
  // The listener is named through a stylesheet link, an @import, a CSS background, plain, secure
  // and scheme-relative img tags, and a list marker image.
  const std::string page =
      "<html><head><link rel=\"stylesheet\" href=\"" + watch.address("http:", "/style.css") + "\">" +
      "<style>@import url(\"" + watch.address("https:", "/imported.css") + "\");" + "p { background-image: url(\"" +
      watch.address("http:", "/background.png") + "\"); }</style></head><body>" + "<p>Words stay</p>" + "<img src=\"" +
      watch.address("http:", "/picture.png") + "\">" + "<img src=\"" + watch.address("https:", "/picture.png") + "\">" +
      "<img src=\"" + watch.address("", "/relative.png") + "\">" + "<ul style=\"list-style-image: url(" +
      watch.address("http:", "/marker.png") + ")\"><li>Item</li></ul></body></html>";
  const auto shown = drawPage(page);
  ASSERT_TRUE(shown);
  // Any of those loads would leave a pending connection that poll sees within 300 ms.
  EXPECT_FALSE(watch.connected(300)) << "the page reached the network";
  // This counts every pixel whose red is below 128. More than 50 such pixels shows that the text
  // still drew while all the network loads were held back.
  int ink = 0;
  for (int y = 0; y < shown->pixelHeight(); ++y)
    for (int x = 0; x < shown->pixelWidth(); ++x) ink += shown->pixel(x, y)[0] < 128;
  EXPECT_GT(ink, 50) << "the page's words are still drawn";
}

}  // namespace
