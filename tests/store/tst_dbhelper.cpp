// The local database against a real SQLite file in a temporary directory.
#include "HonouredPermissions.h"
#include "LogCapture.h"
#include "RawRows.h"
#include "store/DBHelper.h"
#include "store/DownloadTable.h"
#include "store/MessageTable.h"
#include "store/PlayedH5Games.h"
#include "store/ReminderTable.h"
#include "store/SearchTexts.h"
#include "store/StoredReplies.h"
#include "store/UserTable.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {
// Builds a login record whose token and password carry the uid, so different uids give different
// secrets: user(3) has token "token-3" and password "password-3". The tgid is always 8999, and the
// rows checked later expect that value. The user name is not set here; loginWithUsername receives
// it separately.
UserModel user(int uid, const QString &mob = QStringLiteral("13800138000"))
{
    UserModel u;
    u.mob = mob;
    u.autologin = 1;
    u.token = QStringLiteral("token-%1").arg(uid);
    u.tgid = 8999;
    u.uid = uid;
    u.password = QStringLiteral("password-%1").arg(uid);
    return u;
}

// A database file made by the first release, which kept no schema version, with a row in
// every table.
QString firstReleaseFile()
{
    // The path comes from the OVENDA_SOURCE_DIR environment variable. If that variable is unset,
    // the path starts at "/tests/..." and the QFile::copy calls that use it return false, which
    // their QVERIFY reports.
    return qEnvironmentVariable("OVENDA_SOURCE_DIR") + QStringLiteral("/tests/store/fixtures/zbkbox-1.0.db");
}

// Every row of every table, read over a connection of its own.
QStringList everyRow(const QString &path)
{
    // Produces one entry per row, as "table: row", with tables in name order. Comparing two
    // snapshots catches a row that was lost, changed or added in any table, sqlite_sequence
    // included.
    QStringList rows;
    for (const QString &table : rawRows(path, "select name from sqlite_master where type='table' order by name")) {
        for (const QString &row : rawRows(path, "select * from " + table))
            rows.append(table + ": " + row);
    }
    return rows;
}

QStringList versionOf(const QString &path)
{
    return rawRows(path, QStringLiteral("pragma user_version"));
}

