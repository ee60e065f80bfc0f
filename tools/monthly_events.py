#!/usr/bin/env python3
"""Writes the monthly events (data/monthly_events.json), their medal pictures
(data/sprites/events.json, the medals only) and their names (the "Event_Name_*" terms of
data/terms/events.json, whose other terms are kept).

Every calendar month from the first month the game ships in to the last it is expected to
run in gets one event; each calendar month has its own theme, the same every year. Play and
the panels find the current month in this list, so it must reach past the game's life.
Run from anywhere:  python3 tools/monthly_events.py
"""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"

FIRST = (2026, 12)  # year, month (1-12)
LAST = (2031, 12)

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]

# Per calendar month: the medal's emoji, and the event's name and a line about it in
# both languages.
THEMES = {
    "January": ("🎆", "Pesta Tahun Baru", "New Year Feast",
                "Bubur hangat untuk yang begadang menyambut tahun baru.",
                "Warm porridge for everyone up late for the new year."),
    "February": ("🧧", "Berkah Imlek", "Lunar New Year Blessings",
                 "Angpao merah dan bubur manis untuk tetangga.",
                 "Red envelopes and sweet porridge for the neighbours."),
    "March": ("☔", "Musim Hujan", "Rainy Season",
              "Hujan turun, antrean bubur panas makin panjang.",
              "The rain comes down and the queue for hot porridge grows."),
    "April": ("🌺", "Bulan Kartini", "Kartini Month",
              "Merayakan para ibu yang membuka warung sebelum subuh.",
              "Honouring the women who open their stalls before dawn."),
    "May": ("🥭", "Musim Mangga", "Mango Season",
            "Pasar penuh mangga, pembeli datang dengan senyum.",
            "The market is full of mangoes and smiling buyers."),
    "June": ("🎒", "Libur Sekolah", "School Holidays",
             "Anak-anak libur, sarapan di warung jadi ramai.",
             "School is out and breakfast at the stall gets busy."),
    "July": ("🪁", "Festival Layang-layang", "Kite Festival",
             "Layang-layang di langit, bubur di tangan.",
             "Kites in the sky, porridge in hand."),
    "August": ("🇮🇩", "Tujuh Belasan", "Independence Day",
               "Lomba panjat pinang, lalu semua lapar.",
               "Greasy-pole races, then everybody is hungry."),
    "September": ("☕", "Panen Kopi", "Coffee Harvest",
                  "Kopi baru dari kebun, teman bubur pagi.",
                  "Fresh coffee from the hills to go with morning porridge."),
    "October": ("👘", "Bulan Batik", "Batik Month",
                "Semua datang berbaju batik terbaiknya.",
                "Everyone comes in their best batik."),
    "November": ("🎖️", "Hari Pahlawan", "Heroes' Day",
                 "Bubur untuk para pahlawan sehari-hari.",
                 "Porridge for the everyday heroes."),
    "December": ("🎁", "Akhir Tahun", "Year's End",
                 "Tutup tahun dengan semangkuk bubur bersama.",
                 "Close the year over a shared bowl of porridge."),
}


def months():
    year, month = FIRST
    while (year, month) <= LAST:
        yield year, month
        month += 1
        if month > 12:
            year, month = year + 1, 1


def icon(name):
    return "event/medal_" + name.lower()


def write(path, text):
    path.write_text(text, encoding="utf-8")
    print("wrote", path.relative_to(ROOT))


def main():
    entries = []
    for year, month in months():
        name = MONTHS[month - 1]
        entries.append({
            "Month": name,
            "Year": year,
            "EventName": "Event_Name_" + name,
            "EventDescription": "Event_Description_" + name,
            "eventIcon": icon(name),
        })
    lines = ",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries)
    write(DATA / "monthly_events.json", '{ "months": [\n' + lines + "\n] }\n")

    # The medals (event/medal_<month>); the other pictures of the file are kept.
    sprites_path = DATA / "sprites" / "events.json"
    sprites = json.loads(sprites_path.read_text(encoding="utf-8"))["sprites"] \
        if sprites_path.exists() else {}
    for name in MONTHS:
        emoji = THEMES[name][0]
        sprites[icon(name)] = {"emoji": emoji, "w": 0.9, "h": 0.9, "tint": "#ffffffff"}
    body = ",\n".join("  " + json.dumps(k) + ": " + json.dumps(v, ensure_ascii=False)
                      for k, v in sprites.items())
    write(sprites_path, '{ "sprites": {\n' + body + "\n} }\n")

    terms_path = DATA / "terms" / "events.json"
    terms = json.loads(terms_path.read_text(encoding="utf-8"))["terms"] \
        if terms_path.exists() else {}
    for name in MONTHS:
        _, name_id, name_en, line_id, line_en = THEMES[name]
        terms["Event_Name_" + name] = {"Indonesia": name_id, "English": name_en}
        terms["Event_Description_" + name] = {"Indonesia": line_id, "English": line_en}
    body = ",\n".join("    " + json.dumps(k) + ": " + json.dumps(v, ensure_ascii=False)
                      for k, v in terms.items())
    write(terms_path, '{ "terms": {\n' + body + "\n} }\n")


if __name__ == "__main__":
    main()
