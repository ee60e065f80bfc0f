#pragma once

// Enumerations shared across the game. Values are fixed: several are stored or used as
// indices, so never reorder them.

enum class GAME_SCENE {
  TITLE_SCREEN = 0,
  SHOP = 1,
  INGAME = 2,
  STAGE_SELECTION = 3,
  ACHIEVEMENT = 4,
  PAUSE = 5,
  RESULT = 6,
  STAGE_CONFIRM = 7,
  EXIT_GAMESCENE = 8,
  REVIEW = 9,
  EXIT_INGAMESCENE = 10,
  LANGUAGE_SELECTION = 11,
  EPISODE_SELECTION = 12,
  EVENT_STAGE_SELECT = 13,
  MEDAL_MENU = 14,
  STORY_MENU = 15,
};

enum class POPUP_DIALOG {
  NONE = 0,
  CREDITS = 1,
  SHOP_IAP = 2,
  PROMO_LIMITED_EDITION = 3,
  DOUBLE_COIN = 4,
  ADDTIME = 5,
  EXIT_INGAMESCENE = 6,
  OUT_OFF_ENERGY = 7,
  DAILY_REWARDS = 8,
  HIDE = 9,  // a request to close the current popup; recorded as NONE
  POPUP_REWARDS = 10,
  MENU_SETTINGS = 11,
  FREE_DIAMONDS = 12,
  UNLOCK_EPISODE_NOW = 13,
  FREE_DIAMOND_CAMPAIGN = 14,
};

// Tutorial progress signal.
enum class ACTION_TYPE {
  NULL_ = 0,
  TAP_KOMPOR = 1,  // the pot was tapped to cook
  COOK_FINISH = 2,
  BASE_FOOD_READY = 3,
  TOPPING_READY = 4,
  FOOD_SERVED = 5,
  COIN_COLLECT = 6,
};

// What a rewarded ad is watched for.
enum class REWARDEDADS_TYPE {
  BONUS_COIN = 0,
  DOUBLE_COIN = 1,
  BONUS_COIN_TABUNG = 2,
};

enum class CUSTOMER_STATE {
  ENTER_POSITION = 0,
  EXIT_POSITION = 1,
  WAITING_ORDER = 2,
  HAPPY = 3,
  ANGRY = 4,
};

enum class CUSTOMER_ANIMATION {
  IDLE = 0,
  HAPPY = 1,
  ANGRY = 2,
  ANGRY_ONCE = 3,
};

// Kind of an order entry.
enum class ITEM_REQUEST_TYPE {
  PULZEN_BUNGKUS = 0,  // dish in a take-away pack
  PULZEN_MANGKOK = 1,  // dish in a bowl
  SNACK = 2,           // a drink or snack
};

// Serving container.
enum class SLOT_TYPE {
  SYROFOAM = 0,  // take-away pack
  MANGKOK = 1,   // bowl
};

// Pot state.
enum class COOK_TYPE {
  IDLE = 0,
  COOKING_START = 1,
  COOKING = 2,
  COOKING_PROGRESS = 3,
  COOKING_FINISH = 4,
};

// Shop tab of an upgrade row.
enum class UPGRADE_TYPE {
  INGREDIENT = 0,
  DRINK = 1,
  TOOL = 2,
};

// Difficulty name of a stage.
enum class GAME_TOPPING_VARIETY {
  EASY = 0,
  MEDIUM = 1,
  HARD = 2,
  INTENSE = 3,
  FULL = 4,
};

// Goal kind and time rule of a stage.
enum class GAME_MODE_VARIETY {
  COIN_inf_TIME = 0,
  COIN_limited_TIME = 1,
  SERVE_inf_TIME = 2,
  SERVE_limited_TIME = 3,
};

// Instant-loss rule of a stage.
enum class GAME_PENALTY {
  NONE = 0,
  RECYCLE_BIN = 1,
  ANGRY_CUSTOMER = 2,
};

// Why a stage was lost.
enum class FAILURE_CAUSE {
  RECYCLE_BIN = 0,
  ANGRY_CUSTOMER = 1,
  TIMES_UP = 2,
};

// In-stage flying icon.
enum class PARTICLE_ICON_TYPE {
  GOAL = 0,
  PENALTY = 1,
  TIME = 2,
  EVENT_POINT = 3,
};

enum class GAME_STATS {
  WIN = 0,
  LOSE = 1,
};

enum class Enum_Month {
  January = 0,
  February = 1,
  March = 2,
  April = 3,
  May = 4,
  June = 5,
  July = 6,
  August = 7,
  September = 8,
  October = 9,
  November = 10,
  December = 11,
};

// Equals the language's index in the localization service's list.
enum class EnumLanguage {
  Indonesia = 0,
  English = 1,
};

// Kind of currency; coins are held per episode, diamonds are shared by all episodes.
enum class CURRENCIES_TYPE {
  COIN = 0,
  DIAMOND = 1,
  HEARTH = 2,
};
