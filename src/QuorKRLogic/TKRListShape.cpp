/*
 * Holds the stateless helpers that list controllers of project data share. A controller typically
 * finds its vector, owner and limit with the context methods, registers its action rows, and then
 * answers enabling from the same vector and limit. The action ids tie these together: 1 Add, 3
 * Copy, 4 Paste, 5 Cut and 7 Remove mean the same in the enabling, the action set and the
 * registered rows, so a change to one must be made in all.
 */
#include "TKRListShape.h"

#include "TQuorInfoFormatter.h"

#include "TQuorAudioFrm.h"
#include "TQuorLogicFrame.h"

#include "IQuorEditClipboard.h"

#include "AudioID.h"
#include "BaseDevice.h"
#include "IAllocProvider.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "LogicID.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

// With type "Desk", display name "Studio 1" and closing " Keys" the result is: Desk "Studio 1"
// Keys. The closing text brings its own leading blank. A device that is not a TBaseDevice leaves
// the type empty, so the text then starts with the blank before the quote.
QString TKRListShape::OwnerCaption(IKRObject* owner, const QString& closing)
{
    IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
    if (!device)
        return closing;
    auto* typed = dynamic_cast<TBaseDevice*>(device);
    const QString type = typed ? typed->GetDeviceTypeName() : QString();
    return type + QStringLiteral(" \"") + device->AsKRO()->GetDisplayName() + QLatin1Char('"') + closing;
}

uint32_t TKRListShape::CountOf(IBOBaseVector* container)
{
    return container ? container->Size() : 0;
}

// The result counts only when answered comes back true. False there means the id is unknown here
// and the caller has to decide, which differs from a known action that is disabled.
bool TKRListShape::ListActionEnabled(TQuorEditControllerBase* controller, IBOBaseVector* container, uint32_t limit,
                                     TQuorEditControllerAction action, bool guardCut, bool& answered)
{
    answered = true;
    switch (action) {
    // With a limit of 8, Add is on at 7 elements and off at 8. A limit of 0 keeps it off.
    case 1: return container && CountOf(container) < limit;
    case 3:
    case 5:
    case 7: return controller->GetSelectedCount() != 0;
    case 4: {
        if (!container || CountOf(container) >= limit || !controller->CanPasteHere())
            return false;
        // Data cut from list A can be pasted into list B but not into A; data copied from A can go
        // back into A. Without guardCut the source does not matter.
        IQuorEditClipboard* clipboard = controller->GetClipboard();
        // What was cut from a list never goes back into it.
        return !(guardCut && clipboard && clipboard->GetMode() == 5 &&
                 clipboard->GetSourceContext() == controller->GetContext());
    }
    case 50:
    case 52:
    case 53:
    case 54: return true;
    default: answered = false; return false;
    }
}

bool TKRListShape::ClipboardHolds(TQuorEditControllerBase* controller, const QUuid& classID)
{
    IQuorEditClipboard* clipboard = controller->GetClipboard();
    return clipboard && clipboard->GetCount() != 0 && clipboard->GetContentClassID() == classID;
}

// A missing owner or allocation provider counts as no free addresses and shows the message too.
bool TKRListShape::CheckLogicAddresses(IKRObject* owner, uint32_t count)
{
    IAllocProvider* allocation = owner ? owner->GetAllocProvider() : nullptr;
    if (allocation && allocation->CanAllocateLogicRanges(count, 1))
        return true;
    Quorinfo_ns::QuorInfo().ShowMessageById(kMsgNoLogicAddresses, QStringLiteral("O"));
    return false;
}

bool TKRListShape::AddBelowLimit(TQuorEditControllerBase* controller, IBOBaseVector* container, uint32_t limit,
                                 uint32_t limitMessage)
{
    if (CountOf(container) < limit)
        return controller->ExecuteAction(1, nullptr);
    if (limitMessage)
        Quorinfo_ns::QuorInfo().ShowMessageById(limitMessage, QString());
    return false;
}

// The 0 for a missing owner works as a full list: no count is below it, so Add and Paste stay off.
uint32_t TKRListShape::ReadLimit(IKRObject* owner, const QString& key)
{
    return owner ? owner->GetConst(key, nullptr, 0) : 0;
}

QString TKRListShape::NumberAndLabel(TQuorEditControllerBase* controller, Bo_ns::IQuorEditObject* object, int column)
{
    switch (column) {
    case 0: return QString::number(controller->IndexOfObject(object) + 1);
    case 1: return object ? object->GetName() : QString();
    default: return QString();
    }
}

int TKRListShape::DeviceNumber(IKRObject* owner)
{
    IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
    IBlockObject* object = device ? device->AsKRO()->AsBO() : nullptr;
    return object ? int(object->GetID()) : 0;
}

// Both outputs are overwritten in every case. A context that is no vector clears both; a vector
// whose parent is not an IAudio is kept with a null owner.
bool TKRListShape::InitAudioContext(IBlockObject* context, IBOBaseVector*& container, IAudio*& owner)
{
    auto* vector = dynamic_cast<IBOBaseVector*>(context);
    auto* audio = dynamic_cast<IAudio*>(vector ? vector->GetBlockObject()->GetParent() : nullptr);
    // Compared before the assignments below, which overwrite the old values.
    const bool changed = vector != container || audio != owner;
    container = vector;
    owner = audio;
    return changed;
}

