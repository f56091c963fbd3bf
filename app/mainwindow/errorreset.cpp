/*
 * Decides whether a unit's error reset may go out, and sends it. `request` waits until the request
 * gate is free, then holds it while it asks the connected unit for its identity, passes that to
 * `refusal`, and either hands the reason to `tell` or sends the reset.
 */
#include "errorreset.h"

#include "ethernethandler.h"
#include "requestgate.h"
#include "unitidentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace ErrorReset {

// The checks run in order and the first that matches wins. For example, if nothing answers and the
// known unit is `unit`, the reason is "does not answer". If another unit answers with its MAC
// address, the reason is the last text.
QString refusal(const UnitId &unit, const UnitId &answering, const UnitId &known)
{
    if (!unit.isUnit())
        return QCoreApplication::translate(
            "ErrorReset", "The error was not reset: it is not known which unit reported it.");
    if (answering.isSameUnit(unit))
        return QString();
    if (answering.isNone() && known.isSameUnit(unit))
        return QCoreApplication::translate("ErrorReset",
                                           "The error of the unit with the MAC address %1 was not reset: the unit "
                                           "does not answer.")
            .arg(unit.text());
    if (answering.isUnknown())
        return QCoreApplication::translate("ErrorReset",
                                           "The error of the unit with the MAC address %1 was not reset: the unit "
                                           "that answers did not give its MAC address, so it is not known whether "
                                           "the error is its own.")
            .arg(unit.text());
    return QCoreApplication::translate("ErrorReset",
                                       "The error of the unit with the MAC address %1 was not reset: the tool no "
                                       "longer talks to that unit.")
        .arg(unit.text());
}

void request(QObject *context, EthernetHandler *handler, const UnitId &unit,
             const std::function<void(const QString &)> &tell)
{
    // Lets the deferred call see whether the handler was destroyed before the gate came free.
    QPointer<EthernetHandler> link(handler);
    RequestGate::instance().whenFree(context, [link, unit, tell] {
        if (!link)
            return;
        // The read and the reset are one sequence: nothing comes between
        // the unit named and the unit reset.
        const RequestHold hold;
        // Without a unit to reset for, or one that answers, nothing is asked.
        UnitIdentity *identity = link->identity();
        // Without a known unit or a live link, no identity request goes out.
        const UnitId answering = unit.isUnit() && link->isConnected() ? identity->confirm() : UnitId();
        const QString why = refusal(unit, answering, identity->current());
        // An empty reason means the unit that answered is the one whose error this is.
        if (!why.isEmpty()) {
            qDebug() << "Error reset not sent:" << why;
            tell(why);
            return;
        }
        link->sendErrorReset();
    });
}

} // namespace ErrorReset
