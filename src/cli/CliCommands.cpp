#include "CliCommands.h"

#include "service/ServerController.h"

namespace {
int integer(const QString &text)
{
    return text.toInt();
}
} // namespace

QString CliOperation::usage() const
{
    QStringList names;
    for (const QString &p : parameters)
        names << (p.startsWith(QLatin1Char('#')) ? p.mid(1) + QStringLiteral("(integer)") : p);
    return method + (names.isEmpty() ? QString() : QLatin1Char(' ') + names.join(QLatin1Char(' ')));
}

QString CliOperation::checkArguments(const QStringList &args) const
{
    if (args.size() != parameters.size())
        return QStringLiteral("%1 takes %2 argument(s): %3").arg(method).arg(parameters.size()).arg(usage());
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (parameters.at(i).startsWith(QLatin1Char('#')))
            args.at(i).toInt(&ok);
        if (!ok)
            return QStringLiteral("%1: \"%2\" is not an integer").arg(parameters.at(i).mid(1), args.at(i));
    }
    return {};
}

const QList<CliOperation> &cliOperations()
{
    using SC = ServerController;
    static const QList<CliOperation> operations = {
        {QStringLiteral("loginWithUsername"), {"username", "password"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::loginWithUsername(a[0], a[1], nullptr, s, f); }},
        {QStringLiteral("regWithUsername"), {"username", "password", "password1"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::regWithUsername(a[0], a[1], a[2], nullptr, s, f); }},
        {QStringLiteral("getBackPassword"), {"username", "psd", "code"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getBackPassword(a[0], a[1], a[2], nullptr, s, f); }},
        {QStringLiteral("getCode"), {"username", "mobile"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getCode(a[0], a[1], nullptr, s, f); }},
        {QStringLiteral("changePassword"), {"username", "password", "oldpassword", "token"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) {
             SC::changePassword(a[0], a[1], a[2], a[3], nullptr, s, f);
         }},
        {QStringLiteral("bondPhone"), {"username", "code", "mobile", "token"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::bondPhone(a[0], a[1], a[2], a[3], nullptr, s, f); }},
        {QStringLiteral("getGameList"), {"gamename", "zimu", "plat_id", "genre_name", "#page", "client_type", "#sort"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) {
             SC::getGameList(a[0], a[1], a[2], a[3], integer(a[4]), a[5], integer(a[6]), nullptr, s, f);
         }},
        {QStringLiteral("getImage"), {"client_type"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getImage(a[0], nullptr, s, f); }},
        {QStringLiteral("getGameInfo"), {"gid", "gameid", "plat_id"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getGameInfo(a[0], a[1], a[2], nullptr, s, f); }},
        {QStringLiteral("getHotGame"), {"plat_id"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getHotGame(a[0], nullptr, s, f); }},
        {QStringLiteral("getGiftList"), {"plat_id", "gameid", "gamename", "#page"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) {
             SC::getGiftList(a[0], a[1], a[2], integer(a[3]), nullptr, s, f);
         }},
        {QStringLiteral("getMyGiftList"), {"plat_id", "username", "token"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getMyGiftList(a[0], a[1], a[2], nullptr, s, f); }},
        {QStringLiteral("getGift"), {"plat_id", "username", "token", "cardid", "gameid"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) {
             SC::getGift(a[0], a[1], a[2], a[3], a[4], nullptr, s, f);
         }},
        {QStringLiteral("submitSuggest"), {"username", "token", "mobile", "qq", "content"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) {
             SC::submitSuggest(a[0], a[1], a[2], a[3], a[4], nullptr, s, f);
         }},
        {QStringLiteral("getOpenServerList"), {"#plat_id", "#type"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) {
             SC::getOpenServerList(integer(a[0]), integer(a[1]), nullptr, s, f);
         }},
        {QStringLiteral("getGenretypeList"), {"plat_id"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::getGenretypeList(a[0], nullptr, s, f); }},
        {QStringLiteral("getVersion"), {},
         [](const QStringList &, SuccessBlock s, FailureBlock f) { SC::getVersion(nullptr, s, f); }},
        {QStringLiteral("getShare"), {},
         [](const QStringList &, SuccessBlock s, FailureBlock f) { SC::getShare(nullptr, s, f); }},
        {QStringLiteral("downGame"), {"plat_id", "gameid", "client_type"},
         [](const QStringList &a, SuccessBlock s, FailureBlock f) { SC::downGame(a[0], a[1], a[2], nullptr, s, f); }},
    };
    return operations;
}

const CliOperation *findCliOperation(const QString &method)
{
    for (const CliOperation &op : cliOperations())
        if (op.method == method)
            return &op;
    return nullptr;
}
