/*
 * Keeps the server's settings in plain members and one flag word, and registers them as named
 * properties over that same memory, so getters and access by name see one value. Load sets
 * presets, lays the registry's values over them and then settles log target and size limit; Save
 * writes the values back as text, from an elevated process only. The property table also drives
 * streaming, AssignFrom and the trace dumps. Some options never reach the registry:
 * AllClientActsLog and the UDP logic and everything logs are switched off by each load and are not
 * saved.
 */
#include "TKestraOptions.h"

#include "BlockFilter.h"
#include "IQuorApp.h"
#include "IQuorProperty.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "ServerTrace.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <exception>
#include <iterator>

namespace {

constexpr uint32_t kTraceInfo = 0x8005;
constexpr uint32_t kTraceError = 0x8001;

using Bo_ns::ttyp;
using Bo_ns::TQuorPropertyData;
using PD = TQuorPropertyData;

// An unsigned 32-bit type over the full range with its own default.
template <quint32 Default>
ttyp *ttypUInt32With()
{
    // Each default makes its own instance of the template and so its own static type, built on the
    // first call; all users of ttypUInt32With<1>() share one object. It has to be static because
    // the property entries are given a reference to it.
    static ttyp type(PD::VT_UI4, Default, quint32(0), quint32(0xFFFFFFFF));
    return &type;
}
ttyp *ttypBcBind()
{
    static ttyp type(PD::VT_UI1, quint8(1), quint8(0), quint8(255));
    return &type;
}

// Values are stored as text; older versions may have left DWORDs.
int32_t readInt(const platform::Registry &reg, const QString &name)
{
    if (reg.valueType(name) == platform::Registry::ValueType::Integer)
        return reg.readInteger(name);
    // The trimmed text must be a whole decimal number in the signed 32-bit range: " 30 " gives 30,
    // while an empty text, "0x10" or "4294967295" throws. In RegistryLoadOptions such a throw ends
    // the reading of all values that follow.
    bool ok = false;
    const int32_t value = reg.readString(name).trimmed().toInt(&ok);
    if (!ok)
        throw platform::RegistryError("value " + name.toStdString() + " is no number");
    return value;
}

QString dotted(quint32 address)
{
    // The highest byte comes first: 0xC0A80001 gives 192.168.0.1.
    return QStringLiteral("%1.%2.%3.%4").arg(address >> 24).arg((address >> 16) & 0xFF).arg((address >> 8) & 0xFF).arg(address & 0xFF);
}

} // namespace

int TKestraOptions::AppMode() const
{
    // A callback from the environment takes precedence over the process application.
    if (m_env.appMode)
        return m_env.appMode();
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    return app ? app->GetQuorMode() : 0;
}

