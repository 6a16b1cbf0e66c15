// Promotion panels and buttons: seeded draws around followed entries, following a
// promotion (marks, save, link, refresh, event) and its survival of a restart, links
// from the save file that are refused, and the promotion button's redraws.
#include <gtest/gtest.h>

#include "menus/PromoButton.h"
#include "menus/PromoClickController.h"
#include "menus/PromoController.h"
#include "menus/PanelWorld.h"
#include "platform/engine/Random.h"

namespace vg {
namespace {

// Exercises the two ways a game is promoted: a panel that draws an unfollowed entry each time it
// is activated, and a button that draws a game in Setup and again some time after each click.
// Panel tests edit content_ before the start, or the live list after it, then call Show and
// PromoteGame and look at the image, the marks, the opened links and the events. Building the
// scene a second time plays the restart and points the fixture at the new components. Draws come
// from the engine's seeded generator, so a test can repeat or predict them.
const std::vector<std::string> kPictures = {"promo_pic_1", "promo_pic_2", "promo_pic_3"};

class PromoPanelTest : public test::PanelWorld {
 protected:
  // A panel inside the main menu, inactive until shown, as the menu scene has it.
  Engine& StartWithPanel() {
    // The builder runs while the scene loads and stores its pointers in the fixture. After a
    // second start panel_ refers to the new application's panel, so pointers copied from the first
    // one must not be used.
    return Start([this](Engine& e) {
      GameObject& panel = e.CreateObject("PromoPanel");
      // Inactive before the component is added, so the first draw waits for Show, when the image
      // and the picture list are in place.
      panel.SetActive(false);
      panel_ = &panel.AddComponent<PromoClickController>();
      panel_->promoImage = e.CreateObject("PromoImage", &panel).AddComponent<Image>();
      panel_->promoSpriteList = kPictures;
    });
  }
  void Show() { panel_->gameObject().SetActive(true); }
  bool ImageShown() const { return panel_->promoImage->gameObject().activeSelf(); }

