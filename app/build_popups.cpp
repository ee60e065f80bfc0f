/*
 * Builds the popup dialogs that lie over the menus and the stage, all as children of one holder.
 * Each builder here gets a card from PopupCard, fills it, binds its buttons, gives the panel to
 * UIMenu, and records in StallScene which button closes it. The buttons act either through
 * RequestPopup or through an operation of the stage, the HUD or a component on the panel.
 * BuildPopups runs the builders in drawing order. The stage manager, HUD, coin bar and settings
 * are taken from StallScene while building, so they have to be there first.
 */
#include <string>
#include <utility>

#include "app/build_episodes.h"
#include "app/build_screens.h"
#include "app/build_stage_select.h"
#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "core/audio_manager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/promotion_page.h"
#include "screens/ui_bonus_diamond.h"
#include "screens/ui_coin.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_in_game.h"
#include "screens/ui_menu.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_settings.h"
#include "screens/ui_shop_iap.h"
#include "screens/update_pivot.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

// A plain function, so it can be passed directly as a button's handler. It requests the change and
// does not touch a panel; handlers that want a particular sound call RequestPopup themselves with
// the sound's name.
void Hide() { RequestPopup(POPUP_DIALOG::HIDE); }

// Records the popup, its panel and the button that dismisses it as one entry, so code holding the
// list can find the right button for a popup. That button need not be a cross: the reward
// registers OK and the leave dialog registers Stay.
void AddClose(StallScene& scene, POPUP_DIALOG popup, engine::GameObject* panel,
              engine::GameObject* close) {
  scene.popupCloses.push_back(StallScene::PopupClose{popup, panel, close});
}

// A diamond price on a button: the diamond, then the amount.
engine::Text* DiamondPrice(engine::Scene& s, engine::GameObject* button, float width,
                           std::string amount) {
  // The diamond sits 0.35 in from the left edge and the label gives up 0.8 of the width to make
  // room. On a button 3.0 wide the diamond ends at -0.94 and the label starts at -0.9.
  Picture(s, "Diamond", button, "menu/diamond", Vector3{-width * 0.5f + 0.35f, 0.0f, 0.0f},
          Vector2{0.42f, 0.42f});
  // The label is returned so that a price that can change may be rewritten later; callers with a
  // fixed price ignore it.
  return Label(s, "Price", button, Vector3{0.2f, 0.0f, 0.0f}, Vector2{width - 0.8f, 0.5f}, 26.0f,
               C::kLight, TextAlignment::Center, std::move(amount));
}

