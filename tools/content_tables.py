#!/usr/bin/env python3
"""Writes the game's content tables (data/*.json) and the item pictures
(data/sprites/catalog.json).

The shop's price rule is restated below (upgrade_cost, sale_price) for the economy model;
the samples it gives for every upgrade row go to tools/shop_price_samples.json, which the
shop's tests check the game's own rule against, so the two cannot drift apart.

The upgrade rows and pictures are written out by hand below; the stage rows, the
savings goals and the savings ladder follow from a small model of a player's
economy, so that star targets and savings goals stay reachable when prices or
costs change. Run from anywhere:  python3 tools/content_tables.py
"""

import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"

# How the shop prices a row at saved level L (coins; levels 6 and up cost diamonds).
SALE_MULTIPLIER = 1.5


def upgrade_cost(cost, level):
    return cost * (2.0 + 0.2 * level) * (2 * level - 1)


def sale_price(price, level):
    return SALE_MULTIPLIER * price * level


# ---------------------------------------------------------------------------
# Upgrade rows. Per episode the ingredient rows are: the dish (its price is the
# base price of every dish), the broth, then toppings 0-8 in topping-slot order;
# the drink rows are drinks 0-2. Keys name the item's picture.
# ---------------------------------------------------------------------------


def item(key, name, name_en, price, desc, desc_en, unlock=None, cost=None):
    return {"key": key, "name": name, "name_en": name_en, "price": price,
            "desc": desc, "desc_en": desc_en, "unlock": unlock, "cost": cost}


