/*
 * Keeps the tool's working copy of one unit's configuration and checks every change before storing
 * it. The device block, names and fieldbus block are replaced only after their checks pass. Blob
 * edits are made on a copy, sealed with a fresh seed and kept only when ConfigBlob's checks accept
 * them. Each accepted change emits its own change signal, and each refusal goes out as a
 * notify-bar error through reportError. The save deadline timer is set up here and driven by the
 * save handshake.
 */
#include "confighandler.h"

#include "blobscrambler.h"
#include "configblob.h"
#include "ethernethandler.h"
#include "filterkoeff.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTime>
#include <cstring>

namespace {

// These are only marked for translation extraction; tr() translates them where they are reported,
// in the "Confighandler" context.
const char *const kInvalidCommon =
    QT_TRANSLATE_NOOP("Confighandler", "Detected invalid Device Common Config! Config ignored.");
const char *const kInvalidChannel =
    QT_TRANSLATE_NOOP("Confighandler", "Detected invalid Device Channel Config! Config ignored.");
const char *const kInvalidDevice = QT_TRANSLATE_NOOP("Confighandler", "Detected invalid Device Config! Config ignored.");
const char *const kMissingReferences =
    QT_TRANSLATE_NOOP("Confighandler", "There were no valid Reference values found for the following channels: ");
const char *const kDefaultChannels = QT_TRANSLATE_NOOP(
    "Confighandler", "Found active Channel with default config! Deactivate the Channels or configure them. ");
const char *const kNameSeparator = " | ";

// Channel names head the columns of the measurement export, which is
// separated by semicolons and has no quoting.
bool hasForbiddenChannelCharacter(const QString &name)
{
    return name.contains(QLatin1Char('"')) || name.contains(QLatin1Char(';'));
}

// Milliseconds since midnight, from 0 to 86,399,999. Used as the seed that ConfigBlob takes when
// building or sealing a blob, so seals made at different moments get different seeds.
unsigned timeOfDaySeed()
{
    return unsigned(QTime::currentTime().msecsSinceStartOfDay());
}

} // namespace

// A save the unit never finishes while it keeps answering ends after this.
constexpr int kSaveFeedbackTimeoutMs = 120000;

// The deadline is single-shot so that a save that ends late times out once; setSaveFeedbackTimeout
// can change the interval afterwards.
Confighandler::Confighandler(QObject *parent)
    : QObject(parent)
{
    m_saveDeadline.setSingleShot(true);
    m_saveDeadline.setInterval(kSaveFeedbackTimeoutMs);
    connect(&m_saveDeadline, &QTimer::timeout, this, &Confighandler::saveDeadlineExpired);
    setDefaultConfig();
}

Confighandler::~Confighandler() = default;

// Resets every part of the copy, and the names become of no unit. The default blob goes through
// sealBlob, so it is checked and ConfigBlobchanged follows only when it passes.
void Confighandler::setDefaultConfig()
{
    m_connection = CFG_ConnectionParameters_struct();
    m_connection.setIpAddress(QHostAddress(QStringLiteral("192.168.0.100")));
    m_connection.setSubnetMask(QHostAddress(QStringLiteral("255.255.255.0")));

    m_deviceParams = CFG_Device_Param_struct();
    m_deviceParams.setDebounceTime(1);
    m_deviceParams.setOutputSelect(2);
    m_deviceParams.setOutputInversion(1);
    m_deviceParams.setChannelEnableMask(0x7F);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        m_deviceParams.setScale(ch, 7200);
        m_deviceParams.setThreshold(ch, 20);
        m_deviceParams.setReferenceSkw(ch, -1);
    }

    m_deviceName.setText(QStringLiteral("Korvantis"));
    for (int ch = 0; ch < kChannelCount; ++ch)
        m_channelNames[size_t(ch)].setText(QStringLiteral("Channel %1").arg(ch + 1));
    // Names with no unit are not taken for any unit's own, so channelNamesShownChanged tells the
    // views to redraw them.
    m_deviceNameUnit = UnitId();
    m_channelNameUnits.fill(UnitId());
    emit channelNamesShownChanged();

    m_anybus = Anybus_cfg();
    takeAnybusFrom(AnybusSource::Nothing, UnitId());

    sealBlob(ConfigBlob::defaultBlob(timeOfDaySeed()));
}

