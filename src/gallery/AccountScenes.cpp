/*
 * Builds the gallery's scenes for the profile tab and the account screens it opens, each a name, a
 * caption and a prepare step run against a GalleryStage. Each prepare sets the session through
 * TempData::setuserdata, to a sample user or to none, selects tab 3, then calls methods by name on
 * the profile's screen object, as its taps would. The login scenes go through presentLogin, which
 * stores a remembered user in the database before the login screen opens, so the name field has
 * something to fill in.
 */
#include "GalleryScenes.h"

#include "account/LoginVCDelegate.h"
#include "app/kit/SmsCountdown.h"
#include "store/DBHelper.h"
#include "store/TempData.h"
#include "store/UserModel.h"
#include "store/UserTable.h"

#include <QQuickItem>
#include <QVariant>

namespace {
// The profile tab's index as selectTab takes it; every scene here selects it before touching the
// profile's screen.
constexpr int MineTab = 3;

// A logged-in user built in memory; an empty mob gives a user without a bound phone, as
// mine-no-phone and bind-phone use.
UserModel sampleUser(const QString &mob)
{
    UserModel user;
    user.username = QStringLiteral("demo");
    user.mob = mob;
    user.token = QStringLiteral("gallery");
    user.autologin = 1;
    return user;
}

// The object returned is what the invokeMethod calls by name and the LoginVCDelegate cast work on.
QObject *mine(const GalleryStage &stage)
{
    return stage.screen(QStringLiteral("mineView"));
}

// The profile on its tab, with the session given.
GalleryScene profile(const QString &name, const QString &caption, std::optional<UserModel> session,
                     QSize screen = {375, 667},
                     AppLanguage::Language language = AppLanguage::Language::SimplifiedChinese)
{
    GalleryScene scene{name, caption};
    scene.screen = screen;
    scene.language = language;
    // The session is captured by value, so each scene keeps its own copy, and it is set before the
    // tab is selected.
    scene.prepare = [session](const GalleryStage &stage) {
        TempData::setuserdata(session);
        stage.selectTab(MineTab);
    };
    return scene;
}

// The login screen presented from the profile, the remembered user's name filled in.
QObject *presentLogin(const GalleryStage &stage)
{
    // The remembered user is written with autologin 0, and the database closed, before the session
    // is cleared, so a stored name exists while nobody is logged in.
    DBHelper db;
    UserModel remembered = sampleUser(QString());
    remembered.autologin = 0;
    UserTable(db).loginWithUsername(remembered.username, remembered);
    db.close();
    TempData::setuserdata(std::nullopt);
    stage.selectTab(MineTab);
    // to_login is called by name, as the profile's row would; the half-second wait lets the login
    // screen be pushed before its screen object is looked up by objectName.
    QMetaObject::invokeMethod(mine(stage), "to_login");
    GalleryStage::wait(500);
    return stage.screen(QStringLiteral("loginView"));
}

// A screen of the profile's menu, opened as its row would.
GalleryScene menuScreen(const QString &name, const QString &caption, const QString &mob, const char *entry)
{
    GalleryScene scene{name, caption};
    // entry is a method name passed to invokeMethod as is, so it must name an invokable method on
    // the profile's screen.
    scene.prepare = [mob, entry](const GalleryStage &stage) {
        TempData::setuserdata(sampleUser(mob));
        stage.selectTab(MineTab);
        QMetaObject::invokeMethod(mine(stage), entry);
    };
    return scene;
}
} // namespace

QList<GalleryScene> accountScenes()
{
    // One user with a bound phone, shared by the scenes that need one; its mob is reused by the
    // password change screen.
    const UserModel bound = sampleUser(QStringLiteral("13812345678"));
    QList<GalleryScene> scenes{
        profile(QStringLiteral("mine-logged-out"), QStringLiteral("Profile, logged out"), std::nullopt),
        profile(QStringLiteral("mine-phone"), QStringLiteral("Profile, logged in with a bound phone"), bound),
        profile(QStringLiteral("mine-phone-zh_TW"), QStringLiteral("Profile, logged in, in Traditional Chinese"), bound,
                {375, 667}, AppLanguage::Language::TraditionalChinese),
        profile(QStringLiteral("mine-phone-en"), QStringLiteral("Profile, logged in, in English"), bound, {375, 667},
                AppLanguage::Language::English),
        profile(QStringLiteral("mine-no-phone"), QStringLiteral("Profile, logged in without a phone"),
                sampleUser(QString())),
        profile(QStringLiteral("mine-logged-out-320x480"), QStringLiteral("Profile on a 320 × 480 phone, logged out"),
                std::nullopt, {320, 480}),
        profile(QStringLiteral("mine-phone-320x480"), QStringLiteral("Profile on a 320 × 480 phone, logged in"), bound,
                {320, 480}),
    };

    GalleryScene success{QStringLiteral("register-success"),
                         QStringLiteral("Registration success picture over the tabs")};
    success.prepare = [](const GalleryStage &stage) {
        TempData::setuserdata(sampleUser(QString()));
        stage.selectTab(MineTab);
        // When the profile's screen is no LoginVCDelegate the cast gives null and registerSuccess
        // is not called.
        if (auto *delegate = qobject_cast<LoginVCDelegate *>(mine(stage)))
            delegate->registerSuccess();
    };
    scenes.append(success);

    GalleryScene login{QStringLiteral("login"), QStringLiteral("Login, the remembered name filled in")};
    login.prepare = [](const GalleryStage &stage) { presentLogin(stage); };
    scenes.append(login);
    GalleryScene loginEnglish{QStringLiteral("login-en"), QStringLiteral("Login, in English")};
    loginEnglish.language = AppLanguage::Language::English;
    // The English scene reuses the very same prepare step; only the language differs.
    loginEnglish.prepare = login.prepare;
    scenes.append(loginEnglish);

    GalleryScene registration{QStringLiteral("register"), QStringLiteral("Registration panel")};
    registration.prepare
        = [](const GalleryStage &stage) { QMetaObject::invokeMethod(presentLogin(stage), "to_register"); };
    scenes.append(registration);

    GalleryScene recovery{QStringLiteral("forget-password"),
                          QStringLiteral("Password recovery, code countdown running")};
    recovery.prepare = [](const GalleryStage &stage) {
        QMetaObject::invokeMethod(presentLogin(stage), "to_forget");
        SmsCountdown &countdown = SmsCountdown::recovery();
        // Five countDown calls after start move the code countdown on by five ticks at once,
        // without waiting real time, so the picture shows it running.
        countdown.start();
        for (int tick = 0; tick < 5; ++tick)
            countdown.countDown();
    };
    scenes.append(recovery);

    scenes.append(
        menuScreen(QStringLiteral("change-password"), QStringLiteral("Password change"), bound.mob, "to_change"));
    // An empty phone number, so the binding screen opens for a user without one.
    scenes.append(menuScreen(QStringLiteral("bind-phone"), QStringLiteral("Phone binding"), QString(), "to_bond"));
    return scenes;
}
