/*
 * Builds the gallery's scenes for the search tab and the server openings tab, returned together by
 * discoverScenes, search first. Each scene selects its tab through Navigator's tab constants,
 * looks up the tab's screen object, waits 600 ms, then drives it by calling its methods by name or
 * by clicking filter-bar buttons found by objectName. The history scene writes its texts to the
 * database before the tab opens. Both kinds of scene settle for 1200 ms, longer than the default
 * 800.
 */
#include "GalleryScenes.h"

#include "app/kit/Navigator.h"
#include "store/DBHelper.h"
#include "store/SearchTexts.h"

#include <QQuickItem>
#include <QVariant>

namespace {
// Both screen helpers select their tab first and only then look the screen object up by its item's
// objectName.
QObject *searchScreen(const GalleryStage &stage)
{
    stage.selectTab(Navigator::SearchTab);
    return stage.screen(QStringLiteral("searchView"));
}

QObject *serverScreen(const GalleryStage &stage)
{
    stage.selectTab(Navigator::OpenServerTab);
    return stage.screen(QStringLiteral("openServerView"));
}

// A search-tab scene: the tab shown, then `steps` on its screen.
// A tap on the filter bar's button (zxBtn, zkBtn, lxBtn, zmBtn): the view keeps which panel shows.
void tapFilter(const GalleryStage &stage, const char *button)
{
    // A button not found is skipped; otherwise its clicked signal is emitted by name, so the QML
    // handlers run as for a real tap.
    if (QQuickItem *item = stage.find(QString::fromLatin1(button)))
        QMetaObject::invokeMethod(item, "clicked");
}

// steps runs only when given, after a 600 ms wait for the tab's first replies; without steps the
// scene is the tab as it opens.
GalleryScene searchScene(const QString &name, const QString &caption,
                         const std::function<void(const GalleryStage &, QObject *)> &steps = {})
{
    GalleryScene scene{name, caption};
    // steps is copied into the lambda, so the function passed in need not outlive this call.
    scene.prepare = [steps](const GalleryStage &stage) {
        QObject *search = searchScreen(stage);
        if (steps) {
            GalleryStage::wait(600);
            steps(stage, search);
        }
    };
    scene.settleMs = 1200;
    return scene;
}

GalleryScene serverScene(const QString &name, const QString &caption, const QList<const char *> &taps = {})
{
    GalleryScene scene{name, caption};
    // Each name in taps is called on the screen in order, with a 600 ms wait before each, so one
    // reply can settle before the next tap.
    scene.prepare = [taps](const GalleryStage &stage) {
        QObject *servers = serverScreen(stage);
        for (const char *tap : taps) {
            GalleryStage::wait(600);
            QMetaObject::invokeMethod(servers, tap);
        }
    };
    scene.settleMs = 1200;
    return scene;
}

QList<GalleryScene> searchScenes()
{
    QList<GalleryScene> scenes;
    scenes.append(searchScene(QStringLiteral("search-hot"), QStringLiteral("Search: the hot games")));
    GalleryScene compact = searchScene(QStringLiteral("search-hot-320x480"),
                                       QStringLiteral("Search: the hot games on a 320 × 480 phone"));
    // The same search scene, only its screen size changed to 320 × 480.
    compact.screen = {320, 480};
    scenes.append(compact);
    scenes.append(searchScene(QStringLiteral("search-results"), QStringLiteral("Search: results for 星"),
                              [](const GalleryStage &, QObject *search) {
                                  QMetaObject::invokeMethod(search, "search", Q_ARG(QString, QStringLiteral("星")));
                              }));
    scenes.append(searchScene(QStringLiteral("search-sort"), QStringLiteral("Search: the sort panel over the tabs"),
                              [](const GalleryStage &stage, QObject *) {
                                  // Two taps in order, zxBtn then zkBtn; the second button's panel
                                  // is the one pictured.
                                  tapFilter(stage, "zxBtn");
                                  tapFilter(stage, "zkBtn");
                              }));
    GalleryScene sortEnglish = searchScene(QStringLiteral("search-sort-en"),
                                           QStringLiteral("Search: the filter bar and sort panel, in English"),
                                           [](const GalleryStage &stage, QObject *) { tapFilter(stage, "zkBtn"); });
    sortEnglish.language = AppLanguage::Language::English;
    scenes.append(sortEnglish);
    GalleryScene serversEnglish
        = serverScene(QStringLiteral("servers-today-en"), QStringLiteral("Openings: today, in English"));
    serversEnglish.language = AppLanguage::Language::English;
    scenes.append(serversEnglish);
    scenes.append(
        searchScene(QStringLiteral("search-letter"), QStringLiteral("Search: the letter panel, S chosen"),
                    [](const GalleryStage &stage, QObject *search) {
                        tapFilter(stage, "zmBtn");
                        // chosenIndex becomes 'S' - 'A', that is 18 counting A as 0, before
                        // chooseWord is called with "S", so the panel both looks chosen and sends
                        // the letter.
                        if (auto *panel = stage.find(QStringLiteral("wordView"))->property("item").value<QObject *>())
                            panel->setProperty("chosenIndex", 'S' - 'A'); // as the tap on "S" leaves it
                        if (auto *panel = stage.find(QStringLiteral("wordView"))->property("item").value<QObject *>())
                            QMetaObject::invokeMethod(panel, "chooseWord", Q_ARG(QString, QStringLiteral("S")));
                        // The wait lets the results for S arrive; the button is then tapped again,
                        // and which panel shows after that is the view's to decide.
                        GalleryStage::wait(600);
                        tapFilter(stage, "zmBtn");
                    }));
    scenes.append(searchScene(QStringLiteral("search-genre"), QStringLiteral("Search: the genre panel"),
                              [](const GalleryStage &stage, QObject *) { tapFilter(stage, "lxBtn"); }));
    scenes.append(searchScene(QStringLiteral("search-h5"), QStringLiteral("Search: H5dov results, no filter bar"),
                              [](const GalleryStage &, QObject *search) {
                                  // Segment 1 is H5Games in SearchVC's Segment enum, for which
                                  // filterBarShown is false, hence no filter bar in the picture.
                                  QMetaObject::invokeMethod(search, "segmentClick", Q_ARG(int, 1));
                              }));
    GalleryScene history{QStringLiteral("search-history"), QStringLiteral("Search: the texts searched before")};
    history.prepare = [](const GalleryStage &stage) {
        {
            DBHelper database;
            for (const QString &text : {"泡泡", "星辰幻想", "赛车", "三国"})
                SearchTexts(database).addSearchText(text);
        }
        searchScreen(stage);
        GalleryStage::wait(600);
        // The field is focused and nothing is typed, the state in which this scene expects the
        // stored texts to be listed.
        if (QQuickItem *field = stage.find(QStringLiteral("searchField")))
            field->forceActiveFocus();
    };
    scenes.append(history);
    return scenes;
}

QList<GalleryScene> serverScenes()
{
    QList<GalleryScene> scenes;
    scenes.append(serverScene(QStringLiteral("servers-today"), QStringLiteral("Openings: today, 手游")));
    GalleryScene compact = serverScene(QStringLiteral("servers-today-320x480"),
                                       QStringLiteral("Openings: today, 手游, on a 320 × 480 phone"));
    compact.screen = {320, 480};
    scenes.append(compact);
    scenes.append(
        serverScene(QStringLiteral("servers-tomorrow"), QStringLiteral("Openings: tomorrow, 手游"), {"to_tomorrow"}));
    scenes.append(serverScene(QStringLiteral("servers-h5"), QStringLiteral("Openings: today, H5dov"), {"to_h5"}));
    GalleryScene reminder{QStringLiteral("servers-reminder"),
                          QStringLiteral("Openings: tomorrow, reminders set on two rows")};
    reminder.prepare = [](const GalleryStage &stage) {
        QObject *servers = serverScreen(stage);
        GalleryStage::wait(600);
        QMetaObject::invokeMethod(servers, "to_tomorrow");
        GalleryStage::wait(600);
        // Rows 0 and 2 get their bells, leaving row 1 between them unset, with no wait between the
        // two taps.
        QMetaObject::invokeMethod(servers, "bellTapped", Q_ARG(int, 0));
        QMetaObject::invokeMethod(servers, "bellTapped", Q_ARG(int, 2));
    };
    scenes.append(reminder);
    return scenes;
}
} // namespace

QList<GalleryScene> discoverScenes()
{
    // Search scenes first, then the openings scenes; QList's + keeps each list's own order.
    return searchScenes() + serverScenes();
}
