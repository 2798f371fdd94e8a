// Scrolling benchmark against a running ovenda-service: flicks each of the home tab's two
// lists (手游 and H5dov, 60 rows each with their pictures) from top to bottom and back, and,
// in the same run and window, a plain ListView of the same rows with the same pictures in the
// same place (the home list's own place in the window, with the same space above the rows).
// Each list is flicked twice: the first pass starts with no picture loaded (the plain list
// asks for its pictures under addresses of its own, so nothing the app loaded helps it), the
// second finds them cached. Prints, per list and pass, the frame intervals (count, median, 95th
// percentile, longest, share over 16.7 ms), then per home list and pass the ratios to its plain
// list. A list that stays empty, draws too few frames or never shows its rows' pictures ends
// the run with code 1 and the reason.
// usage: bench_scroll --service URL
#include "BenchApp.h"
#include "ListPictures.h"
#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <array>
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
constexpr double LongFrameMs = 16.7;
// Too few frames measure nothing: the run stops with the reason rather than print a figure.
constexpr size_t FewestFrames = 30;

[[noreturn]] void fail(const QString &reason)
{
    std::fprintf(stderr, "bench_scroll: %s\n", qPrintable(reason));
    std::exit(1);
}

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
            intervals.push_back(double(m_times[i] - m_times[i - 1]) / 1e6);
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

// `text` followed by spaces to `width` columns of a terminal, where a Chinese character takes two.
QByteArray padded(const QString &text, int width)
{
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() >= 0x1100 ? 2 : 1;
    return (text + QString(std::max(0, width - columns), QLatin1Char(' '))).toUtf8();
}

// What one pass over a list showed.
struct Pass
{
    double p95 = 0;
    double overShare = 0; // percent of frames over 16.7 ms
};

Pass report(const QString &name, const std::vector<double> &intervals)
{
    if (intervals.size() < FewestFrames)
        fail(QStringLiteral("%1 drew %2 frames, too few to measure").arg(name).arg(intervals.size()));
    const auto longFrames
        = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > LongFrameMs; });
    const Pass pass{percentile(intervals, 0.95), 100.0 * double(longFrames) / double(intervals.size())};
    std::printf("%s frames %4zu   median %5.1f ms   95th %5.1f ms   longest %6.1f ms   over 16.7 ms %5.1f %%\n",
                padded(name, 26).constData(), intervals.size(), percentile(intervals, 0.5), pass.p95,
                *std::max_element(intervals.begin(), intervals.end()), pass.overShare);
    std::fflush(stdout);
    return pass;
}

// One pass over a list, which must then show every row in view with its picture.
Pass passOver(const QString &name, QQuickItem *list, FrameClock *clock)
{
    const std::vector<double> intervals = flickThrough(list, clock);
    const auto shown = [list] { return ListPictures::inView(list, QStringLiteral("icon")); };
    if (!BenchApp::waitFor([&] { return shown().complete(); }, 10000))
        fail(QStringLiteral("%1: the rows' pictures were never shown (%2 of %3 rows in view Ready)")
                 .arg(name)
                 .arg(shown().ready)
                 .arg(shown().rows));
    const Pass pass = report(name, intervals);
    BenchApp::wait(1000);
    return pass;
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

// The reference: what a plain QML list of these rows is, with each icon as the app's row
// draws it (60 points, decoded at twice that). `variant` goes into every icon's address, so
// this list loads its own copies; the Image is otherwise as QML has it by default.
constexpr auto PlainList = R"(
import QtQuick
ListView {
    id: list
    property real headerHeight
    property string variant
    clip: true
    header: Item { width: 1; height: list.headerHeight }
    delegate: Rectangle {
        id: row
        required property var model
        width: ListView.view.width
        height: 80
        Image {
            objectName: "icon"
            x: 10; y: 10; width: 60; height: 60
            sourceSize.width: 120
            sourceSize.height: 120
            source: row.model.gameicon + "?" + list.variant
        }
        Text { x: 80; y: 10; text: row.model.gamename; font.pixelSize: 14; font.bold: true }
        Text {
            x: 80; y: 54; width: row.width - 210
            elide: Text.ElideRight
            text: row.model.gamedes
            font.pixelSize: 12
        }
    }
})";

