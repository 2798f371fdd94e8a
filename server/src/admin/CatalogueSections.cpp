/*
 * Defines the catalogue sections that the importer and the commands write. Each section gives its
 * file name, its table, a noun for messages and its fields with the key first. It also maps each
 * hot list's name to its platform number.
 */
#include "CatalogueSections.h"

#include <cstring>

namespace CatalogueSections {
const Section Genres{"genres", "genres", "genre", {{"genre_id", FieldKind::Id}, {"genre_name", FieldKind::Name}}};

// The order matters to CatalogueWriter::put, which takes index 0 as the key and, for games, index
// 1 as gameid. Because hidden is optional, an entry without it leaves the stored value as it is.
const Section Games{"games",
                    "games",
                    "game",
                    {{"id", FieldKind::Id},
                     {"gameid", FieldKind::Word},
                     {"gamename", FieldKind::Name},
                     {"zimu", FieldKind::Letter},
                     {"client_type", FieldKind::ClientType},
                     {"plat_id", FieldKind::Name},
                     {"genre_id", FieldKind::GenreRef},
                     {"app_discount", FieldKind::Decimal},
                     {"gamedes", FieldKind::Text},
                     {"shoufa", FieldKind::Text},
                     {"f_size", FieldKind::Text},
                     {"release_date", FieldKind::Date},
                     {"color", FieldKind::Color},
                     {"h5page", FieldKind::Page},
                     {"hidden", FieldKind::Flag, true}}};

const Section GiftPacks{"gift_packs",
                        "gift_packs",
                        "gift pack",
                        {{"cardid", FieldKind::Name},
                         {"game", FieldKind::GameRef},
                         {"cardname", FieldKind::Name},
                         {"youxiaoqi", FieldKind::Text}}};

// The opening id is the one optional key; an entry without it goes to putWithoutKey and is matched
// on the other four fields.
const Section Openings{"openings",
                       "openings",
                       "opening",
                       {{"id", FieldKind::Id, true},
                        {"game", FieldKind::GameRef},
                        {"day", FieldKind::Day},
                        {"time", FieldKind::Time},
                        {"serverid", FieldKind::Name}}};

// Any name other than "hot_mobile" gives 3, so "hot_h5" maps to platform 3.
int platformOfHotList(const char *name)
{
    // The platform numbers the hot-search operation asks with.
    return std::strcmp(name, "hot_mobile") == 0 ? 2 : 3;
}
} // namespace CatalogueSections
