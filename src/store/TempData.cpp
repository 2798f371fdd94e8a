/*
 * Holds one session object, either the installed one or a process-wide fallback, and every static
 * accessor reaches it through sharedview(). setuserdata emits userChanged on any change to the
 * user, but raises the session number only when who is logged in changes.
 */
#include "TempData.h"

#include "service/Installed.h"

#include <utility>

TempData *TempData::sharedview()
{
    if (TempData *installed = Installed<TempData>::get())
        return installed;
    // A program that builds no application context keeps its session for the process.
    static auto *instance = new TempData;
    return instance;
}

std::optional<UserModel> TempData::getuserdata()
{
    return sharedview()->m_model;
}

void TempData::setuserdata(std::optional<UserModel> user)
{
    TempData *data = sharedview();
    if (data->m_model == user)
        return;
    const auto nameOf = [](const std::optional<UserModel> &model) { return model ? model->username : QString(); };
    // Going from logged out to "a" raises the number, since presence differs. Going from "a" to
    // "a" with a new token keeps it, since the name matches.
    if (data->m_model.has_value() != user.has_value() || nameOf(data->m_model) != nameOf(user))
        ++data->m_sessionNumber;
    data->m_model = std::move(user);
    Q_EMIT data->userChanged();
}

quint64 TempData::sessionNumber()
{
    return sharedview()->m_sessionNumber;
}

bool TempData::firstKeyringTrouble()
{
    // The flag's old value is returned and true is left in its place, so only the first call in a
    // run gives true.
    return !std::exchange(sharedview()->m_keyringTroubleTold, true);
}