// ---- device block -------------------------------------------------------------

errorCode_e Confighandler::getDeviceConfig(CFG_Device_Param_struct &out) const
{
    out = m_deviceParams;
    return ERR_OK;
}

// A refused block leaves m_deviceParams unchanged and emits nothing; the reasons are reported by
// validateDeviceConfig.
errorCode_e Confighandler::setDeviceConfig(CFG_Device_Param_struct block)
{
    if (!validateDeviceConfig(block))
        return ERR_INVALID_CONFIG;
    m_deviceParams = block;
    emit ConfigDevicechanged(m_deviceParams);
    return ERR_OK;
}

// Runs over all channels even after a failure, so kInvalidChannel is reported once per invalid
// channel. A missing reference (enabled channel, negative SKW) does not make the block invalid. It
// is reported once, listing names such as "Channel 2 | Channel 5", and the flag is then cleared
// until setWarnMissingReferences sets it again.
bool Confighandler::validateDeviceConfig(const CFG_Device_Param_struct &block)
{
    bool valid = true;
    if (!block.commonFieldsValid()) {
        reportError(tr(kInvalidCommon));
        valid = false;
    }
    QStringList missing;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (block.channelEnabled(ch) && block.referenceSkw(ch) < 0)
            missing << channelName(ch);
        if (!block.channelFieldsValid(ch)) {
            reportError(tr(kInvalidChannel));
            valid = false;
        }
    }
    if (!missing.isEmpty() && m_warnMissingReferences) {
        reportError(tr(kMissingReferences) + missing.join(QLatin1String(kNameSeparator)));
        m_warnMissingReferences = false;
    }
    // The summary comes after the detailed messages, only when at least one check failed.
    if (!valid)
        reportError(tr(kInvalidDevice));
    return valid;
}

// ---- blob ---------------------------------------------------------------------

errorCode_e Confighandler::getConfigBlob(CFG_Blob_struct_sorted &out) const
{
    out = m_blob;
    return ERR_OK;
}

uint8_t Confighandler::channelEntryIndex(uint8_t channel) const
{
    return ConfigBlob::mappingEntryIndex(m_blob, channel);
}

uint8_t Confighandler::sensorEntryIndex(uint8_t channel) const
{
    return ConfigBlob::sensorEntryIndex(m_blob, channel);
}

// The static forms answer for any blob, for example one read from a file, without touching m_blob.
uint8_t Confighandler::channelEntryIndex(const CFG_Blob_struct_sorted &blob, uint8_t channel)
{
    return ConfigBlob::mappingEntryIndex(blob, channel);
}

uint8_t Confighandler::sensorEntryIndex(const CFG_Blob_struct_sorted &blob, uint8_t channel)
{
    return ConfigBlob::sensorEntryIndex(blob, channel);
}

// On a missing entry the caller still gets a usable default entry, together with
// ERR_INVALID_PARAM.
errorCode_e Confighandler::channelEntry(uint8_t channel, CFG_ChannelMapping_struct &out) const
{
    const uint8_t i = channelEntryIndex(channel);
    if (i == kNoEntry) {
        out = ConfigBlob::defaultMappingEntry();
        return ERR_INVALID_PARAM;
    }
    out = m_blob.mapping(i);
    return ERR_OK;
}

errorCode_e Confighandler::channelParams(uint8_t channel, CFG_Sensor_struct &out) const
{
    const uint8_t i = sensorEntryIndex(channel);
    if (i == kNoEntry) {
        out = ConfigBlob::defaultSensorEntry();
        return ERR_INVALID_PARAM;
    }
    out = m_blob.sensor(i);
    return ERR_OK;
}

// A custom entry is marked by id 0. The change is made on a copy, so when sealing refuses it
// m_blob stays exactly as it was.
errorCode_e Confighandler::setChannelConfig(CFG_ChannelMapping_struct entry, uint8_t channel, bool custom)
{
    if (channel >= kChannelCount)
        return ERR_INVALID_PARAM;
    if (custom)
        entry.setId(0);
    CFG_Blob_struct_sorted copy = m_blob;
    ConfigBlob::replaceMappingEntry(copy, entry, channel);
    return sealBlob(copy);
}