TKestraOptions::TKestraOptions(TEnvironment environment)
    : TBlockObject(nullptr), TQuorPropertyManager(nullptr), m_env(std::move(environment)),
      m_logDir(nullptr, kLogDirLength, QString(), Bo_ns::vsoBigSize | Bo_ns::vsoUTF8)
{
    using Bo_ns::tstor;
    auto *access = Bo_ns::taccDirect();
    auto *presentation = Bo_ns::tpresDefault();
    auto *u32 = Bo_ns::ttypUInt32();
    // Turns a mask into a bit position and a width of one bit: kNoLogRemoteControl is 1 << 7, so
    // its property sits at bit 7 of m_flags. The mask must have exactly one bit set, since the
    // count of trailing zeros is undefined for 0 and would ignore further bits.
    auto flag = [&](const char *name, quint32 mask, ttyp *type) {
        return Bo_ns::TQuorPropertyInfoTypesEx(QString::fromLatin1(name), *type,
                                               tstor(&m_flags, quint16(__builtin_ctz(mask)), 1), *access,
                                               *presentation);
    };
    // OptionFlags and the single flags are views of the same word, so a write to OptionFlags
    // changes all flags at once. The entries hold addresses of this object's members; a new option
    // needs its entry here to be streamed, copied and dumped.
    Bo_ns::TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("OptionFlags"), *u32, tstor(&m_flags, 0, 32), *access, *presentation},
        flag("MemoLog", kMemoLog, u32),
        flag("FileLog", kFileLog, u32),
        flag("LogAllPools", kLogAllPools, u32),
        flag("ChangeDaily", kChangeDaily, u32),
        flag("KeepLast", kKeepLast, u32),
        flag("LogSpecialPing", kLogSpecialPing, u32),
        flag("NoLogRemoteControl", kNoLogRemoteControl, ttypUInt32With<1>()),
        flag("NoLogDSPControl", kNoLogDSPControl, ttypUInt32With<1>()),
        flag("NoLogFileTransfer", kNoLogFileTransfer, ttypUInt32With<1>()),
        flag("IP_BC_AutoBind", kIPBCAutoBind, u32),
        flag("RestoreLogging", kRestoreLogging, u32),
        flag("RestoreAddDevice", kRestoreAddDevice, u32),
        flag("NoUDPErrorLog", kNoUDPErrorLog, u32),
        flag("AllClientActsLog", kAllClientActsLog, u32),
        flag("UDPEverythingLog", kUDPEverythingLog, u32),
        flag("UDPGlobalLogicLog", kUDPGlobalLogicLog, u32),
        flag("NoUDPRouting", kNoUDPRouting, u32),
        {QStringLiteral("KeepLastDays"), *u32, tstor(&m_keepLastDays, 0, 32), *access, *presentation},
        {QStringLiteral("IP_BC_AutoBindOption"), *ttypUInt32With<1>(), tstor(&m_autoBindOption, 0, 32), *access,
         *presentation},
        {QStringLiteral("AutoBindTimeout"), *ttypUInt32With<5>(), tstor(&m_autoBindTimeout, 0, 32), *access,
         *presentation},
        {QStringLiteral("LogFileMaxSize"), *u32, tstor(&m_logFileMaxSize, 0, 32), *access, *presentation},
        {QStringLiteral("IP_BC_Send"), *ttypUInt32With<0xFFFFFFFF>(), tstor(&m_bcSend, 0, 32), *access, *presentation},
        {QStringLiteral("IP_BC_Receive"), *u32, tstor(&m_bcReceive, 0, 32), *access, *presentation},
        // Kept by the manager itself; the getter reads it back, so a write by name is seen at once.
        {QStringLiteral("LastGeneratedFileNameDate"), *Bo_ns::ttypDouble(), *Bo_ns::tstorLocalStored(), *access,
         *presentation},
        {QStringLiteral("LogDir"),
         Bo_ns::ttyp(&Bo_ns::TBVarString2::ClassID, Bo_ns::TQuorVarParam()),
         tstor(static_cast<Bo_ns::IQuorClass *>(&m_logDir)), *access, *presentation},
        {QStringLiteral("BcBind"), *ttypBcBind(), tstor(&m_bcBind, 0, 8), *access, *presentation},
    };
    CreateProperties(set, int(std::size(set)), Bo_ns::FIXED_PROP_GROUP);
}

TKestraOptions::~TKestraOptions() = default;

qint16 TKestraOptions::DoIOObject(Bo_ns::TBlockFilter *filter)
{
    return filter->DoIOProperties(this);
}

void TKestraOptions::AssignFrom(TKestraOptions &source)
{
    if (&source == this)
        return;
    // Copies by name through the property table, so m_env and m_userChange, which are no
    // properties, stay those of this object. A property whose value cannot be read is skipped and
    // the old value stays. The auto-bind option is set as it is, without the reduction to 0 or 1
    // in SetAutoBindOption.
    for (int i = 0; i < source.GetPropertyCount(); ++i) {
        Bo_ns::IQuorProperty *property = source.GetPropertyAt(i);
        TQuorPropertyData value;
        if (property && property->GetValue(value))
            SetPropertyValue(property->GetName(), value);
    }
}

void TKestraOptions::Load(bool userChange)
{
    ServerTrace::Print(kTraceInfo, u"TKestraOptions::Load - Load options, elevated(%s)",
                       QString::fromLatin1(elevated() ? "YES" : "NO"));
    // RegistryLoadOptions consults m_userChange, so it is set just for the length of the read and
    // put back on both ways out. With true, the last file name date is not read, the broadcast
    // addresses are not passed to the owner, and NoUDPErrorLog is read only if AppMode() is above
    // 0.
    const bool previous = m_userChange;
    m_userChange = userChange;
    try {
        RegistryLoadOptions(platform::Registry::Hive::LocalMachine, QString::fromUtf16(kKeyPath));
    } catch (...) {
        m_userChange = previous;
        throw;
    }
    m_userChange = previous;
}

