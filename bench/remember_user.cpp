// Makes the returning user that the start-up benchmark starts with: logs USER in at the
// service, as the login screen does, and remembers it (its row in the database, its password
// and token in the system's credential store), then checks that a start would log it in
// again. Ends with code 1 and the reason when the service or the credential store refuses.
// usage: bench_remember_user --service URL USER PASSWORD
#include "BenchOptions.h"
#include "service/ServerController.h"
#include "store/CredentialStore.h"
#include "store/DBHelper.h"
#include "store/UserHelper.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovenda"));
    QStringList args = QCoreApplication::arguments();
    const QStringList account = args.mid(args.size() - 2);
    args.resize(qMax<qsizetype>(1, args.size() - 2));
    AppConfig config;
    if (account.size() != 2 || !takeServiceOption(args, "bench_remember_user USER PASSWORD", &config))
        return 2;
    AppConfig::setCurrent(config);
    if (DBHelper::prepare().kind != DBHelper::Opening::Ready) {
        std::fprintf(stderr, "bench_remember_user: the app's database cannot be used (see the log above)\n");
        return 1;
    }

    const auto reply = ServerController::synchronousLogin(account.at(0), account.at(1));
    if (!reply || reply->value(QStringLiteral("state")).toString() != QLatin1String("ok")
        || !reply->value(QStringLiteral("data")).isObject()) {
        std::fprintf(stderr, "bench_remember_user: the service did not log %s in\n", qPrintable(account.at(0)));
        return 1;
    }
    UserHelper::startSession(account.at(0), reply->value(QStringLiteral("data")).toObject(), account.at(1));
    CredentialStore::shared().finishPending();
    if (UserHelper::restoreSession() != UserHelper::Restore::LoggedInAgain) {
        std::fprintf(stderr, "bench_remember_user: a start would not log %s in again (see the log above)\n",
                     qPrintable(account.at(0)));
        return 1;
    }
    CredentialStore::shared().finishPending();
    return 0;
}