EPISODES = [
    {
        "chapter": 1,
        "dish": item("bubur_ayam_mangkok", "Bubur Ayam", "Chicken Porridge", 1000,
                     "Harga dasar setiap porsi bubur, di mangkok maupun bungkus.",
                     "Base price of every serving, in a bowl or a take-away pack.",
                     unlock=1, cost=6000),
        "broth": item("kuah_kuning", "Kuah Kuning", "Yellow Broth", 300,
                      "Kuah kuning gurih yang disiram di atas bubur.",
                      "Savoury yellow broth poured over the porridge.", unlock=25),
        "toppings": [
            item("ceker_ayam", "Ceker Ayam", "Chicken Feet", 250,
                 "Ceker empuk berbumbu kecap manis.", "Tender chicken feet in sweet soy.",
                 unlock=1),
            item("telur", "Telur", "Egg", 200,
                 "Telur dadar diiris tipis.", "Thinly sliced omelette.", unlock=1),
            item("pilus", "Pilus", "Flour Crackers", 100,
                 "Butiran pilus yang renyah.", "Crunchy little flour crackers.", unlock=1),
            item("sosis", "Sosis", "Sausage", 200,
                 "Potongan sosis ayam goreng.", "Slices of fried chicken sausage.", unlock=2),
            item("bakso", "Bakso", "Meatballs", 300,
                 "Bakso sapi yang kenyal.", "Bouncy beef meatballs.", unlock=2),
            item("pangsit", "Pangsit", "Dumplings", 250,
                 "Pangsit isi ayam cincang.", "Dumplings filled with minced chicken.",
                 unlock=2),
            item("sawi", "Sawi", "Mustard Greens", 100,
                 "Sawi hijau segar.", "Fresh mustard greens.", unlock=2),
            item("bawang_goreng", "Bawang Goreng", "Fried Shallots", 80,
                 "Taburan bawang goreng yang harum.", "A sprinkle of fragrant fried shallots.",
                 unlock=40),
            item("kacang", "Kacang", "Peanuts", 100,
                 "Kacang tanah goreng.", "Fried peanuts.", unlock=70),
        ],
        "drinks": [
            item("tempe_mendoan", "Tempe Mendoan", "Tempeh Fritters", 400,
                 "Tempe goreng tepung yang hangat.", "Warm battered tempeh.", unlock=2),
            item("bakwan_goreng", "Bakwan Goreng", "Vegetable Fritters", 350,
                 "Gorengan sayur yang renyah.", "Crispy vegetable fritters.", unlock=2),
            item("pastel", "Pastel", "Savoury Pastry", 450,
                 "Pastel isi sayur dan telur.", "Pastry filled with vegetables and egg.",
                 unlock=2),
        ],
        # Pictures of drinks 3-6, which customers order but the shop sells in other episodes.
        "more_drinks": ["boba_tea", "kelapa_jeruk", "es_teh", "es_cendol"],
        "topping_9": "emping",
        "base_food": "bubur_ayam",
        "take_away": "bubur_ayam_bungkus",
        "savings": "Tabungan Umrah",
        "ladder": ["Celengan Ayam", "Dompet Receh", "Kaleng Kerupuk", "Buku Tabungan",
                   "Deposito", "Koper Umrah", "Tiket Umrah"],
    },
    {
        "chapter": 2,
        "dish": item("bubur_kanton_mangkok", "Bubur Kanton", "Cantonese Congee", 1300,
                     "Harga dasar setiap porsi bubur kanton.",
                     "Base price of every serving of congee.", unlock=101, cost=7500),
        "broth": item("minyak_bawang", "Minyak Bawang", "Shallot Oil", 300,
                      "Minyak bawang untuk mengharumkan bubur.",
                      "Shallot oil to perfume the congee.", unlock=125),
        "toppings": [
            item("kaldu_ayam", "Kaldu Ayam", "Chicken Stock", 150,
                 "Kaldu ayam bening yang gurih.", "Clear, savoury chicken stock.", unlock=101),
            item("ayam_charsiu", "Ayam Charsiu", "Char Siu Chicken", 350,
                 "Ayam panggang bumbu charsiu.", "Chicken roasted in char siu glaze.",
                 unlock=101),
            item("kecap_asin", "Kecap Asin", "Light Soy Sauce", 100,
                 "Kecap asin sebagai penyedap.", "A dash of light soy sauce.", unlock=101),
            item("kerupuk_udang", "Kerupuk Udang", "Prawn Crackers", 150,
                 "Kerupuk udang yang renyah.", "Crispy prawn crackers.", unlock=102),
            item("minyak_cabai", "Minyak Cabai", "Chili Oil", 100,
                 "Minyak cabai yang pedas.", "Fiery chili oil.", unlock=102),
            item("cakwe", "Cakwe", "Fried Dough Sticks", 200,
                 "Cakwe goreng yang gurih.", "Golden fried dough sticks.", unlock=102),
            item("ikan_dori", "Ikan Dori", "Dory Fish", 350,
                 "Potongan ikan dori lembut.", "Tender pieces of dory fish.", unlock=102),
            item("udang_potong", "Udang Potong", "Chopped Prawns", 400,
                 "Udang segar dipotong kecil.", "Fresh prawns, chopped.", unlock=140),
            item("telur_rebus", "Telur Rebus", "Boiled Egg", 200,
                 "Telur rebus dibelah dua.", "A boiled egg, halved.", unlock=170),
        ],
        "drinks": [
            item("teh_botol", "Teh Botol", "Bottled Tea", 450,
                 "Teh manis dingin dalam botol.", "Chilled sweet tea in a bottle.",
                 unlock=102),
            item("air_mineral", "Air Mineral", "Mineral Water", 300,
                 "Air mineral yang menyegarkan.", "Refreshing mineral water.", unlock=102),
            item("soda_cola", "Soda Cola", "Cola", 500,
                 "Soda cola dengan es batu.", "Cola over ice.", unlock=102),
        ],
        "more_drinks": ["kopi_susu", "es_jeruk", "susu_kedelai", "es_kopi"],
        "topping_9": "stik_keju",
        "base_food": "bubur_kanton",
        "take_away": "bubur_kanton_bungkus",
        "savings": "Umrah Sekeluarga",
        "ladder": ["Celengan Bambu", "Amplop Lebaran", "Tabungan Emas", "Dana Paspor",
                   "Dana Koper", "Dana Tiket", "Dana Keluarga"],
    },
    {
        "chapter": 3,
        "dish": item("ketupat_sayur_mangkok", "Ketupat Sayur", "Rice Cake in Vegetable Curry",
                     1100, "Harga dasar setiap porsi ketupat sayur.",
                     "Base price of every serving of ketupat sayur.", unlock=0, cost=6000),
        "broth": item("sayur_labu", "Sayur Labu", "Chayote Stew", 300,
                      "Kuah sayur labu bersantan.", "Chayote stewed in coconut milk.",
                      unlock=240),
        "toppings": [
            item("opor_ayam", "Opor Ayam", "Chicken in Coconut Milk", 350,
                 "Opor ayam khas Lebaran.", "The festive chicken in coconut milk.", unlock=0),
            item("sambal_kentang", "Sambal Goreng Kentang", "Spicy Potatoes", 200,
                 "Kentang goreng bumbu sambal.", "Fried potatoes in chili paste.", unlock=0),
            item("kerupuk_merah", "Kerupuk Merah", "Red Crackers", 100,
                 "Kerupuk merah yang renyah.", "Crunchy red crackers.", unlock=0),
            item("sambal_terasi", "Sambal Terasi", "Shrimp Paste Sambal", 100,
                 "Sambal terasi yang pedas.", "Hot shrimp-paste sambal.", unlock=0),
            item("tahu_semur", "Tahu Semur", "Braised Tofu", 200,
                 "Tahu dimasak kecap manis.", "Tofu braised in sweet soy.", unlock=0),
            item("bawang_goreng", "Bawang Goreng", "Fried Shallots", 80,
                 "Taburan bawang goreng yang harum.", "A sprinkle of fragrant fried shallots.",
                 unlock=0),
            item("telur_rebus", "Telur Rebus", "Boiled Egg", 200,
                 "Telur rebus dibelah dua.", "A boiled egg, halved.", unlock=0),
            item("rendang", "Rendang", "Beef Rendang", 450,
                 "Rendang sapi yang empuk.", "Tender slow-cooked beef rendang.", unlock=240),
            item("kerupuk_kulit", "Kerupuk Kulit", "Crackling", 150,
                 "Kerupuk kulit yang gurih.", "Savoury crackling.", unlock=240),
        ],
        "drinks": [
            item("es_kolak", "Es Kolak", "Iced Kolak", 500,
                 "Kolak pisang dan ubi dengan es.", "Banana and sweet potato kolak on ice.",
                 unlock=0),
            item("es_sirup", "Es Sirup", "Iced Syrup", 400,
                 "Sirup merah dingin.", "Chilled red syrup.", unlock=0),
            item("es_teh_manis", "Es Teh Manis", "Sweet Iced Tea", 350,
                 "Teh manis dengan es batu.", "Sweet tea over ice.", unlock=0),
        ],
        "more_drinks": ["es_buah", "es_kelapa_muda", "kopi_hitam", "teh_hangat"],
        "topping_9": "emping",
        "base_food": "ketupat",
        "take_away": "ketupat_sayur_bungkus",
        "savings": None,
        "ladder": None,
    },
]

