// XML property lists: every kind round-trips, foreign documents are read, damaged ones refused.
#include "platform/PropertyListXml.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TemporaryFolder.h"

namespace {

using platform::PropertyList;

// Covers each kind at its edges. The integer has magnitude 2^53 + 1, which a double cannot hold
// exactly, so an equal reread shows integers do not pass through a double. Also included: the
// smallest subnormal double, text with XML specials, both quotes, leading spaces and a two-byte
// UTF-8 letter, an empty key, a date a year before the epoch, bytes 254, 255 and a newline, and
// empty data, array and dictionary.
PropertyList everyKind() {
  return PropertyList::dictionary({
      {"yes", PropertyList::boolean(true)},
      {"no", PropertyList::boolean(false)},
      {"integer", PropertyList::integer(-9007199254740993)},
      {"real", PropertyList::real(0.1)},
      {"tiny", PropertyList::real(5e-324)},
      {"text", PropertyList::string("  a <b> & \"c\" 'd' \xc3\xa9\n")},
      {"", PropertyList::string("")},
      {"date", PropertyList::date(PropertyList::Date(std::chrono::seconds(-86400 * 365)))},
      {"data", PropertyList::data({0, 1, 2, 3, 254, 255, 10})},
      {"emptyData", PropertyList::data({})},
      {"emptyArray", PropertyList::array()},
      {"emptyDictionary", PropertyList::dictionary()},
      {"nested", PropertyList::array({PropertyList::dictionary({{"k<&>", PropertyList::array({PropertyList::integer(1)})}}),
                                      PropertyList::string("second")})},
  });
}

TEST(PropertyListXml, EveryKindRoundTripsThroughTextAndFile) {
  const PropertyList value = everyKind();
  const auto reread = platform::readPropertyListXml(platform::writePropertyListXml(value));
  ASSERT_TRUE(reread);
  // On failure the reread value is written out again, so the message shows what came back.
  EXPECT_TRUE(*reread == value) << platform::writePropertyListXml(*reread);

  testsupport::TemporaryFolder folder;
  ASSERT_TRUE(platform::writePropertyListFile(folder.file("list.plist"), value));
  const auto fromFile = platform::readPropertyListFile(folder.file("list.plist"));
  ASSERT_TRUE(fromFile);
  EXPECT_TRUE(*fromFile == value);
  // A missing file reads as an empty optional, not as an empty list.
  EXPECT_FALSE(platform::readPropertyListFile(folder.file("missing.plist")));
}

// NaN never equals itself, so the three values are checked one by one, with isnan for the last,
// instead of comparing the whole list.
TEST(PropertyListXml, RealsThatAreNotNumbersRoundTrip) {
  const auto reread = platform::readPropertyListXml(platform::writePropertyListXml(PropertyList::array(
      {PropertyList::real(INFINITY), PropertyList::real(-INFINITY), PropertyList::real(NAN)})));
  ASSERT_TRUE(reread);
  const auto& reals = reread->arrayValue();
  ASSERT_EQ(reals.size(), 3u);
  EXPECT_EQ(reals[0].doubleValue(), INFINITY);
  EXPECT_EQ(reals[1].doubleValue(), -INFINITY);
  EXPECT_TRUE(std::isnan(reals[2].doubleValue()));
}

// NUL and most C0 control characters cannot appear in XML 1.0, even as character references, and
// XML readers turn CR LF into LF. These strings check that the writer carries such text in a form
// the reader restores exactly.
TEST(PropertyListXml, StringsXmlCannotCarryAsTheyAreReadBack) {
  // Each string is a value and a key: a metadata text holding a NUL must not lose the document.
  using namespace std::string_literals;
  for (const std::string& text : {"\0"s, "Software\0v2"s, "\x01\x08\x0b\x0c\x1f"s, "line\r\n"s, " "s, "\t\n \r"s,
                                  "  padded  "s, "\xc3\xa9\x7f"s}) {
    const PropertyList value = PropertyList::dictionary(
        {{text, PropertyList::string(text)}, {"after", PropertyList::array({PropertyList::string(text)})}});
    const std::string document = platform::writePropertyListXml(value);
    const auto reread = platform::readPropertyListXml(document);
    ASSERT_TRUE(reread) << document;
    EXPECT_TRUE(*reread == value) << document;
  }
}

TEST(PropertyListXml, DatesAtTheEdgesOfTheClockRoundTrip) {
  // Both dates lie just inside the span a signed 64-bit count of nanoseconds covers, late 1677 to
  // early 2262, and the rewritten text must repeat them exactly.
  for (const char* text : {"1678-01-01T00:00:00Z", "2261-12-31T23:59:59Z"}) {
    const auto value = platform::readPropertyListXml(std::string("<plist><date>") + text + "</date></plist>");
    ASSERT_TRUE(value) << text;
    EXPECT_NE(platform::writePropertyListXml(*value).find(text), std::string::npos);
  }
}

// This is text another writer might produce: a declaration, a DOCTYPE, a comment, and CDATA beside
// a numeric character reference. It also has base64 broken over indented lines, which must be
// joined before decoding to give the four bytes expected below.
TEST(PropertyListXml, ReadsDocumentsWrittenElsewhere) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
      "<plist version=\"1.0\"><dict>\n"
      "  <!-- a comment -->\n"
      "  <key>ImageProportion</key><integer>2</integer>\n"
      "  <key>LandscapeMode</key><true/>\n"
      "  <key>Name</key><string><![CDATA[x<y]]> &#233;</string>\n"
      "  <key>Blob</key><data>\n  AAEC\n  /w==\n  </data>\n"
      "  <key>When</key><date>2001-01-01T00:00:00Z</date>\n"
      "</dict></plist>\n";
  const auto value = platform::readPropertyListXml(document);
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["ImageProportion"].intValue(), 2);
  EXPECT_TRUE((*value)["LandscapeMode"].boolValue());
  EXPECT_EQ((*value)["Name"].stringValue(), "x<y \xc3\xa9");
  EXPECT_EQ((*value)["Blob"].dataValue(), (PropertyList::Data{0, 1, 2, 255}));
  // The date 2001-01-01T00:00:00Z is expected as 978307200 seconds after the clock's epoch.
  EXPECT_EQ((*value)["When"].dateValue(), PropertyList::Date(std::chrono::seconds(978307200)));
}