void TKestraOptions::RegistryLoadOptions(platform::Registry::Hive hive, const QString &keyPath)
{
    // The presets stand before the try block so that they hold even when the key cannot be opened.
    // The three no-log bits, the auto-bind option and timeout and the broadcast addresses have no
    // preset here: on a reload with the value missing they keep what they had.
    m_logDir.SetText(m_env.programFolder);
    m_logFileMaxSize = quint32(kMaxLogFileSize);
    setBit(kLogAllPools, false);
    setBit(kChangeDaily, true);
    setBit(kKeepLast, false);
    m_keepLastDays = kDefaultKeepDays;
    for (quint32 mask : {kLogSpecialPing, kRestoreLogging, kRestoreAddDevice, kNoUDPErrorLog, kAllClientActsLog,
                         kUDPEverythingLog, kUDPGlobalLogicLog})
        setBit(mask, false);
    setBit(kNoUDPRouting, true);
    // Held in a local because it decides two bits at once; they are set after the try block, so a
    // failed read gives 2, both logs on, unless LogTarget had been read before the failure.
    int32_t logTarget = 2;

    try {
        platform::Registry reg(hive, platform::Registry::Access::Read);
        const bool open = reg.openKey(keyPath, false);
        if (hive == platform::Registry::Hive::LocalMachine && (!open || !reg.valueExists(u"LogTarget"_qs)) &&
            elevated())
            ServerTrace::Print(kTraceInfo, u"TKestraOptions::RegistryLoadOptions - Got not Readoptions from HKLM - "
                                           u"possible first start of Kestra on this machine.");
        if (open) {
            auto has = [&](const char *name) { return reg.valueExists(QString::fromLatin1(name)); };
            // A missing value leaves the bit as it is, any non-zero number sets it.
            auto readBit = [&](const char *name, quint32 mask) {
                if (has(name))
                    setBit(mask, readInt(reg, QString::fromLatin1(name)) != 0);
            };
            if (has("LogTarget"))
                logTarget = readInt(reg, u"LogTarget"_qs);
            if (has("LogDir"))
                m_logDir.SetText(reg.readString(u"LogDir"_qs));
            readBit("LogAllPools", kLogAllPools);
            if (has("LogFileMaxSize"))
                m_logFileMaxSize = quint32(readInt(reg, u"LogFileMaxSize"_qs));
            readBit("ChangeDaily", kChangeDaily);
            readBit("KeepLast", kKeepLast);
            if (has("KeepDays"))
                m_keepLastDays = quint32(readInt(reg, u"KeepDays"_qs));
            readBit("LogSpecialPing", kLogSpecialPing);
            // Unlike the numbers read with readInt, a date that does not parse is passed over
            // without ending the read. It is set through the property because no member holds it.
            if (!m_userChange && has("LastGeneratedFileName")) {
                bool ok = false;
                const double date = reg.readString(u"LastGeneratedFileName"_qs).trimmed().toDouble(&ok);
                if (ok)
                    SetLastGeneratedFileNameDate(date);
            }
            // The registry name and the bit differ in wording, yet the value is taken as it is: 1
            // sets kNoLogRemoteControl. Save writes the bit under the same name, so both sides
            // must change together.
            readBit("LogDSPAndRemoteControl", kNoLogRemoteControl);
            readBit("NoLogDSPControl", kNoLogDSPControl);
            readBit("NoLogFileTransfer", kNoLogFileTransfer);
            readBit("NoUDPRouting", kNoUDPRouting);
            if (has("UseQuorNetworkInterfaceAutoDetect"))
                SetAutoBindOption(quint32(readInt(reg, u"UseQuorNetworkInterfaceAutoDetect"_qs)));
            if (has("RedetectQuorNetworkTimeout")) {
                const int32_t timeout = readInt(reg, u"RedetectQuorNetworkTimeout"_qs);
                // Zero and negative numbers give the default of 5; the cast is reached only with a
                // positive number.
                m_autoBindTimeout = timeout <= 0 ? kDefaultAutoBindTimeout : quint32(timeout);
            }
            if (has("LastUsingBroadcastAddr"))
                m_bcSend = quint32(readInt(reg, u"LastUsingBroadcastAddr"_qs));
            if (has("LastQuorNetworkInterfaceAddr")) {
                m_bcReceive = quint32(readInt(reg, u"LastQuorNetworkInterfaceAddr"_qs));
                ServerTrace::Print(kTraceInfo, u"TKestraOptions::RegistryLoadOptions - Interface(%s)",
                                   dotted(m_bcReceive));
            }
            readBit("RestoreLogging", kRestoreLogging);
            setBit(kRestoreAddDevice, true); // on when the value is missing
            readBit("RestoreAddDevice", kRestoreAddDevice);
            // When this condition fails, the bit stays off, as the presets left it.
            if ((!m_userChange || AppMode() > 0) && has("NoUDPErrorLog")) {
                readBit("NoUDPErrorLog", kNoUDPErrorLog);
                ServerTrace::Print(kTraceInfo, u"TKestraOptions::RegistryLoadOptions - Read Option(NoUDPErrorLog) Val(%s)",
                                   QString::fromLatin1(GetNoUDPErrorLog() ? "ON" : "OFF"));
            }
        } else {
            // The presets switched this bit off; without a key it must come out on, just as with a
            // key that lacks the value.
            setBit(kRestoreAddDevice, true);
        }
        // Comes after all the reads, so the owner gets the final pair of addresses; a value that
        // throws above skips this call as well.
        if (m_env.setBroadcastAddrs && !m_userChange) {
            ServerTrace::Print(kTraceInfo, u"TKestraOptions::RegistryLoadOptions - Before SetBroadcastAddrs ...");
            m_env.setBroadcastAddrs(m_bcSend, m_bcReceive, true);
        }
    } catch (const std::exception &e) {
        // The error ends here and the caller is not told: values read before it stay, the later
        // ones keep their presets or earlier contents, and the steps below still run.
        ServerTrace::Print(kTraceError, u"TKestraOptions::RegistryLoadOptions - Read Option FAILE, err(%s)!",
                           QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ServerTrace::Print(kTraceError, u"TKestraOptions::RegistryLoadOptions - Read Option FAILE, UNKOWN-ERR!");
    }

    // 0 means file only, 1 memo only, 2 both. Any other number, such as 7, also turns both on, so
    // at least one log is on after a load.
    setBit(kFileLog, logTarget != 1);
    setBit(kMemoLog, logTarget != 0);
    // The comparison is signed: 50000000 is cut to 31457280, while a stored -1 is held as
    // 0xFFFFFFFF, compares as -1 and stays.
    if (int32_t(m_logFileMaxSize) > kMaxLogFileSize)
        m_logFileMaxSize = quint32(kMaxLogFileSize);
    ServerTrace::Print(kTraceInfo, u"TKestraOptions::RegistryLoadOptions - Dump:\n%s",
                       Bo_ns::DumpProperties(this, false));
}

void TKestraOptions::Save()
{
    // Without elevation nothing is written; the caller learns of it only through the trace, as
    // Save returns no result.
    if (!elevated()) {
        ServerTrace::Print(kTraceError,
                           u"TKestraOptions::Save - Failed to save Options to Registry-path(HKEY_LOCAL_MACHINE)!");
        return;
    }
    try {
        platform::Registry reg(platform::Registry::Hive::LocalMachine, platform::Registry::Access::All);
        // Goes down one level at a time to the key that Load reads through kKeyPath. The first
        // level that fails stops the chain and throws before any value is written.
        if (!reg.openKey(u"\\Software"_qs, true) || !reg.openKey(u"Quor"_qs, true) || !reg.openKey(u"SERVER"_qs, true))
            throw platform::RegistryError("cannot open the server key");
        // Writes decimal text, the form readInt parses. Numbers must therefore fit the signed
        // 32-bit range, or the next load would throw on them.
        auto number = [&](const char *name, qint64 value) {
            reg.writeString(QString::fromLatin1(name), QString::number(value));
        };
        auto flag = [&](const char *name, quint32 mask) { number(name, bit(mask) ? 1 : 0); };
        // No number stands for both logs off, so in that case the entry in the registry is left as
        // it was.
        if (GetFileLog() || GetMemoLog())
            number("LogTarget", GetFileLog() && GetMemoLog() ? 2 : GetFileLog() ? 0 : 1);
        reg.writeString(u"LogDir"_qs, GetLogDir());
        flag("LogAllPools", kLogAllPools);
        number("LogFileMaxSize", GetLogFileMaxSize());
        flag("ChangeDaily", kChangeDaily);
        flag("KeepLast", kKeepLast);
        number("KeepDays", int32_t(m_keepLastDays));
        flag("LogSpecialPing", kLogSpecialPing);
        flag("RestoreLogging", kRestoreLogging);
        flag("RestoreAddDevice", kRestoreAddDevice);
        // Fixed notation with six decimals: 45000.5 is stored as 45000.500000, and finer fractions
        // are rounded.
        reg.writeString(u"LastGeneratedFileName"_qs, QString::number(GetLastGeneratedFileNameDate(), 'f', 6));
        flag("LogDSPAndRemoteControl", kNoLogRemoteControl);
        flag("NoLogDSPControl", kNoLogDSPControl);
        flag("NoLogFileTransfer", kNoLogFileTransfer);
        flag("NoUDPRouting", kNoUDPRouting);
        number("UseQuorNetworkInterfaceAutoDetect", m_autoBindOption != 0 ? 1 : 0);
        flag("NoUDPErrorLog", kNoUDPErrorLog);
        ServerTrace::Print(kTraceInfo, u"TKestraOptions::Save - Wrote Option(NoUDPErrorLog) Val(%s)",
                           QString::fromLatin1(GetNoUDPErrorLog() ? "ON" : "OFF"));
        number("RedetectQuorNetworkTimeout", int32_t(m_autoBindTimeout));
        // The signed cast makes the round trip work: 0xFFFFFFFF is written as -1, which readInt
        // accepts and the load casts back to 0xFFFFFFFF. Unsigned text, "4294967295", would be
        // rejected there.
        number("LastUsingBroadcastAddr", int32_t(m_bcSend));
        number("LastQuorNetworkInterfaceAddr", int32_t(m_bcReceive));
        ServerTrace::Print(kTraceInfo, u"TKestraOptions::Save - Interface(%s)", dotted(m_bcReceive));
        ServerTrace::Print(kTraceInfo, u"TKestraOptions::Save - Dump:\n%s", Bo_ns::DumpProperties(this, false));
    } catch (const std::exception &e) {
        // Values written before the error stay in the registry, so a failed save can leave new and
        // old values side by side.
        ServerTrace::Print(kTraceError, u"TKestraOptions::Save - Failed, err(%s)!", QString::fromLocal8Bit(e.what()));
    }
}

void TKestraOptions::SetLogOptions(bool logAllPools, bool allClientActs, bool fileLog, bool memoLog)
{
    setBit(kLogAllPools, logAllPools);
    setBit(kAllClientActsLog, allClientActs);
    setBit(kFileLog, fileLog);
    setBit(kMemoLog, memoLog);
}

bool TKestraOptions::SetFileLog(bool on)
{
    if (GetFileLog() == on)
        return false;
    setBit(kFileLog, on);
    return true;
}

QString TKestraOptions::GetLogDir()
{
    return m_logDir.GetText();
}

bool TKestraOptions::SetLogDir(const QString &dir)
{
    // Goes through the property manager, whereas the load writes m_logDir directly; only a result
    // above 0 counts as success.
    TQuorPropertyData value;
    value = dir;
    return SetPropertyValue(u"LogDir"_qs, value) > 0;
}

double TKestraOptions::GetLastGeneratedFileNameDate()
{
    // The value is kept by the property manager, not in a member; 0.0 stands for a date that
    // cannot be read.
    TQuorPropertyData value;
    return GetPropertyValue(u"LastGeneratedFileNameDate"_qs, value) ? double(value) : 0.0;
}

bool TKestraOptions::SetLastGeneratedFileNameDate(double date)
{
    // Read before the write, because the trace line reports the old date next to the new one.
    const double old = GetLastGeneratedFileNameDate();
    const bool ok = SetPropertyValue(u"LastGeneratedFileNameDate"_qs, TQuorPropertyData(date)) > 0;
    if (ok)
        ServerTrace::Print(kTraceInfo, u"TKestraOptions::AfterLastGFN_DataChanged - Old(%f) New(%f)", old, date);
    return ok;
}

bool TKestraOptions::SetAutoBindOption(quint32 value)
{
    if (value == m_autoBindOption)
        return false;
    // Only 1 switches the option on; a 2 from the registry, for example, is stored as 0.
    m_autoBindOption = value == 1 ? 1 : 0;
    return true;
}
