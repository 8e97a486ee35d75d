// Masters, slaves and how a slave applies the update reasons of its masters.
#include "TQuorEditControllerBase.h"

#include "EditControllerTrace.h"
#include "TQuorExceptionStruct.h"
#include "TQuorFI.h"
#include "WideFormat.h"

using namespace Bo_ns;

bool TQuorEditControllerBase::SetMaster(IQuorEditController *master)
{
    TQuorEditControllerBase *controller = AsController(master);
    if (!controller || controller == this)
        return false;
    FOptions.reset(3);
    // A controller that is already a slave is refused, which leaves FMaster as it was. The first
    // update comes from inside this call, before the link below is stored; without an earlier link
    // it runs on FDefaultLinkFlags.
    if (!master->AddSlave(this))
        return false;
    SetMasterLink(controller, true, 0x1E7, {7});
    FMaster = master;
    return true;
}

bool TQuorEditControllerBase::ReleaseMaster()
{
    if (!FMaster)
        return false;
    TQuorEditControllerBase *master = AsController(FMaster);
    FMaster = nullptr;
    // Taking off all flags erases the link and unregisters this slave as well; the check below
    // acts only if the master still lists it.
    SetMasterLink(master, false, 0xFFFFFFFFu, {});
    if (master && master->FData->FSlaves.count(this))
        master->RemoveSlave(this);
    return true;
}

bool TQuorEditControllerBase::AddSlave(IQuorEditControllerSlave *slave)
{
    if (!slave || FData->FSlaves.count(slave))
        return false;
    // Entered before its first update, so calls made from inside OnUpdate already find the slave
    // in the set.
    FData->FSlaves.insert(slave);
    QuorGuardedCall(__FILE__, __func__, __LINE__, "SlaveController->OnUpdate(this, surComplete)",
                    [&] { slave->OnUpdate(this, surComplete); });
    return true;
}

bool TQuorEditControllerBase::RemoveSlave(IQuorEditControllerSlave *slave)
{
    return slave && FData->FSlaves.erase(slave) != 0;
}

void TQuorEditControllerBase::UpdateSlaves(uint32_t reason, const TQuorECSlaveSet *slaves)
{
    EditControllerTrace::NamedScope fi(u"TQuorEditControllerBase::UpdateSlaves", GetName());
    // A copy: a slave may unlink itself, or others, while it updates; those are skipped.
    const TQuorECSlaveSet walk = slaves ? *slaves : FData->FSlaves;
    for (IQuorEditControllerSlave *slave : walk) {
        if (!FData->FSlaves.count(slave))
            continue;
        QuorGuardedCall(__FILE__, __func__, __LINE__, "SlaveController->OnUpdate(this, Reason)",
                        [&] { slave->OnUpdate(this, reason); });
    }
}

const TECUpdateInfo *TQuorEditControllerBase::GetMasterLink(TQuorEditControllerBase *master) const
{
    const auto it = FData->FMasters.find(master);
    return it == FData->FMasters.end() ? nullptr : &it->second;
}

// The flags in force for one action. A master without a link gives FDefaultLinkFlags; action 0, or
// a link that lists no actions, gives the link's flags unfiltered. A link listing only action 7
// gives its flags for 7 and 0 for 8.
uint32_t TQuorEditControllerBase::GetMasterLinkFlags(IQuorEditController *master, TQuorEditControllerAction action)
{
    const TECUpdateInfo *link = master ? GetMasterLink(AsController(master)) : nullptr;
    if (!link)
        return FDefaultLinkFlags;
    if (action == 0 || link->Actions.empty())
        return link->LinkFlags;
    return link->Actions.test(action) ? link->LinkFlags : 0;
}

void TQuorEditControllerBase::OnUpdate(IQuorEditController *master, uint32_t reason)
{
    TQuorEditControllerBase *controller = AsController(master);
    const QString text = platform::WideFormat::sprintf(
        u"%s - UpdtReason(%s) master(%s)", GetName(), GetUpdateReasonName(reason),
        controller ? controller->GetName() : QStringLiteral("<NO Master>"));
    EditControllerTrace::NamedScope fi(u"TQuorEditControllerBase::OnUpdate", text);
    if (controller)
        DoOnUpdate(controller, reason);
}

