#include "unitidentity.h"

#include "ethernethandler.h"
#include "requestgate.h"

#include <QDebug>

UnitIdentity::UnitIdentity(EthernetHandler *handler)
    : QObject(handler)
    , m_handler(handler)
{
    qRegisterMetaType<UnitId>("UnitId");
    // Connected before anyone else hears the link (the handler makes this
    // object first): the unit is asked for before a page acts on the answer.
    connect(handler, &EthernetHandler::connectionPing, this, [this] { linkAnswered(); });
    connect(handler, &EthernetHandler::connectionLost, this, [this] { linkLost(); });
}

void UnitIdentity::linkAnswered()
{
    m_linked = true;
    if (m_identified || m_reading || m_identifyQueued)
        return;
    // The read waits for a free gate like all work nobody clicked; the
    // connect dialog's search or a running sequence comes first.
    m_identifyQueued = true;
    RequestGate::instance().whenFree(this, [this] {
        m_identifyQueued = false;
        if (!m_identified && m_linked)
            ensure();
    });
}

void UnitIdentity::linkLost()
{
    // Whoever answers next is asked again; until then the unit known stays.
    m_linked = false;
    m_identified = false;
}

UnitId UnitIdentity::ensure()
{
    if (m_identified)
        return m_current;
    return confirm();
}

UnitId UnitIdentity::confirm(errorCode_e *result)
{
    errorCode_e r = ERR_OK;
    const UnitId found = readNow(&r);
    if (result)
        *result = r;
    if (!found.isUnit()) {
        // Nothing learnt: a unit that never gave its address stays unknown,
        // a known one stays what it was.
        if (!m_current.isUnit())
            m_current = found;
        if (r != ERR_ALREADY_WAITING && !m_identified)
            emit identificationFailed();
        return found;
    }
    take(found);
    return found;
}

UnitId UnitIdentity::readNow(errorCode_e *result)
{
    if (m_reading) {
        *result = ERR_ALREADY_WAITING;
        return UnitId::unknown();
    }
    m_reading = true;
    uint8_t mac[EthernetHandler::kMacParamSize] = {};
    const errorCode_e r = m_handler->readMACAddress(mac);
    m_reading = false;
    *result = r;
    if (r != ERR_OK) {
        qDebug() << "Reading the unit's MAC address failed:" << r;
        return UnitId::unknown();
    }
    const UnitId found = UnitId::fromMac(mac);
    // A unit that answers with no address is not identified by it.
    return found.isUnit() ? found : UnitId::unknown();
}

void UnitIdentity::take(const UnitId &found)
{
    const bool changed = !found.isSameUnit(m_current);
    m_current = found;
    m_identified = true;
    if (changed) {
        qDebug() << "The unit the tool talks to is now" << found.text();
        emit unitChanged(found);
    }
    emit unitIdentified(found);
}

void UnitIdentity::leave()
{
    m_linked = false;
    m_identified = false;
    if (m_current.isNone())
        return;
    m_current = UnitId();
    emit unitChanged(m_current);
}

bool UnitIdentity::belongsHere(const UnitId &origin) const
{
    return origin.isNone() || origin.isSameUnit(m_current);
}
