// The news parser over documents of the tests' own: what each record publishes, which text is
// left out, and what a fault in the document keeps.
#include "Retouch/Help/ParseNews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row: the document handed to parseNewsDocument, then the dictionary, version and error
// flag expected afterwards. expectedError defaults to false, so the passing rows leave it out.
struct ParseNewsDocumentCase {
  const char* what;
  std::string document;
  ParseNews::NewsDictionary expectedNews;
  std::string expectedVersion;
  bool expectedError = false;
};

// Entities that expand to some hundreds of megabytes from a document of a few hundred bytes.
std::string parseNewsExpandingDocument() {
  // e0 holds the base text, and each later level refers to the level before it.
  std::string document = "<?xml version=\"1.0\"?><!DOCTYPE n [<!ENTITY e0 \"laughing laughing\">";
  // Nine levels of ten references each make e9 stand for 10^9 copies of e0's text, all reached
  // from the single &e9; in the body.
  for (int level = 1; level <= 9; ++level) {
    document += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) document += "&e" + std::to_string(level - 1) + ";";
    document += "\">";
  }
  // The internal subset closes here, and the body refers only to the top entity.
  return document + "]><n><data><EN>&e9;</EN></data></n>";
}

TEST(ParseNewsTest, CollectsEachRecordsTextsByLanguage) {
  const std::vector<ParseNewsDocumentCase> cases = {
      {"one record in every field",
       "<news><data><version>4.2</version><number_of_news>3</number_of_news><EN>Hello</EN><DU>Hallo</DU>"
       "<FR>Salut</FR><DE>Guten Tag</DE><IT>Ciao</IT><JP>今日は</JP><RU>Привет</RU><ES>Hola</ES><PR>Olá</PR>"
       "</data></news>",
       {{"EN", "Hello"},
        {"DU", "Hallo"},
        {"FR", "Salut"},
        {"DE", "Guten Tag"},
        {"IT", "Ciao"},
        {"JP", "今日は"},
        {"RU", "Привет"},
        {"ES", "Hola"},
        {"PR", "Olá"},
        {"NumberOfNews", "3"}},
       "4.2"},
      {"text before the first record is not collected",
       "<news><EN>early</EN><version>0</version><data><RU>r</RU></data></news>", {{"RU", "r"}}, ""},
      {"spaces after a child stay with the element started last; line feeds and tabs never",
       "<news>\n\t<data>\n\t\t<EN>Hello\tthere</EN>  \n\t<RU>При\nвет</RU> \n</data>\n</news>",
       {{"EN", "Hellothere  "}, {"RU", "Привет "}}, ""},
      {"a later record replaces key by key and an empty text keeps the earlier one",
       "<n><data><version>1</version><EN>a</EN><DE>d</DE><number_of_news>2</number_of_news></data>"
       "<data><version>2</version><EN>b</EN><DE></DE></data></n>",
       {{"EN", "b"}, {"DE", "d"}, {"NumberOfNews", "2"}}, "2"},
      {"text after a record has no buffer to land in",
       "<n><data><EN>a</EN></data>tail<EN>late</EN><version>9</version></n>", {{"EN", "a"}}, ""},
      {"a data element inside a record belongs to that record",
       "<n><data><EN>outer</EN><data><RU>inner</RU></data><DE>after</DE></data><FR>late</FR></n>",
       {{"EN", "outer"}, {"RU", "inner"}, {"DE", "after"}}, ""},
      {"the record may be the root", "<data><EN>root</EN></data>", {{"EN", "root"}}, ""},
      {"other elements and CDATA sections are not collected",
       "<n><data><EN>a<![CDATA[<b>x</b>]]>c</EN><title>t</title></data></n>", {{"EN", "ac"}}, ""},
      {"escaped markup arrives as the HTML it stands for",
       "<n><data><EN>&lt;b&gt;News&lt;/b&gt; &amp; more</EN></data></n>", {{"EN", "<b>News</b> & more"}}, ""},
      {"a document type is refused, with no entity of its own",
       "<!DOCTYPE n [<!ENTITY e \"expanded\">]><n><data><EN>&e;</EN></data></n>", {}, "", true},
      {"a document type is refused, with an external entity",
       "<!DOCTYPE n [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]><n><data><EN>[&ext;]</EN></data></n>", {}, "",
       true},
      {"a document type is refused, with no declarations", "<!DOCTYPE n><n><data><EN>a</EN></data></n>", {}, "",
       true},
      {"a malformed document keeps the records read before the fault",
       "<n><data><EN>a</EN></data><data><EN>b</EN><RU>r</data></n>", {{"EN", "a"}}, "", true},
      {"an empty document", "", {}, "", true},
      {"entities expanding far beyond the document", parseNewsExpandingDocument(), {}, "", true},
  };
  // Each row gets a fresh parser with default settings, so no record or flag carries over from the
  // row before.
  for (const ParseNewsDocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    ParseNews news{NewsFetchSettings{}};
    news.parseNewsDocument(c.document);
    EXPECT_EQ(news.NewsData(), c.expectedNews);
    EXPECT_EQ(news.VersionNumber(), c.expectedVersion);
    EXPECT_EQ(news.Error(), c.expectedError);
    // In every row DidFinishParsing is the opposite of Error, so a document either finishes or
    // faults, never both.
    EXPECT_EQ(news.DidFinishParsing(), !c.expectedError);
  }
}

TEST(ParseNewsTest, ALaterDocumentStartsEmptyAndARecordCutShortDoesNotReachIt) {
  ParseNews news{NewsFetchSettings{}};
  // The document ends inside the second record's RU element. The parser therefore faults with only
  // the first record's EN collected, and the cut text never reaches the dictionary.
  news.parseNewsDocument("<n><data><version>7</version><EN>first</EN></data><data><RU>cut");
  EXPECT_TRUE(news.Error());
  EXPECT_EQ(news.NewsData(), (ParseNews::NewsDictionary{{"EN", "first"}}));

  // The stray RU and the text come before any data record, so they are dropped, as text before the
  // first record is in the table above.
  news.parseNewsDocument("<n>text<RU>stray</RU><data><DE>second</DE></data></n>");
  EXPECT_FALSE(news.Error());
  EXPECT_TRUE(news.DidFinishParsing());
  // Only the new record is left, because the first document's EN does not survive the second
  // parse.
  EXPECT_EQ(news.NewsData(), (ParseNews::NewsDictionary{{"DE", "second"}}));
  // The version 7 read from the first document is gone as well, and this document has no version
  // element of its own.
  EXPECT_EQ(news.VersionNumber(), "");
}

}  // namespace