// The extra-time popup: the price, the buy and the ad buttons, and the close button, bound
// to the stage's extra-time operations. Its diamond counter shows beside it, at the coin
// bar's height.
void BuildExtraTime(engine::Scene& s, engine::GameObject* popups, StallScene& scene, UIMenu& menu,
                    engine::GameObject& diamondPill) {
  // The same size goes to PopupCard and to CloseButton, so the close button is placed for the card
  // that is really drawn. Change it here only.
  constexpr Vector2 kCard{7.0f, 4.0f};
  PopupParts parts = PopupCard(s, "ExtraTime", popups, kCard, "Menu_ExtraTime_Title");
  // The component is on the holder and not on this panel, so BuildPopups must have added it before
  // this call; the pointer is used below without a check.
  auto* extraTime = popups->GetComponent<UIExtraTime>();
  // Read once and copied into the handlers. Without a stage manager the popup is still built, but
  // its three buttons do nothing.
  StageManager* stage = scene.stageManager.Get();
  Picture(s, "Hourglass", parts.card, "menu/hourglass", Vector3{-2.3f, 0.5f, 0.0f},
          Vector2{1.1f, 1.1f});
  TermLabel(s, "Offer", parts.card, Vector3{0.6f, 0.5f, 0.0f}, Vector2{4.6f, 0.9f}, 30.0f, C::kInk,
            "Menu_ExtraTime_Add");
  constexpr float kButtonW = 3.0f;
  engine::GameObject* buy =
      Tappable(s, "BuyButton", parts.card, "menu/button_green", Vector3{-1.65f, -1.0f, 0.0f},
               Vector2{kButtonW, 0.85f}, [stage] {
                 if (stage != nullptr) stage->PurchaseAddExtratimeWithDiamond();
               });
  TermLabel(s, "Caption", parts.card, Vector3{-1.65f, -0.38f, 0.0f}, Vector2{kButtonW, 0.36f},
            20.0f, C::kSoftInk, "Menu_ExtraTime_Buy");
  // Only the starting text; the component keeps the label so that it can show the current price.
  extraTime->_tCost = DiamondPrice(s, buy, kButtonW, "- 5");
  // This button's price can change during a stage, so the look component is given the source of
  // the price. The exchange's buttons below have fixed prices and get a number instead.
  auto* afford = buy->AddComponent<DiamondPriceLook>();
  afford->_face = buy->GetComponent<engine::Image>();
  afford->_extraTime = extraTime;
  engine::GameObject* ad = Tappable(s, "AdButton", parts.card, "menu/button_blue",
                                    Vector3{1.65f, -1.0f, 0.0f}, Vector2{kButtonW, 0.85f}, [stage] {
                                      if (stage != nullptr) stage->AddTimeShowRewardedAds();
                                    });
  Picture(s, "Tv", ad, "menu/tv", Vector3{-kButtonW * 0.5f + 0.35f, 0.0f, 0.0f},
          Vector2{0.42f, 0.42f});
  // The caption gives up 1.2 of the button's width, which leaves room for the television on the
  // left and the diamond on the right.
  TermLabel(s, "Caption", ad, Vector3{0.05f, 0.0f, 0.0f}, Vector2{kButtonW - 1.2f, 0.5f}, 20.0f,
            C::kLight, "Menu_ExtraTime_Ad");
  Picture(s, "Diamond", ad, "menu/diamond", Vector3{kButtonW * 0.5f - 0.35f, 0.0f, 0.0f},
          Vector2{0.42f, 0.42f});
  // Closing goes through the stage and not through Hide, as buying and the ad do, so the stage
  // learns how the offer ended.
  engine::GameObject* close = CloseButton(s, parts.card, kCard, [stage] {
    if (stage != nullptr) stage->CloseAddTime();
  });
  menu._UIAddTime = parts.panel;
  AddClose(scene, POPUP_DIALOG::ADDTIME, parts.panel, close);
  scene.extraTimePopup = extraTime;
  scene.buyTimeButton = buy;
  scene.adTimeButton = ad;

  // The diamond counter: the coin bar's diamond pill again, above the dim, at the bar's
  // height. It stays up after the popup until the screen changes, so it stands in the
  // middle, on a board that covers the stall's sign, clear of the HUD's buttons.
  engine::GameObject* counter =
      Node(s, "DiamondCounter", popups, Vector3{0.0f, diamondPill.transform().position().y, 0.0f});
  // The counter hangs on the holder and not on the popup's panel, so hiding the panel leaves it
  // visible. The board is created first and so lies behind the pill.
  Picture(s, "Board", counter, "menu/diamond_board", Vector3{}, Vector2{2.7f, 0.6f});
  Picture(s, "Pill", counter, "menu/pill", Vector3{},
          Vector2{MenuLayout::kDiamondPillW, MenuLayout::kPillH});
  Picture(s, "Icon", counter, "menu/diamond",
          Vector3{-MenuLayout::kDiamondPillW * 0.5f + 0.3f, 0.0f, 0.0f}, Vector2{0.42f, 0.42f});
  engine::Text* amount = Label(s, "Amount", counter, Vector3{0.2f, 0.0f, 0.0f},
                               Vector2{MenuLayout::kDiamondPillW - 0.75f, 0.42f}, 24.0f, C::kCream,
                               TextAlignment::Right);
  // Reserved once so that later amounts of up to 24 characters need no new allocation.
  amount->text.reserve(24);
  // The coin bar treats this as its second diamond label. Without a coin bar the link is left out,
  // and the fill component added below still has the label.
  if (UICoin* coins = scene.coinBar.Get()) coins->_tDiamond2 = amount;
  // The address of the pill's transform is kept, so the pill must live as long as the counter.
  counter->AddComponent<UpdatePivot>()->_pivot = &diamondPill.transform();
  // The coin bar is off in play, so the counter keeps its own amount up to date.
  counter->AddComponent<DiamondCounterFill>()->_amount = amount;
  menu._UIDiamond = counter;
  scene.diamondCounter = counter;
}

