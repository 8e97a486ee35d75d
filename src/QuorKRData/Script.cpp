/*
 * Sets up a script's properties and keeps two of them in step with others: a change of "Script"
 * resets "Tested", and a change of label rebuilds "FWLabel". The first goes through a callback on
 * the property, the second through SetLabel. Copying therefore has to set the text before the
 * mark, and it carries the firmware label over as plain text.
 */
#include "Script.h"

#include "KRClasses.h"
#include "LogicID.h"
#include "OFCondition.h"
#include "ValuePresentation.h"

#include "BVarString2.h"
#include "BlockFilter.h"
#include "CharFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

const TCharFilter& ScriptNameFilter()
{
    // Built on the first call and then shared by all scripts.
    static const TCharFilter filter(u"CharFilterScriptName",
                                    u"0123456789abcdefghijlkmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", 3);
    return filter;
}

} // namespace

TScript::TScript(IBlockObject* parent) : TKRObject(parent, 0, true, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // Every edit of the text needs a new test.
    const tacc onScript(TPropEventFn(), [this](IQuorProperty*, const TQuorPropertyData&, const TQuorPropertyData&, int) {
        // The callback also runs for changes made by code, such as the one in AssignFrom, not just
        // for a user's edit.
        SetPropUInt8(QStringLiteral("Tested"), 0);
    });
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("Source"), LogicReferenceType(this, QStringLiteral("Source")), *tstorLocalStored(),
         taccDirect(), const_cast<tpres*>(GetPresentation(TPresentation::PresLogicID))},
        {QStringLiteral("Script"), ttypString4096(), tstorLocalStored(), onScript, tpresDefault()},
        {QStringLiteral("Tested"), ttypUInt8(), tstor(&m_tested, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("FWLabel"), GetShortTextType(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Status"), ttypString127(), tstorLocal(), taccDirect(), tpresDefault()},
    };
    // The count is written by hand and must match the number of entries in the array.
    CreateProperties(set, 6, FIXED_PROP_GROUP);
}

qint16 TScript::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

QString TScript::FirmwareLabel(quint32 id, const QString& label)
{
    // ID 12 and the label "Door-1" give "12Door_1". The ID goes in before the filter runs, and its
    // digits pass unchanged.
    QString text = QString::number(id) + label;
    ScriptNameFilter().FixText(text, u'_');
    return text;
}

bool TScript::SetLabel(const QString& text)
{
    const bool labelChanged = TKRObject::SetLabel(text);
    // The old text is read before the rebuild so that the result can report a change of either
    // label. With the same label but a new ID, the base reports no change, yet this method still
    // returns true.
    const QString before = GetPropertyText(QStringLiteral("FWLabel"), nullptr, QString());
    SetPropText(QStringLiteral("FWLabel"), FirmwareLabel(GetID(), GetLabelValue()->GetText()));
    return labelChanged || GetPropertyText(QStringLiteral("FWLabel"), nullptr, QString()) != before;
}

void TScript::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TScript*>(other);
    if (!source || source == this)
        return;
    TQuorPropertyData logic;
    if (source->GetPropertyValue(QStringLiteral("Source"), logic))
        SetPropertyValue(QStringLiteral("Source"), logic);
    // Both labels are made alike (filter, length, options): the text is what differs.
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    SetPropText(QStringLiteral("Script"), source->GetPropertyText(QStringLiteral("Script"), nullptr, QString()));
    // After "Script", whose change clears the mark.
    m_tested = source->m_tested;
    // This is copied, not rebuilt, so it holds the digits of the source's ID; SetLabel is what
    // builds it from this script's own.
    SetPropText(QStringLiteral("FWLabel"), source->GetPropertyText(QStringLiteral("FWLabel"), nullptr, QString()));
}

} // namespace Krd_ns
