// The welcome pager on a phone and a tablet and the what's-new page on a help stack, drawn in a
// window, against references a person looked at. No video plays: each page shows its empty still.
#include "WhatsNewWelcomeFixture.h"

#include <gtest/gtest.h>

namespace {

class WhatsNewWelcomePixels : public WhatsNewWelcomeTest {};

TEST_F(WhatsNewWelcomePixels, TheWelcomeOnAPhone) {
  useBundleWithVideos({}, true);
  usePhone();
  presentPager(EWelcomeViewTypeWelcome);
  expectWindowMatches("welcome_pager_phone");
}

TEST_F(WhatsNewWelcomePixels, TheWelcomeOnATablet) {
  useBundleWithVideos({}, true);
  useTablet();
  presentPager(EWelcomeViewTypeWelcome);
  expectWindowMatches("welcome_pager_tablet");
}

TEST_F(WhatsNewWelcomePixels, TheWhatsNewPageOnAHelpStack) {
  useBundleWithVideos({}, true);
  usePhone(568 + 44);
  presentPager(EWelcomeViewTypeWhatsNew);
  expectWindowMatches("whats_new_pager_phone");
}

}  // namespace
