#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>

// Which unit something came from, by the unit's MAC address: the one
// identity that everything the tool holds of a unit (names, the fieldbus
// record, measurements, a reference-run result, an error notification)
// carries, and that every write, export and command compares with the unit
// it would reach.
//
// Three states:
//   none    – of no unit: the tool's defaults, or chosen by the engineer
//             while no unit was known. Goes to whichever unit it is written to.
//   unit    – of the unit with this MAC address.
//   unknown – came from a unit whose MAC address could not be read. It is
//             tied to no unit, so it is never taken as any unit's own.
class UnitId
{
public:
    static constexpr int kMacSize = 6;

    UnitId() = default;
    // The six bytes of a MAC address; an all-zero or short one names no
    // unit (a default blob's, or none at all) and gives none.
    static UnitId fromMac(const uint8_t *bytes, int size = kMacSize);
    static UnitId fromMac(const QByteArray &bytes);
    static UnitId unknown();

    bool isNone() const { return m_state == State::None; }
    bool isUnit() const { return m_state == State::Unit; }
    bool isUnknown() const { return m_state == State::Unknown; }
    // The six bytes; empty unless isUnit().
    QByteArray mac() const { return m_mac; }
    // "00:1A:2B:3C:4D:5E" for a unit; empty otherwise.
    QString text() const;

    // The same known unit. Two unknowns are not the same unit, nor are two
    // nones: neither names one.
    bool isSameUnit(const UnitId &other) const { return isUnit() && other.isUnit() && m_mac == other.m_mac; }

    // Exact equality of the state (for bookkeeping, not for deciding
    // whether something belongs to a unit: that is isSameUnit).
    bool operator==(const UnitId &other) const { return m_state == other.m_state && m_mac == other.m_mac; }
    bool operator!=(const UnitId &other) const { return !(*this == other); }

private:
    enum class State { None, Unit, Unknown };
    State m_state = State::None;
    QByteArray m_mac;
};

Q_DECLARE_METATYPE(UnitId)