TEST(PropertyListXml, DamagedDocumentsAreRefusedWithAReason) {
  // Deep enough to overflow the stack of a recursive parse, were it not refused first.
  std::string deep;
  // With 100000 nested arrays against a limit of 256 levels, the reader must count depth and
  // refuse before recursing that far.
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  for (int i = 0; i < 100000; ++i) deep += "</array>";
  struct Case {
    std::string document;
    const char* reason;
  };
  // Each row needs its reason text somewhere in stderr. The rows cover truncated XML, a missing
  // root, an unknown element, and integers with trailing letters, beyond int64, empty, or holding
  // a NUL reference. They also cover a malformed real, dates without the T and Z form or outside
  // the nanosecond clock, bad base64, and dictionaries whose keys and values do not pair.
  const Case cases[] = {
      {"<plist><dict><key>a</key>", "not XML"},
      {"<dict></dict>", "no <plist>"},
      {"<plist><set/></plist>", "unknown property list element <set>"},
      {"<plist><integer>12a</integer></plist>", "integer \"12a\""},
      {"<plist><integer>99999999999999999999</integer></plist>", "integer"},
      {"<plist><integer></integer></plist>", "integer"},
      {"<plist><real>1.5x</real></plist>", "real"},
      {"<plist><date>2001-01-01 00:00:00</date></plist>", "date"},
      // Past what a clock of 64-bit nanoseconds holds.
      {"<plist><date>1677-09-01T00:00:00Z</date></plist>", "date"},
      {"<plist><date>2262-05-01T00:00:00Z</date></plist>", "date"},
      {"<plist><date>9999-12-31T23:59:59Z</date></plist>", "date"},
      {"<plist><integer>12&#0;3</integer></plist>", "integer"},
      {"<plist><data>AA*=</data></plist>", "base64"},
      {"<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
      {"<plist><dict><string>a</string></dict></plist>", "where a <key> belongs"},
      {"<plist>" + deep + "</plist>", "deeper than 256"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::readPropertyListXml(c.document)) << c.document;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.reason), std::string::npos) << c.document << " logged " << log;
  }
}

}  // namespace
