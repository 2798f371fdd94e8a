#pragma once

#include "service/HTTP.h"

#include <QJsonObject>
#include <functional>

// Runs one client operation (a ServerController call) to its end and hands back the
// reply envelope; an empty object when the transport failed or the reply was no object.
class ServiceCall
{
public:
    using Operation = std::function<void(SuccessBlock, FailureBlock)>;
    [[nodiscard]] static QJsonObject run(const Operation &operation);
};
