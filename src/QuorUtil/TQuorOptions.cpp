#include "TQuorOptions.h"

#include "Exception.h"
#include "Registry.h"
#include "TBAutoLock.h"
#include "TQuorFI.h"
#include "TQuorInfoFormatter.h"

using platform::Registry;

namespace {

constexpr const char *kLockSite = "OptionsCS";

Registry::Hive hiveOf(int kind)
{
    return kind == TQuorOptions::kLocalMachine ? Registry::Hive::LocalMachine : Registry::Hive::CurrentUser;
}

// "Elevated" here means: the options of the machine may be written.
bool processElevated()
{
    return Registry::isHiveWritable(Registry::Hive::LocalMachine);
}

// Opens each key below the hive in turn; false as soon as one fails.
bool openPath(Registry &reg, const QStringList &path, bool canCreate)
{
    bool ok = reg.openKey(QStringLiteral("\\") + path.first(), canCreate);
    for (qsizetype i = 1; ok && i < path.size(); ++i)
        ok = reg.openKey(path.at(i), canCreate);
    return ok;
}

} // namespace

TQuorOptions::TQuorOptions(int kind, const QString &programName, const QString &subKey, TBuild build)
    : m_rootHive(quint32(hiveOf(kind)))
    , m_programName(programName)
    , m_subKey(subKey)
    , m_build(build)
{
    if (m_build == TBuild::Server && kind == kLocalMachine && !processElevated())
        m_readOnly = true;
    readRegistry();
}

TQuorOptions::~TQuorOptions()
{
    Quorinfo_ns::TQuorFI trace(u"~TQuorOptions::TQuorOptions");
}

QStringList TQuorOptions::keyPath() const
{
    QStringList path{QStringLiteral("Software"), QStringLiteral("Quor"), m_programName};
    if (!m_subKey.isEmpty())
        path << m_subKey;
    return path;
}

void TQuorOptions::readRegistry()
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true, kLockSite);
    auto &engine = Quorinfo_ns::QuorInfo();
    QMap<QString, QVariant> values;
    try {
        Registry reg(Registry::Hive(m_rootHive), m_readOnly ? Registry::Access::Read : Registry::Access::All);
        const bool opened = openPath(reg, keyPath(), !m_readOnly);
        if (!m_readOnly) {
            // The test runs even when an open failed: then it cannot succeed.
            try {
                reg.writeInteger(QString::fromLatin1(kWriteTestValue), 1);
                reg.deleteValue(QString::fromLatin1(kWriteTestValue));
            } catch (const platform::RegistryError &) {
                engine.Print(0x2003, u"Registry path is readonly (%s)", reg.currentPath());
                m_readOnly = true;
            }
        }
        if (opened) {
            for (const QString &name : reg.valueNames()) {
                switch (reg.valueType(name)) {
                case Registry::ValueType::Unknown:
                    engine.Print(0x2003, u"Unknown data type for : %s", name);
                    break;
                case Registry::ValueType::String:
                    values[name] = reg.readString(name);
                    break;
                case Registry::ValueType::Integer:
                    values[name] = reg.readInteger(name);
                    break;
                default:
                    break; // expandable texts and binary values are not options
                }
            }
        }
    } catch (...) {
        engine.Print(0x2002, u"Exception while writing options to registry. Insufficient rights?");
    }
    m_values = std::move(values);
}

bool TQuorOptions::IsKnownQuorApp(const QString &programName, int kind, TBuild build)
{
    try {
        const Registry::Hive hive = hiveOf(kind);
        const bool readOnly = build == TBuild::Server && kind == kLocalMachine && !processElevated();
        Registry reg(hive, readOnly ? Registry::Access::Read : Registry::Access::All);
        return openPath(reg, {QStringLiteral("Software"), QStringLiteral("Quor"), programName}, false);
    } catch (const std::exception &e) {
        Quorinfo_ns::QuorInfo().Print(0x2005, u"TQuorOptions::IsKnownQuorApp - Could NOT detect AppName(%s)! err(%s)",
                                      programName, e.what());
    } catch (...) {
        Quorinfo_ns::QuorInfo().Print(0x2005, u"TQuorOptions::IsKnownQuorApp - Could NOT detect AppName(%s)! UNKNOWN-err",
                                      programName);
    }
    return false;
}

int32_t TQuorOptions::GetIntValue(const QString &name) const
{
    Quorutil_ns::TBAutoLock lock(&m_lock, false, kLockSite);
    const auto it = m_values.constFind(name);
    if (it == m_values.cend())
        return 0;
    if (it->typeId() == QMetaType::Int)
        return it->toInt();
    bool ok = false;
    const QString text = it->toString().trimmed();
    qint64 v = text.startsWith(u'$') ? text.mid(1).toLongLong(&ok, 16)
               : text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                          : text.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(it->toString()));
    return int32_t(uint32_t(v));
}

QString TQuorOptions::GetStringValue(const QString &name) const
{
    Quorutil_ns::TBAutoLock lock(&m_lock, false, kLockSite);
    const auto it = m_values.constFind(name);
    return it == m_values.cend() ? QString() : it->toString();
}

bool TQuorOptions::WriteToRegistry()
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true, kLockSite);
    auto &engine = Quorinfo_ns::QuorInfo();
    bool opened = false;
    try {
        Registry reg(Registry::Hive(m_rootHive), Registry::Access::All);
        opened = openPath(reg, keyPath(), true);
        if (!opened)
            throw platform::RegistryError("key cannot be opened");
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            switch (it->typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
                reg.writeInteger(it.key(), qint32(it->toUInt()));
                break;
            case QMetaType::Bool:
                reg.writeInteger(it.key(), it->toBool() ? 1 : 0);
                break;
            case QMetaType::QString:
                reg.writeString(it.key(), it->toString());
                break;
            default:
                engine.Print(0x2003, u"Unsupported data type for : %s (type: %d)", it.key(), int(it->typeId()));
                break;
            }
        }
    } catch (...) {
        engine.Print(0x2002, u"Exception while writing options to registry. Insufficient rights?");
    }
    return opened;
}

std::unique_ptr<QStringList> TQuorOptions::GetStringList(const QString &prefix) const
{
    Quorutil_ns::TBAutoLock lock(&m_lock, false, kLockSite);
    auto list = std::make_unique<QStringList>();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (it.key().startsWith(prefix) && it->typeId() == QMetaType::QString)
            list->append(it->toString());
    return list;
}

void TQuorOptions::SetStringList(const QString &prefix, const QStringList &list)
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true, kLockSite);
    for (qsizetype i = 0; i < list.size(); ++i)
        m_values[prefix + QString::number(i)] = list.at(i);
}

void TQuorOptions::SetValue(const QString &name, const QVariant &value)
{
    Quorutil_ns::TBAutoLock lock(&m_lock, true, kLockSite);
    m_values[name] = value;
}
