/*
 * Keeps findings about objects as records that can be stored, copied and turned into text.
 * AddResultInfo appends a record and has InitResultInfoFor point it at the checked value's owner;
 * severity, message and property name are left to the caller. A record is its own property
 * manager, so Assign carries over added properties as well as the built-in fields. For text, the
 * collection prints the stored path, while FormatResultInfoText resolves the reference to an
 * object and names that.
 */
#include "QuorResultInfo.h"

#include "BBaseContainer.h"
#include "BVarString2.h"
#include "BlockFilter.h"
#include "IQuorProperty.h"
#include "IValidateData.h"
#include "ListObject.h"
#include "QuorPropertyInfoTypesEx.h"
#include "UID.h"
#include "UIDAuto.h"

namespace Bo_ns {

const TQuorClassID TQuorResultInfo::ClassID(QStringLiteral("{885DBAE8-8A24-4FDB-8849-CDAE080C2FEF}"));
const QString TQuorResultInfo::DefaultPropertyName = QStringLiteral("<NO ResultPropName255>");
const QString TQuorResultInfo::DefaultMessage = QStringLiteral("EmptyResultMessage1024");

namespace {
// The function-local static is built on the first call, so a record made during static
// initialization still finds a clock.
std::function<time_t()>& clock()
{
    static std::function<time_t()> source = [] { return time(nullptr); };
    return source;
}
} // namespace

// Affects records built afterwards; existing time stamps stay. An empty function would make the
// next record's constructor throw std::bad_function_call.
void TQuorResultInfo::SetClock(std::function<time_t()> source)
{
    clock() = std::move(source);
}

// The property manager gets a null owner even when the record has a parent.
TQuorResultInfo::TQuorResultInfo(IBlockObject* parent)
    : IQuorClass(&ClassID), TBlockObject(parent, 0), TQuorPropertyManager(nullptr),
      m_reference(std::make_unique<TUIDAuto>(this, 2)),
      m_propertyName(std::make_unique<TBVarString2>(this, MaxPropertyNameLength, DefaultPropertyName, 0)),
      m_message(std::make_unique<TBVarString2>(this, MaxMessageLength, DefaultMessage, vsoBigSize)),
      m_timeStamp(quint32(clock()()))
{
}

// The members go in reverse order of declaration: message, property name, reference.
TQuorResultInfo::~TQuorResultInfo() = default;

qint16 TQuorResultInfo::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOInt32(u"DataOpType", m_dataOpType);
    values->DoIOValue(u"Message", m_message.get());
    values->DoIOValue(u"PropertyName", m_propertyName.get());
    values->DoIOUInt32(u"TimeStamp", m_timeStamp);
    // Severity is a byte but travels as 32 bits; only the low 8 bits come back, so 258 would be
    // kept as 2.
    qint32 severity = m_severity;
    values->DoIOInt32(u"Severity", severity);
    m_severity = quint8(severity);
    EndIOBlock(values);
    // The reference goes through the filter passed in, after the values block is closed, and is
    // left out when only values are wanted.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* reference = m_reference.get();
        filter->DoIONamedBO(u"&UID", reference, 0);
    }
    return state;
}

bool TQuorResultInfo::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<TQuorResultInfo*>(source);
    if (!other)
        return false;
    // Checked before anything is cleared, so self-assignment keeps the cached display text.
    if (other == this)
        return true;
    m_displayText.clear();
    CopyFrom(other, nullptr);
    TObjectsList properties;
    other->ListProperties(properties, true, QString());
    // Properties are created before CopyValuesFrom runs, so that the copied values have properties
    // to land in. The description is cloned, which leaves the source's own untouched.
    for (const TListObject& entry : properties) {
        if (auto* property = entry.GetObject<IQuorProperty>()) {
            TQuorPropertyInfoTypesEx description =
                TQuorPropertyInfoTypesEx::Clone(property->GetDescription());
            // The copies go into the fixed group.
            CreateProperty(description, FIXED_PROP_GROUP);
        }
    }
    CopyValuesFrom(other);
    if (other->m_reference->GetObject())
        m_reference->Update();
    return true;
}

// The copy has no parent, and the caller owns it.
IQuorClass* TQuorResultInfo::Clone()
{
    auto* clone = new TQuorResultInfo(nullptr);
    clone->Assign(this);
    return clone;
}

IQuorClass* TQuorResultInfo::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TQuorResultInfo(parent);
}

IUIDAuto* TQuorResultInfo::GetUIDAuto()
{
    return m_reference.get();
}

bool TQuorResultInfo::SetUID(IUID* path)
{
    m_reference->SetUID(path);
    return true;
}

// False means the code was already set, not that the call failed. A new record holds -1, so
// setting 0 on it returns true.
bool TQuorResultInfo::SetDataOpType(qint32 code)
{
    if (code == m_dataOpType)
        return false;
    m_dataOpType = code;
    return true;
}