// The settings popup: the first settings set and the close button.
void BuildSettingsPopup(engine::Scene& s, engine::GameObject* popups, StallScene& scene,
                        UIMenu& menu, UISettings& settings) {
  constexpr Vector2 kCard{6.6f, 4.0f};
  PopupParts parts = PopupCard(s, "MenuSettings", popups, kCard, "Menu_Settings");
  BuildSettingsSet(s, parts.card, scene, settings, 0);
  engine::GameObject* close = CloseButton(s, parts.card, kCard, Hide);
  menu._UIMenuSettings = parts.panel;
  AddClose(scene, POPUP_DIALOG::MENU_SETTINGS, parts.panel, close);
}

// The exchange: three packs of coins for diamonds.
void BuildExchange(engine::Scene& s, engine::GameObject* popups, StallScene& scene, UIMenu& menu) {
  constexpr Vector2 kCard{8.0f, 4.4f};
  PopupParts parts = PopupCard(s, "ShopIap", popups, kCard, "Menu_Exchange_Title");
  auto* exchange = parts.panel->AddComponent<UIShopIap>();
  using Buy = void (UIShopIap::*)();
  // The entries pair with UIShopIap::kPacks by index. If only one of the two lists were reordered,
  // a button would show one pack and buy another.
  constexpr Buy kBuys[] = {&UIShopIap::BuyCoin1, &UIShopIap::BuyCoin2, &UIShopIap::BuyCoin3};
  for (int i = 0; i < 3; ++i) {
    const UIShopIap::Pack& pack = UIShopIap::kPacks[i];
    // The cards stand at x = -2.55, 0 and 2.55. At 2.3 wide they leave gaps of 0.25, and the row
    // ends at 3.7 on both sides, inside the card's half width of 4.0.
    const float x = -2.55f + 2.55f * static_cast<float>(i);
    engine::GameObject* card = Node(s, "Pack", parts.card, Vector3{x, -0.15f, 0.0f});
    Picture(s, "Face", card, "menu/pack_card", Vector3{}, Vector2{2.3f, 3.0f});
    // The stack grows with the pack: 0.9, 1.05 and 1.2.
    Picture(s, "Coins", card, "menu/coin_stack", Vector3{0.0f, 0.8f, 0.0f},
            Vector2{0.9f + 0.15f * static_cast<float>(i), 0.9f + 0.15f * static_cast<float>(i)});
    Label(s, "Amount", card, Vector3{0.0f, 0.0f, 0.0f}, Vector2{2.2f, 0.5f}, 30.0f, C::kInk,
          TextAlignment::Center, pack.rewardText);
    // The handler runs long after the loop has ended, so it captures its own copy of the member
    // pointer and does not refer to the loop's index.
    const Buy buy = kBuys[i];
    engine::GameObject* button =
        Tappable(s, "BuyButton", card, "menu/button_gold", Vector3{0.0f, -0.95f, 0.0f},
                 Vector2{1.9f, 0.7f}, [exchange, buy] { (exchange->*buy)(); });
    // The cast drops any fraction, while the look component below compares with the pack's own
    // value. Prices must be whole numbers for the label and the check to agree.
    DiamondPrice(s, button, 1.9f, std::to_string(static_cast<int>(pack.diamonds)));
    auto* afford = button->AddComponent<DiamondPriceLook>();
    afford->_face = button->GetComponent<engine::Image>();
    afford->_price = pack.diamonds;
    scene.packButtons[static_cast<std::size_t>(i)] = button;
  }
  engine::GameObject* close = CloseButton(s, parts.card, kCard, Hide);
  menu._UIShopIAP = parts.panel;
  AddClose(scene, POPUP_DIALOG::SHOP_IAP, parts.panel, close);
  scene.exchange = exchange;
}

