/*
 * Makes UnitId values: a unit from the first six bytes of a MAC address (null, short or all-zero
 * bytes give none), the unknown state, and a unit's address as text.
 */
#include "unitid.h"

#include "ipaddresstext.h"

#include <algorithm>

UnitId UnitId::fromMac(const uint8_t *bytes, int size)
{
    UnitId id;
    if (!bytes || size < kMacSize || std::all_of(bytes, bytes + kMacSize, [](uint8_t b) { return b == 0; }))
        return id;
    id.m_state = State::Unit;
    id.m_mac = QByteArray(reinterpret_cast<const char *>(bytes), kMacSize);
    return id;
}

UnitId UnitId::fromMac(const QByteArray &bytes)
{
    // A longer array keeps only its first six bytes; a shorter one gives none.
    return fromMac(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()));
}

UnitId UnitId::unknown()
{
    UnitId id;
    id.m_state = State::Unknown;
    return id;
}

QString UnitId::text() const
{
    return isUnit() ? macAddressText(m_mac) : QString();
}
