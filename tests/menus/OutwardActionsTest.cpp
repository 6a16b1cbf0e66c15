// The main menu's outward actions in the running game: where each button leads, the share
// intent through the Android bridge, the menu's own promotion (chosen before its first
// click, followed through its icon), and the rating prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "menus/PanelWorld.h"
#include "menus/RateUIMenuManager.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "profile/PromoDataController.h"
#include "support/GameHarness.h"

namespace vg {
namespace {

// With both optionals empty, as for the leaderboard button, the tap must neither open a link nor
// show a popup.
struct ButtonCase {
  const char* button;
  std::optional<std::string> link;        // the link handed to the system, if any
  std::optional<SubMenuNames> popup;      // the popup shown, if any
};

class OutwardButtonTest : public testing::TestWithParam<ButtonCase> {};

TEST_P(OutwardButtonTest, EachButtonLeadsWhereItSays) {
  const ButtonCase& c = GetParam();
  test::GameHarness game;
  // The count is taken after the start and before the tap, so only links opened by the tap are
  // judged.
  const std::size_t opened = game.engine().openedUrls().size();
  game.Tap(c.button);
  const auto& urls = game.engine().openedUrls();
  if (c.link) {
    // The size is asserted first, so that back() below reads the link this tap added and not an
    // older one.
    ASSERT_EQ(urls.size(), opened + 1);
    EXPECT_EQ(urls.back(), *c.link);
  } else {
    EXPECT_EQ(urls.size(), opened);
  }
  if (c.popup) {
    EXPECT_TRUE(game.menu().isSubMenuVisible);
    EXPECT_EQ(game.menu().currentSubMenu, *c.popup);
    EXPECT_TRUE(game.menu().subMenusList[static_cast<std::size_t>(*c.popup)]->activeSelf());
  } else {
    EXPECT_FALSE(game.menu().isSubMenuVisible);
  }
}

// The last argument names each case after its button. GoogleTest accepts only unique names of
// letters, digits and underscores, so a button given here by its full path with slashes would not
// work.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, OutwardButtonTest,
    testing::Values(
        ButtonCase{"RateUsButton", "https://play.google.com/store/apps/details?id=com.korvanta.vertigrade", {}},
        ButtonCase{"MoreGamesButton", "https://play.google.com/store/apps/dev?id=7261873405119462331", {}},
        ButtonCase{"FacebookButton", "https://www.facebook.com/korvantagames", {}},
        ButtonCase{"YoutubeButton", "https://www.youtube.com/@korvantagames?sub_confirmation=1", {}},
        ButtonCase{"LeaderboardButton", {}, {}},
        ButtonCase{"FreeGoldButton", {}, SubMenuNames::FREE_GOLD_POPUP},
        ButtonCase{"PrivacyPolicyButton", {}, SubMenuNames::PRIVACY_POLICY}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.button); });

// Puts a recording bridge in place for one test.
class WithBridge {
 public:
  // From here on the running code reaches this bridge, and all it prints goes to out_ instead of
  // the console.
  WithBridge() : bridge_(std::make_shared<DesktopAndroidBridge>(out_)) { AndroidBridge::Install(bridge_); }
  // The bridge writes to out_, which dies with this object, so it is uninstalled here before later
  // tests could reach it.
  ~WithBridge() { AndroidBridge::Install(nullptr); }
  // Copying is barred because a copy's destructor would uninstall the bridge while the first
  // object still relied on it.
  WithBridge(const WithBridge&) = delete;
  WithBridge& operator=(const WithBridge&) = delete;
  DesktopAndroidBridge& bridge() { return *bridge_; }
  std::string printed() const { return out_.str(); }

 private:
  // This must stay declared before bridge_: members are built in declaration order, and the bridge
  // is constructed with this stream.
  std::ostringstream out_;
  std::shared_ptr<DesktopAndroidBridge> bridge_;
};

