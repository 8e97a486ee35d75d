#include "HWConfigControlActions.h"

#include "HWConfigControlAction.h"
#include "HWConfigControlActionBehavior.h"
#include "HWInfoDefs.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWConfigControlActions::THWConfigControlActions(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : THWDBObjectVector(&ClassID_THWConfigControlAction, parent, id, elemName)
{
}

THWConfigControlActions::~THWConfigControlActions() = default;

THWConfigControlAction* THWConfigControlActions::GetAction(const QString& linkName)
{
    return dynamic_cast<THWConfigControlAction*>(GetByID(THWConfigControlAction::LinkID(linkName)));
}

THWConfigControlAction* THWConfigControlActions::AddAction(const QString& linkName, const QString& eventName,
                                                           const QString& condition, const QString& statement,
                                                           const QString& dataSource)
{
    THWConfigControlAction* action = GetAction(linkName);
    if (!action) {
        action = dynamic_cast<THWConfigControlAction*>(InsertNew(0xFFFFFFFF));
        if (!action)
            return nullptr;
        action->SetID(THWConfigControlAction::LinkID(linkName), sidNormal);
    }
    const QString eventConstant = QStringLiteral("ConfigActionEvent.%1").arg(eventName).toUpper();
    IHWInfoDB* db = action->GetDB();
    const quint32 eventID = db ? db->GetStringHash(eventConstant) : HWStrToID(eventConstant);
    qint32 eventType = 0;
    if (IHWInfoRoot* root = action->GetDSRoot()) {
        const TResourceValue found = root->GetConstByID(eventID);
        if (found.Kind == TResourceValue::rvkDefine)
            eventType = qint32(found.Value);
    }
    action->SetActionLinkName(linkName);
    auto* behavior = dynamic_cast<THWConfigControlActionBehavior*>(action->Behaviors().InsertNew(0xFFFFFFFF));
    if (!behavior)
        return action;
    behavior->EventType = eventType;
    behavior->Condition.SetText(condition.toUpper());
    behavior->Statement.SetText(statement.toUpper());
    behavior->DataSource.SetText(dataSource.toUpper());
    return action;
}

} // namespace Hwinfo_ns
