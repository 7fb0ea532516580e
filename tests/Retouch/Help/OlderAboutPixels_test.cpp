// The older about page on a phone as a person sees it, against references a person looked at.
#include "OlderAboutFixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(OlderAboutPagesTest, TheOlderPageOnAPhoneLooksAsLookedAt) {
  usePhone();
  pushPage(std::make_unique<AboutViewController>(true));
  expectWindowMatches("older_about_phone");
}

}  // namespace
