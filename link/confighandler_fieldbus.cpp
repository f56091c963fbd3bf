// Which unit each part of the copy belongs to. The fieldbus record carries
// one fieldbus module's identity (its station name, IP address, host name),
// and the names are what the engineer recognises a unit and its channels
// by: read from or loaded for one unit, neither reaches another one unless
// the engineer chooses so, by a write, "Apply" or an exported file. Every
// decision asks the link's UnitIdentity; nothing here keeps an idea of "this
// unit" of its own.
#include "confighandler.h"
#include "ethernethandler.h"
#include "unitidentity.h"

UnitIdentity *Confighandler::identity() const
{
    return m_handler ? m_handler->identity() : nullptr;
}

UnitId Confighandler::currentUnit() const
{
    const UnitIdentity *id = identity();
    return id ? id->current() : UnitId();
}

bool Confighandler::belongsHere(const UnitId &origin) const
{
    const UnitIdentity *id = identity();
    return id ? id->belongsHere(origin) : origin.isNone();
}

UnitId Confighandler::blobUnit() const
{
    return UnitId::fromMac(m_blob.data() + CFG_Blob_struct_sorted::kMacOffset);
}

bool Confighandler::belongsToFile(const UnitId &origin) const
{
    // While the tool talks to a unit (or waits for it to come back) the
    // file is that unit's configuration.
    if (!currentUnit().isNone())
        return belongsHere(origin);
    // Otherwise the file is the configuration of the unit its blob names;
    // what the tool took from a file goes back into one as it came.
    const UnitId owner = blobUnit();
    return !(origin.isUnit() && owner.isUnit() && !origin.isSameUnit(owner));
}

// ---- fieldbus record ------------------------------------------------------------

void Confighandler::takeAnybusFrom(AnybusSource source, const UnitId &unit)
{
    m_anybusSource = source;
    m_anybusUnit = source == AnybusSource::Nothing ? UnitId() : unit;
    m_anybusReset = AnybusOrigin::Writable;
    m_anybusChanged = false;
    emit AnybusOriginchanged();
}

void Confighandler::anybusWrittenToUnit()
{
    const UnitId unit = currentUnit();
    takeAnybusFrom(AnybusSource::Unit, unit.isUnit() ? unit : m_anybusUnit);
}

Confighandler::AnybusOrigin Confighandler::anybusOrigin() const
{
    if (m_anybusSource == AnybusSource::Nothing)
        return AnybusOrigin::NotRead;
    if (!belongsHere(m_anybusUnit))
        return AnybusOrigin::OtherUnit;
    return m_anybusReset;
}

void Confighandler::unitConfigurationReset()
{
    // The reset reached the unit the tool talks to: a record of it no
    // longer shows what it holds. Another unit's record stays as it is.
    if (m_anybusSource == AnybusSource::Nothing || !belongsHere(m_anybusUnit))
        return;
    m_anybusReset = AnybusOrigin::UnitReset;
    emit AnybusOriginchanged();
}

void Confighandler::unitNetworkSettingsReset(QByteArray mac)
{
    // The reset goes by broadcast to the unit with this address, answered
    // or not: a record of that unit (or of one not known) is outdated.
    if (m_anybusSource == AnybusSource::Nothing || m_anybusUnit.isNone())
        return;
    if (m_anybusUnit.isUnit() && !m_anybusUnit.isSameUnit(UnitId::fromMac(mac)))
        return;
    m_anybusReset = AnybusOrigin::NetworkReset;
    emit AnybusOriginchanged();
}

Anybus_cfg Confighandler::anybusForExport() const
{
    // A record outdated by a reset is not what the unit holds; one of
    // another unit is not the file's; one read from no unit holds nothing
    // of the unit's module (while no unit is there to read it from, it is
    // what the engineer has).
    const bool ownsRecord = m_anybusSource != AnybusSource::Nothing || currentUnit().isNone();
    if (!ownsRecord || m_anybusReset != AnybusOrigin::Writable || !belongsToFile(m_anybusUnit))
        return Anybus_cfg();
    return m_anybus;
}

// ---- names ------------------------------------------------------------------------

UnitId Confighandler::channelNameUnit(uint8_t channel) const
{
    return channel < kChannelCount ? m_channelNameUnits[channel] : UnitId();
}

void Confighandler::setDeviceNameUnit(const UnitId &unit)
{
    if (m_deviceNameUnit == unit)
        return;
    m_deviceNameUnit = unit;
    emit channelNamesShownChanged();
}

void Confighandler::setChannelNameUnit(uint8_t channel, const UnitId &unit)
{
    if (channel >= kChannelCount || m_channelNameUnits[channel] == unit)
        return;
    m_channelNameUnits[channel] = unit;
    emit channelNamesShownChanged();
}

bool Confighandler::channelNameWritable(uint8_t channel) const
{
    if (channel >= kChannelCount)
        return false;
    const UnitId &from = m_channelNameUnits[channel];
    return belongsHere(from) || from.isSameUnit(blobUnit());
}

bool Confighandler::deviceNameWritable() const
{
    return belongsHere(m_deviceNameUnit) || m_deviceNameUnit.isSameUnit(blobUnit());
}

QString Confighandler::shownChannelName(uint8_t channel, const QString &name) const
{
    // While the tool talks to no unit the names are the configuration's.
    if (channel >= kChannelCount || currentUnit().isNone() || belongsHere(m_channelNameUnits[channel]))
        return name;
    return QStringLiteral("Channel %1").arg(channel + 1);
}

errorCode_e Confighandler::namesForFile()
{
    const auto otherChannels = [this] {
        QStringList channels;  // counted from 1, as the pages show them
        for (uint8_t ch = 0; ch < kChannelCount; ++ch) {
            if (!belongsToFile(m_channelNameUnits[ch]))
                channels << QString::number(ch + 1);
        }
        return channels;
    };
    if (belongsToFile(m_deviceNameUnit) && otherChannels().isEmpty())
        return ERR_OK;
    // The unit answers: its own names are only a read away.
    if (m_handler && m_handler->isConnected()) {
        if (!belongsToFile(m_deviceNameUnit))
            readDevicename();
        for (uint8_t ch = 0; ch < kChannelCount; ++ch) {
            if (!belongsToFile(m_channelNameUnits[ch]))
                readChannelname(ch);
        }
    }
    const bool device = !belongsToFile(m_deviceNameUnit);
    const QStringList channels = otherChannels();
    if (!device && channels.isEmpty())
        return ERR_OK;
    QStringList parts;
    if (device)
        parts << tr("the device name");
    if (channels.size() == 1)
        parts << tr("the name of channel %1").arg(channels.first());
    else if (!channels.isEmpty())
        parts << tr("the names of channels %1").arg(channels.join(QStringLiteral(", ")));
    reportError(tr("The configuration was not exported: %1 could not be read from the unit whose configuration the "
                   "file holds, and the names held are not its own. Click \"Read Config from Device\" when the "
                   "unit answers, or type the names, and export again.")
                    .arg(parts.join(tr(" and "))));
    return ERR_INVALID_CONFIG;
}