// The promotion of our other game: three pages turning by themselves, the store button.
void BuildPromotion(engine::Scene& s, engine::GameObject* popups, StallScene& scene, UIMenu& menu,
                    const std::string& storeLink) {
  constexpr Vector2 kCard{7.2f, 4.6f};
  PopupParts parts = PopupCard(s, "Promotion", popups, kCard, "Menu_Promo_Title");
  auto* promotion = parts.panel->AddComponent<PromotionPage>();
  // OpenLink has only the component to work from, so the link is stored there and not in the
  // button's handler.
  promotion->_storeUrl = storeLink;
  engine::GameObject* viewport = Node(s, "Pages", parts.card, Vector3{0.0f, 0.35f, 0.0f});
  auto* pages = viewport->AddComponent<engine::PagedScrollView>();
  engine::GameObject* content = Node(s, "Content", viewport);
  pages->content = &content->transform();
  // Pages are a screen's width apart although a page is only 6.2 wide. The next page's left edge
  // is then at 12.8 - 3.1 = 9.7, beyond the screen's edge at 6.4, so a resting page shows no
  // neighbour.
  pages->pageWidth = 12.8f;
  struct Page {
    const char* picture;
    const char* term;
  };
  // Picture and text are kept together per page. A further page needs an entry here and a higher
  // bound in the loop below.
  constexpr Page kPages[] = {{"menu/promo_cart", "Menu_Promo_Page1"},
                             {"menu/promo_cendol", "Menu_Promo_Page2"},
                             {"menu/promo_star", "Menu_Promo_Page3"}};
  for (int i = 0; i < 3; ++i) {
    // The pages start at x = 0, 12.8 and 25.6 within the content, which is what the scroll view's
    // page width expects.
    engine::GameObject* page =
        Node(s, "Page", content, Vector3{pages->pageWidth * static_cast<float>(i), 0.0f, 0.0f});
    // The face catches the pointer, so a swipe can begin anywhere on the page.
    Picture(s, "Face", page, "menu/promo_page", Vector3{}, Vector2{6.2f, 2.5f}, true);
    Picture(s, "Picture", page, kPages[i].picture, Vector3{-2.15f, 0.0f, 0.0f},
            Vector2{1.3f, 1.3f});
    TermLabel(s, "Text", page, Vector3{0.75f, 0.0f, 0.0f}, Vector2{4.3f, 2.2f}, 26.0f, C::kInk,
              kPages[i].term);
  }
  // The promotion component turns the pages through this view, the same one that the player
  // swipes.
  promotion->_scrollSnap = pages;
  engine::GameObject* store = CaptionButton(
      s, "StoreButton", parts.card, "menu/button_gold", Vector3{0.0f, -1.65f, 0.0f},
      Vector2{3.4f, 0.7f}, "Menu_Promo_Store", 24.0f, [promotion] { promotion->OpenLink(); });
  engine::GameObject* close = CloseButton(s, parts.card, kCard, Hide);
  menu._UIPopUpPromo = parts.panel;
  AddClose(scene, POPUP_DIALOG::PROMO_LIMITED_EDITION, parts.panel, close);
  scene.promotion = promotion;
  scene.storeButton = store;
}

// About the game (no people named).
void BuildCredits(engine::Scene& s, engine::GameObject* popups, StallScene& scene, UIMenu& menu) {
  constexpr Vector2 kCard{6.4f, 3.8f};
  PopupParts parts = PopupCard(s, "Credits", popups, kCard, "Menu_Credits_Title");
  Picture(s, "Bowl", parts.card, "menu/bowl", Vector3{-2.3f, 0.0f, 0.0f}, Vector2{1.2f, 1.2f});
  TermLabel(s, "Text", parts.card, Vector3{0.6f, -0.1f, 0.0f}, Vector2{4.6f, 2.4f}, 26.0f, C::kInk,
            "Menu_Credits_Text");
  // Does the same as Hide but names the OK sound.
  engine::GameObject* close =
      CloseButton(s, parts.card, kCard, [] { RequestPopup(POPUP_DIALOG::HIDE, "sfxButtonOK"); });
  menu._UICredits = parts.panel;
  AddClose(scene, POPUP_DIALOG::CREDITS, parts.panel, close);
}