errorCode_e Confighandler::setSensorConfig(CFG_Sensor_struct entry, uint8_t channel, bool custom)
{
    if (channel >= kChannelCount)
        return ERR_INVALID_PARAM;
    if (custom)
        entry.setId(0);
    CFG_Blob_struct_sorted copy = m_blob;
    ConfigBlob::replaceSensorEntry(copy, entry, channel);
    return sealBlob(copy);
}

// The result is true for an invalid blob. Every message ConfigBlob gives is reported, not only the
// first.
bool Confighandler::checkBlob(const CFG_Blob_struct_sorted &blob)
{
    QStringList messages;
    const bool invalid = ConfigBlob::checkBlob(blob, &messages);
    // The blob checks give the texts in English; they are shown translated.
    for (const QString &m : qAsConst(messages))
        reportError(tr(m.toUtf8().constData()));
    return invalid;
}

// Sealing comes before the check, so the blob that is checked and stored is the sealed one, with
// its new seed.
errorCode_e Confighandler::sealBlob(CFG_Blob_struct_sorted blob)
{
    ConfigBlob::seal(blob, timeOfDaySeed());
    if (checkBlob(blob)) {
        qDebug() << "Invalid Config detected! Config ignored";
        return ERR_INVALID_CONFIG;
    }
    m_blob = blob;
    emit ConfigBlobchanged(m_blob);
    return ERR_OK;
}

// Coefficients are taken in entry order, from 0 to kCoefficientCount-1, as the filter's fixed
// values, followed by the entry's post shift. A channel that no entry holds returns early and
// leaves the filter untouched.
errorCode_e Confighandler::getChannelFilter(FilterKoeff &filter, uint8_t channel) const
{
    const uint8_t i = channelEntryIndex(channel);
    if (i == kNoEntry)
        return ERR_INVALID_PARAM;
    const CFG_ChannelMapping_struct entry = m_blob.mapping(i);
    QVector<qint16> q15;
    q15.reserve(CFG_ChannelMapping_struct::kCoefficientCount);
    for (int k = 0; k < CFG_ChannelMapping_struct::kCoefficientCount; ++k)
        q15 << entry.coefficient(k);
    filter.setFixedKoeffs(q15);
    filter.setPostShift(entry.postShift());
    return ERR_OK;
}

const uint8_t *Confighandler::scrambleBlob(const CFG_Blob_struct_sorted &blob)
{
    // A function-local static: the pointer stays valid for the program's life, but each call
    // overwrites the bytes handed out before.
    static uint8_t buffer[CFG_Blob_struct_sorted::kSize];
    BlobScrambler::scramble(blob.data(), buffer);
    return buffer;
}

const CFG_Blob_struct_sorted *Confighandler::unscrambleBlob(const uint8_t *scrambled)
{
    static CFG_Blob_struct_sorted buffer;
    BlobScrambler::unscramble(scrambled, buffer.data());
    return &buffer;
}

// ---- fieldbus block ---------------------------------------------------------

errorCode_e Confighandler::getAnybusCFG(Anybus_cfg &out) const
{
    out = m_anybus;
    return ERR_OK;
}

// Only a record that differs sets the change flag; an equal one neither sets nor clears it. The
// signal is emitted in both cases.
errorCode_e Confighandler::setAnybusCFG(Anybus_cfg cfg)
{
    // An edit: the record stays the one of the unit it came from.
    if (cfg != m_anybus)
        m_anybusChanged = true;
    m_anybus = cfg;
    emit AnybusCFGchanged(m_anybus);
    return ERR_OK;
}

// ---- names ----------------------------------------------------------------------

// The record keeps its length at byte 250, so 250 UTF-8 bytes is the most a
// name can hold; a longer one is refused rather than cut.
errorCode_e Confighandler::setDevicename(const QString &name)
{
    // Typed or chosen by the engineer for the unit the tool talks to.
    const UnitId now = currentUnit();
    // While the tool talks to no unit, the typed name is of none (UnitId()), not of an unknown
    // unit.
    return setDevicename(name, now.isUnit() ? now : UnitId());
}

// The same byte limit is checked here as in deviceNameProblem, so the words shown to the user and
// this refusal agree.
errorCode_e Confighandler::setDevicename(const QString &name, const UnitId &origin)
{
    if (!deviceNameProblem(name).isEmpty())
        return ERR_INVALID_PARAM;
    storeName(m_deviceName, name);
    setDeviceNameUnit(origin);
    emit Devicenamechanged(name);
    return ERR_OK;
}

