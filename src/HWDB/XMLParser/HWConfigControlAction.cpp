#include "HWConfigControlAction.h"

#include "HWConfigControlActionBehavior.h"
#include "HWInfoDefs.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"
#include "StringParser.h"

#include "BlockFilter.h"
#include "BOBaseVector.h"
#include "IQuorConfigurableControl.h"
#include "ListObject.h"
#include "QuorDataTrace.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace Hwinfo_ns {

using namespace Bo_ns;

THWConfigControlAction::THWConfigControlAction(IBlockObject* parent)
    : THWInfo(parent), m_linkName(this, 255, QString()),
      m_behaviors(&ClassID_THWConfigControlActionBehavior, this, 2, u"CCActionBehaviors")
{
}

THWConfigControlAction::~THWConfigControlAction()
{
    // A control still linked must not call back into a deleted action.
    ReleaseControl();
}

QString THWConfigControlAction::GetLabel()
{
    return QStringLiteral("ConfigAction with %1").arg(GetActionLinkName());
}

qint16 THWConfigControlAction::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"FActionLinkName", &m_linkName);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* behaviors = &m_behaviors;
    filter->DoIONamedBO(u"&CCABs", behaviors, 2);
    return state;
}

THWConfigControlActionBehavior* THWConfigControlAction::BehaviorAt(quint32 index)
{
    return dynamic_cast<THWConfigControlActionBehavior*>(m_behaviors.At(index));
}

quint32 THWConfigControlAction::LinkID(const QString& linkName)
{
    return HWUtf16Crc32(linkName.toUpper());
}

