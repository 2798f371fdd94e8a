// Filling records from reply objects, including replies of the wrong shape.
#include "store/GameModel.h"
#include "store/GenreModel.h"
#include "store/GiftModel.h"
#include "store/H5ServerModel.h"
#include "store/UserModel.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// Parses JSON text into an object. Invalid JSON, or JSON that is not an object, yields an empty
// object.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gameIdFillsGidOnly()
    {
        // The reply's "id" fills gid, and the number 17 becomes the text "17".
        const GameModel game = GameModel::modelWithDict(object(R"({"id": 17, "gameid": "235", "gamename": "x"})"));
        QCOMPARE(game.gid, QString("17"));
        QCOMPARE(game.gameid, QString("235"));
        QCOMPARE(game.gamename, QString("x"));
        GameModel expected;
        expected.gid = "17";
        expected.gameid = "235";
        expected.gamename = "x";
        // Comparing whole records relies on GameModel's operator==. expected is a default record
        // with only three fields set.
        QCOMPARE(game, expected); // every other field empty

        // A reply key named "gid" is ignored, so only "id" fills gid.
        const GameModel ownKey = GameModel::modelWithDict(object(R"({"gid": "9"})"));
        QVERIFY(ownKey.gid.isEmpty());
    }

    // Text conversion: strings are kept as they are, and numbers take their shortest decimal form,
    // with no exponent even for 1700000000. true becomes "1", while null, a missing key, an object
    // or an array give a null string.
    void textFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("discount");
        QTest::newRow("text") << QByteArray(R"({"app_discount": "3.5"})") << "3.5";
        QTest::newRow("integer number") << QByteArray(R"({"app_discount": 17})") << "17";
        QTest::newRow("fraction") << QByteArray(R"({"app_discount": 3.5})") << "3.5";
        QTest::newRow("shortest decimal") << QByteArray(R"({"app_discount": 0.1})") << "0.1";
        QTest::newRow("large whole number") << QByteArray(R"({"app_discount": 1700000000})") << "1700000000";
        QTest::newRow("negative") << QByteArray(R"({"app_discount": -2})") << "-2";
        QTest::newRow("null") << QByteArray(R"({"app_discount": null})") << QString();
        QTest::newRow("missing") << QByteArray(R"({})") << QString();
        QTest::newRow("object") << QByteArray(R"({"app_discount": {"a": 1}})") << QString();
        QTest::newRow("array") << QByteArray(R"({"app_discount": [1, 2]})") << QString();
        QTest::newRow("bool") << QByteArray(R"({"app_discount": true})") << "1";
    }

    void textFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, discount);
        const GameModel game = GameModel::modelWithDict(QJsonDocument::fromJson(json).object());
        QCOMPARE(game.app_discount, discount);
        // Checks nullness too, so unconvertible values must give a null QString, not an empty one.
        QCOMPARE(game.app_discount.isNull(), discount.isNull());
    }

    // Integer conversion: text is trimmed and read up to its first non-digit, and fractions drop
    // toward zero (3.9 gives 3). Values past int's range clamp to INT_MAX or INT_MIN, and anything
    // with no leading number gives 0.
    void integerFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("uid");
        QTest::newRow("number") << QByteArray(R"({"uid": 42})") << 42;
        QTest::newRow("numeric text") << QByteArray(R"({"uid": "42"})") << 42;
        QTest::newRow("padded text") << QByteArray(R"({"uid": " 42 "})") << 42;
        QTest::newRow("leading digits") << QByteArray(R"({"uid": "42abc"})") << 42;
        QTest::newRow("fraction") << QByteArray(R"({"uid": 3.9})") << 3;
        QTest::newRow("not a number") << QByteArray(R"({"uid": "abc"})") << 0;
        QTest::newRow("out of range") << QByteArray(R"({"uid": 1e30})") << INT_MAX;
        QTest::newRow("text past any integer") << QByteArray(R"({"uid": "99999999999999999999"})") << INT_MAX;
        QTest::newRow("negative text past any integer") << QByteArray(R"({"uid": "-99999999999999999999"})") << INT_MIN;
        // A minus sign with no digits after it counts as no number, giving 0 rather than a
        // negative value.
        QTest::newRow("a sign alone") << QByteArray(R"({"uid": "-x"})") << 0;
        QTest::newRow("null") << QByteArray(R"({"uid": null})") << 0;
        QTest::newRow("array") << QByteArray(R"({"uid": [7]})") << 0;
    }

    void integerFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, uid);
        QCOMPARE(UserModel::modelWithDict(QJsonDocument::fromJson(json).object()).uid, uid);
    }

    // autologin and password stay at their defaults even though the reply carries them, and the
    // unknown "extra" key is ignored. The number in mob becomes text, while the text "8999" in
    // tgid becomes an integer.
    void userReplyNeverSetsLocalFields()
    {
        const UserModel user = UserModel::modelWithDict(
            object(R"({"username": "u", "token": "t", "mob": 13800138000, "tgid": "8999", "uid": 5,
                       "autologin": 1, "password": "from-reply", "extra": 1})"));
        QCOMPARE(user.username, QString("u"));
        QCOMPARE(user.mob, QString("13800138000"));
        QCOMPARE(user.tgid, 8999);
        QCOMPARE(user.autologin, 0);
        QVERIFY(user.password.isEmpty());
    }

    // The other records follow the same rules: "id" fills gid, and numeric ids, server numbers and
    // times become text.
    void otherRecords()
    {
        const H5ServerModel server = H5ServerModel::modelWithDict(object(
            R"({"id": 3, "game": "g", "gameid": 30, "pic": "p", "serverid": 12, "times": 1700000000, "type": "1"})"));
        QCOMPARE(server.gid, QString("3"));
        QCOMPARE(server.gameid, QString("30"));
        QCOMPARE(server.serverid, QString("12"));
        QCOMPARE(server.times, QString("1700000000"));

        const GiftModel gift
            = GiftModel::modelWithDict(object(R"({"id": 1, "cardid": 5001, "card": "AB-CD", "gid": 2})"));
        QCOMPARE(gift.cardid, QString("5001"));
        QCOMPARE(gift.card, QString("AB-CD"));

        const GenreModel genre = GenreModel::modelWithDict(object(R"({"genre_id": 2, "genre_name": "策略"})"));
        QCOMPARE(genre.genre_id, QString("2"));
        QCOMPARE(genre.genre_name, QString("策略"));
    }

    // A null shoufa gives empty text, the same as a missing one.
    void nullShoufaHidesTheTag() { QVERIFY(GameModel::modelWithDict(object(R"({"shoufa": null})")).shoufa.isEmpty()); }
};

// Only a core application is created, since filling records needs no GUI.
QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