errorCode_e Confighandler::setChannelname(const QString &name, uint8_t channel)
{
    if (channel >= kChannelCount)
        return ERR_INVALID_PARAM;
    // The checks run in the same order as channelNameProblem: a forbidden character gives
    // ERR_NOT_SUPPORTED even when the name is also too long, and only a clean name can give
    // ERR_DATA_SIZE.
    if (hasForbiddenChannelCharacter(name))
        return ERR_NOT_SUPPORTED;
    if (DeviceNameRecord::utf8Size(name) > DeviceNameRecord::kMaxTextBytes)
        return ERR_DATA_SIZE;
    storeName(m_channelNames[channel], name);
    const UnitId now = currentUnit();
    setChannelNameUnit(channel, now.isUnit() ? now : UnitId());
    emit Channelnamechanged(name, channel);
    return ERR_OK;
}

// Example: when channels 0 and 3 are not writable, the plural text names "1, 4". When everything
// is writable the result is empty.
QString Confighandler::unreadNamesNote() const
{
    QStringList notes;
    if (!deviceNameWritable())
        notes << tr("The device name was not written: it could not be read from this unit, so the name shown is "
                    "not the unit's own, and the unit keeps its name. A name typed for the device is written.");
    QStringList channels;  // counted from 1, as the pages show them
    for (uint8_t ch = 0; ch < kChannelCount; ++ch)
        if (!channelNameWritable(ch))
            channels << QString::number(ch + 1);
    if (channels.size() == 1)
        notes << tr("The name of channel %1 was not written: it could not be read from this unit, so the name "
                    "shown is not the unit's own, and the unit keeps its name. A name typed for the channel is "
                    "written.")
                     .arg(channels.first());
    else if (channels.size() > 1)
        notes << tr("The names of channels %1 were not written: they could not be read from this unit, so the "
                    "names shown are not the unit's own, and the unit keeps its names. A name typed for a channel "
                    "is written.")
                     .arg(channels.join(QStringLiteral(", ")));
    return notes.join(QLatin1Char(' '));
}

// The limit counts UTF-8 bytes, not characters: "ä" takes two bytes, so fewer such characters fit
// than ASCII ones.
QString Confighandler::deviceNameProblem(const QString &name)
{
    const int bytes = DeviceNameRecord::utf8Size(name);
    if (bytes > DeviceNameRecord::kMaxTextBytes)
        return tr("The device name was not changed: it has %1 bytes in UTF-8, at most %2 are possible.")
            .arg(bytes)
            .arg(DeviceNameRecord::kMaxTextBytes);
    return QString();
}

QString Confighandler::channelNameProblem(const QString &name)
{
    if (hasForbiddenChannelCharacter(name))
        return tr("The channel name was not changed: it must not contain a semicolon (;) or a double quote (\").");
    const int bytes = DeviceNameRecord::utf8Size(name);
    if (bytes > DeviceNameRecord::kMaxTextBytes)
        return tr("The channel name was not changed: it has %1 bytes in UTF-8, at most %2 are possible.")
            .arg(bytes)
            .arg(DeviceNameRecord::kMaxTextBytes);
    return QString();
}

// The record starts empty, so nothing of the previous record survives the new text.
void Confighandler::storeName(DeviceNameRecord &record, const QString &name)
{
    record = DeviceNameRecord();
    record.setText(name);
}

QString Confighandler::deviceName() const
{
    return m_deviceName.text();
}

// An out-of-range index gives an empty string, which callers that list names then show as empty.
QString Confighandler::channelName(int channel) const
{
    if (channel < 0 || channel >= kChannelCount)
        return QString();
    return m_channelNames[size_t(channel)].text();
}

errorCode_e Confighandler::channelNameRecord(uint8_t channel, DeviceNameRecord &out) const
{
    if (channel >= kChannelCount)
        return ERR_INVALID_PARAM;
    out = m_channelNames[channel];
    return ERR_OK;
}

QString Confighandler::nameRecordToString(const DeviceNameRecord &record)
{
    return record.text();
}

// ---- network settings -------------------------------------------------------------

QHostAddress Confighandler::getIpAddress() const
{
    return m_connection.ipAddress();
}

QHostAddress Confighandler::getSubnetMask() const
{
    return m_connection.subnetMask();
}

