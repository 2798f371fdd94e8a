#include "TempData.h"

TempData *TempData::sharedview()
{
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
    data->m_model = std::move(user);
    Q_EMIT data->userChanged();
}

QVariant TempData::getcontrollerdata()
{
    return sharedview()->m_controllerdata;
}

void TempData::setcontrollerdata(const QVariant &value)
{
    sharedview()->m_controllerdata = value;
}

QVariant TempData::geteditpassworddata()
{
    return sharedview()->m_editpassworddata;
}

void TempData::seteditpassworddata(const QVariant &value)
{
    sharedview()->m_editpassworddata = value;
}