# Ingredient rows cost a little more to upgrade the dearer they sell.
def topping_cost(price):
    return 1500 + 8 * price


def drink_cost(price):
    return 1500 + 8 * price


def broth_cost(price):
    return 1500


TOOLS = [
    {"key": "gerobak", "name": "Gerobak", "name_en": "Stall Cart", "cost": 1000,
     "levels": [10 * i for i in range(1, 11)], "symbol": "%",
     "desc": "Gerobak makin kinclong: kilau [x][y]. Hanya hiasan.",
     "desc_en": "A shinier cart: [x][y] shine. Just for looks."},
    {"key": "termos_es", "name": "Termos Es", "name_en": "Ice Cooler", "cost": 1000,
     "levels": [5 * i for i in range(1, 11)], "symbol": "%",
     "desc": "Minuman dan camilan dibayar [x][y] lebih mahal.",
     "desc_en": "Drinks and snacks pay [x][y] more."},
    {"key": "kemasan_premium", "name": "Kemasan Premium", "name_en": "Premium Packaging",
     "cost": 1000, "levels": [5 * i for i in range(1, 11)], "symbol": "%",
     "desc": "Bubur bungkus dibayar lebih mahal [x][y] dari harga dasar.",
     "desc_en": "Take-away porridge pays [x][y] of the base price more."},
    {"key": "mangkok_keramik", "name": "Mangkok Keramik", "name_en": "Ceramic Bowls",
     "cost": 1000, "levels": [5 * i for i in range(1, 11)], "symbol": "%",
     "desc": "Bubur mangkok dibayar lebih mahal [x][y] dari harga dasar.",
     "desc_en": "Porridge in a bowl pays [x][y] of the base price more."},
    {"key": "bangku_tunggu", "name": "Bangku Tunggu", "name_en": "Waiting Bench", "cost": 1000,
     "levels": [2 * i for i in range(1, 11)], "symbol": "Detik",
     "desc": "Pelanggan mau menunggu [x] [y] lebih lama.",
     "desc_en": "Customers wait [x][y] longer."},
]

