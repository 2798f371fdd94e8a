// Reading a reply body and mapping its data to the five record kinds, as the client does.
// Whatever the body holds, no reply may set the user's `autologin` or `password`: those are
// only ever set on the device.
#include "FuzzSupport.h"
#include "service/Json.h"
#include "service/Reply.h"
#include "store/GameModel.h"
#include "store/GenreModel.h"
#include "store/GiftModel.h"
#include "store/H5ServerModel.h"
#include "store/UserModel.h"

#include <QJsonArray>

namespace {
void mapRecord(const QJsonValue &value)
{
    const QJsonObject dict = value.toObject();
    (void)GameModel::modelWithDict(dict);
    (void)GenreModel::modelWithDict(dict);
    (void)GiftModel::modelWithDict(dict);
    (void)H5ServerModel::modelWithDict(dict);
    const UserModel user = UserModel::modelWithDict(dict);
    FuzzSupport::require(user.autologin == 0, "a reply never sets autologin");
    FuzzSupport::require(user.password.isEmpty(), "a reply never sets the password");
    for (auto it = dict.constBegin(); it != dict.constEnd(); ++it) {
        (void)RecordMapping::textOf(it.value());
        (void)RecordMapping::integerOf(it.value());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (FuzzSupport::quietQt(), true);
    (void)quiet;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonValue reply;
    QString error;
    if (!Json::parseValue(body, &reply, &error)) {
        FuzzSupport::require(!error.isEmpty(), "a body that is no JSON says why");
        return 0;
    }
    (void)Reply::msg(reply);
    const QJsonValue payload = Reply::isOk(reply) ? Reply::data(reply) : reply;
    // Lists arrive as arrays of records, single records as objects; both are mapped.
    if (payload.isArray()) {
        for (const QJsonValue &entry : payload.toArray())
            mapRecord(entry);
    } else {
        mapRecord(payload);
    }
    return 0;
}