bool TQuorResultInfo::SetMessage(quint8 severity, const QString& text)
{
    m_severity = severity;
    m_message->SetText(text);
    return true;
}

// A null pointer or an empty function gives the stored message. Otherwise the formatter's text is
// cached and reused while it isn't empty.
QString TQuorResultInfo::GetMessage(const TResultInfoFormatter* formatter)
{
    if (!formatter || !*formatter)
        return m_message->GetText();
    if (m_displayText.isEmpty())
        (*formatter)(m_displayText, this);
    return m_displayText;
}

// Case is ignored: "width" over a stored "Width" returns false and keeps the old spelling.
bool TQuorResultInfo::SetPropertyName(const QString& name)
{
    if (name.compare(m_propertyName->GetTextRef(), Qt::CaseInsensitive) == 0)
        return false;
    m_propertyName->SetText(name);
    return true;
}

bool TQuorResultInfo::IsPropertyName(const QString& name)
{
    return name.compare(m_propertyName->GetTextRef(), Qt::CaseInsensitive) == 0;
}

QString TQuorResultInfo::GetPropertyName()
{
    return m_propertyName->GetText();
}

QString TQuorResultInfo::GetName() const
{
    // With several bases, the edit-object part has its own address, and that one is shown, cut to
    // 32 bits: 0x7F00001A2B40 gives 001a2b40.
    const auto* edit = static_cast<const IQuorEditObject*>(this);
    return QStringLiteral("ResultInfo(0x%1) %2")
        .arg(quintptr(edit) & 0xFFFFFFFFu, 8, 16, QLatin1Char('0'))
        .arg(m_message->GetTextRef());
}

// Takes over the other record's content without deleting it; null or an object of another class
// changes nothing.
void TQuorResultInfo::ReleaseEditObject(IQuorEditObject* other)
{
    Assign(dynamic_cast<IQuorClass*>(other));
}

TQuorResultInfos::TQuorResultInfos(IBlockObject* parent, quint32 id, const char16_t* elemName,
                                   quint32 options)
    : TBaseObjectVector<TQuorResultInfo>(&TQuorResultInfo::ClassID, parent, id, elemName, options)
{
}

QString TQuorResultInfos::GetText()
{
    QString text;
    const quint32 n = Size();
    for (quint32 i = 0; i < n; ++i) {
        auto* record = dynamic_cast<TQuorResultInfo*>(GetByIndex(i));
        if (!record)
            continue;
        // The three texts go in by one arg call, so a "%1" inside a path or name isn't replaced.
        // Every entry starts with a line break, the first included.
        text += QStringLiteral("\n%1/%2 - %3")
                    .arg(record->GetReference().GetPath().GetText(), record->GetPropertyName(),
                         record->GetMessage(nullptr));
    }
    return text;
}

// Both bounds are included: severities 1, 2 and 4 with the range 2 to 4 count as 2. A lowest above
// highest gives 0.
quint32 TQuorResultInfos::CountBySeverity(quint8 lowest, quint8 highest)
{
    quint32 count = 0;
    const quint32 n = Size();
    for (quint32 i = 0; i < n; ++i) {
        auto* record = dynamic_cast<TQuorResultInfo*>(GetByIndex(i));
        if (record && record->GetSeverity() >= lowest && record->GetSeverity() <= highest)
            ++count;
    }
    return count;
}

IQuorResultInfo* AddResultInfo(IQuorResultInfos* results, IValidateData* value)
{
    if (!results)
        return nullptr;
    IBlockObject* element = results->GetObjectVector()->InsertNew(BO_END_POS);
    auto* record = dynamic_cast<IQuorResultInfo*>(element);
    if (record)
        InitResultInfoFor(record, value);
    return record;
}

void InitResultInfoFor(IQuorResultInfo* record, IValidateData* value)
{
    if (!record)
        return;
    // Without a value the path stays as constructed and is still set, replacing any earlier
    // reference.
    TUID path;
    if (value)
        value->GetOwnerUID(path);
    record->SetUID(&path);
    record->SetDataOpType(0);
}

QString FormatResultInfoText(IQuorResultInfo* record)
{
    if (!record)
        return QString();
    IBlockObject* target = record->GetUIDAuto()->GetObject();
    auto nameOf = [](IBlockObject* object) -> QString {
        if (!object)
            return QStringLiteral("<NO DataObject>");
        if (auto* edit = dynamic_cast<IQuorEditObject*>(object))
            return edit->GetName();
        return object->GetClassName();
    };
    // A container is named by its parent, one level up only. The cast of a null target is null
    // too, so an unresolved reference reaches nameOf and gets the placeholder.
    if (dynamic_cast<TBBaseContainer*>(target))
        target = target->GetParent();
    return QStringLiteral("%1.%2 - %3")
        .arg(nameOf(target), record->GetPropertyName(), record->GetMessage(nullptr));
}

} // namespace Bo_ns