bool writeRaw(const QString &path, const QString &statement)
{
    // Stays false unless the file opens and the statement runs, so a caller's QVERIFY fails on
    // either error.
    bool ok = false;
    {
        // The QSqlDatabase handle lives only inside this block. It must be gone before
        // removeDatabase below, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-write"));
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw-write"));
    return ok;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so any later comparison with real
    // contents fails instead of passing unnoticed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The column order matches the expected rows in userRowHoldsNoSecret. rawRows joins the columns
// with '|', so "demo|139|8999||7|1|" reads as username, mob, tgid, an empty token, uid, autologin
// and an empty password.
const QString UserColumns = QStringLiteral("select username,mob,tgid,token,uid,autologin,password from user");
} // namespace

using Login = QPair<QString, int>; // user name, uid
// QTest::addColumn<QList<Login>> and QFETCH need the list type registered as a metatype.
Q_DECLARE_METATYPE(QList<Login>)

class DBHelperTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Each test gets its own file, named after the test function, inside m_dir. That directory
    // lives as long as the test object, so the files are removed together at the end.
    QString m_path;

private Q_SLOTS:
    // Runs before every test function, and before every data row of a data-driven one.
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction()));
        // All rows of a data-driven test share one file name. Removing the file makes every row
        // start with no database at all.
        QFile::remove(m_path);
    }

    // A new path has no file, so inittables creates all seven tables and stamps the latest schema
    // version. The expected create statements are compared as text, so any change to a create
    // statement must be matched here.
    void firstStartCreatesTheSchemaAsWritten()
    {
        {
            DBHelper db(m_path);
            db.inittables();
            // Closing inside the block lets the raw reads below see the finished file.
            db.close();
        }
        const QStringList expected = {
            "download|CREATE TABLE download(dkey varchar(100) primary key,url text,file text,etag text,total "
            "integer,done integer)",
            "h5game|CREATE TABLE h5game(mid integer primary key autoincrement,title varchar(50),url "
            "varchar(50),gameicon varchar(50))",
            "msg|CREATE TABLE msg(mid integer primary key autoincrement,title varchar(50),content text,date "
            "integer,read integer,isDelete integer,isExtend integer)",
            "openreminder|CREATE TABLE openreminder(rkey varchar(100) primary key,gamename varchar(50),serverid "
            "varchar(20),time integer)",
            "searchhistory|CREATE TABLE searchhistory(mid integer primary key autoincrement,text varchar(50) "
            "unique)",
            "storedreply|CREATE TABLE storedreply(mid integer primary key autoincrement,rkey text unique,body "
            "blob,storedat integer)",
            "user|CREATE TABLE user(username varchar(20) primary key,mob varchar(10),tgid integer,token "
            "varchar(50),uid integer,autologin integer,password varchar(50))",
        };
        QCOMPARE(versionOf(m_path), QStringList{QString::number(DBHelper::latestVersion())});
        // sqlite_sequence is left out because SQLite creates it on its own for the autoincrement
        // tables.
        QCOMPARE(
            rawRows(m_path,
                    "select name,sql from sqlite_master where type='table' and name<>'sqlite_sequence' order by name"),
            expected);
    }

    // A file of the first release is brought up to date once, at start, with every row kept
    // and readable through the table classes; the next start finds nothing to do.
    void aFileOfTheFirstReleaseIsUpgradedWithItsRows()
    {
        QVERIFY(QFile::copy(firstReleaseFile(), m_path));
        // The owner gets read and write on the copy, whatever mode the fixture file has in the
        // source tree, so the upgrade can write to it.
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
        const QStringList rows = everyRow(m_path);
        QCOMPARE(rows.size(), 12); // with sqlite_sequence's
        // A file with no schema version reads as 0, SQLite's default user_version.
        QCOMPARE(versionOf(m_path), QStringList{"0"});

        // The upgrade happens inside prepare, before any table class touches the file.
        QCOMPARE(DBHelper::prepare(m_path).kind, DBHelper::Opening::Ready);

        QCOMPARE(versionOf(m_path), QStringList{QString::number(DBHelper::latestVersion())});
        // The upgraded file holds exactly the rows it held before, as text, in the same order.
        QCOMPARE(everyRow(m_path), rows);
        {
            DBHelper db(m_path);
            // Each table class then reads the migrated rows through its own queries, not only
            // through raw selects.
            const std::optional<UserModel> remembered = UserTable(db).remembered();
            QVERIFY(remembered);
            QCOMPARE(remembered->username, QString("xiaoming"));
            QCOMPARE(remembered->autologin, 1);
            QCOMPARE(SearchTexts(db).getSearchTexts(), (QStringList{"snake", "三国"}));
            QCOMPARE(PlayedH5Games(db).getH5Game().value(0).title, QString("贪吃蛇"));
            QCOMPARE(MessageTable(db).getallmsg().value(0).content, QString("欢迎使用"));
            QCOMPARE(ReminderTable(db).getReminders().value(0).gamename, QString("三国志"));
            QCOMPARE(StoredReplies(db).storedReply("api=gamelist&page=1&plat_id=2")->storedAt, 1700000100);
            const QList<StoredDownload> downloads = DownloadTable(db).getDownloads();
            QCOMPARE(downloads.size(), 1);
            QCOMPARE(downloads.first().total, 1048576);
            // Only the truth of done is checked, not its stored number.
            QVERIFY(downloads.first().done);
        }

        // The capture starts after the upgrade, so only messages from the second prepare are
        // counted.
        LogCapture log;
        const QByteArray upgraded = bytesOf(m_path);
        // A second prepare on an up-to-date file must log nothing and leave the bytes unchanged,
        // not even rewriting the version.
        QCOMPARE(DBHelper::prepare(m_path).kind, DBHelper::Opening::Ready);
        QCOMPARE(log.messages(), QStringList());
        QCOMPARE(bytesOf(m_path), upgraded);
    }

    // A file this build cannot use is kept aside as it was, never deleted, and a fresh one
    // takes its place, so the app starts either way.
    void aFileItCannotUseIsKeptAside_data()
    {
        QTest::addColumn<QString>("kind");
        // The expected outcome is stored as an int, so QFETCH needs no metatype for the Opening
        // enum.
        QTest::addColumn<int>("outcome");
        QTest::newRow("written by a newer build") << "newer" << int(DBHelper::Opening::KeptAsideNewer);
        QTest::newRow("not a database") << "garbage" << int(DBHelper::Opening::KeptAsideDamaged);
        QTest::newRow("damaged inside") << "damaged" << int(DBHelper::Opening::KeptAsideDamaged);
    }

    void aFileItCannotUseIsKeptAside()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        if (kind == "garbage") {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("PK\x03\x04 this is a zip archive, not a database ").repeated(20));
        } else {
            QVERIFY(QFile::copy(firstReleaseFile(), m_path));
            QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
            if (kind == "newer") {
                // A user_version one above latestVersion() marks the file as written by a newer
                // build.
                QVERIFY(writeRaw(m_path, QStringLiteral("pragma user_version=%1").arg(DBHelper::latestVersion() + 1)));
            } else {
                // The page after the header page is overwritten: the header still reads.
                QFile file(m_path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                // The overwrite starts at offset 4096 and leaves the first 4096 bytes intact, so
                // the file still opens and the damage shows only when later content is read.
                QVERIFY(file.seek(4096));
                file.write(QByteArray(4096, '\xa5'));
            }
        }
        // This snapshot is taken before prepare, so the copy kept aside can be compared byte for
        // byte with the file as it was found.
        const QByteArray original = bytesOf(m_path);
        LogCapture log;

        const DBHelper::Opening opening = DBHelper::prepare(m_path);

        QCOMPARE(int(opening.kind), outcome);
        // The copy kept aside sits next to the database, under the database's path plus a dot and
        // a suffix.
        QVERIFY2(opening.keptAs.startsWith(m_path + "."), qPrintable(opening.keptAs));
        QCOMPARE(bytesOf(opening.keptAs), original);
        QVERIFY2(log.contains("kept as"), qPrintable(log.messages().join('\n')));
        // In its place, a file of this build's version that holds nothing yet.
        QCOMPARE(versionOf(m_path), QStringList{QString::number(DBHelper::latestVersion())});
        // The replacement file has the current schema and an empty user table, and the write just
        // after this shows it is writable.
        QCOMPARE(rawRows(m_path, "select count(*) from user"), QStringList{"0"});
        {
            DBHelper db(m_path);
            QVERIFY(UserTable(db).loginWithUsername("demo", user(1)));
        }
        // The next start uses the new file and leaves the one kept aside as it is.
        QCOMPARE(DBHelper::prepare(m_path).kind, DBHelper::Opening::Ready);
        QCOMPARE(rawRows(m_path, "select username from user"), QStringList{"demo"});
        QCOMPARE(bytesOf(opening.keptAs), original);
    }

    // For StoredReplies::Kept + 5 distinct keys, with stamps 1000 + i, keys 0 to 4 are the first
    // pushed out, so key 5 is the oldest still kept, with body "5" and stamp 1005.
    void storedRepliesKeepTheMostRecentOnly()
    {
        DBHelper db(m_path);
        db.inittables();
        StoredReplies replies(db);
        const auto key = [](int i) { return QStringLiteral("api=gamelist&page=1&plat_id=%1").arg(i); };
        for (int i = 0; i < StoredReplies::Kept + 5; ++i)
            replies.keepReply(key(i), QByteArray::number(i), 1000 + i);
        QCOMPARE(replies.count(), StoredReplies::Kept);
        for (int i = 0; i < 5; ++i)
            QVERIFY2(!replies.storedReply(key(i)), qPrintable(key(i)));
        QCOMPARE(replies.storedReply(key(5))->body, QByteArray("5"));

        // Keeping a key again replaces its reply and makes it the most recent, whatever the
        // clock said: the next one kept pushes out key 6, not key 5.
        replies.keepReply(key(5), "{\"state\":\"ok\"}", 10);
        replies.keepReply(key(999), "new", 11);
        QCOMPARE(replies.count(), StoredReplies::Kept);
        const std::optional<StoredReply> again = replies.storedReply(key(5));
        QVERIFY(again);
        QCOMPARE(again->body, QByteArray("{\"state\":\"ok\"}"));
        QCOMPARE(again->storedAt, 10);
        // After key 5 is kept again, key 6 is the oldest entry, so keeping key 999 pushes it out.
        QVERIFY(!replies.storedReply(key(6)));
        // Key 7 is untouched and keeps its original stamp of 1000 + 7.
        QCOMPARE(replies.storedReply(key(7))->storedAt, 1007);
        // Keeping a key again replaces its row rather than adding a second one with the same rkey.
        QCOMPARE(rawRows(m_path, QStringLiteral("select count(*) from storedreply where rkey='%1'").arg(key(5))),
                 QStringList({"1"}));
    }

    void secondStartCreatesNothing()
    {
        {
            DBHelper db(m_path);
            db.inittables();
            UserTable(db).loginWithUsername("demo", user(1));
            PlayedH5Games(db).insertH5GameOnce("Snake", "http://h/snake.html", "http://h/snake.png");
        }
        // This snapshot covers every schema object with its type, name and create text, so a
        // second start that adds or alters anything shows here.
        const QStringList schema = rawRows(m_path, "select type,name,sql from sqlite_master order by name");
        LogCapture log;
        DBHelper db(m_path);
        db.inittables();
        // An empty log means inittables on existing tables ran no create statement that could fail
        // and log.
        QCOMPARE(log.messages(), QStringList()); // no create statement ran and failed
        QCOMPARE(rawRows(m_path, "select type,name,sql from sqlite_master order by name"), schema);
        // Rows written on the first start survive the second one.
        QCOMPARE(UserTable(db).getUser().size(), 1);
        QCOMPARE(PlayedH5Games(db).getH5Game().size(), 1);
    }

    void istableexits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("user") << "user" << true;
        QTest::newRow("h5game") << "h5game" << true;
        QTest::newRow("missing") << "games" << false;
        // The lookup compares the name exactly, so a name that differs only in case is not found.
        QTest::newRow("case differs") << "USER" << false;
        // A name holding a quote must stay a plain name. Here it must not match every table and
        // report true.
        QTest::newRow("quote") << "user' or name<>'" << false;
    }

    void istableexits()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        DBHelper db(m_path);
        db.inittables();
        QCOMPARE(db.istableexits(name), exists);
    }

    void userTableKeepsOnlyTheLastUser_data()
    {
        QTest::addColumn<QList<Login>>("logins");
        QTest::addColumn<QString>("remembered"); // user name|uid of the one row
        // Each row lists logins in order, as name and uid, and gives the single row expected
        // afterwards as "name|uid".
        QTest::newRow("one") << QList<Login>{{"A", 1}} << "A|1";
        QTest::newRow("A then B leaves B") << QList<Login>{{"A", 1}, {"B", 2}} << "B|2";
        QTest::newRow("A again replaces B") << QList<Login>{{"A", 1}, {"B", 2}, {"A", 3}} << "A|3";
        QTest::newRow("same user in place") << QList<Login>{{"A", 1}, {"A", 4}} << "A|4";
        QTest::newRow("quote in name") << QList<Login>{{"A", 1}, {"o'neil", 2}} << "o'neil|2";
        // This name, if spliced into a condition, would match all rows. It must be stored as an
        // ordinary name.
        QTest::newRow("quote matching all rows") << QList<Login>{{"A", 1}, {"x' or '1'='1", 2}} << "x' or '1'='1|2";
        QTest::newRow("same name with quote") << QList<Login>{{"o'neil", 1}, {"o'neil", 5}} << "o'neil|5";
    }

    void userTableKeepsOnlyTheLastUser()
    {
        QFETCH(QList<Login>, logins);
        QFETCH(QString, remembered);
        DBHelper db(m_path);
        db.inittables();
        for (const Login &login : logins)
            QVERIFY(UserTable(db).loginWithUsername(login.first, user(login.second)));
        // Comparing the whole table against a one-element list checks that exactly one row
        // remains.
        QCOMPARE(rawRows(m_path, "select username,uid from user"), QStringList{remembered});
    }

    void userRowHoldsNoSecret()
    {
        DBHelper db(m_path);
        db.inittables();
        UserTable users(db);
        // The record carries token-7 and password-7, yet neither reaches the row, as the expected
        // row with empty token and password shows.
        users.loginWithUsername("demo", user(7, "139"));
        // username, mob, tgid, token, uid, autologin, password: token and password stay empty.
        QCOMPARE(rawRows(m_path, UserColumns), QStringList{"demo|139|8999||7|1|"});
        UserModel changed = user(7, "");
        changed.autologin = 0;
        // Logging in again under the same name overwrites mob and autologin in place, with mob now
        // empty and autologin 0.
        users.loginWithUsername("demo", changed);
        QCOMPARE(rawRows(m_path, UserColumns), QStringList{"demo||8999||7|0|"});

        const QList<UserModel> rows = users.getUser();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().username, QString("demo"));
        QCOMPARE(rows.first().tgid, 8999);
        UserModel expected;
        expected.username = "demo";
        expected.tgid = 8999;
        expected.uid = 7;
        // remembered() fills in username, tgid and uid. Its other fields must equal a
        // default-constructed UserModel's, so the empty mob and the secrets come back empty.
        QCOMPARE(users.remembered(), std::optional<UserModel>(expected));
    }

    // A file written by a build that kept the secrets in the row: they are not read back,
    // the credential store alone gives them.
    void secretsInAnOlderRowAreNotRead()
    {
        DBHelper db(m_path);
        db.inittables();
        {
            // A separate named connection writes the row the way an older build left it, with
            // token and password filled in.
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "older");
            raw.setDatabaseName(m_path);
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec("insert into user(username,mob,tgid,token,uid,autologin,password) "
                                        "values('old','138',5,'tok',9,1,'secret')"));
        }
        // The handle was released at the end of the block above, so removing the connection raises
        // no "still in use" warning.
        QSqlDatabase::removeDatabase("older");
        const std::optional<UserModel> remembered = UserTable(db).remembered();
        QVERIFY(remembered);
        QCOMPARE(remembered->username, QString("old"));
        QCOMPARE(remembered->mob, QString("138"));
        QCOMPARE(remembered->tgid, 5);
        QCOMPARE(remembered->uid, 9);
        QCOMPARE(remembered->autologin, 1);
        QCOMPARE(remembered->token, QString());
        // Even though 'secret' is stored in the row, remembered() leaves password empty, and token
        // too.
        QCOMPARE(remembered->password, QString());
    }

    void failedInsertKeepsThePreviousUser()
    {
        DBHelper db(m_path);
        db.inittables();
        UserTable users(db);
        // The delete-then-insert is exercised with an existing user A.
        users.loginWithUsername("A", user(1));
        { // stands for a full disk: the insert of a new user fails after its delete ran
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "trigger");
            raw.setDatabaseName(m_path);
            QVERIFY(raw.open());
            // The trigger aborts every insert into user with the message 'full', so login of B
            // fails after its delete of A has run.
            QSqlQuery(raw).exec("create trigger refuse before insert on user begin select raise(abort,'full'); end");
        }
        QSqlDatabase::removeDatabase("trigger");
        LogCapture log;
        QVERIFY(!users.loginWithUsername("B", user(2)));
        QVERIFY(log.contains("full"));
        // A is still there, so the failed insert undid the delete that came before it.
        QCOMPARE(rawRows(m_path, "select username,uid from user"), QStringList{"A|1"});
    }

    void readOnlyFileStillReads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zbkbox.db");
        {
            DBHelper db(path);
            db.inittables();
            UserTable(db).loginWithUsername("A", user(1));
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // The directory is also made read-only, so no companion file can be created beside the
        // database either.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        LogCapture log;
        {
            // HonouredPermissions is active only inside this block, and the check below ensures
            // the permissions set above really take effect for this process.
            const HonouredPermissions asAnyUser;
            QVERIFY(asAnyUser.isActive());
            QVERIFY2(!QFile(path).open(QIODevice::ReadWrite), "the file really is read-only here");
            DBHelper db(path);
            db.inittables();
            UserTable users(db);
            QCOMPARE(users.getUser().size(), 1);
            // The write is refused and logout only logs, while reads keep working on the read-only
            // file.
            QVERIFY(!users.loginWithUsername("B", user(2)));
            users.logout("A");
        }
        // "readonly" comes from the error text the refused writes log.
        QVERIFY(log.contains("readonly"));
        // Write permission on the directory is restored so QTemporaryDir can remove its contents
        // when it is destroyed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The refused login and logout left A in place with autologin still 1.
        QCOMPARE(rawRows(path, "select username,autologin from user"), QStringList{"A|1"});
    }

    void logoutClearsAutologinOfThatUserOnly()
    {
        DBHelper db(m_path);
        db.inittables();
        UserTable users(db);
        users.loginWithUsername("A", user(1));
        // A name with a quote must match no row, and logging out an unknown name changes nothing.
        users.logout("x' or username<>'");
        users.logout("B");
        QCOMPARE(rawRows(m_path, "select username,autologin from user"), QStringList{"A|1"});
        users.logout("A");
        // Logout only clears autologin. The row and its uid stay.
        QCOMPARE(rawRows(m_path, "select username,uid,autologin from user"), QStringList{"A|1|0"});
    }

    void playedGamesAreUniqueAndInFirstPlayedOrder()
    {
        DBHelper db(m_path);
        db.inittables();
        PlayedH5Games played(db);
        played.insertH5GameOnce("Snake", "http://h/snake.html", "http://h/snake.png");
        played.insertH5GameOnce("Tom's \"Tiles\"", "http://h/tiles.html?a='1'", "http://h/t.png");
        // A second game with the same title is ignored, and the first one's url and icon stay.
        played.insertH5GameOnce("Snake", "http://h/other.html", "http://h/other.png");
        played.insertH5GameOnce("Bubbles", "http://h/bubbles.html", "");
        // mid follows autoincrement, so ids 1 to 3 record the order in which games were first
        // played. Quotes in titles and urls are stored as written.
        QCOMPARE(rawRows(m_path, "select mid,title,url,gameicon from h5game"),
                 (QStringList{"1|Snake|http://h/snake.html|http://h/snake.png",
                              "2|Tom's \"Tiles\"|http://h/tiles.html?a='1'|http://h/t.png",
                              "3|Bubbles|http://h/bubbles.html|"}));
        const QList<PlayedGame> rows = played.getH5Game();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).title, QString("Tom's \"Tiles\""));
        QCOMPARE(rows, (QList<PlayedGame>{{"Snake", "http://h/snake.html", "http://h/snake.png"},
                                          {"Tom's \"Tiles\"", "http://h/tiles.html?a='1'", "http://h/t.png"},
                                          {"Bubbles", "http://h/bubbles.html", ""}}));

        played.clearH5Game();
        QVERIFY(played.getH5Game().isEmpty());
        // After clearH5Game, a title seen before can be inserted again.
        played.insertH5GameOnce("Snake", "http://h/snake.html", "");
        QCOMPARE(played.getH5Game().size(), 1);
    }

    void searchTextsKeepTheTenNewestEachOnce_data()
    {
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("newest first") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
        // Searching "a" again moves it to the front without a second entry.
        QTest::newRow("again moves to the front") << QStringList{"a", "b", "a"} << QStringList{"a", "b"};
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve.append(QStringLiteral("游戏%1").arg(i));
        QStringList newestTen;
        for (int i = 12; i >= 3; --i)
            newestTen.append(QStringLiteral("游戏%1").arg(i));
        // Searching 游戏1 to 游戏12 keeps only the ten newest, from 游戏12 down to 游戏3. 游戏1 and 游戏2 drop
        // out.
        QTest::newRow("twelve keep ten") << twelve << newestTen;
        // Quotes and SQL-looking text are stored and returned as plain text, newest first.
        QTest::newRow("quotes stay text") << QStringList{"a'b", "x\" or 1=1 --"} << QStringList{"x\" or 1=1 --", "a'b"};
    }

    void searchTextsKeepTheTenNewestEachOnce()
    {
        QFETCH(QStringList, searched);
        QFETCH(QStringList, kept);
        {
            DBHelper db(m_path);
            db.inittables();
            for (const QString &text : searched)
                SearchTexts(db).addSearchText(text);
        }
        // No inittables here. The tables written before the restart are read as they are.
        DBHelper db(m_path); // as after a restart
        SearchTexts texts(db);
        QCOMPARE(texts.getSearchTexts(), kept);
        texts.clearSearchTexts();
        QCOMPARE(texts.getSearchTexts(), QStringList());
    }

    void remindersAreKeptByKeyEarliestFirst()
    {
        {
            DBHelper db(m_path);
            db.inittables();
            ReminderTable reminders(db);
            reminders.addReminder("2:1001:3:1700000600", "星海远征", "3", 1700000600);
            reminders.addReminder("3:3001:1:1700000000", "泡泡龙", "1", 1700000000);
            // Adding the same key again keeps a single row for that key.
            reminders.addReminder("2:1001:3:1700000600", "星海远征", "3", 1700000600); // set twice, kept once
        }
        DBHelper db(m_path);
        ReminderTable reminders(db);
        QList<StoredReminder> rows = reminders.getReminders();
        QCOMPARE(rows.size(), 2);
        // Reminders come back earliest time first: 泡泡龙 at 1700000000 comes before 星海远征 at
        // 1700000600, although it was added second.
        QCOMPARE(rows.at(0).gamename, QStringLiteral("泡泡龙"));
        QCOMPARE(rows.at(1).key, QStringLiteral("2:1001:3:1700000600"));
        QCOMPARE(rows.at(1).serverid, QStringLiteral("3"));
        QCOMPARE(rows.at(1).time, 1700000600);
        QCOMPARE(rows.at(0), (StoredReminder{"3:3001:1:1700000000", "泡泡龙", "1", 1700000000}));
        reminders.removeReminder("3:3001:1:1700000000");
        rows = reminders.getReminders();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).gamename, QStringLiteral("星海远征"));
    }

    void messages()
    {
        DBHelper db(m_path);
        db.inittables();
        MessageTable messages(db);
        // An empty table gives 0 as the highest mid.
        QCOMPARE(messages.getmsgmaxid(), 0);
        messages.addmsgWithMid("old", "first", 100);
        messages.addmsgWithMid("it's new", "a 'quoted' text", 300);
        messages.addmsgWithMid("middle", "", 200);
        // The three messages get mids 1, 2 and 3 in order of insertion, whatever their dates.
        QCOMPARE(messages.getmsgmaxid(), 3);

        QStringList titles;
        for (const StoredMessage &row : messages.getallmsg())
            titles.append(row.title);
        // getallmsg orders by date, newest first: 300, 200, 100.
        QCOMPARE(titles, (QStringList{"it's new", "middle", "old"}));

        messages.changeRead(2);
        messages.changeIsDelete(3);
        messages.changeIsExtend(1);
        const QString flags = QStringLiteral("select mid,read,isDelete,isExtend from msg order by mid");
        // Each change call sets its flag on the one mid given, and leaves other flags and other
        // rows alone.
        QCOMPARE(rawRows(m_path, flags), (QStringList{"1|0|0|1", "2|1|0|0", "3|0|1|0"}));
        QCOMPARE(messages.getallmsg(),
                 (QList<StoredMessage>{{2, "it's new", "a 'quoted' text", 300, true, false, false},
                                       {3, "middle", "", 200, false, true, false},
                                       {1, "old", "first", 100, false, false, true}}));
        // changeAllRead sets read on every row and leaves isDelete and isExtend as they were.
        messages.changeAllRead();
        QCOMPARE(rawRows(m_path, flags), (QStringList{"1|1|0|1", "2|1|0|0", "3|1|1|0"}));

        const std::optional<StoredMessage> one = messages.getOneMsg(2);
        QVERIFY(one);
        QCOMPARE(one->content, QString("a 'quoted' text"));
        QCOMPARE(one->date, 300);
        // A mid with no row gives an empty optional.
        QVERIFY(!messages.getOneMsg(9));
    }

    void severalOpenAtOnce()
    {
        LogCapture log;
        {
            // The first instance is held by a unique_ptr so it can be destroyed while the second
            // is still in use.
            auto first = std::make_unique<DBHelper>(m_path);
            first->inittables();
            DBHelper second(m_path);
            UserTable(*first).loginWithUsername("demo", user(1));
            // A row written through one instance is visible through the other on the same path.
            QCOMPARE(UserTable(second).getUser().size(), 1);
            first.reset(); // closed while the other is still in use
            PlayedH5Games played(second);
            // The second instance must keep working after the first is gone, for writes as well as
            // reads.
            played.insertH5Game("Snake", "u", "i");
            QCOMPARE(played.getH5Game().size(), 1);
        }
        // Opening and closing two instances on one file must log nothing at all.
        QCOMPARE(log.messages(), QStringList()); // e.g. no "connection still in use"
    }

    // A file that is no database, a directory that cannot hold one, a missing table: reads
    // give no rows, writes are refused, the file stays as it was and the log says why.
    void unusableDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not a database") << "garbage"
                                        << "file is not a database";
        // A regular file named "data" takes the place of the directory the database path goes
        // through.
        QTest::newRow("directory is a file") << "parent-file"
                                             << "cannot open";
        // The directory has no write permission, so the database file cannot be created.
        QTest::newRow("read-only directory") << "read-only"
                                             << "unable to open";
        // Without inittables the file exists but holds no tables, so every query fails on a
        // missing table.
        QTest::newRow("tables missing") << "no-tables"
                                        << "no such table";
    }

    void unusableDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        QString path = dir.filePath("zbkbox.db");
        QByteArray original;
        if (kind == "garbage") {
            original = QByteArray("PK\x03\x04 this is a zip archive, not a database ").repeated(20);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
        } else if (kind == "parent-file") {
            QFile blocker(dir.filePath("data"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            original = "not a directory";
            blocker.write(original);
            path = dir.filePath("data/zbkbox.db");
        }
        // HonouredPermissions is created only for the read-only row and reset before that row
        // restores the directory's permissions.
        std::optional<HonouredPermissions> asAnyUser;
        if (kind == "read-only") {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            asAnyUser.emplace();
            QVERIFY(asAnyUser->isActive());
        }

        LogCapture log;
        {
            DBHelper db(path);
            // Only the no-tables row skips inittables. The other rows let it fail on the unusable
            // path.
            if (kind != "no-tables")
                db.inittables();
            UserTable users(db);
            PlayedH5Games played(db);
            MessageTable messages(db);
            QVERIFY(users.getUser().isEmpty());
            QVERIFY(!users.remembered());
            QVERIFY(played.getH5Game().isEmpty());
            QVERIFY(messages.getallmsg().isEmpty());
            QVERIFY(!messages.getOneMsg(1));
            QCOMPARE(messages.getmsgmaxid(), 0);
            QVERIFY(SearchTexts(db).getSearchTexts().isEmpty());
            QVERIFY(ReminderTable(db).getReminders().isEmpty());
            // Every read above must give no rows or an empty optional, and this write must report
            // failure. The writes below must return without throwing or changing anything on disk.
            QVERIFY(!users.loginWithUsername("demo", user(1)));
            played.insertH5GameOnce("Snake", "u", "i");
            SearchTexts(db).addSearchText("snake");
            users.logout("demo");
        }
        // The expected text is part of the error each kind produces, and the log must hold it so
        // the reason is visible.
        QVERIFY2(log.contains(logged), qPrintable(log.messages().join('\n')));

        if (kind == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file that was not a database still holds exactly the bytes written at the start.
            QCOMPARE(file.readAll(), original);
        } else if (kind == "parent-file") {
            QFile blocker(dir.filePath("data"));
            QVERIFY(blocker.open(QIODevice::ReadOnly));
            QCOMPARE(blocker.readAll(), original);
        } else if (kind == "read-only") {
            // In a directory without write permission, no database file was created.
            QVERIFY(!QFile::exists(path));
            asAnyUser.reset();
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
};

// The tests need an event loop but no GUI, so the GUI-less test main is used.
QTEST_GUILESS_MAIN(DBHelperTest)
#include "tst_dbhelper.moc"
