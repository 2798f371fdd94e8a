#pragma once

#include "RequestGate.h"
#include "app/kit/SmsCountdown.h"

#include <QString>

// Asking the service for an SMS code, as the recovery and binding screens both do: an
// accepted request starts the screen kind's countdown and says the message is on its way;
// a refusal shows the service's message and starts nothing. The answer is taken even when
// the screen has gone meanwhile.
namespace CodeRequest {
void send(const QString &username, const QString &mobile, SmsCountdown &countdown, RequestGate &gate);
} // namespace CodeRequest
