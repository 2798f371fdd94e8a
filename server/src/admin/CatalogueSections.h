#pragma once

#include <QList>

// How a field of a catalogue entry is checked, and how it stands in the file.
enum class FieldKind {
    Id, // a whole number from 1, a number in the file
    Text, // any text, also empty
    Name, // a text that is not empty
    Word, // a game's own id: letters, digits and '-', as its addresses need
    Page, // an H5 page's name, or empty
    Letter, // one letter A–Z
    ClientType, // "2" (mobile) or "4" (H5)
    Decimal, // a number such as 3.5, as text
    Date, // YYYY-MM-DD
    Time, // HH:mm
    Color, // #RRGGBB
    Day, // 0 (today) or 1 (tomorrow), a number in the file
    Flag, // true or false, in the file only when true
    GenreRef, // the id of a genre (as text in the file)
    GameRef, // the id of a game (a number in the file)
};

struct Field
{
    const char *key; // in the file, and the column's name
    FieldKind kind;
    bool optional = false; // may be left out: a new entry takes the column's default, a kept one its value
};

// One section of the catalogue file whose entries are rows matched by a key.
struct Section
{
    const char *name; // in the file
    const char *table;
    const char *noun; // for messages: "game 64"
    QList<Field> fields; // the key first
};

namespace CatalogueSections {
extern const Section Genres;
extern const Section Games;
extern const Section GiftPacks;
// Openings have no id in the sample file: one there updates that opening, one without is matched
// by all its fields.
extern const Section Openings;
// Banners and the two hot lists are kept in the file's order, replaced whole when they differ.
constexpr const char *HotLists[] = {"hot_mobile", "hot_h5"};
[[nodiscard]] int platformOfHotList(const char *name);
} // namespace CatalogueSections
