#pragma once

#include <QtPlugin>

// Who hears how a registration on the login screen ended. Both are optional: the defaults
// do nothing.
class LoginVCDelegate
{
public:
    virtual ~LoginVCDelegate() = default;
    virtual void registerSuccess() { }
    virtual void registerFailed() { }
};
Q_DECLARE_INTERFACE(LoginVCDelegate, "ovenda.LoginVCDelegate")
