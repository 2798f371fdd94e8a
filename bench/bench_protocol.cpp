// Building envelopes and mapping list replies: the work every request and reply costs.
#include "service/ServerController.h"
#include "store/GameModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {
void envelopeTypical(benchmark::State &state)
{
    // Each iteration times one ServerController::jiami call on this query string. DoNotOptimize
    // keeps the result from being thrown away.
    const QString text
        = QStringLiteral("api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1&tgid=8999&zimu=");
    for (auto _ : state)
        benchmark::DoNotOptimize(ServerController::jiami(text));
}
BENCHMARK(envelopeTypical);

void envelope1000Bytes(benchmark::State &state)
{
    // The 22-character prefix plus 1000 − 22 − 38 = 940 'x' characters gives a text of 962
    // characters.
    const QString text = QStringLiteral("api=my_jianyi&content=") + QString(1000 - 22 - 38, QLatin1Char('x'));
    for (auto _ : state)
        benchmark::DoNotOptimize(ServerController::jiami(text));
}
BENCHMARK(envelope1000Bytes);

// Every row has the same fields, with id i and gameid 1000+i, so row 5 has "1005". shoufa is
// filled on rows 0, 4, 8 and so on, and is empty elsewhere.
QByteArray gameListReply(int count)
{
    QJsonArray games;
    for (int i = 0; i < count; ++i)
        games.append(QJsonObject{{"id", i},
                                 {"gameid", QString::number(1000 + i)},
                                 {"gamename", "星辰幻想"},
                                 {"gameicon", "http://127.0.0.1:8645/pic/icon/1.png"},
                                 {"app_discount", 3.5},
                                 {"genre_name", "角色扮演"},
                                 {"gamedes", "一款奇幻冒险手游，探索广阔的星辰大陆。"},
                                 {"shoufa", i % 4 == 0 ? "首发" : ""},
                                 {"plat_id", "2"},
                                 {"client_type", "2"},
                                 {"screenshot1", "a"},
                                 {"screenshot2", "b"},
                                 {"screenshot3", "c"}});
    return QJsonDocument(QJsonObject{{"state", "ok"}, {"data", games}, {"msg", ""}}).toJson(QJsonDocument::Compact);
}

void mapGameList100(benchmark::State &state)
{
    // The body is built once, outside the loop, so that only parsing and mapping are timed.
    const QByteArray body = gameListReply(100);
    for (auto _ : state) {
        // The whole body is parsed afresh on each iteration. reserve sizes the list to the array,
        // so appends do not regrow it.
        const QJsonArray data = QJsonDocument::fromJson(body).object().value("data").toArray();
        QList<GameModel> games;
        games.reserve(data.size());
        for (const QJsonValue &v : data)
            games.append(GameModel::modelWithDict(v.toObject()));
        benchmark::DoNotOptimize(games);
    }
}
BENCHMARK(mapGameList100);
} // namespace

int main(int argc, char **argv)
{
    // A Qt application object exists for the whole run. benchmark::Initialize then takes its flags
    // from argc/argv.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
