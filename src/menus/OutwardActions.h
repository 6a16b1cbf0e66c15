// The main menu's outward actions: store and social pages, the leaderboard and free-gold
// buttons, the privacy policy, the share intent and the menu's own promotion. Each does
// its effect and then reports its analytics event.
#pragma once

namespace vg {

class MainMenuManager;

struct OutwardActions {
  static void RateUs(MainMenuManager& menu);
  static void MoreGames(MainMenuManager& menu);
  static void FB(MainMenuManager& menu);
  static void youtubeSub(MainMenuManager& menu);
  static void ShowLeaderBoard(MainMenuManager& menu);
  static void AdGold(MainMenuManager& menu);
  static void PrivacyPolicyGame(MainMenuManager& menu);
  // Sends the share text as a plain-text intent through the Android bridge.
  static void shareText(MainMenuManager& menu);
  static void PromoteGame(MainMenuManager& menu);
  static void refreshPromoData(MainMenuManager& menu);
};

}  // namespace vg
