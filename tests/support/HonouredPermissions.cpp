/*
 * Lowers, for the calling thread, the capabilities that let root bypass file permission checks,
 * and restores them later. The constructor reads the current capability sets with capget and keeps
 * them in m_saved. It then clears three bits from a copy's effective set and applies the copy with
 * capset. m_active records whether that took effect, and only then does the destructor write
 * m_saved back.
 */
#include "HonouredPermissions.h"

#include <cstring>
#include <initializer_list>
#include <sys/syscall.h>
#include <unistd.h>

HonouredPermissions::HonouredPermissions()
{
    m_header.version = _LINUX_CAPABILITY_VERSION_3;
    m_header.pid = 0; // this thread
    // If capget fails, the constructor returns with m_active still false, so nothing is lowered
    // and the destructor restores nothing.
    if (::syscall(SYS_capget, &m_header, m_saved) != 0)
        return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    std::memcpy(lowered, m_saved, sizeof lowered);
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        lowered[capability / 32].effective &= ~(1U << (capability % 32));
    m_active = ::syscall(SYS_capset, &m_header, lowered) == 0;
}

HonouredPermissions::~HonouredPermissions()
{
    if (m_active)
        ::syscall(SYS_capset, &m_header, m_saved);
}