// The free-diamond campaign and its claim.
void BuildCampaign(engine::Scene& s, engine::GameObject* popups, StallScene& scene, UIMenu& menu) {
  constexpr Vector2 kCard{6.4f, 4.0f};
  PopupParts parts = PopupCard(s, "FreeDiamondsCampaign", popups, kCard, "Menu_Campaign_Title");
  // The component sits on the panel, and the claim button only forwards to it, so the rules of the
  // claim stay in one place.
  auto* campaign = parts.panel->AddComponent<UIBonusDiamond>();
  Picture(s, "Gift", parts.card, "menu/gift", Vector3{-2.2f, 0.35f, 0.0f}, Vector2{1.3f, 1.3f});
  TermLabel(s, "Text", parts.card, Vector3{0.7f, 0.35f, 0.0f}, Vector2{4.4f, 1.6f}, 24.0f, C::kInk,
            "Menu_Campaign_Text");
  engine::GameObject* claim =
      CaptionButton(s, "ClaimButton", parts.card, "menu/button_gold", Vector3{0.0f, -1.2f, 0.0f},
                    Vector2{2.6f, 0.75f}, "Menu_Campaign_Claim", 26.0f,
                    [campaign] { campaign->ButtonClaimFreeDiamond(); });
  engine::GameObject* close = CloseButton(s, parts.card, kCard, Hide);
  menu._UIFreeDiamondsCampaign = parts.panel;
  AddClose(scene, POPUP_DIALOG::FREE_DIAMOND_CAMPAIGN, parts.panel, close);
  scene.campaign = campaign;
  scene.claimButton = claim;
}

// Leaving the stage from the pause panel: what was collected is kept, the stage is not
// won. Stay goes back to the pause panel.
void BuildLeaveStage(engine::Scene& s, engine::GameObject* popups, StallScene& scene,
                     UIMenu& menu) {
  constexpr Vector2 kCard{6.4f, 3.4f};
  PopupParts parts = PopupCard(s, "ExitInGame", popups, kCard, "Hud_Leave_Title");
  TermLabel(s, "Note", parts.card, Vector3{0.0f, 0.35f, 0.0f}, Vector2{5.8f, 0.9f}, 24.0f, C::kInk,
            "Hud_Leave_Note");
  // Taken once and captured by both buttons; without a HUD they do nothing.
  UIInGame* hud = scene.inGameHud.Get();
  engine::GameObject* leave =
      CaptionButton(s, "LeaveButton", parts.card, "menu/button_red", Vector3{-1.5f, -0.9f, 0.0f},
                    Vector2{2.6f, 0.75f}, "Hud_Leave_Yes", 26.0f, [hud] {
                      if (hud != nullptr) hud->ButtonExit();
                    });
  engine::GameObject* stay =
      CaptionButton(s, "StayButton", parts.card, "menu/button_green", Vector3{1.5f, -0.9f, 0.0f},
                    Vector2{2.6f, 0.75f}, "Hud_Leave_No", 26.0f, [hud] {
                      if (hud != nullptr) hud->ButtonCancelExitInGame();
                    });
  menu._UIExitIngameScreen = parts.panel;
  // There is no cross on this card, so Stay is recorded as the closing button. Code that dismisses
  // the popup through the list therefore returns to the pause panel and never leaves the stage.
  AddClose(scene, POPUP_DIALOG::EXIT_INGAMESCENE, parts.panel, stay);
  scene.leaveConfirmButton = leave;
  scene.leaveCancelButton = stay;
}

