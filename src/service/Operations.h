#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>

// The service operations, declared once. ServerController's methods, the command-line
// caller's dispatch and its usage listing all read this table: a new operation is one row
// here plus its thin ServerController method.
namespace Operations {

enum class Kind { Text, Integer };

// How the envelope travels: form-encoded with the reply handed to callbacks, or as the raw
// body of an exchange the caller waits for (the login made while restoring a session).
enum class Wire { Form, Blocking };

// A list of at most Capacity items that can live in a constant table.
template<typename T, std::size_t Capacity>
class ShortList
{
public:
    constexpr ShortList() = default;
    constexpr ShortList(std::initializer_list<T> items)
    {
        for (const T &item : items)
            m_items[m_size++] = item; // past Capacity: not a constant, so the table does not compile
    }
    [[nodiscard]] constexpr const T *begin() const { return m_items; }
    [[nodiscard]] constexpr const T *end() const { return m_items + m_size; }
    [[nodiscard]] constexpr std::size_t size() const { return m_size; }
    [[nodiscard]] constexpr const T &operator[](std::size_t i) const { return m_items[i]; }

private:
    T m_items[Capacity]{};
    std::size_t m_size = 0;
};

// One argument of the method, in the method's order.
struct Argument
{
    const char *name = "";
    Kind kind = Kind::Text;
};

constexpr Argument text(const char *name)
{
    return {name, Kind::Text};
}

constexpr Argument integer(const char *name)
{
    return {name, Kind::Integer};
}

// One key of the parameter text and where its value comes from. A plain name is filled by
// the argument of the same name.
struct Key
{
    enum class Source { Argument, Channel, Fixed };

    const char *name = "";
    Source source = Source::Argument;
    const char *from = ""; // the argument's name, or the fixed value
    bool leftOutWhenZero = false;

    constexpr Key() = default;
    constexpr Key(const char *argument)
        : name(argument)
        , from(argument)
    {
    }
    constexpr Key(const char *name, Source source, const char *from, bool leftOutWhenZero = false)
        : name(name)
        , source(source)
        , from(from)
        , leftOutWhenZero(leftOutWhenZero)
    {
    }
};

// "tgid", the channel identifier, read when the request is made.
inline constexpr Key channel{"tgid", Key::Source::Channel, ""};

constexpr Key filledBy(const char *key, const char *argument)
{
    return {key, Key::Source::Argument, argument};
}

constexpr Key fixed(const char *key, const char *value)
{
    return {key, Key::Source::Fixed, value};
}

// An integer argument whose key is left out altogether when it is 0.
constexpr Key unlessZero(const char *argument)
{
    return {argument, Key::Source::Argument, argument, true};
}

struct Operation
{
    const char *method; // ServerController's method and the command-line name
    const char *api;
    ShortList<Argument, 8> arguments;
    ShortList<Key, 8> keys; // in wire order
    Wire wire = Wire::Form;

