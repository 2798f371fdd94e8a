#pragma once

#include "store/GiftModel.h"

class QObject;

// Claiming a gift pack for the session user: the one flow behind every "领取" button.
// Logged out, nothing is sent and the user is told to log in; otherwise the service's
// activation code, or its refusal, is shown as a toast. Nothing else changes, so the same
// pack can be claimed again.
class GiftClaim
{
public:
    // The reply is read only while `context` lives.
    static void claim(const GiftModel &gift, const QObject *context);
};