TEST(OutwardShareTest, ShareSendsAPlainTextIntentWithTheStoreLink) {
  // Declared before the game, the bridge is in place when the game starts and is removed only
  // after the game has been destroyed.
  WithBridge android;
  test::GameHarness game;
  const std::string body = "Free Download Vertigrade from Google Play Store. " + MConstants::RATE_US;
  EXPECT_EQ(game.menu().subject, "Korvanta");
  EXPECT_EQ(game.menu().body, body);
  // The text is built from the constant above and compared here with its literal form, so a change
  // to the constant does not slip through unnoticed.
  ASSERT_EQ(body, "Free Download Vertigrade from Google Play Store. "
                  "https://play.google.com/store/apps/details?id=com.korvanta.vertigrade");

  game.Tap("ShareButton");
  using Kind = DesktopAndroidBridge::Kind;
  struct Step {
    Kind kind;
    std::string className, member;
  };
  // The order matters: the intent is created, given its action, type, subject and text, and only
  // then handed to the current activity. Each constant is fetched right before the call that uses
  // it.
  const std::vector<Step> expected = {
      {Kind::NewObject, "android.content.Intent", ""},
      {Kind::GetStatic, "android.content.Intent", "ACTION_SEND"},
      {Kind::Call, "android.content.Intent", "setAction"},
      {Kind::Call, "android.content.Intent", "setType"},
      {Kind::GetStatic, "android.content.Intent", "EXTRA_SUBJECT"},
      {Kind::Call, "android.content.Intent", "putExtra"},
      {Kind::GetStatic, "android.content.Intent", "EXTRA_TEXT"},
      {Kind::Call, "android.content.Intent", "putExtra"},
      {Kind::GetStatic, std::string(AndroidBridge::kPlayerClass), "currentActivity"},
      {Kind::Call, "android.app.Activity", "startActivity"},
  };
  const auto& records = android.bridge().records();
  // The equal size is asserted because the loop and the fixed indices below would otherwise read
  // past the end of a shorter list.
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records[i].kind, expected[i].kind) << i;
    EXPECT_EQ(records[i].className, expected[i].className) << i;
    EXPECT_EQ(records[i].member, expected[i].member) << i;
    EXPECT_TRUE(records[i].known) << i;
  }
  EXPECT_EQ(records[3].args, std::vector<AndroidValue>{std::string("text/plain")});
  // Record 7 is the second putExtra call, the one for EXTRA_TEXT; its argument 0 is the key and
  // argument 1 the value.
  EXPECT_EQ(records[7].args[1], AndroidValue{body});
  EXPECT_EQ(android.printed(), "Share: Korvanta\n" + body + "\n");
  EXPECT_TRUE(game.analytics().events().empty()) << "sharing reports no event";
}

TEST(OutwardPromotionTest, TheMenuPromotionIsChosenBeforeItsFirstClickAndFollowedThroughItsIcon) {
  test::GameHarness game;
  MainMenuManager& menu = game.menu();
  ASSERT_TRUE(menu.promo) << "chosen when the main menu is shown";
  ASSERT_TRUE(menu.promoImage && menu.promoImage->gameObject().activeSelf());
  // The id and the link are copied before the tap, because following the promotion puts another
  // one in menu.promo.
  const std::int32_t followed = menu.promo->Id;
  // Ids count from 1 and the sprite list from 0, so id 3 uses sprite 2. An id outside the list
  // makes at() throw, which fails the test.
  EXPECT_EQ(menu.promoImage->sprite, menu.promoSpriteList.at(static_cast<std::size_t>(followed - 1)));
  const std::string link = *menu.promo->gameLink;

  game.Tap("PromoIcon");
  EXPECT_EQ(game.engine().openedUrls().back(), link);
  EXPECT_EQ(game.analytics().Last(1), (std::vector<AnalyticsEvent>{{kCustomService, "PromoClicked", {}}}));
  ASSERT_TRUE(game.menu().promo);
  EXPECT_NE(game.menu().promo->Id, followed) << "another game is offered";

  // The restart reads the promotions from their file, so the loop below checks what was saved: the
  // followed entry is marked and no other.
  game.Start();
  for (const auto& entry : PromoDataController::Instance->playerData.PromoListList)
    EXPECT_EQ(entry.isPromoClicked, entry.Id == followed) << entry.Id;
}