# ---------------------------------------------------------------------------
# A player's economy, to size star targets, rewards and savings goals.
# ---------------------------------------------------------------------------

TOPPINGS_IN_PLAY = 7         # topping slots a stage can unlock
DRINKS_IN_PLAY = 7           # drink kinds a stage can unlock
TOPPING_ODDS = 0.47          # chance an order asks for a given topping (3-4 of them)
DISH_ODDS = 10 / 11 + 1 / 44  # an order without dish or drink gets a forced dish
DRINKS_PER_ORDER = 0.85
TAKE_AWAY_SHARE = 4 / 11
BOWL_SHARE = 6 / 11
CUSTOMERS_PER_MINUTE = 5
SAVED_SHARE = 0.25           # of each stage's coins, put into the savings goal

# Difficulty counter 1-6 (one step per won stage): time a stage takes, the mean coin goal and
# the mean serve goal of its draw.
STAGE_SECONDS = [60, 90, 105, 120, 150, 180]
MEAN_COIN_GOAL = [22500, 60000, 60000, 60000, 60000, 60000]
MEAN_SERVE_GOAL = [3.5, 4.5, 4.5, 5.0, 5.5, 6.0]
TOPPINGS_BY_COUNTER = [4, 5, 5, 6, 7, 7]

DRINK_ROWS = [d for ep in EPISODES for d in ep["drinks"]]


def pay_per_customer(e, food_levels, drink_levels):
    """Coins one customer pays on average, with the tools at level 1 (5 %)."""
    ep = EPISODES[e]
    base = sale_price(ep["dish"]["price"], food_levels[0])
    toppings = sum(TOPPING_ODDS * sale_price(t["price"], food_levels[2 + k])
                   for k, t in enumerate(ep["toppings"][:TOPPINGS_IN_PLAY]))
    bonus = base * (TAKE_AWAY_SHARE + BOWL_SHARE) * 5 / 100
    dish = DISH_ODDS * (base + toppings + bonus)
    drinks = 0.0
    for d in range(DRINKS_IN_PLAY):
        row = d + 3 * e  # drinks 3-6 are priced by rows of other episodes, or pay 0
        if row < len(DRINK_ROWS):
            level = drink_levels[d] if d < 3 else 1
            drinks += DRINKS_PER_ORDER / DRINKS_IN_PLAY * sale_price(DRINK_ROWS[row]["price"],
                                                                     level) * 1.05
    return dish + drinks


def stage_earnings(counter, pay):
    """Coins a stage yields: it ends at its goal, so the goal bounds it (half the draws
    want coins, half want customers served)."""
    coin_mode = MEAN_COIN_GOAL[counter] + pay / 2
    serve_mode = MEAN_SERVE_GOAL[counter] * pay
    return (coin_mode + serve_mode) / 2


def simulate(e, stages):
    """Per stage: (pay per customer before the stage, coins saved before it, levels)."""
    ep = EPISODES[e]
    food_costs = [ep["dish"]["cost"]] + [None] + [topping_cost(t["price"])
                                                 for t in ep["toppings"]]
    drink_costs = [drink_cost(d["price"]) for d in ep["drinks"]]
    food_levels = [1] * 11
    drink_levels = [1] * 3
    wallet = saved = 0.0
    out = []
    for n in range(1, stages + 1):
        counter = (n - 1) % 6
        pay = pay_per_customer(e, food_levels, drink_levels)
        earned = stage_earnings(counter, pay)
        out.append((pay, saved, sum(food_levels) + sum(drink_levels)))
        if ep["savings"]:
            saved += SAVED_SHARE * earned
            earned -= SAVED_SHARE * earned
        wallet += earned
        # Buy the cheapest coin upgrade of an item in play, while the wallet allows.
        while True:
            options = [(upgrade_cost(food_costs[i], food_levels[i]), "food", i)
                       for i in [0] + list(range(2, 2 + TOPPINGS_IN_PLAY))
                       if food_levels[i] <= 5]
            options += [(upgrade_cost(drink_costs[i], drink_levels[i]), "drink", i)
                        for i in range(3) if drink_levels[i] <= 5]
            if not options:
                break
            price, kind, i = min(options)
            if price > wallet:
                break
            wallet -= price
            if kind == "food":
                food_levels[i] += 1
            else:
                drink_levels[i] += 1
    return out


