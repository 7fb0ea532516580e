// The first tutorial article on a phone, collapsed and with the full article open, drawn in a
// window against references a person looked at. No video plays: the first frame's still stays.
#include "TutorialArticleFixture.h"
#include "tests/platform/ui/GoldenImage.h"

#include <gtest/gtest.h>

namespace {

class TutorialArticlePixels : public TutorialArticleTest {};

TEST_F(TutorialArticlePixels, CollapsedAndExpanded) {
  useBundleWithArticleVideo(false);
  usePhone();
  TutorialArticleVC& article = showArticle();
  expectWindowMatches("tutorial_article_collapsed_phone");
  tap(*article.readMoreButton());
  expectWindowMatches("tutorial_article_expanded_phone");
}

}  // namespace
