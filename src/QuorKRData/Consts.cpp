#include "Consts.h"

#include "KRTrace.h"

#include "IKRObject.h"
#include "IBaseDevice.h"

#include "QuorDataTrace.h"
#include "StringIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace Krd_ns {

namespace {

// The folder the program file lies in: the working folder depends on how the
// program was started, so a table there must not change what the program does.
QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

TConstants::TConstants(const QString& text)
{
    LoadText(text);
}

void TConstants::LoadFrom(const QString& folder)
{
    const QString path = QDir(folder.isEmpty() ? ProgramFolder() : folder).absoluteFilePath(QString::fromUtf16(FileName));
    if (QFileInfo(path).isFile()) {
        try {
            const QByteArray name = path.toLocal8Bit();
            const TStringIniFile ini(name.constData(), int(name.size()), true);
            Load(ini);
            Bo_ns::internal::Trace(Bo_ns::bmInfo, QStringLiteral("Constants read from '%1'").arg(path));
            return;
        } catch (const std::exception&) {
            // An unreadable file counts as missing: the built-in table applies.
        }
    }
    LoadText(DefaultText());
}

void TConstants::LoadText(const QString& text)
{
    Load(TStringIniFile(text));
}

void TConstants::Load(const TStringIniFile& ini)
{
    m_table.clear();
    const QString defaultSection = QString::fromUtf16(DefaultSection);
    QStringList sections;
    ini.ReadSections(sections);
    // Every section of the text exists, even one without keys.
    for (const QString& section : sections)
        m_table[section];
    for (const QString& section : sections) {
        QStringList keys;
        ini.ReadSection(section, keys);
        for (const QString& key : keys) {
            const quint32 value = quint32(ini.ReadInteger(section, key, 0));
            const QString upper = key.toUpper();
            // Default values go into every section; sections are read in text
            // order, so a section's own value wins only when it stands after them.
            if (section == defaultSection) {
                for (auto& [name, entries] : m_table)
                    entries[upper] = value;
            } else {
                m_table[section][upper] = value;
            }
        }
    }
}

quint32 TConstants::GetConst(const QString& name, IKRObject* object) const
{
    const qsizetype dot = name.indexOf(u'.');
    const QString key = dot >= 0 ? name.mid(dot + 1) : name;
    QString section = QString::fromUtf16(DefaultSection);
    quint32 value = 0;
    if (const auto it = m_table.find(section); it != m_table.end()) {
        if (const auto v = it->second.find(key); v != it->second.end())
            value = v->second;
    }
    if (IBaseDevice* device = object ? object->GetDevice() : nullptr) {
        section = device->GetLogicControllerType();
        if (const auto it = m_table.find(section); it != m_table.end()) {
            if (const auto v = it->second.find(key); v != it->second.end())
                value = v->second;
        }
    }
    if (TraceWanted(TraceConst))
        Bo_ns::internal::Trace(TraceConst, QStringLiteral("GetConst: <%1.%2> source=INI value=%3")
                                               .arg(section, key)
                                               .arg(qint32(value)));
    return value;
}

TConstants& TConstants::Instance()
{
    static TConstants table = [] {
        TConstants t;
        t.LoadFrom(QString());
        return t;
    }();
    return table;
}

quint32 TConstants::Lookup(const QString& name, IKRObject* object)
{
    return Instance().GetConst(name, object);
}

void TConstants::SetValue(const QString& section, const QString& key, quint32 value)
{
    // Stored as a lookup of the name finds it: "RESOURCE.MAX_USERS" sets "MAX_USERS".
    const qsizetype dot = key.indexOf(u'.');
    Instance().m_table[section][(dot >= 0 ? key.mid(dot + 1) : key).toUpper()] = value;
}

void TConstants::Clear()
{
    Instance().m_table.clear();
}

void TConstants::Reload()
{
    Instance().LoadFrom(QString());
}

} // namespace Krd_ns
