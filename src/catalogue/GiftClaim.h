#pragma once

#include "store/GiftModel.h"

// Claiming a gift pack for the session user: the one flow behind every "领取" button.
// Logged out, nothing is sent and the user is told to log in; otherwise the service's
// activation code, or its refusal, is shown as a toast. Nothing else changes, so the same
// pack can be claimed again. The code is shown even when the screen that claimed it has gone
// meanwhile, but only while the claimant's session lasts.
class GiftClaim
{
public:
    static void claim(const GiftModel &gift);
};
