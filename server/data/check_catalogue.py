#!/usr/bin/env python3
"""Sanity checks for the sample catalogue that ovenda-service loads at first start.

Usage: python3 server/data/check_catalogue.py [path/to/catalogue.json]
Prints a short summary and exits with status 1 if any check fails.
"""
import json
import os
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT = os.path.join(HERE, "catalogue.json")
H5_DIR = os.path.join(HERE, "..", "h5")

GAME_KEYS = {"id", "gameid", "gamename", "zimu", "client_type", "plat_id", "genre_id",
             "app_discount", "gamedes", "shoufa", "f_size", "release_date", "color", "h5page"}
PACK_KEYS = {"cardid", "game", "cardname", "youxiaoqi", "codes"}
OPENING_KEYS = {"game", "day", "time", "serverid"}
H5_PAGES = {"tiles", "snake", "bubbles"}

errors = []


def check(cond, message):
    if not cond:
        errors.append(message)
    return cond


def main(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)

    check(set(data) == {"genres", "games", "banners", "hot_mobile", "hot_h5",
                        "gift_packs", "openings", "demo_account"}, "unexpected top-level keys")

    genres = {g["genre_id"]: g["genre_name"] for g in data["genres"]}
    check(len(genres) == len(data["genres"]), "duplicate genre_id")
    check(len(set(genres.values())) == len(genres), "duplicate genre_name")
    check(len(genres) >= 8, "fewer than 8 genres")

    games = data["games"]
    by_id = {}
    for g in games:
        name = g.get("gamename", "?")
        check(set(g) == GAME_KEYS, "%s: keys %s" % (name, sorted(set(g) ^ GAME_KEYS)))
        check(isinstance(g["id"], int), "%s: id is not an integer" % name)
        by_id[g["id"]] = g
        check(g["genre_id"] in genres, "%s: unknown genre %s" % (name, g["genre_id"]))
        check(re.fullmatch(r"[A-Z]", g["zimu"]) is not None, "%s: bad zimu" % name)
        check(re.fullmatch(r"\d(\.\d)?|10", g["app_discount"]) is not None
              and 0 < float(g["app_discount"]) <= 10, "%s: bad app_discount" % name)
        check(g["shoufa"] in ("", "首发", "独家", "新游"), "%s: bad shoufa" % name)
        check(re.fullmatch(r"202[56]-\d\d-\d\d", g["release_date"]) is not None, "%s: bad date" % name)
        check(re.fullmatch(r"#[0-9A-Fa-f]{6}", g["color"]) is not None, "%s: bad color" % name)
        check(0 < len(g["gamedes"]), "%s: empty description" % name)
        if g["client_type"] == "2":
            check(g["plat_id"] == "2", "%s: mobile game with plat_id %s" % (name, g["plat_id"]))
            check(re.fullmatch(r"\d+(\.\d+)?[MG]", g["f_size"]) is not None, "%s: bad f_size" % name)
            check(g["h5page"] == "", "%s: mobile game with h5page" % name)
        else:
            check(g["client_type"] == "4", "%s: bad client_type" % name)
            check(g["plat_id"] in ("3", "5"), "%s: H5 game with plat_id %s" % (name, g["plat_id"]))
            check(g["f_size"] == "", "%s: H5 game with f_size" % name)
            check(g["h5page"] in H5_PAGES, "%s: bad h5page" % name)

    check(len(by_id) == len(games), "duplicate id")
    for key in ("gameid", "gamename", "release_date"):
        dup = [k for k, n in Counter(g[key] for g in games).items() if n > 1]
        check(not dup, "duplicate %s: %s" % (key, dup))

    mobile = [g for g in games if g["client_type"] == "2"]
    h5 = [g for g in games if g["client_type"] == "4"]
    check(len(mobile) >= 40, "fewer than 40 mobile games")
    check(len(h5) >= 15, "fewer than 15 H5 games")
    check({g["plat_id"] for g in h5} == {"3", "5"}, "H5 games do not mix plat_id 3 and 5")
    check(len({g["zimu"] for g in games}) >= 15, "fewer than 15 initial letters")
    per_genre = Counter(g["genre_id"] for g in games)
    check(all(per_genre[gid] >= 3 for gid in genres), "a genre has fewer than 3 games")
    check(sum(1 for g in games if len(g["gamedes"]) >= 150) >= 3, "fewer than 3 long descriptions")
    check(any("'" in g["gamename"] for g in games), "no game name with a single quote")
    check(any("&" in g["gamedes"] for g in games), "no description with '&'")
    for page in {g["h5page"] for g in h5}:
        check(os.path.exists(os.path.join(H5_DIR, page + ".html")), "missing h5/%s.html" % page)

    def is_mobile(i):
        return i in by_id and by_id[i]["client_type"] == "2"

    def is_h5(i):
        return i in by_id and by_id[i]["client_type"] == "4"

    check(4 <= len(data["banners"]) <= 5, "banner count")
    check(all(is_mobile(b["game"]) for b in data["banners"]), "banner names a non-mobile game")
    check(len(data["hot_mobile"]) == 8 and all(map(is_mobile, data["hot_mobile"]))
          and len(set(data["hot_mobile"])) == 8, "hot_mobile")
    check(len(data["hot_h5"]) == 8 and all(map(is_h5, data["hot_h5"]))
          and len(set(data["hot_h5"])) == 8, "hot_h5")

    packs = data["gift_packs"]
    all_codes = []
    for p in packs:
        check(set(p) == PACK_KEYS, "pack %s: keys" % p.get("cardid"))
        check(p["game"] in by_id, "pack %s: unknown game" % p["cardid"])
        check(4 <= len(p["codes"]) <= 8, "pack %s: %d codes" % (p["cardid"], len(p["codes"])))
        check(all(re.fullmatch(r"[A-Z0-9-]+", c) for c in p["codes"]), "pack %s: bad code" % p["cardid"])
        check(re.fullmatch(r"\d{4}-\d\d-\d\d", p["youxiaoqi"]) is not None, "pack %s: youxiaoqi" % p["cardid"])
        all_codes += p["codes"]
    check(len({p["cardid"] for p in packs}) == len(packs), "duplicate cardid")
    check(len(set(all_codes)) == len(all_codes), "duplicate activation code")
    check(len(packs) >= 30, "fewer than 30 gift packs")
    pack_games = Counter(p["game"] for p in packs)
    check(len(pack_games) >= 15, "gift packs cover fewer than 15 games")

    openings = data["openings"]
    counts = Counter()
    for o in openings:
        check(set(o) == OPENING_KEYS, "opening keys %s" % o)
        check(o["game"] in by_id, "opening for unknown game %s" % o["game"])
        check(o["day"] in (0, 1), "opening day %s" % o["day"])
        check(re.fullmatch(r"([01]\d|2[0-3]):[0-5]\d", o["time"]) is not None, "opening time %s" % o["time"])
        check(isinstance(o["serverid"], str) and o["serverid"] != "", "opening serverid %s" % o)
        counts[(o["day"], "mobile" if is_mobile(o["game"]) else "h5")] += 1
    for day in (0, 1):
        check(counts[(day, "mobile")] >= 12, "day %d: fewer than 12 mobile openings" % day)
        check(counts[(day, "h5")] >= 6, "day %d: fewer than 6 H5 openings" % day)

    demo = data["demo_account"]
    check(set(demo) == {"username", "password", "mobile"}, "demo_account keys")

    print("genres %d, games %d (mobile %d, H5 %d), letters %d, gift packs %d over %d games (%d codes), "
          "openings %s" % (len(genres), len(games), len(mobile), len(h5), len({g["zimu"] for g in games}),
                           len(packs), len(pack_games), len(all_codes),
                           ", ".join("%s day %d: %d" % (k[1], k[0], v) for k, v in sorted(counts.items()))))
    for e in errors:
        print("FAIL:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else DEFAULT))
