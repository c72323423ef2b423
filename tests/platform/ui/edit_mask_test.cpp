// Edit masks: what typing into a masked cell or edit produces.

#include <gtest/gtest.h>

#include "platform/ui/edit_mask.h"
#include "platform/ui/utf8.h"

namespace korva::ui {
namespace {

TEST(EditMask, FillsPositionsAndKeepsLiterals) {
  struct Case {
    const char* mask;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"!90:00;1;_", "", "__:__"},
      {"!90:00;1;_", "1830", "18:30"},
      {"!90:00;1;_", "18:30", "18:30"},  // typing the literal steps over it
      {"!90:00;1;_", "183", "18:3_"},
      {"!90:00;1;_", "18a30", "18:30"},   // a letter does not fit a digit position
      {"!90:00;1;_", "183099", "18:30"},  // beyond the mask is ignored
      {"00/00/0000;1;_", "31122024", "31/12/2024"},
      {"LL-000;0;*", "ab123", "ab-123"},
      {"\\(00\\) 0000;1;_", "6199", "(61) 99__"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditMask(c.mask).apply(utf8::decode(c.typed)), c.shown) << c.mask << " / " << c.typed;
  }
}

TEST(EditMask, StoredTextDropsLiteralsOnlyWhenAsked) {
  EXPECT_EQ(EditMask("!90:00;1;_").stored("18:30"), "18:30");
  EXPECT_EQ(EditMask("LL-000;0;*").stored("ab-123"), "ab123");
}

TEST(EditMask, AcceptsOnlyFittingCharacters) {
  const EditMask mask("!90:00;1;_");
  EXPECT_TRUE(mask.accepts(U"", U'1'));
  EXPECT_FALSE(mask.accepts(U"", U'x'));
  EXPECT_TRUE(mask.accepts(U"18", U':'));
  EXPECT_FALSE(mask.accepts(U"1830", U'5'));
}

}  // namespace
}  // namespace korva::ui