namespace {

constexpr quint32 kLinkTrace = 0x20006;
const QString kControlMark = QStringLiteral("$CONTROL");

// "$CONTROL.VALUE" and "$VALUE" both name the property "VALUE".
QString PropertyName(QString name)
{
    while (name.startsWith(u'$'))
        name.remove(0, 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

// The published property of the control, found ignoring case.
QMetaProperty PublishedProperty(QObject* control, const QString& name)
{
    const QMetaObject* meta = control ? control->metaObject() : nullptr;
    for (int i = 0; meta && i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0)
            return property;
    }
    return QMetaProperty();
}

bool IsInteger(const QMetaProperty& property)
{
    const int type = property.metaType().id();
    return !property.isEnumType() && (type == QMetaType::Int || type == QMetaType::UInt ||
                                      type == QMetaType::Short || type == QMetaType::UShort ||
                                      type == QMetaType::Long || type == QMetaType::LongLong);
}

} // namespace

QString THWConfigControlAction::ControlName()
{
    QObject* control = m_control ? m_control->GetControlPtr() : nullptr;
    return control ? control->objectName() : QString();
}

qint32 THWConfigControlAction::Evaluate(const QString& text, bool assign)
{
    QString prepared = text;
    Bo_ns::IQuorClass* context = m_context;
    // "$CONTROL.X" becomes "$X", answered by this action from the control.
    for (qsizetype at = prepared.indexOf(kControlMark); at >= 0; at = prepared.indexOf(kControlMark)) {
        prepared.remove(at + 1, 8);
        context = this;
    }
    return TStringParser::Evaluate(context, prepared, QString(), 0,
                                   assign ? TAssignPolicy::Write : TAssignPolicy::ReadOnly);
}

bool THWConfigControlAction::FireEvent(int eventType)
{
    if (m_control && m_control->GetControlPtr())
        internal::Trace(kLinkTrace,
                        QStringLiteral("Control %1 fired event= %2").arg(ControlName()).arg(eventType));
    int index = 0;
    return FindBehavior(eventType, index) && DoAction(index);
}

bool THWConfigControlAction::FindBehavior(int eventType, int& index)
{
    for (quint32 i = 0; i < m_behaviors.Size(); ++i) {
        THWConfigControlActionBehavior* behavior = BehaviorAt(i);
        if (!behavior || behavior->EventType != eventType)
            continue;
        if (Evaluate(behavior->Condition.GetText(), false) != 0) {
            index = int(i);
            return true;
        }
    }
    return false;
}

bool THWConfigControlAction::DoAction(int index)
{
    THWConfigControlActionBehavior* behavior = index >= 0 ? BehaviorAt(quint32(index)) : nullptr;
    if (!behavior)
        return false;
    const QString statement = behavior->Statement.GetText();
    if (m_control && m_control->GetControlPtr())
        internal::Trace(kLinkTrace, QStringLiteral("Control %1 DoAction %2").arg(ControlName(), statement));
    return Evaluate(statement, true) != 0;
}

QString THWConfigControlAction::GetDataSource()
{
    for (quint32 i = 0; i < m_behaviors.Size(); ++i) {
        THWConfigControlActionBehavior* behavior = BehaviorAt(i);
        if (!behavior || behavior->EventType != caeInit || behavior->DataSource.GetText().isEmpty())
            continue;
        if (TStringParser::Evaluate(m_context, behavior->Condition.GetText(), QString(), 0) != 0)
            return behavior->DataSource.GetText();
    }
    return QString();
}

int THWConfigControlAction::ListDataSource(const QString& source, TObjectsList* list)
{
    if (!list)
        return 0;
    list->Clear();
    IHWInfoDB* db = GetDB();
    if (source.isEmpty() || !db)
        return 0;
    TObjectsList scratch;
    db->ListKeyTerms(source, &scratch, nullptr);
    if (scratch.Size() == 0) {
        // Not a key: the unique-name path of a registered vector.
        QString path = source;
        while (path.startsWith(u'$'))
            path.remove(0, 1);
        auto* vector = dynamic_cast<IBOBaseVector*>(GetBlockObjectByUniqueName(path.toUpper()));
        if (vector)
            vector->FillList(&scratch);
    }
    for (const TListObject& entry : scratch) {
        const QString name = entry.Caption();
        const qint32 value = db->GetConstByName(name).Value;
        QString caption;
        if (value != 0 && name.contains(QLatin1String("PARTTYPE"), Qt::CaseInsensitive)) {
            IHWPartInfo* part = db->GetPartInfo(quint32(value));
            caption = part ? part->GetName() : QString();
        }
        if (caption.isEmpty())
            caption = db->Translate(name);
        list->Add(TListObject(value, caption));
    }
    return list->Size();
}

void THWConfigControlAction::ApplyDataSource(Quor_ctrls::IQuorConfigurableControl* control)
{
    TObjectsList items;
    ListDataSource(GetDataSource(), &items);
    FireEvent(caeInit);
    if (control)
        control->InitItems(&items);
}

void THWConfigControlAction::SetControl(Quor_ctrls::IQuorConfigurableControl* control)
{
    m_control = control;
    // Registers the action again under its unique name, so paths reach it.
    UnRegisterObject();
    SetID(GetID(), 0);
    if (control)
        control->SetConfigurator(this);
}

void THWConfigControlAction::ReleaseControl()
{
    // Cleared first: the control's own call back here then finds nothing.
    Quor_ctrls::IQuorConfigurableControl* control = m_control;
    m_control = nullptr;
    if (control)
        control->ReleaseConfigurator();
}

TResourceValue THWConfigControlAction::GetValueByID(const quint32& id, quint32)
{
    IHWInfoDB* db = GetDB();
    QObject* control = m_control ? m_control->GetControlPtr() : nullptr;
    const QMetaProperty property = PublishedProperty(control, PropertyName(db ? db->GetHashText(id) : QString()));
    qint32 value = -1;
    if (property.isValid()) {
        const QVariant current = property.read(control);
        if (IsInteger(property)) {
            value = current.toInt();
        } else if (property.isEnumType() || property.metaType().id() == QMetaType::Bool) {
            // An enumeration answers the database constant named like its current value.
            const QString valueName =
                property.isEnumType()
                    ? QLatin1String(property.enumerator().valueToKey(current.toInt()))
                    : (current.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            value = GetConstByName(valueName).Value;
        }
    }
    return {value, TResourceValue::rvkDefine};
}

int THWConfigControlAction::SetControlProperty(const QString& name, const qint32* value)
{
    QObject* control = m_control ? m_control->GetControlPtr() : nullptr;
    const QMetaProperty property = PublishedProperty(control, PropertyName(name));
    if (!property.isValid() || !value)
        return 1;
    if (IsInteger(property)) {
        property.write(control, QVariant(*value));
    } else if (property.metaType().id() == QMetaType::Bool) {
        property.write(control, QVariant(*value != 0));
    } else if (property.isEnumType()) {
        // The value names of a yes/no enumeration, whatever their case.
        const QLatin1String key(*value != 0 ? "true" : "false");
        const QMetaEnum enumeration = property.enumerator();
        for (int i = 0; i < enumeration.keyCount(); ++i)
            if (key.compare(QLatin1String(enumeration.key(i)), Qt::CaseInsensitive) == 0) {
                property.write(control, QVariant(enumeration.value(i)));
                break;
            }
    }
    // Never an error for the evaluators: a control property is not read-only or out of range.
    return 1;
}

int THWConfigControlAction::SetValue(const QString& name, qint32 value)
{
    return SetControlProperty(name, &value);
}

} // namespace Hwinfo_ns
