#include "LUAScriptTrigger.h"

#include "IScriptLUA.h"
#include "OFCondition.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TLUAScriptTrigger::TLUAScriptTrigger(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // A new source rewrites the script's table at once.
    const tacc onSource(TPropEventFn(), [this](IQuorProperty*, const TQuorPropertyData&, const TQuorPropertyData&, int) {
        IBlockObject* list = GetParent();
        if (auto* script = dynamic_cast<IScriptLUA*>(list ? list->GetParent() : nullptr))
            script->UpdateTriggerTable();
    });
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("logicid"), LogicReferenceType(this, QStringLiteral("logicid")), *tstorLocalStored(), onSource,
         const_cast<tpres*>(GetPresentation(TPresentation::PresLogicID))},
        {QStringLiteral("function"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("comment"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("param"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 4, FIXED_PROP_GROUP);
}

qint16 TLUAScriptTrigger::DoIOObject(TBlockFilter* filter)
{
    // The entry's block holds its properties directly.
    filter->DoIOProperties(this);
    return filter->GetIOState();
}

QString TLUAScriptTrigger::GetLabel() const
{
    auto* self = const_cast<TLUAScriptTrigger*>(this);
    const QString comment = self->GetPropertyText(QStringLiteral("comment"), nullptr, QString());
    return comment.isEmpty() ? self->GetPropertyText(QStringLiteral("function"), nullptr, QString()) : comment;
}

bool TLUAScriptTrigger::GetSearchProperties(TObjectsList& list)
{
    for (const char* name : {"logicid", "function", "comment", "param"})
        list.Add(TListObject(QString::fromLatin1(name)));
    return true;
}

} // namespace Krd_ns