def nice(value, step):
    return int(max(step, step * round(value / step)))


def stage_rows(e, stages):
    ep = EPISODES[e]
    rows = []
    for n, (pay, _, _) in enumerate(simulate(e, stages), start=1):
        counter = (n - 1) % 6
        seconds = STAGE_SECONDS[counter]
        # Three stars: what the stage's time allows at a steady pace, but never more than
        # the stage yields before its goal ends it.
        reachable = min(pay * seconds / 60 * CUSTOMERS_PER_MINUTE, stage_earnings(counter, pay))
        star3 = nice(reachable, 500)
        rows.append({
            "CHAPTER": ep["chapter"],
            "STAGE": n,
            "TIME": seconds,
            "GOAL": nice(star3 * 0.7, 500),
            "TOPPING": TOPPINGS_BY_COUNTER[counter],
            "WAVE": max(3, round(reachable / pay)),
            "STAR1": nice(star3 * 0.4, 500),
            "STAR2": nice(star3 * 0.7, 500),
            "STAR3": star3,
            "GOLD REWARD": nice(star3 * 0.15, 100),
            "DIAMOND REWARD": 5 if n % 10 == 0 else (2 if n % 5 == 0 else 0),
        })
    return rows


def savings_goal(e):
    """What the model player has saved by stage 90 of the episode."""
    return nice(simulate(e, 90)[-1][1], 100000)


def upgrade_row(ep_index, place, it, cost):
    unlock = it["unlock"]
    local = unlock - 100 * ep_index if ep_index < 2 else min(40, max(0, unlock - 200))
    return {
        "Stage": max(1, local),
        "Item": it["name"],
        "ItemEN": it["name_en"],
        "Type": place,
        "COST": cost,
        "PRICE": it["price"],
        "Desc": it["desc"],
        "DescEng": it["desc_en"],
        "UnlockAt": unlock,
    }


def food_rows():
    rows = []
    for e, ep in enumerate(EPISODES):
        rows.append(upgrade_row(e, "Base", ep["dish"], ep["dish"]["cost"]))
        rows.append(upgrade_row(e, "Broth", ep["broth"], broth_cost(ep["broth"]["price"])))
        for t in ep["toppings"]:
            rows.append(upgrade_row(e, "Topping", t, topping_cost(t["price"])))
    return rows


def drink_rows():
    rows = []
    for e, ep in enumerate(EPISODES):
        for i, d in enumerate(ep["drinks"]):
            kind = "Snack" if e == 0 else "Drink"
            rows.append(upgrade_row(e, kind, d, drink_cost(d["price"])))
    return rows


def tool_rows():
    rows = []
    for t in TOOLS:
        row = {"Stage": 1, "Item": t["name"], "ItemEN": t["name_en"], "Type": "Tool",
               "COST": t["cost"]}
        for i, v in enumerate(t["levels"], start=1):
            row["Level_%d" % i] = v
        row.update({"Desc": t["desc"], "DescEng": t["desc_en"], "Symbol": t["symbol"]})
        rows.append(row)
    return rows


def achievement_rows():
    return [{"Name": ep["savings"], "Goal": savings_goal(e), "Achieved": 0, "Progress": 0}
            for e, ep in enumerate(EPISODES) if ep["savings"]]


LADDER_RUNGS = 70  # per episode; rungs rise to the episode's savings goal


def ladder_rows():
    rows = []
    for e, ep in enumerate(EPISODES):
        if not ep["savings"]:
            continue
        goal = savings_goal(e)
        previous = 0
        for i in range(LADDER_RUNGS):
            tier = i * len(ep["ladder"]) // LADDER_RUNGS
            step = i - tier * LADDER_RUNGS // len(ep["ladder"]) + 1
            target = goal if i == LADDER_RUNGS - 1 else nice(goal * ((i + 1) / LADDER_RUNGS) ** 1.5,
                                                             1000)
            target = max(target, previous + 1000)
            previous = target
            buff = tier + 1
            rows.append({
                "Name": "%s %d" % (ep["ladder"][tier], step),
                "Objective": "Tabung %s koin" % "{:,}".format(target).replace(",", "."),
                "Goal": target,
                "Description": "Bonus tip +%d%%" % buff,
                "Buff": buff,
            })
    return rows


