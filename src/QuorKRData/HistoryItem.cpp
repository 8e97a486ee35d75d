/*
 * Builds, stores and searches one diary entry, and finds the user name a new entry is signed with.
 * The constructor registers the properties on which saving, searching and message reading then
 * work by name. InitNew stamps an entry with time and user, while message and version are left for
 * others to set. The name lookup draws on one process-wide source, so replacing that source
 * affects later lookups but not names already stored.
 */
#include "HistoryItem.h"

#include "KRProject.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "UserDisplayName.h"
#include "tstor.h"
#include "ttyp.h"

#include <QDateTime>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 TraceWarning = 0x103;
constexpr quint32 TraceDebug = 0x105;

THistoryUserSource& UserSource()
{
    // Built at the first call with both functions empty, which selects the system lookup and the
    // real environment.
    static THistoryUserSource source;
    return source;
}

// The account's display name; a name the lookup's buffer cannot hold is refused as the system refuses it.
bool SystemDisplayName(QString& name, quint32& error)
{
    const QString found = GetAccountDisplayName();
    if (found.isEmpty()) {
        error = THistoryItem::ErrorNameNotInFormat;
        return false;
    }
    // One place is kept for the terminator: 255 characters pass, 256 are refused, and name stays
    // untouched.
    if (found.size() >= THistoryItem::UserNameBuffer) {
        error = THistoryItem::ErrorBufferTooSmall;
        return false;
    }
    name = found;
    return true;
}

// The stored properties in their stored order.
const QString StoredProperties[] = {QStringLiteral("TimeStamp"), QStringLiteral("UserName"), QStringLiteral("Message"),
                                    QStringLiteral("KRVersion"), QStringLiteral("Hidden"),   QStringLiteral("Open")};

} // namespace

const TQuorClassID* THistoryItem::ClassID()
{
    // {BCD74D0B-1CCE-4F7E-8BC6-2EB055460F31}
    static const TQuorClassID id{0xBCD74D0B, 0x1CCE, 0x4F7E, 0x8B, 0xC6, 0x2E, 0xB0, 0x55, 0x46, 0x0F, 0x31};
    return &id;
}

THistoryItem::THistoryItem(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    // Hidden and Open share the byte m_flags as bits 0 and 1, matching FlagHidden and FlagOpen:
    // with both set it holds 3. A changed bit position must be changed in the header's constants
    // too, since IsHidden() reads the byte directly.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("UserName"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("TimeStamp"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        // A save entry lists every recorded edit operation: the longest text type.
        {QStringLiteral("Message"), ttypString32767(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("KRVersion"), ttypUInt32(), tstor(&m_version, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("Hidden"), ttypBool(), tstor(&m_flags, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Open"), ttypBool(), tstor(&m_flags, 1, 1), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THistoryItem::~THistoryItem() = default;

qint16 THistoryItem::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    for (const QString& name : StoredProperties) {
        // A name without a property is skipped, so the rest of the block is still processed.
        if (IQuorProperty* property = FindProperty(name, false))
            values->DoIOProperty(property);
    }
    EndIOBlock(values);
    return filter->GetIOState();
}

bool THistoryItem::GetSearchProperties(TObjectsList& list)
{
    // Leaves before the list is touched, so a hidden entry adds nothing to it.
    if (IsHidden())
        return false;
    // Splitting at the comma leaves a leading blank (" UserName"), hence the trimming.
    for (const QString& name : QStringLiteral("Message, UserName, KRVersion").split(u','))
        list.Add(TListObject(name.trimmed()));
    return true;
}

void THistoryItem::InitNew()
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(qint64(TKRProject::Now()));
    // Local time without a zone: 5 March 2024, 14:07:09 becomes "20240305140709".
    SetPropText(QStringLiteral("TimeStamp"), now.toString(QStringLiteral("yyyyMMddHHmmss")));
    SetPropText(QStringLiteral("UserName"), LookUpUserName());
}

QString THistoryItem::GetMessage() const
{
    return const_cast<THistoryItem*>(this)->GetPropertyText(QStringLiteral("Message"), nullptr, QString());
}

void THistoryItem::SetUserSource(const THistoryUserSource& source)
{
    UserSource() = source;
}

QString THistoryItem::LookUpUserName()
{
    auto& engine = Quorinfo_ns::QuorInfo();
    const THistoryUserSource& source = UserSource();
    QString name;
    quint32 error = 0;
    // Each function of the source is tested on its own, so a caller may replace one and keep the
    // default of the other.
    if (source.SystemName ? source.SystemName(name, error) : SystemDisplayName(name, error)) {
        engine.Print(TraceDebug, u"History message -> Got username from system. %s; Res: 0x%08x", name, 1u);
        return name;
    }
    // The error only selects the warning; every case goes on to the environment.
    switch (error) {
    case ErrorBufferTooSmall:
        engine.Print(TraceWarning, u"History message -> Got no username from system. User Name is to long!");
        break;
    case ErrorNameNotInFormat:
        engine.Print(TraceWarning,
                     u"History message -> Got no username from system. User Name not availabl in requested format!");
        break;
    case ErrorNoDomainController:
        engine.Print(TraceWarning, u"History message -> Got no username from system. Domain controller not available!");
        break;
    default:
        engine.PrintWin32Error(TraceWarning, QStringLiteral("History message -> Got no username from system!"), error);
        break;
    }
    const QString environment = source.EnvironmentName ? source.EnvironmentName() : qEnvironmentVariable("USERNAME");
    // Covers an unset variable as well as an empty one.
    if (environment.isEmpty())
        return QStringLiteral("NO User");
    engine.Print(TraceDebug, u"Got username from environment: %s", environment);
    return environment;
}

} // namespace Krd_ns