// ---- channel state ------------------------------------------------------------------

bool Confighandler::channelEnabled(uint8_t channel) const
{
    return m_deviceParams.channelEnabled(channel);
}

// A disabled channel counts as having a reference; for an enabled one, a negative SKW (the default
// is -1) means none.
bool Confighandler::channelHasReference(uint8_t channel) const
{
    if (channel >= kChannelCount)
        return false;
    return !channelEnabled(channel) || m_deviceParams.referenceSkw(channel) >= 0;
}

// A disabled channel counts as configured. An enabled one needs an entry with id 1 or more, so a
// custom entry (id 0) does not count here.
bool Confighandler::channelSensorConfigured(uint8_t channel) const
{
    if (channel >= kChannelCount)
        return false;
    if (!channelEnabled(channel))
        return true;
    const uint8_t i = sensorEntryIndex(channel);
    return i != kNoEntry && m_blob.sensor(i).id() >= 1;
}

bool Confighandler::channelMappingConfigured(uint8_t channel) const
{
    if (channel >= kChannelCount)
        return false;
    if (!channelEnabled(channel))
        return true;
    const uint8_t i = channelEntryIndex(channel);
    return i != kNoEntry && m_blob.mapping(i).id() >= 1;
}

namespace {
// The check stops at the first channel for which the query is false; later channels are not asked.
template<typename Query>
bool forAllChannels(Query q)
{
    for (uint8_t ch = 0; ch < kChannelCount; ++ch) {
        if (!q(ch))
            return false;
    }
    return true;
}
} // namespace

bool Confighandler::allChannelsEnabled() const
{
    return forAllChannels([this](uint8_t ch) { return channelEnabled(ch); });
}

bool Confighandler::allChannelsHaveReference() const
{
    return forAllChannels([this](uint8_t ch) { return channelHasReference(ch); });
}

bool Confighandler::allChannelsSensorConfigured() const
{
    return forAllChannels([this](uint8_t ch) { return channelSensorConfigured(ch); });
}

bool Confighandler::allChannelsMappingConfigured() const
{
    return forAllChannels([this](uint8_t ch) { return channelMappingConfigured(ch); });
}

// Only a missing entry or a negative id counts as default here, so a custom entry with id 0
// passes. Disabled channels are skipped.
bool Confighandler::validateForSave()
{
    QStringList defaults;
    for (uint8_t ch = 0; ch < kChannelCount; ++ch) {
        if (!channelEnabled(ch))
            continue;
        const uint8_t m = channelEntryIndex(ch);
        const uint8_t s = sensorEntryIndex(ch);
        const bool mappingDefault = m == kNoEntry || m_blob.mapping(m).id() < 0;
        const bool sensorDefault = s == kNoEntry || m_blob.sensor(s).id() < 0;
        if (mappingDefault || sensorDefault)
            defaults << channelName(ch);
    }
    if (defaults.isEmpty())
        return true;
    reportError(tr(kDefaultChannels) + defaults.join(QLatin1String(kNameSeparator)));
    return false;
}

// Everything is re-announced in a fixed order: blob, connection, device block, device name, then
// channels 0 upward.
void Confighandler::emitConfigChanged()
{
    emit ConfigBlobchanged(m_blob);
    emit ConfigConnectivitychanged(m_connection);
    emit ConfigDevicechanged(m_deviceParams);
    emit Devicenamechanged(deviceName());
    for (uint8_t ch = 0; ch < kChannelCount; ++ch)
        emit Channelnamechanged(channelName(ch), ch);
}

// With the untranslated suffix " ..." (4 characters) and a maximum of 10, keep is 6. A
// 12-character text becomes its first 6 characters plus the suffix, 10 in all. A text is kept
// whole only when it fits in keep.
QString Confighandler::elideText(const QString &text, int maximum)
{
    const QString suffix = QCoreApplication::translate("Confighandler", " ...");
    const int keep = maximum - suffix.size();
    if (text.size() <= keep)
        return text;
    // A maximum too small for the suffix still must not be exceeded.
    if (keep <= 0)
        return text.left(qMax(maximum, 0));
    return text.left(keep) + suffix;
}

// Errors go out without an error reset and without the go-to-log link.
void Confighandler::reportError(const QString &message)
{
    emit printNotifyBarErrorwrapper(message, false, false);
}