# ---------------------------------------------------------------------------
# Pictures: every name the catalog fills (core/item_catalog.cpp) with its emoji.
# ---------------------------------------------------------------------------

EMOJI = {
    # first episode
    "bubur_ayam": "🍚", "bubur_ayam_bungkus": "🥡", "bubur_ayam_mangkok": "🥣",
    "kuah_kuning": "🥘", "ceker_ayam": "🍗", "telur": "🍳", "pilus": "🧆", "sosis": "🌭",
    "bakso": "🍢", "pangsit": "🥟", "sawi": "🥬", "bawang_goreng": "🧅", "kacang": "🥜",
    "emping": "🍘", "tempe_mendoan": "🫓", "bakwan_goreng": "🥞", "pastel": "🥠",
    "boba_tea": "🧋", "kelapa_jeruk": "🥥", "es_teh": "🧊", "es_cendol": "🍧",
    # second episode
    "bubur_kanton": "🍚", "bubur_kanton_bungkus": "🥡", "bubur_kanton_mangkok": "🍲",
    "minyak_bawang": "🫒", "kaldu_ayam": "🫕", "ayam_charsiu": "🍖", "kecap_asin": "🍶",
    "kerupuk_udang": "🍤", "minyak_cabai": "🌶️", "cakwe": "🥖", "ikan_dori": "🐟",
    "udang_potong": "🦐", "telur_rebus": "🥚", "stik_keju": "🧀", "teh_botol": "🧃",
    "air_mineral": "💧", "soda_cola": "🥤", "kopi_susu": "☕", "es_jeruk": "🍊",
    "susu_kedelai": "🥛", "es_kopi": "🧉",
    # event episode
    "ketupat": "🍙", "ketupat_sayur_bungkus": "🥡", "ketupat_sayur_mangkok": "🍛",
    "sayur_labu": "🥒", "opor_ayam": "🍲", "sambal_kentang": "🥔", "kerupuk_merah": "🍘",
    "sambal_terasi": "🌶️", "tahu_semur": "🧈", "rendang": "🥩", "kerupuk_kulit": "🥓",
    "es_kolak": "🍠", "es_sirup": "🍹", "es_teh_manis": "🧊", "es_buah": "🍉",
    "es_kelapa_muda": "🥥", "kopi_hitam": "☕", "teh_hangat": "🍵",
}

TOOL_EMOJI = {"gerobak": "🛒", "termos_es": "❄️", "kemasan_premium": "🛍️",
              "mangkok_keramik": "🏺", "bangku_tunggu": "🪑"}

UPGRADE_PICTURES = 3  # levels 1-4, 5-9, 10 and up
UPGRADE_SIZES = [1.0, 1.15, 1.3]
UPGRADE_TINTS = ["#ffffffff", "#ffffffff", "#fff2c8ff"]


def emoji(symbol, size, tint="#ffffffff"):
    return {"emoji": symbol, "w": size, "h": size, "tint": tint}


def shape(kind, color, w, h, label=None):
    s = {"shape": kind, "color": color, "w": w, "h": h}
    if label:
        s["label"] = label
    return s