  PromoClickController* panel_ = nullptr;
};

// What the panel must show for a seed: the first unfollowed entry among 4 x count draws.
int ExpectedPick(std::uint32_t seed, const std::vector<PromotionContent>& list) {
  // A second generator with the same seed yields the same sequence as the engine's, provided both
  // make the same calls in the same order.
  Random replica(seed);
  const int count = static_cast<int>(list.size());
  // Three entries allow twelve draws. Repeats are possible, so an unfollowed entry can be missed;
  // an empty list makes no draw and gives -1.
  for (int i = 0; i < 4 * count; ++i) {
    // The upper bound is exclusive: with three entries the index is 0, 1 or 2.
    const int index = replica.Range(0, count);
    if (!list[static_cast<std::size_t>(index)].isPromoClicked) return index;
  }
  return -1;
}

TEST_F(PromoPanelTest, DrawsSkipFollowedEntriesAndGiveUpAfterFourRoundsOfDraws) {
  content_.promotions[0].isPromoClicked = true;
  content_.promotions[1].isPromoClicked = true;
  StartWithPanel();
  bool sawShown = false, sawHidden = false;
  // With two of three entries followed, a draw misses with chance 2/3 and all twelve miss with
  // chance (2/3)^12, about 0.8 percent. Some 600 seeds are therefore allowed to meet the hidden
  // outcome, and the loop ends as soon as both have been seen.
  for (std::uint32_t seed = 1; seed <= 600 && !(sawShown && sawHidden); ++seed) {
    panel_->gameObject().SetActive(false);
    // Seeded while the panel is inactive and directly before Show, so the panel's first draw is
    // the first of the sequence that ExpectedPick replays.
    engine_->random().InitState(seed);
    Show();
    const int expected = ExpectedPick(seed, content_.promotions);
    if (expected < 0) {
      sawHidden = true;
      EXPECT_FALSE(ImageShown()) << "seed " << seed << ": twelve draws hit followed entries";
    } else {
      sawShown = true;
      // Entries 0 and 1 are followed, which leaves index 2, the entry with Id 3 and the third
      // picture.
      ASSERT_EQ(expected, 2);
      EXPECT_TRUE(ImageShown()) << "seed " << seed;
      EXPECT_EQ(panel_->promoImage->sprite, "promo_pic_3");
      ASSERT_TRUE(panel_->promo);
      EXPECT_EQ(panel_->promo->Id, 3);
    }
  }
  EXPECT_TRUE(sawShown && sawHidden) << "the seeds cover both outcomes";
}

TEST_F(PromoPanelTest, AllFollowedOrEmptyHidesTheImage) {
  for (auto& p : content_.promotions) p.isPromoClicked = true;
  StartWithPanel();
  Show();
  EXPECT_FALSE(ImageShown());

  // Emptied in the running store; refreshPromoData draws again without the panel being
  // reactivated.
  promos().PromoListList.clear();
  panel_->refreshPromoData();
  EXPECT_FALSE(ImageShown());
}

TEST_F(PromoPanelTest, FollowingMarksSavesOpensRefreshesAndReports) {
  // Two entries for the same game: following it marks both.
  content_.promotions = {{1, "https://example.com/one", false},
                         {2, "https://example.com/two", false},
                         {1, "https://example.com/one-again", false}};
  StartWithPanel();
  Show();
  ASSERT_TRUE(panel_->promo);
  // The Id and the link are copied first, because PromoteGame refreshes the panel and promo then
  // refers to the next offer.
  const std::int32_t followed = panel_->promo->Id;
  const std::string link = *panel_->promo->gameLink;
  // Drops the events recorded up to here, so the comparison below can demand exactly one.
  analytics_->Clear();

  panel_->PromoteGame();
  // Marks go by Id and not by position: following Id 1 marks the first and third entries and
  // leaves the second, following Id 2 marks just the second.
  for (const auto& entry : promos().PromoListList) EXPECT_EQ(entry.isPromoClicked, entry.Id == followed) << entry.Id;
  EXPECT_EQ(engine_->openedUrls(), std::vector<std::string>{link});
  ASSERT_TRUE(ImageShown()) << "the other game is offered";
  EXPECT_NE(panel_->promo->Id, followed);
  // Pictures are found by Id minus one, so Id 2 shows promo_pic_2.
  EXPECT_EQ(panel_->promoImage->sprite, kPictures[static_cast<std::size_t>(panel_->promo->Id - 1)]);
  EXPECT_EQ(std::vector<AnalyticsEvent>(events().begin(), events().end()),
            (std::vector<AnalyticsEvent>{{kCustomService, "PromoClicked", {}}}));

  // This follows the remaining Id, after which all three entries are marked and no draw can
  // succeed.
  panel_->PromoteGame();
  EXPECT_FALSE(ImageShown()) << "nothing left to offer";
  EXPECT_EQ(engine_->openedUrls().size(), 2u);

  // A restart loads the marks from the file.
  StartWithPanel();
  // content_ still lists the entries as unfollowed, so these marks can have come only from the
  // saved file.
  for (const auto& entry : promos().PromoListList) EXPECT_TRUE(entry.isPromoClicked) << entry.Id;
  Show();
  EXPECT_FALSE(ImageShown());
}

TEST_F(PromoPanelTest, AFollowedPromotionStaysFollowedAfterARestart) {
  StartWithPanel();
  Show();
  const std::int32_t followed = panel_->promo->Id;
  panel_->PromoteGame();

  StartWithPanel();
  ASSERT_EQ(promos().PromoListList.size(), 3u);
  // One entry is marked and two are not, which shows that the file keeps each mark by itself.
  for (const auto& entry : promos().PromoListList) EXPECT_EQ(entry.isPromoClicked, entry.Id == followed) << entry.Id;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    panel_->gameObject().SetActive(false);
    engine_->random().InitState(seed);
    Show();
    // A round of draws may give up and hide the image, so the Id is compared just when something
    // is on offer.
    if (panel_->promo && ImageShown()) {
      EXPECT_NE(panel_->promo->Id, followed) << "seed " << seed;
    }
  }
}

TEST_F(PromoPanelTest, ALinkFromTheFileThatIsNoWebOrStoreLinkIsNotOpened) {
  content_.promotions = {{1, "file:///etc/passwd", false}};
  StartWithPanel();
  Show();
  panel_->PromoteGame();
  EXPECT_TRUE(engine_->openedUrls().empty());
  EXPECT_EQ(Warnings(), 1u);
  EXPECT_TRUE(promos().PromoListList[0].isPromoClicked) << "the rest of the operation runs";
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back().name, "PromoClicked");
}

TEST_F(PromoPanelTest, AnAbsentLinkOrAnIdWithoutPictureIsHandled) {
  StartWithPanel();
  promos().PromoListList[0].gameLink = nullptr;
  // With the other two marked, the entry without a link is the sole one the panel can offer.
  promos().PromoListList[1].isPromoClicked = true;
  promos().PromoListList[2].isPromoClicked = true;
  Show();
  ASSERT_TRUE(ImageShown());
  panel_->PromoteGame();
  EXPECT_TRUE(engine_->openedUrls().empty()) << "an absent link is refused, not opened as text";

  // PromoteGame marked this entry even though its link was refused, so it is replaced by an
  // unmarked one that can be drawn again. Id 9 would need picture index 8 in a list of three.
  promos().PromoListList[0] = {9, makeNrbfString("https://example.com"), false};
  panel_->refreshPromoData();
  EXPECT_FALSE(ImageShown()) << "promotion 9 has no picture";
  EXPECT_TRUE(engine_->log().Contains("No promotion picture for Id 9; the promotion is hidden"));
}

