// Scrolling benchmark against a running ovenda-service: flicks the home tab's two lists
// (手游 and H5dov, 60 rows each with their pictures) from top to bottom and back, then, in
// the same window and run, a plain ListView of the same rows without pictures, and prints
// the frame intervals of each pass (the first, fetching the pictures, and the second): median,
// 95th percentile, longest, and the share of frames over 16.7 ms. A list that stays empty or
// draws too few frames ends the run with code 1 and the reason.
// usage: bench_scroll --service URL
#include "BenchApp.h"
#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"

#include <QGuiApplication>
#include <QMutex>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

namespace {
constexpr int Rows = 60;
constexpr qreal FlickVelocity = 2500; // points per second, a brisk flick

// The times the window's frames reach the screen, while recording.
class FrameClock
{
public:
    explicit FrameClock(QQuickWindow *window)
    {
        m_timer.start();
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (!m_recording)
                    return;
                const QMutexLocker lock(&m_mutex);
                m_times.push_back(m_timer.nsecsElapsed());
            },
            Qt::DirectConnection);
    }
    void start()
    {
        const QMutexLocker lock(&m_mutex);
        m_times.clear();
        m_recording = true;
    }
    // Intervals between successive frames, in milliseconds.
    std::vector<double> stop()
    {
        m_recording = false;
        const QMutexLocker lock(&m_mutex);
        std::vector<double> intervals;
        for (size_t i = 1; i < m_times.size(); ++i)
            intervals.push_back((m_times[i] - m_times[i - 1]) / 1e6);
        return intervals;
    }

private:
    QElapsedTimer m_timer;
    std::atomic<bool> m_recording = false;
    QMutex m_mutex;
    std::vector<qint64> m_times;
};

// Flicks a list to its end and back to its start, recording the frames while it moves.
std::vector<double> flickThrough(QQuickItem *list, FrameClock *clock)
{
    std::vector<double> intervals;
    for (const qreal direction : {-1.0, 1.0}) {
        const char *edge = direction < 0 ? "atYEnd" : "atYBeginning";
        int flicks = 0;
        while (!list->property(edge).toBool() && flicks++ < 40) {
            clock->start();
            QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, direction * FlickVelocity));
            BenchApp::waitFor([list] { return !list->property("moving").toBool(); }, 10000);
            const std::vector<double> part = clock->stop();
            intervals.insert(intervals.end(), part.begin(), part.end());
        }
    }
    return intervals;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

// What one pass over a list showed.
struct Pass
{
    double p95 = 0;
    double overShare = 0; // of frames over 16.7 ms
};

// Too few frames measure nothing: the run stops with the reason rather than print a figure.
constexpr size_t FewestFrames = 30;

Pass report(const char *name, const std::vector<double> &intervals)
{
    if (intervals.size() < FewestFrames) {
        std::fprintf(stderr, "bench_scroll: %s drew %zu frames, too few to measure\n", name, intervals.size());
        std::exit(1);
    }
    const auto longFrames = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 16.7; });
    const Pass pass{percentile(intervals, 0.95), 100.0 * double(longFrames) / double(intervals.size())};
    std::printf("%-30s frames %4zu   median %5.1f ms   95th %5.1f ms   longest %6.1f ms   over 16.7 ms %5.1f %%\n",
                name, intervals.size(), percentile(intervals, 0.5), pass.p95,
                *std::max_element(intervals.begin(), intervals.end()), pass.overShare);
    std::fflush(stdout);
    return pass;
}

// The first pass fetches and decodes the pictures, the second finds them cached: both count.
std::pair<Pass, Pass> bothPasses(const QString &name, QQuickItem *list, FrameClock *clock)
{
    const Pass cold = report(qPrintable(name + QStringLiteral(", first pass")), flickThrough(list, clock));
    BenchApp::wait(1000);
    const Pass warm = report(qPrintable(name + QStringLiteral(", second pass")), flickThrough(list, clock));
    return {cold, warm};
}

// Fills a list to `Rows` records: the service's next pages while they bring more, then copies.
void topUp(QObject *home, RecordListModel *model)
{
    for (int before = 0; model->count() < Rows && model->count() > before;) {
        before = model->count();
        QMetaObject::invokeMethod(home, "footerRefresh");
        BenchApp::waitFor([model, before] { return model->count() > before; }, 5000);
    }
    const int sent = model->count();
    for (int i = sent; i < Rows && sent > 0; ++i)
        model->append(model->at<GameModel>(i % sent));
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    BenchApp bench;
    if (!bench.start("bench_scroll"))
        return 2;
    QQuickWindow *window = bench.window();
    FrameClock clock(window);
    QQuickItem *homeView = bench.find(QStringLiteral("homeView"));
    QObject *home = homeView->property("vc").value<QObject *>();
    auto *games = home->property("gameAry").value<RecordListModel *>();
    auto *h5Games = home->property("h5Ary").value<RecordListModel *>();

    const auto measureList = [&](const char *name, const char *listName, RecordListModel *model) {
        if (!BenchApp::waitFor([model] { return model->count() > 0; }, 30000)) {
            std::fprintf(stderr, "bench_scroll: %s stayed empty\n", name);
            std::exit(1);
        }
        topUp(home, model);
        QQuickItem *list = ItemSearch::first(homeView, QString::fromLatin1(listName));
        if (!list || model->count() < Rows) {
            std::fprintf(stderr, "bench_scroll: %s holds %d rows, not %d\n", name, model->count(), Rows);
            std::exit(1);
        }
        return bothPasses(QString::fromUtf8(name), list, &clock);
    };
    const auto [mobileCold, mobileWarm] = measureList("home 手游", "gameList", games);
    QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 1));
    const auto [h5Cold, h5Warm] = measureList("home H5dov", "h5List", h5Games);

    // The reference: the same rows in a plain list, no pictures, over the whole window.
    QQmlComponent plain(bench.engine());
    plain.setData(R"(
import QtQuick
ListView {
    delegate: Rectangle {
        required property var model
        width: ListView.view.width
        height: 80
        Text { x: 80; y: 10; text: parent.model.gamename; font.pixelSize: 14; font.bold: true }
        Text { x: 80; y: 54; width: parent.width - 210; elide: Text.ElideRight; text: parent.model.gamedes; font.pixelSize: 12 }
    }
})",
                  QUrl());
    auto *reference = qobject_cast<QQuickItem *>(plain.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(games))}}));
    if (!reference) {
        std::fprintf(stderr, "%s\n", qPrintable(plain.errorString()));
        return 1;
    }
    // Alone in the window, so nothing of the app is drawn beneath it.
    for (QQuickItem *child : window->contentItem()->childItems())
        child->setVisible(false);
    reference->setParentItem(window->contentItem());
    reference->setSize(window->contentItem()->size());
    reference->setZ(10000);
    BenchApp::wait(500);
    const auto [plainCold, plainWarm] = bothPasses(QStringLiteral("plain ListView"), reference, &clock);
    // The share over 16.7 ms is given as it is: the plain list's may be zero.
    const auto ratios = [](const char *pass, Pass mobile, Pass h5, Pass plain) {
        std::printf("%s pass: 95th percentile ratio 手游 %.2f× H5dov %.2f×; over 16.7 ms 手游 %.1f %% H5dov %.1f %% "
                    "plain %.1f %%\n",
                    pass, mobile.p95 / plain.p95, h5.p95 / plain.p95, mobile.overShare, h5.overShare, plain.overShare);
    };
    ratios("first", mobileCold, h5Cold, plainCold);
    ratios("second", mobileWarm, h5Warm, plainWarm);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}
