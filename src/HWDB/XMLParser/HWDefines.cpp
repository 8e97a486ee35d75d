#include "HWDefines.h"

#include "HWDefine.h"
#include "IHWInfoDB.h"

#include "QuorDataTrace.h"
#include "UpperCaseMemo.h"

#include <cstdio>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

bool IsWildcard(const QString& name)
{
    return name.startsWith(QLatin1Char('*'));
}

QString WithoutDollars(const QString& name)
{
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('$'))
        ++start;
    return name.mid(start);
}

} // namespace

THWDefines::THWDefines(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : THWDBObjectVector(&THWDefine::ClassID, parent, id, elemName)
{
}

THWDefines::~THWDefines() = default;

THWDefine* THWDefines::Find(const QString& name)
{
    return dynamic_cast<THWDefine*>(GetByID(HWStrToID(name)));
}

bool THWDefines::Exists(const QString& name)
{
    return IsWildcard(name) || Find(name) != nullptr;
}

bool THWDefines::IsDefined(const QString& name)
{
    if (IsWildcard(name))
        return true;
    THWDefine* define = Find(name);
    return define && define->GetValue() != HWUndefined;
}

qint32 THWDefines::GetValue(const QString& name)
{
    if (THWDefine* define = Find(name))
        return define->GetValue();
    internal::Trace(0x1000, QStringLiteral("CONST \"%1\" not defined!\n").arg(WithoutDollars(name)));
    return 0;
}

bool THWDefines::HasNamespaceValue(const QString& nameSpace, quint32 value)
{
    const auto ns = m_namespaces.find(nameSpace.toUpper());
    return ns != m_namespaces.end() && ns->second.count(value) != 0;
}

QString THWDefines::GetName(const QString& nameSpace, qint32 value)
{
    // Asked with one namespace over and over (a pot asks on every value it reads): the upper case
    // of the last one asked on this thread is kept.
    thread_local Quorutil_ns::TUpperCaseMemo upperCase;
    const QString key =
        nameSpace.isEmpty() ? QString::fromUtf16(DefaultDefineNamespace) : upperCase.Of(nameSpace);
    const auto ns = m_namespaces.find(key);
    if (ns != m_namespaces.end()) {
        const auto entry = ns->second.find(quint32(value));
        if (entry != ns->second.end())
            return entry->second;
    }
    return QString::fromLatin1(UndefinedName);
}

void THWDefines::BuildNamespaces()
{
    IHWInfoDB* db = nullptr;
    if (Size() > 0)
        db = At(0)->GetDB();
    for (quint32 i = 0; i < Size(); ++i) {
        auto* define = dynamic_cast<THWDefine*>(m_elements[i]);
        if (!define)
            continue;
        const QString name = define->GetName();
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const QString ns = dot < 0 ? QString::fromUtf16(DefaultDefineNamespace) : name.left(dot);
        m_namespaces[ns][quint32(define->GetValue())] = name;
        if (db)
            db->RegisterStringHash(define->GetID(), name);
    }
}

void THWDefines::AfterLoading(TBlockFilter*)
{
    BuildNamespaces();
}

QString THWDefines::NamespacesText() const
{
    QString text = QStringLiteral("\nKnown constants, related to namespaces:\n");
    for (const auto& [name, entries] : m_namespaces) {
        text += QStringLiteral("\"%1\" : (%2) = ").arg(name).arg(entries.size());
        for (const auto& [value, fullName] : entries)
            text += QStringLiteral("%1 = %2, ").arg(fullName).arg(qint32(value));
        text += QLatin1Char('\n');
    }
    return text;
}

void THWDefines::DumpNamespaces()
{
    std::fputs(NamespacesText().toUtf8().constData(), stdout);
}

} // namespace Hwinfo_ns