// The promotion button.
class PromoButtonTest : public test::PanelWorld {
 protected:
  Engine& StartWithButton(std::vector<AdsList> list, bool rectangle = false) {
    return Start([this, list, rectangle](Engine& e) {
      // The controller comes first because the button's Setup reads the games from the list it
      // holds.
      e.CreateObject("PromoController").AddComponent<PromoController>().adsList = list;
      GameObject& object = e.CreateObject("PromoButton");
      // The Button shares the object with PromoButton, and its clicks reach PromoButton without a
      // listener added here.
      button_ = &object.AddComponent<Button>();
      promo_ = &object.AddComponent<PromoButton>();
      promo_->myIconImage = e.CreateObject("Icon", &object).AddComponent<Image>();
      promo_->RectangleIcon = rectangle;
    });
  }
  std::size_t Clicks() const {
    std::size_t n = 0;
    // Compares the service, the name and the parameters, and adds 1 for each event that matches.
    for (const AnalyticsEvent& e : events()) n += e == AnalyticsEvent{kLoggingService, "PromoClick", {}};
    return n;
  }

  // Game time in frames of 50 ms (one frame's game time is capped).
  void Advance(double seconds) {
    // The small margin absorbs rounding in the repeated sum of 0.05, so that one second is twenty
    // frames and not sometimes twenty-one.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) engine_->RunFrame(0.05);
  }

  Button* button_ = nullptr;
  PromoButton* promo_ = nullptr;
};

// The second game has no rectangular icon, which is what the rectangular tests turn on.
const std::vector<AdsList> kGames = {{"A", "a_icon", "a_wide", "com.example.a"},
                                     {"B", "b_icon", "", "com.example.b"},
                                     {"C", "c_icon", "c_wide", "com.example.c"}};

TEST_F(PromoButtonTest, TwoClicksWithinTwoSecondsScheduleTwoRedraws) {
  StartWithButton(kGames);
  ASSERT_FALSE(promo_->bundleID.empty());
  const std::string first = promo_->bundleID;
  // The scene may have other calls pending, so the counts below are taken relative to this one.
  const std::size_t before = engine_->pendingInvokeCount();

  ASSERT_TRUE(button_->Click());
  Advance(1.0);
  ASSERT_TRUE(button_->Click());
  // The second click adds its own redraw and neither replaces nor delays the first. Clicks at 0
  // and 1.0 s give redraws at 2.0 and 3.0 s.
  EXPECT_EQ(engine_->pendingInvokeCount(), before + 2);
  EXPECT_EQ(Clicks(), 2u);
  ASSERT_EQ(engine_->openedUrls().size(), 2u);
  EXPECT_EQ(engine_->openedUrls()[0], "https://play.google.com/store/apps/details?id=" + first);

  // The clock reaches 2.05 s here, past the first redraw but not the second, and 3.05 s after the
  // next advance.
  Advance(1.05);  // the first redraw is due
  EXPECT_EQ(engine_->pendingInvokeCount(), before + 1);
  Advance(1.0);  // and the second
  EXPECT_EQ(engine_->pendingInvokeCount(), before);
  // Which game a redraw picks is left open; the test asks that the bundle and the icon both belong
  // to the game at randomIndex.
  const AdsList& shown = kGames[static_cast<std::size_t>(promo_->randomIndex)];
  EXPECT_EQ(promo_->bundleID, shown.BundleId);
  EXPECT_EQ(promo_->myIconImage->sprite, shown.Icon);
}

TEST_F(PromoButtonTest, ARectangularButtonOnlyShowsGamesWithARectangularIcon) {
  StartWithButton(kGames, true);
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    engine_->random().InitState(seed);
    promo_->Setup();
    EXPECT_NE(promo_->bundleID, "com.example.b") << "seed " << seed;
    // The sprite must be the wide icon, so falling back to the ordinary Icon would fail here.
    EXPECT_EQ(promo_->myIconImage->sprite, kGames[static_cast<std::size_t>(promo_->randomIndex)].RectangleIcon);
  }
}

TEST_F(PromoButtonTest, NothingToShowHidesTheIconAndAClickOpensNothing) {
  StartWithButton({{"B", "b_icon", "", "com.example.b"}}, true);  // no rectangular icon anywhere
  EXPECT_FALSE(promo_->myIconImage->enabled());
  button_->Click();
  EXPECT_TRUE(engine_->openedUrls().empty());
  // The click is still reported, although there was nothing to open.
  EXPECT_EQ(Clicks(), 1u);

  // With the rectangle restriction lifted as well, the empty list alone must hide the icon and
  // clear the bundle left by an earlier Setup.
  PromoController::instance->adsList.clear();
  promo_->RectangleIcon = false;
  promo_->Setup();
  EXPECT_FALSE(promo_->myIconImage->enabled());
  EXPECT_TRUE(promo_->bundleID.empty());
}

}  // namespace
}  // namespace vg