// A plain list of `model`'s rows over exactly the place of the home list `list`, with the
// same space above the rows as its header takes, moving as it moves.
QQuickItem *plainListOver(QQmlEngine *engine, QQuickItem *list, RecordListModel *model, const QString &variant)
{
    QQmlComponent component(engine);
    component.setData(PlainList, QUrl());
    auto *header = list->property("headerItem").value<QQuickItem *>();
    auto *plain = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject *>(model)},
                                               {QStringLiteral("headerHeight"), header ? header->height() : 0.0},
                                               {QStringLiteral("variant"), variant},
                                               // It stops at its ends as the home list does,
                                               // rather than bounce there for frames of its own.
                                               {QStringLiteral("boundsBehavior"), list->property("boundsBehavior")}}));
    if (!plain)
        fail(component.errorString());
    QQuickWindow *window = list->window();
    const QRectF place = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    plain->setParentItem(window->contentItem());
    plain->setPosition(place.topLeft());
    plain->setSize(place.size());
    plain->setZ(10000);
    const int rows = plain->property("count").toInt();
    if (rows != model->count())
        fail(QStringLiteral("the plain list holds %1 rows, not the home list's %2").arg(rows).arg(model->count()));
    return plain;
}

struct Comparison
{
    Pass app;
    Pass plain;
};

// The ratios of one home list's pass to its plain list's; a share ratio only where the plain
// list had long frames to divide by.
void printRatios(const QString &name, const Comparison &c)
{
    std::printf("ratio %s 95th percentile %.2f× (target ≤ 1.1×)   ", padded(name, 20).constData(),
                c.app.p95 / c.plain.p95);
    if (c.plain.overShare > 0)
        std::printf("over 16.7 ms share %.2f× (target ≤ 1.5×; home %.1f %%, plain %.1f %%)\n",
                    c.app.overShare / c.plain.overShare, c.app.overShare, c.plain.overShare);
    else
        std::printf("over 16.7 ms share — (target ≤ 1.5×; home %.1f %%, plain %.1f %%: the plain list had no frame "
                    "over 16.7 ms, no ratio)\n",
                    c.app.overShare, c.plain.overShare);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    BenchApp bench;
    if (!bench.start("bench_scroll"))
        return 2;
    FrameClock clock(bench.window());
    QQuickItem *homeView = bench.find(QStringLiteral("homeView"));
    QObject *home = homeView->property("vc").value<QObject *>();

    // Each home list, then its plain list, in turn: cold, then warm.
    const auto measureList = [&](const QString &name, const char *listName, RecordListModel *model) {
        if (!BenchApp::waitFor([model] { return model->count() > 0; }, 30000))
            fail(QStringLiteral("home %1 stayed empty").arg(name));
        topUp(home, model);
        QQuickItem *list = ItemSearch::first(homeView, QString::fromLatin1(listName));
        if (!list || model->count() < Rows)
            fail(QStringLiteral("home %1 holds %2 rows, not %3").arg(name).arg(model->count()).arg(Rows));
        BenchApp::wait(500);
        std::array<Comparison, 2> passes;
        passes[0].app = passOver(QStringLiteral("home %1, first pass").arg(name), list, &clock);
        // Made only now, so that none of its pictures loads before its own first pass. It lies
        // over the home list, which is not drawn meanwhile (nor is its visibility binding touched).
        list->setOpacity(0);
        QQuickItem *plain = plainListOver(bench.engine(), list, model, QStringLiteral("plain-") + listName);
        BenchApp::wait(500);
        passes[0].plain = passOver(QStringLiteral("plain %1, first pass").arg(name), plain, &clock);
        plain->setVisible(false);
        list->setOpacity(1);
        BenchApp::wait(500);
        passes[1].app = passOver(QStringLiteral("home %1, second pass").arg(name), list, &clock);
        list->setOpacity(0);
        plain->setVisible(true);
        BenchApp::wait(500);
        passes[1].plain = passOver(QStringLiteral("plain %1, second pass").arg(name), plain, &clock);
        delete plain;
        list->setOpacity(1);
        return passes;
    };
    const auto mobile
        = measureList(QStringLiteral("手游"), "gameList", home->property("gameAry").value<RecordListModel *>());
    QMetaObject::invokeMethod(home, "changeSegment", Q_ARG(int, 1));
    const auto h5 = measureList(QStringLiteral("H5dov"), "h5List", home->property("h5Ary").value<RecordListModel *>());

    printRatios(QStringLiteral("手游, first pass"), mobile[0]);
    printRatios(QStringLiteral("手游, second pass"), mobile[1]);
    printRatios(QStringLiteral("H5dov, first pass"), h5[0]);
    printRatios(QStringLiteral("H5dov, second pass"), h5[1]);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}