// The reward: the currency's icon and the amount, revealed on every show; OK or a tap on
// the dim closes it.
void BuildReward(engine::Scene& s, engine::GameObject* popups, StallScene& scene, UIMenu& menu) {
  constexpr Vector2 kCard{5.2f, 3.6f};
  PopupParts parts = PopupCard(s, "Reward", popups, kCard, "Menu_Reward_Title");
  auto* reward = parts.panel->AddComponent<UIPopUpReward>();
  auto* anim = parts.panel->AddComponent<engine::Animator>();
  // The trigger starts Reveal, which has a length of 0.35 and then passes to Shown through its
  // exit transition, without a second trigger. The trigger's name is matched as text, so the
  // spelling here and where it is set must stay the same.
  anim->AddState("Reveal", 0.35f, false);
  anim->AddState("Shown", 0.0f, true);
  anim->AddTransition("", "Reveal", "tiggerPlay");
  anim->AddExitTransition("Reveal", "Shown");
  reward->_anim = anim;
  // The card's pop-in uses the same animator as the reward, so the card and its contents follow
  // one state. PopupCard must have put a PopIn on the card, since the result is used unchecked.
  parts.card->GetComponent<PopIn>()->_anim = anim;
  // The dim gets a button of its own here; the other popups in this file add none, so a tap beside
  // their cards is given no closing action here.
  parts.dim->AddComponent<engine::Button>()->onClick.AddListener(Hide);

  Picture(s, "Sparkles", parts.card, "menu/sparkles", Vector3{-1.9f, 0.85f, 0.0f},
          Vector2{0.7f, 0.7f});
  engine::GameObject* shown = Node(s, "Reward", parts.card, Vector3{0.0f, 0.25f, 0.0f});
  reward->_rewardObject = shown;
  reward->_rewardSprites = {"stage/reward_coin", "stage/reward_diamond", "stage/reward_heart"};
  // The diamond is only the starting picture, and the amount below starts without text; the
  // component holds both, along with the list of pictures, to fill in per reward.
  reward->_rewardImage = Picture(s, "Icon", shown, "stage/reward_diamond",
                                 Vector3{-1.2f, 0.0f, 0.0f}, Vector2{1.1f, 1.1f});
  reward->_rewardText = Label(s, "Amount", shown, Vector3{0.55f, 0.0f, 0.0f}, Vector2{2.6f, 0.9f},
                              56.0f, C::kInk, TextAlignment::Center);
  engine::GameObject* ok =
      CaptionButton(s, "OkButton", parts.card, "menu/button_green", Vector3{0.0f, -1.15f, 0.0f},
                    Vector2{2.2f, 0.7f}, "Menu_OK", 26.0f,
                    [] { RequestPopup(POPUP_DIALOG::HIDE, "sfxButtonOK"); });
  menu._UIPopUpRewards = parts.panel;
  // OK is the recorded closing button; the tap on the dim is a second way to the same request.
  AddClose(scene, POPUP_DIALOG::POPUP_REWARDS, parts.panel, ok);
  scene.rewardPopup = reward;
  scene.rewardOkButton = ok;
  scene.rewardDim = parts.dim;
}

}  // namespace

// The holder must be in the scene already, and the diamond pill must be built and placed, because
// the extra-time counter copies its height.
void BuildPopups(engine::Engine& engine, StallScene& scene, engine::GameObject* popups,
                 UIMenu& menu, engine::GameObject& diamondPill, const std::string& storeLink) {
  engine::Scene& s = engine.scene();
  // Every stage start resets the price, whichever popup is up: the holder stays active.
  popups->AddComponent<UIExtraTime>();

  // Back to front; the reward opens over the extra-time popup, so it comes last.
  BuildCredits(s, popups, scene, menu);
  BuildExchange(s, popups, scene, menu);
  BuildPromotion(s, popups, scene, menu, storeLink);
  // An empty node without a card or a recorded closing button. It gives the menu a real object for
  // this popup and keeps the slot's place in the drawing order; the daily rewards below are
  // handled the same way.
  menu._UIDoubleCoin = Node(s, "DoubleCoin", popups);
  BuildLeaveStage(s, popups, scene, menu);
  menu._UIDailyRewards = Node(s, "DailyRewards", popups);
  BuildStageSelectPopups(s, popups, scene, menu);
  BuildUnlockOffer(s, popups, scene, menu);
  // Without settings in the scene this popup is skipped, so the menu's field for it and its entry
  // in the closing list are not set here.
  if (UISettings* settings = scene.settings.Get()) {
    BuildSettingsPopup(s, popups, scene, menu, *settings);
  }
  BuildCampaign(s, popups, scene, menu);
  // Comes after the other dialogs so that its counter is drawn over them, and before the reward,
  // which has to cover both the popup and the counter.
  BuildExtraTime(s, popups, scene, menu, diamondPill);
  BuildReward(s, popups, scene, menu);
}

}  // namespace app
