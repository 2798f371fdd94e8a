// The yardstick for the home list's first page and memory: a plain Qt Quick program showing
// the rows of one getGameList reply (the JSON that `ovenda-cli call getGameList …` printed) in
// a plain ListView with their icons, in a window of the phone's size. Prints when every row in
// view shows its picture and the next frame is drawn (ms since process start, timed as the
// home benchmark times the app); then, after the settling time the app is given, its resident
// memory and peak, and ends. No rows, or pictures that never show, end it with code 1 and the
// reason.
// usage: bench_plain_list --rows REPLY.json
#include "EventWait.h"
#include "LaunchClock.h"
#include "ListPictures.h"
#include "ProcessMemory.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace {
int fail(const QString &reason)
{
    std::fprintf(stderr, "bench_plain_list: %s\n", qPrintable(reason));
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args.at(1) != QLatin1String("--rows")) {
        std::fprintf(stderr, "usage: bench_plain_list --rows REPLY.json\n");
        return 2;
    }
    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(args.at(2)));
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("data")).toArray();
    if (rows.isEmpty())
        return fail(QStringLiteral("the reply in %1 has no rows").arg(args.at(2)));

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("rows"), rows.toVariantList()}});
    engine.load(QUrl(QStringLiteral("qrc:/bare/PlainList.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QQuickItem *list = window ? ListPictures::findNamed(window->contentItem(), QStringLiteral("plainList")) : nullptr;
    if (!list)
        return fail(QStringLiteral("the window could not be created"));

    const auto shown = [list] { return ListPictures::inView(list, QStringLiteral("icon")); };
    if (!waitUntil([&] { return shown().complete(); }, ListPictures::TimeoutMs))
        return fail(QStringLiteral("the rows' pictures were never shown (%1 of %2 in view Ready)")
                        .arg(shown().ready)
                        .arg(shown().rows));
    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&swapped] { swapped = true; });
    window->update();
    if (!waitUntil([&swapped] { return swapped; }, ListPictures::TimeoutMs))
        return fail(QStringLiteral("no frame was drawn with the pictures"));
    std::printf("plain list, pictures shown = %.1f ms since process start\n", msSinceLaunch());
    waitUntil([] { return false; }, ListPictures::SettleMs);

    const long long self = QCoreApplication::applicationPid();
    std::printf("plain list shown, RSS = %lld KiB\nplain list shown, peak RSS = %lld KiB\n"
                "plain list, rows = %lld\nplain list, rows in view = %d\n",
                static_cast<long long>(ProcessMemory::rssKb(self)), static_cast<long long>(ProcessMemory::peakKb(self)),
                static_cast<long long>(rows.size()), shown().rows);
    std::fflush(stdout);
    return 0;
}
