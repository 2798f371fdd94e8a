// Search-tab benchmark against a running ovenda-service: the time from tapping the search tab
// to its hot grid drawn, and from a search to its results drawn (each up to the next frame
// the window shows), over several searches.
// usage: bench_discover --service URL
#include "BenchOptions.h"
#include "EventWait.h"
#include "app/kit/ItemSearch.h"
#include "app/kit/RecordListModel.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppLaunch.h"
#include "main/AppWindow.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

namespace {
// Runs the loop until `done` holds and one more frame has been shown; the milliseconds since
// `timer` started, or -1 after 30 s.
double untilShown(QQuickWindow *window, const QElapsedTimer &timer, const std::function<bool()> &done)
{
    const auto left = [&timer] { return int(std::max<qint64>(0, 30000 - timer.elapsed())); };
    if (!waitUntil(done, left()))
        return -1;
    bool swapped = false;
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; }, Qt::QueuedConnection);
    window->update();
    waitUntil([&swapped] { return swapped; }, left());
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

int rowsOf(QObject *vc, const char *list)
{
    auto *model = vc->property(list).value<QAbstractItemModel *>();
    return model ? model->rowCount() : 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ovenda"));
    AppConfig config;
    if (!takeServiceOption(app.arguments(), "bench_discover", &config))
        return 2;

    AppContext context({.config = config});
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    AppLaunch launch(context, &engine, appWindowUrl(), QSize(375, 667));
    if (!launch.run())
        return 1;
    QQuickWindow *window = launch.window();
    QObject *home
        = ItemSearch::first(window->contentItem(), QStringLiteral("homeView"))->property("vc").value<QObject *>();
    QElapsedTimer start;
    start.start();
    untilShown(window, start, [home] { return rowsOf(home, "gameAry") > 0; }); // the app has settled

    QObject *tabs = window->property("mainView").value<QQuickItem *>()->property("controller").value<QObject *>();
    QElapsedTimer tap;
    tap.start();
    tabs->setProperty("currentIndex", 2); // as the tab bar's tap does
    QObject *search = nullptr;
    const double hot = untilShown(window, tap, [&] {
        if (!search)
            if (QQuickItem *view = ItemSearch::first(window->contentItem(), QStringLiteral("searchView")))
                search = view->property("vc").value<QObject *>();
        return search && rowsOf(search, "hotAry") > 0;
    });
    std::printf("search tab tapped → hot grid shown:   %7.1f ms (%d tiles)\n", hot, rowsOf(search, "hotAry"));

    const QStringList texts{QStringLiteral("星"),   QStringLiteral("大师"), QStringLiteral("江湖"),
                            QStringLiteral("传奇"), QStringLiteral("物语"), QStringLiteral("幻"),
                            QStringLiteral("战"),   QStringLiteral("王"),   QStringLiteral("猫"),
                            QStringLiteral("球")};
    QList<double> times;
    auto *results = search->property("gameAry").value<RecordListModel *>();
    for (const QString &text : texts) {
        // Empty the list first, so that "shown" means this search's rows.
        results->clear();
        QElapsedTimer searched;
        searched.start();
        QMetaObject::invokeMethod(search, "search", Q_ARG(QString, text));
        times.append(untilShown(window, searched, [results] { return results->rowCount() > 0; }));
    }
    std::sort(times.begin(), times.end());
    std::printf("search → results shown, %lld searches: median %6.1f ms, min %6.1f ms, max %6.1f ms\n",
                static_cast<long long>(times.size()), times.at(times.size() / 2), times.constFirst(),
                times.constLast());
    return 0;
}