def sprites():
    out = {}
    dishes, bases, smalls, upgradable = set(), set(), set(), []
    for ep in EPISODES:
        dishes.update([ep["dish"]["key"], ep["take_away"]])
        bases.add(ep["base_food"])
        smalls.update([ep["broth"]["key"], ep["topping_9"]] + ep["more_drinks"])
        upgradable += [t["key"] for t in ep["toppings"]] + [ep["topping_9"]]
        upgradable += [d["key"] for d in ep["drinks"]] + ep["more_drinks"]
        smalls.update(t["key"] for t in ep["toppings"])
        smalls.update(d["key"] for d in ep["drinks"])
    for key in sorted(dishes):
        out["item/" + key] = emoji(EMOJI[key], 1.2)
    for key in sorted(bases):
        out["item/" + key] = emoji(EMOJI[key], 0.8)
    for key in sorted(smalls):
        out["item/" + key] = emoji(EMOJI[key], 0.7)
    for key in sorted(set(upgradable)):
        for i in range(UPGRADE_PICTURES):
            out["upgrade/%s/%d" % (key, i)] = emoji(EMOJI[key], round(0.7 * UPGRADE_SIZES[i], 2),
                                                    UPGRADE_TINTS[i])
    out["item/kosong"] = shape("rect", "#00000000", 0.7, 0.7)
    out["item/kemasan_bungkus"] = emoji("📦", 1.2)
    out["item/mangkok"] = shape("circle", "#f3efe4ff", 1.2, 1.2)
    out["item/piring"] = emoji("🍽️", 1.2)
    for name, color in [("kaldu", "#e9c46a"), ("sayur_labu", "#a7c957")]:
        out["item/%s_bungkus_isi" % name] = shape("circle", color + "cc", 0.9, 0.5)
        out["item/%s_bungkus" % name] = shape("circle", color + "66", 0.9, 0.5)
        out["item/%s_mangkok_isi" % name] = shape("circle", color + "cc", 0.9, 0.5)
        out["item/%s_mangkok" % name] = shape("circle", color + "66", 0.9, 0.5)
    for key, symbol in TOOL_EMOJI.items():
        out["tool/" + key] = emoji(symbol, 1.0)
    out["catalog/coin"] = emoji("🪙", 0.5)
    out["catalog/diamond"] = emoji("💎", 0.5)
    out["catalog/star_on"] = emoji("⭐", 0.6)
    out["catalog/star_off"] = emoji("⭐", 0.6, "#555555ff")
    out["catalog/tab_normal"] = shape("roundrect", "#c9a36bff", 2.4, 0.7)
    out["catalog/tab_selected"] = shape("roundrect", "#f4c45aff", 2.4, 0.7)
    for name, color in [("stage_episode_1", "#e0b050ff"), ("stage_current", "#ff7043ff"),
                        ("stage_episode_2", "#4fb3a9ff"), ("stage_spare", "#9e9e9eff"),
                        ("stage_event", "#7e57c2ff")]:
        out["catalog/" + name] = shape("roundrect", color, 1.2, 1.2)
    out["catalog/title_indonesia"] = shape("roundrect", "#c0392bff", 6.0, 1.6,
                                           "Warung Bubur Pulzen")
    out["catalog/title_english"] = shape("roundrect", "#c0392bff", 6.0, 1.6,
                                         "Pulzen Porridge Stall")
    return {"sprites": dict(sorted(out.items()))}


def price_samples():
    """What the rule above gives for every upgrade row at a few levels."""
    rows = food_rows() + drink_rows()
    costs = sorted({r["COST"] for r in rows})
    prices = sorted({r["PRICE"] for r in rows})
    return ([{"rule": "upgrade_cost", "of": c, "level": level,
              "value": round(upgrade_cost(c, level), 3)} for c in costs for level in (1, 2, 5)] +
            [{"rule": "sale_price", "of": p, "level": level,
              "value": round(sale_price(p, level), 3)} for p in prices for level in (1, 10, 100)])


def write(path, rows):
    path.parent.mkdir(parents=True, exist_ok=True)
    if isinstance(rows, list):
        text = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    else:
        text = json.dumps(rows, ensure_ascii=False, indent=1) + "\n"
    path.write_text(text, encoding="utf-8")


def main():
    stages = stage_rows(0, 100) + stage_rows(1, 100)
    for i, row in enumerate(stages[100:]):
        row["STAGE"] = i + 1
    write(DATA / "StageData.json", stages)
    write(DATA / "StageEventData.json", stage_rows(2, 40))
    write(DATA / "FoodData.json", food_rows())
    write(DATA / "DrinkData.json", drink_rows())
    write(DATA / "ToolsData.json", tool_rows())
    write(DATA / "AchievementData.json", achievement_rows())
    write(DATA / "MicroAchievementData.json", ladder_rows())
    write(DATA / "sprites" / "catalog.json", sprites())
    write(ROOT / "tools" / "shop_price_samples.json", price_samples())
    for e in range(2):
        sim = simulate(e, 100)
        print("episode %d: pay per customer %d -> %d, savings goal %d" %
              (e + 1, sim[0][0], sim[-1][0], savings_goal(e)))
        print("  levels bought by stage 10/25/50/75/100:",
              [sim[n - 1][2] - 14 for n in (10, 25, 50, 75, 100)], "of", 11 * 5)


if __name__ == "__main__":
    main()
