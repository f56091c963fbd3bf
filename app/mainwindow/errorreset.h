#pragma once

#include <QString>
#include <functional>

#include "unitid.h"

class EthernetHandler;
class QObject;

// The one way the unit's error reset (0xFE) goes out, from the status bar's
// button and from the notification bar's confirm alike: a reset is for the
// error of one unit, and only that unit gets it.
//
// It goes out once no other request sequence waits (a reset asked for
// during the connect dialog's search, or during a read, waits for its end).
// Just before, the unit that answers is asked for its MAC address; the
// reset is sent only when that is the unit whose error it is. Otherwise
// nothing is sent, and `tell` gets the reason: by then the tool may talk to
// another unit, or to none, and an error that unit has must not be cleared
// before the engineer has seen it.
namespace ErrorReset {

void request(QObject *context, EthernetHandler *handler, const UnitId &unit,
             const std::function<void(const QString &)> &tell);

// Why a reset of `unit`'s error is not sent when `answering` answered (none
// when no unit answers; `known` is the unit the tool knew then). Empty
// when it may go.
QString refusal(const UnitId &unit, const UnitId &answering, const UnitId &known);

} // namespace ErrorReset