bool TKRListShape::InitLimitedAudioContext(IBlockObject* context, IBOBaseVector*& container, IAudio*& owner,
                                           const QString& key, uint32_t& limit)
{
    // Has to run first, because it sets the owner from which the limit is then read.
    bool changed = InitAudioContext(context, container, owner);
    const uint32_t read = ReadLimit(owner ? dynamic_cast<IKRObject*>(owner) : nullptr, key);
    // A changed limit alone also counts: the same vector going from 16 to 32 answers true, so the
    // caller can refresh.
    changed = changed || read != limit;
    limit = read;
    return changed;
}

const TQuorECActionSet& TKRListShape::ListActions()
{
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52, 53, 54};
    return actions;
}

IBlockObject* TKRListShape::HoldingVector(IKRObject* element)
{
    IBlockObject* object = element ? element->AsBO() : nullptr;
    return object ? object->GetParent() : nullptr;
}

// The device number comes from the owner and the target from the element. Without a frame or
// element nothing happens and the frame keeps its earlier target.
void TKRListShape::AimLogicFrame(TQuorLogicFrame* frame, QObject* callback, IKRObject* element,
                                 const QString& property, IKRObject* owner)
{
    if (!frame || !element)
        return;
    Bo_ns::TQuorPropertyManager* properties = element->AsPropertyManager();
    // A missing property and one of another type both end as a null target, which is still
    // assigned, so the frame does not go on showing the previous element's source.
    auto* target = dynamic_cast<TLogicID*>(properties ? properties->GetPropObject(property) : nullptr);
    frame->AssignTarget(DeviceNumber(owner), callback, false, target);
    // Comes after AssignTarget, since the frame is to show or hide by the new target.
    frame->ShowHostForm();
}

// Works like AimLogicFrame, but with the fixed property "Source" and a TAudioID target.
void TKRListShape::AimAudioFrame(TQuorAudioFrm* frame, QObject* callback, IKRObject* element, IKRObject* owner)
{
    if (!frame || !element)
        return;
    Bo_ns::TQuorPropertyManager* properties = element->AsPropertyManager();
    auto* source = dynamic_cast<TAudioID*>(properties ? properties->GetPropObject(QStringLiteral("Source")) : nullptr);
    frame->AssignTarget(DeviceNumber(owner), callback, false, source);
    frame->ShowHostForm();
}

// Rows are registered in the order given. The framework handlers capture the controller as a bare
// pointer, so they must not be called after it is deleted.
void TKRListShape::RegisterRows(TQuorEditControllerBase* controller, std::initializer_list<TActionRow> rows,
                                const TQuorEditControllerBase::TActionHandler& add,
                                const TQuorEditControllerBase::TActionHandler& other)
{
    for (const TActionRow& row : rows) {
        // Made anew for each row, so no handler or shortcut carries over from the row before. The
        // separator, id 0, keeps both empty.
        TQuorEditControllerBase::TActionHandler handler;
        QKeySequence shortcut;
        switch (row.id) {
        case 0: break;
        case 1: handler = add; break;
        case 7: handler = [controller](QObject* sender) { controller->OnRemove(sender); }; break;
        case 5:
            handler = [controller](QObject* sender) { controller->OnCut(sender); };
            shortcut = QKeySequence(Qt::CTRL | Qt::Key_X);
            break;
        case 3:
            handler = [controller](QObject* sender) { controller->OnCopy(sender); };
            shortcut = QKeySequence(Qt::CTRL | Qt::Key_C);
            break;
        case 4:
            handler = [controller](QObject* sender) { controller->OnPaste(sender); };
            shortcut = QKeySequence(Qt::CTRL | Qt::Key_V);
            break;
        // Ids outside the standard ones share one handler; if the caller passes none, the row is
        // registered with an empty handler.
        default: handler = other; break;
        }
        controller->RegisterAction(row.id, QString::fromUtf16(row.key), QString::fromUtf16(row.caption),
                                   std::move(handler), shortcut, QString());
    }
}

// All ids here are standard ones or the separator, so no other handler is needed.
void TKRListShape::RegisterStandardRows(TQuorEditControllerBase* controller,
                                        const TQuorEditControllerBase::TActionHandler& add)
{
    RegisterRows(controller, {{1, u"ECA_ADD", u"Add"},
                              {7, u"ECA_DEL", u"Remove"},
                              {0, u"ECA_DUMMMY", u"-"},
                              {5, u"ECA_CUT", u"Cut"},
                              {3, u"ECA_COPY", u"Copy"},
                              {4, u"ECA_PASTE", u"Paste"}},
                 add);
}

// Differs from RegisterStandardRows only in leaving out the row with id 0.
void TKRListShape::RegisterListRows(TQuorEditControllerBase* controller,
                                    const TQuorEditControllerBase::TActionHandler& add)
{
    RegisterRows(controller, {{1, u"ECA_ADD", u"Add"},
                              {7, u"ECA_DEL", u"Remove"},
                              {5, u"ECA_CUT", u"Cut"},
                              {3, u"ECA_COPY", u"Copy"},
                              {4, u"ECA_PASTE", u"Paste"}},
                 add);
}
