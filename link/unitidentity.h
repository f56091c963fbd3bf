#pragma once

#include <QObject>

#include "errordecode.h"
#include "unitid.h"

class EthernetHandler;

// The one place that knows which unit the tool talks to. The unit's MAC
// address is read when the link is made, when it comes back after a lost
// link, and again (confirm) just before anything is written or sent that
// cannot be taken back. Whatever the tool holds of a unit carries the
// UnitId it came from; writes, exports and commands ask belongsHere()
// rather than keeping an idea of "this unit" of their own.
//
// A lost link alone does not leave the unit: the same unit coming back is
// the same unit, and what the tool holds of it still belongs to it. The
// unit is left when the engineer chooses another target or disconnects, and
// when a read finds another MAC address at the address than the one known.
class UnitIdentity : public QObject
{
    Q_OBJECT
public:
    explicit UnitIdentity(EthernetHandler *handler);

    // The unit the tool talks to: none while no unit is chosen (or none was
    // identified since one was chosen), the unit as last identified
    // (kept through a lost link until the unit that answers again is
    // identified), unknown when its MAC address could not be read.
    UnitId current() const { return m_current; }
    // Identified since the link was made or came back.
    bool isIdentified() const { return m_identified; }

    // The unit, read now unless it was identified since the link was made
    // or came back: the stamp for what is read from the unit.
    UnitId ensure();
    // The unit that answers now, read always: before a write or command
    // that cannot be taken back. Unknown when the read fails (which changes
    // nothing known); a different unit than the one known is announced as
    // a change before this returns. `result`, when given, receives the
    // read's result (0 also for a unit that answers with no address).
    UnitId confirm(errorCode_e *result = nullptr);

    // The one rule: whether something that came from `origin` belongs to
    // the unit the tool talks to now, so that it may be written to it,
    // exported as its own or acted on for it without the engineer's
    // choice. True for what is of no unit and for the same unit; false for
    // another unit's and for what came from a unit that was never
    // identified.
    bool belongsHere(const UnitId &origin) const;

    // The engineer chose another target or disconnected: the tool leaves
    // the unit (called by the link).
    void leave();

signals:
    // The tool now talks to another unit than before, or to none: whatever
    // it shows of another unit no longer means anything here. `now` is the
    // new unit (none after leaving).
    void unitChanged(UnitId now);
    // The unit the tool talks to was identified: after the link was made,
    // after it came back (also the same unit again), or on a confirm that
    // found another unit.
    void unitIdentified(UnitId unit);
    // The unit that answers could not be identified (its MAC address could
    // not be read) while it was not identified since the link was made or
    // came back: what it reports meanwhile is of a unit not known.
    void identificationFailed();

private:
    void linkAnswered();
    void linkLost();
    UnitId readNow(errorCode_e *result);
    void take(const UnitId &found);

    EthernetHandler *m_handler;
    UnitId m_current;
    bool m_linked = false;  // the unit answers (no lost link since)
    bool m_identified = false;
    bool m_reading = false;
    bool m_identifyQueued = false;
};
