#pragma once

#include <linux/capability.h>

// Makes the calling thread honour file permission bits for as long as it lives, even as
// root: the capabilities that let root bypass them are lowered from its effective set and
// given back afterwards. Tests of unwritable files then run the same for every user.
class HonouredPermissions
{
public:
    HonouredPermissions();
    ~HonouredPermissions();
    HonouredPermissions(const HonouredPermissions &) = delete;
    HonouredPermissions &operator=(const HonouredPermissions &) = delete;

    [[nodiscard]] bool isActive() const { return m_active; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3]{};
    bool m_active = false;
};
