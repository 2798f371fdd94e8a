#pragma once

#include "TestPeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Replies framed or encoded in every way a peer may send them, each whole or broken: the
// columns `response` (a TestPeer::Response) and `isReply` of a test's table. Those that break do so in ways
// Qt 6.4 sometimes finishes without an error, so a test tries each several times.
namespace FramedReplies {
struct Case
{
    const char *name;
    TestPeer::Response response;
    bool isReply;
};

inline QList<Case> cases()
{
    using Response = TestPeer::Response;
    QList<Case> all;
    const QJsonObject envelope{{"state", "ok"}, {"data", QJsonArray{1}}, {"msg", ""}};
    const Response json = Response::json(envelope);
    const auto wire = [](const Response &r) { return int(r.wireBody().size()); };
    const Response gzip = json.gzipped();
    all.append({"gzip, 1000 bytes declared more, then FIN", gzip.overstated(1000).cutShort(wire(gzip)), false});
    all.append({"gzip, 1000 bytes declared more, then RST", gzip.overstated(1000).resetAfter(wire(gzip)), false});
    all.append({"gzip never finished, whole transfer", json.gzipped(false), false});
    all.append({"gzip whole, though identity was asked", gzip, false});
    // Two whole chunks of the body and no more: Qt 6.4 does not tell whether the last chunk
    // came, so a body that stops at a chunk's end is known cut by its unclosed JSON.
    const Response unended = Response::raw(200, json.body.left(32), json.contentType).chunked(false);
    all.append({"chunked whole", json.chunked(), true});
    all.append({"chunked without its last chunk, then FIN", unended, false});
    all.append({"chunked without its last chunk, then RST", unended.resetAfter(wire(unended)), false});
    all.append({"chunk cut in the middle, then FIN", json.chunked().cutShort(30), false});
    all.append({"chunk cut in the middle, then RST", json.chunked().resetAfter(30), false});
    all.append({"no length, whole, then FIN", json.withoutLength(), true});
    all.append({"no length, cut, then RST", json.withoutLength().resetAfter(14), false});
    all.append({"no length, cut, then FIN", json.withoutLength().cutShort(14), false});
    // Whole JSON, only far longer than any reply of the service.
    const QByteArray huge = QJsonDocument(envelope).toJson(QJsonDocument::Compact) + QByteArray(8 << 20, ' ');
    all.append({"8 MB, its length declared", Response::raw(200, huge), false});
    all.append({"8 MB, chunked", Response::raw(200, huge).chunked(), false});
    return all;
}

inline void rows()
{
    QTest::addColumn<TestPeer::Response>("response");
    QTest::addColumn<bool>("isReply");
    for (const Case &c : cases())
        QTest::newRow(c.name) << c.response << c.isReply;
}
} // namespace FramedReplies