// Applies one update reason as far as the link's flags allow. surComplete takes over the mode and
// then runs just the first step that applies, in the order context, context from the selection,
// selection, GUI. A plain surSelection never sets done, so with both flags it updates the context
// and the selection.
void TQuorEditControllerBase::DoOnUpdate(TQuorEditControllerBase *master, uint32_t reason)
{
    if (!master || master->IsHibernating())
        return;
    const uint32_t flags = GetMasterLinkFlags(master, 0);
    if ((reason == surComplete || reason == surModeChangeFMM) && (flags & surModeChangeFMM))
        SetEditMode(master->GetEditMode());
    // Checked after the mode step: a slave in another mode still follows its master's edit mode
    // but applies nothing else.
    if (ControllerMode != cmEdit && ControllerMode != cmRestore)
        return;
    const bool complete = reason == surComplete;
    bool done = false;
    if ((complete || reason == surContext) && (flags & surContext)) {
        SetContext(master->GetContext(), true, this);
        done = complete;
    }
    if (!done && (complete || reason == surSelection) && (flags & surContextFMS)) {
        UpdateContext(master);
        done = complete;
    }
    // A slave without objects skips this step, and a complete update goes on to the GUI step.
    if (!done && (complete || reason == surSelection) && (flags & surSelection)
        && GetObjectCount(nullptr, false, false) != 0) {
        const bool cleared = ClearSelection(true);
        // The separate refresh is for the case where entries were deselected and none took their
        // place.
        const bool selected = SelectObjects(*master->GetSelectedList(), true);
        if (cleared && !selected)
            UpdateObjectGUI(nullptr);
        done = complete;
    }
    if (!done && (complete || reason == surGUIUpdate) && (flags & surGUIUpdate))
        UpdateGUI(true);
}

void TQuorEditControllerBase::UnlinkMaster(IQuorEditController *master)
{
    TQuorEditControllerBase *controller = AsController(master);
    if (!controller)
        return;
    // Told first, while the link, FMaster and ECSelect are still in place.
    OnMasterRemoved(controller);
    if (FData->FMasters.count(controller))
        SetMasterLink(controller, false, 0xFFFFFFFFu, {});
    else
        controller->RemoveSlave(this);
    if (AsController(FMaster) == controller)
        FMaster = nullptr;
    if (ECSelect == controller)
        ECSelect = nullptr;
}

// Adds flags and actions to a master's link or takes them off, creating or erasing the link as
// needed and keeping the master's slave set in step with it.
void TQuorEditControllerBase::SetMasterLink(TQuorEditControllerBase *master, bool on, uint32_t flags,
                                            const TQuorECActionSet &actions)
{
    if (!master)
        return;
    // Has to be read before the next line, where operator[] inserts a missing entry.
    const bool isNew = flags != 0 && !FData->FMasters.count(master);
    TECUpdateInfo &link = FData->FMasters[master];
    if (on) {
        link.LinkFlags |= flags;
        link.Actions |= actions;
    } else {
        link.LinkFlags &= ~flags;
        link.Actions.remove(actions);
    }
    // surDoDragOver alone does not keep a link alive. After the erase the reference link dangles,
    // so nothing further down may use it.
    if ((link.LinkFlags & ~uint32_t(surDoDragOver)) == 0) {
        FData->FMasters.erase(master);
        master->RemoveSlave(this);
    } else if (isNew) {
        if (FOptions.test(13))
            link.LinkFlags |= surDoDragOver;
        // Refused without effect when SetMaster has already entered this slave; otherwise it
        // brings the first complete update, with the link in place.
        master->AddSlave(this);
    }
    // Worked out again over all links: one that passes on context or mode ends independence. With
    // none left it returns, unless option 11 is set, which leaves the option as it stands.
    bool follows = false;
    for (const auto &[other, entry] : FData->FMasters)
        follows |= (entry.LinkFlags & (surContextFMS | surModeChangeFMM)) != 0;
    if (follows)
        FOptions.reset(ecoIndependent);
    else if (!FOptions.test(11))
        FOptions.set(ecoIndependent);
}

// Asks one master's link, or with null whether at least one link matches. For flags 6 and a link
// holding 2, anyBit gives true and the full match false. A master without a link gives false, not
// the defaults.
bool TQuorEditControllerBase::HasMasterLinkFlags(TQuorEditControllerBase *master, uint32_t flags, bool anyBit)
{
    auto matches = [&](const TECUpdateInfo &link) {
        return anyBit ? (link.LinkFlags & flags) != 0 : (link.LinkFlags & flags) == flags;
    };
    if (master) {
        const TECUpdateInfo *link = GetMasterLink(master);
        return link && matches(*link);
    }
    for (const auto &[other, link] : FData->FMasters)
        if (matches(link))
            return true;
    return false;
}

bool TQuorEditControllerBase::HasMasterAction(TQuorEditControllerBase *master, TQuorEditControllerAction action)
{
    const TECUpdateInfo *link = GetMasterLink(master);
    return link && link->Actions.test(action);
}