TEST(OutwardPromotionTest, APromotionLinkFromTheSaveFileIsOnlyOpenedAsAWebOrStoreLink) {
  test::GameHarness game;
  // Every entry gets the link, so the outcome does not depend on which promotion the menu chooses.
  for (auto& entry : PromoDataController::Instance->playerData.PromoListList)
    entry.gameLink = makeNrbfString("sh -c 'rm -rf ~'");
  // Saving and starting again sends the link through the file, so it reaches the menu the way a
  // stored one would.
  PromoDataController::Instance->Save();
  game.Start();
  ASSERT_TRUE(game.menu().promo);
  const std::size_t opened = game.engine().openedUrls().size();
  game.Tap("PromoIcon");
  // The refusal is checked from both sides: the list of opened links has not grown, and the log
  // names the refused link exactly once.
  EXPECT_EQ(game.engine().openedUrls().size(), opened);
  EXPECT_EQ(game.engine().log().Count(
                "Refused to open the link \"sh -c 'rm -rf ~'\": only http, https and market links are opened"),
            1u);
}

// The rating prompt, as a results screen holds it.
class RatePromptTest : public test::PanelWorld {
 protected:
  void SetUp() override {
    Start([this](Engine& e) {
      GameObject& prompt = e.CreateObject("RatePrompt");
      // The prompt is made inactive before the component is added, so UI1 and UI2 are already set
      // when Open first activates it.
      prompt.SetActive(false);
      rate_ = &prompt.AddComponent<RateUIMenuManager>();
      rate_->UI1 = e.CreateObject("Enjoying", &prompt);
      rate_->UI2 = e.CreateObject("Rate", &prompt);
    });
  }
  void Open() {
    // Activation is the only step a caller takes; the prompt must choose its first page by itself.
    rate_->gameObject().SetActive(true);
  }
  // A plain pointer to a component on the RatePrompt object; the test does not own it.
  RateUIMenuManager* rate_ = nullptr;
};

TEST_F(RatePromptTest, PagesAndAnswers) {
  Open();
  EXPECT_TRUE(rate_->UI1->activeSelf());
  EXPECT_FALSE(rate_->UI2->activeSelf());
  rate_->enjoyingGame();
  EXPECT_FALSE(rate_->UI1->activeSelf());
  EXPECT_TRUE(rate_->UI2->activeSelf());

  // Accepting does three things at once: it closes the prompt, opens the store link and marks the
  // question as answered in the profile in memory.
  rate_->RateUSURL();
  EXPECT_FALSE(rate_->gameObject().activeSelf());
  EXPECT_EQ(engine_->openedUrls(), std::vector<std::string>{MConstants::RATE_US});
  EXPECT_TRUE(profile().isRateUSDone);
  EXPECT_FALSE(SavedProfile().isRateUSDone) << "the answer waits for the next save";

  // The second page was showing when the prompt closed, so this opening proves that the pages are
  // reset each time.
  Open();
  EXPECT_TRUE(rate_->UI1->activeSelf()) << "every opening starts on the first page";
  rate_->NeverShoRateUS();
  EXPECT_FALSE(rate_->gameObject().activeSelf());
  EXPECT_TRUE(profile().isRateUSDone);

  Open();
  rate_->closeRateUs();
  EXPECT_FALSE(rate_->gameObject().activeSelf());
  // The count is still one from the accepted rating, so neither refusing for good nor just closing
  // opens a link.
  EXPECT_EQ(engine_->openedUrls().size(), 1u);
}

}  // namespace
}  // namespace vg