    // The position of the named argument, or -1.
    [[nodiscard]] constexpr int argumentIndex(std::string_view argument) const
    {
        for (std::size_t i = 0; i < arguments.size(); ++i)
            if (std::string_view(arguments[i].name) == argument)
                return int(i);
        return -1;
    }
};

// In the order the command-line caller lists them.
inline constexpr Operation all[] = {
    {"synchronousLogin",
     "login",
     {text("username"), text("password")},
     {"password", channel, "username"},
     Wire::Blocking},
    {"loginWithUsername", "login", {text("username"), text("password")}, {"password", channel, "username"}},
    {"regWithUsername",
     "register",
     {text("username"), text("password"), text("password1")},
     {"password", "password1", channel, "username"}},
    {"getBackPassword",
     "get_pwd",
     {text("username"), text("psd"), text("code")},
     {"code", filledBy("password", "psd"), channel, "username"}},
    {"getCode", "getVeriCode", {text("username"), text("mobile")}, {"mobile", channel, "username"}},
    {"changePassword",
     "modify_pwd",
     {text("username"), text("password"), text("oldpassword"), text("token")},
     {"oldpassword", "password", channel, "token", "username"}},
    {"bondPhone",
     "user_bound_mobile",
     {text("username"), text("code"), text("mobile"), text("token")},
     {"code", "mobile", channel, "token", "username"}},
    {"getGameList",
     "gamelist",
     {text("gamename"), text("zimu"), text("plat_id"), text("genre_name"), integer("page"), text("client_type"),
      integer("sort")},
     {"client_type", "gamename", "genre_name", "page", "plat_id", "sort", channel, "zimu"}},
    {"getImage", "indexlunbo", {text("client_type")}, {"client_type", channel}},
    {"getGameInfo",
     "gameinfo",
     {text("gid"), text("gameid"), text("plat_id")},
     {"gameid", filledBy("id", "gid"), "plat_id", channel}},
    {"getHotGame", "hotsearchgame", {text("plat_id")}, {"plat_id", channel}},
    {"getGiftList",
     "cardlist",
     {text("plat_id"), text("gameid"), text("gamename"), integer("page")},
     {"gameid", "gamename", unlessZero("page"), "plat_id", channel}},
    {"getMyGiftList",
     "mycardstrlist",
     {text("plat_id"), text("username"), text("token")},
     {"plat_id", channel, "token", "username"}},
    {"getGift",
     "getcard",
     {text("plat_id"), text("username"), text("token"), text("cardid"), text("gameid")},
     {"cardid", "gameid", "plat_id", channel, "token", "username"}},
    {"submitSuggest",
     "my_jianyi",
     {text("username"), text("token"), text("mobile"), text("qq"), text("content")},
     {"content", "mobile", "qq", channel, "token", "username"}},
    {"getOpenServerList", "kaifubiao", {integer("plat_id"), integer("type")}, {"plat_id", channel, "type"}},
    {"getGenretypeList", "gamegenrelist", {text("plat_id")}, {"plat_id", channel}},
    {"getVersion", "getversion", {}, {channel, fixed("type", "2")}},
    {"getShare", "sharejson", {}, {channel, fixed("type", "2")}},
    {"downGame",
     "downloadgame",
     {text("plat_id"), text("gameid"), text("client_type")},
     {"client_type", "gameid", "plat_id", channel}},
};

// The position of `method` in the table, or -1.
[[nodiscard]] constexpr int indexOf(std::string_view method)
{
    for (std::size_t i = 0; i < std::size(all); ++i)
        if (std::string_view(all[i].method) == method)
            return int(i);
    return -1;
}

[[nodiscard]] constexpr const Operation *find(std::string_view method)
{
    const int index = indexOf(method);
    return index < 0 ? nullptr : &all[index];
}

// The row of a method named in code; a name missing from the table does not compile.
consteval const Operation &operation(std::string_view method)
{
    const int index = indexOf(method);
    if (index < 0)
        throw "no operation of that name"; // not a constant: a compile error
    return all[index];
}

// Keys ascend, each argument fills exactly one key, only integers may be left out at 0.
consteval bool wellFormed(std::size_t index)
{
    const Operation &row = all[index];
    for (std::size_t i = 1; i < row.keys.size(); ++i)
        if (!(std::string_view(row.keys[i - 1].name) < std::string_view(row.keys[i].name)))
            return false;
    for (const Argument &argument : row.arguments) {
        int uses = 0;
        for (const Key &key : row.keys)
            uses += key.source == Key::Source::Argument && std::string_view(key.from) == argument.name;
        if (uses != 1)
            return false;
    }
    for (const Key &key : row.keys) {
        const bool fromArgument = key.source == Key::Source::Argument;
        if (fromArgument && row.argumentIndex(key.from) < 0)
            return false;
        if (key.leftOutWhenZero && (!fromArgument || row.arguments[row.argumentIndex(key.from)].kind != Kind::Integer))
            return false;
    }
    return indexOf(row.method) == int(index); // each method once
}

consteval bool tableWellFormed()
{
    for (std::size_t i = 0; i < std::size(all); ++i)
        if (!wellFormed(i))
            return false;
    return true;
}
static_assert(tableWellFormed(), "an operation row is inconsistent");

} // namespace Operations
