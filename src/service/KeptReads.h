#pragma once

#include "Operations.h"

#include <QList>
#include <QString>
#include <string_view>
#include <variant>

// The catalogue reads whose last good reply the app keeps on the device, so that a screen
// can show what it showed last while the network is gone. Only first pages are kept, and
// never a search by typed text: a question nobody asked before must reach the service.
namespace KeptReads {
struct Read
{
    const char *method;
    const char *page = ""; // kept only while this integer argument is 0 or 1; "": any request
    const char *typedText = ""; // kept only while this text argument is empty; "": any request
};

inline constexpr Read all[] = {
    {"getGameList", "page", "gamename"}, {"getImage"},          {"getGameInfo"},      {"getHotGame"},
    {"getGiftList", "page", "gamename"}, {"getOpenServerList"}, {"getGenretypeList"},
};

// The keys that would put something of the user's into a kept parameter text or reply.
consteval bool isPersonal(std::string_view key)
{
    for (std::string_view personal : {"token", "username", "password", "password1", "oldpassword", "mobile", "code"})
        if (key == personal)
            return true;
    return false;
}

// Each read names a form operation that sends nothing of the user's, and its page and
// typed-text arguments exist with the right kinds.
consteval bool wellFormed()
{
    for (const Read &read : all) {
        const int index = Operations::indexOf(read.method);
        if (index < 0)
            return false;
        const Operations::Operation &row = Operations::all[index];
        if (row.wire != Operations::Wire::Form)
            return false;
        for (const Operations::Key &key : row.keys)
            if (isPersonal(key.name))
                return false;
        const int page = row.argumentIndex(read.page);
        if (*read.page && (page < 0 || row.arguments[page].kind != Operations::Kind::Integer))
            return false;
        const int typed = row.argumentIndex(read.typedText);
        if (*read.typedText && (typed < 0 || row.arguments[typed].kind != Operations::Kind::Text))
            return false;
    }
    return true;
}
static_assert(wellFormed(), "a kept read is inconsistent or would keep something of the user's");

// Whether the reply to this request of `row` is kept.
[[nodiscard]] bool isKept(const Operations::Operation &row, const QList<std::variant<QString, int>> &values);
} // namespace KeptReads
