/*
 * Fills a tree of three levels, devices, their link units and the units' ports, and decides which
 * of its nodes are shown. InitContext stores the project and its device links in the tree data;
 * without both, OnFillObjectsList adds nothing and IsObjectVisible hides every node. Each level
 * below the first reads the record of its parent node, so a device has to be listed before its
 * units and a unit before its ports. The filter values in the tree data do not change what is
 * filled, only what IsObjectVisible lets through.
 */
#include "TEditControllerDeviceLinkPortsTree.h"

#include "TCtrlPortNodeData.h"
#include "TEditControllerDeviceLinks.h"

#include "AudioID.h"
#include "DLPort.h"
#include "IBaseDevice.h"
#include "IDeviceLinks.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRProject.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorApp.h"
#include "ListObject.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kNoData = QStringLiteral("<NO Link Data>");

// The list entry of a node holds its own copy of the record.
void Append(TObjectsList* list, TCtrlPortNodeData& node)
{
    TListObject entry(0, node.Caption, 0);
    entry.SetObject<IQuorEditObject>(&node, true);
    list->Add(entry);
}

} // namespace

TEditControllerDeviceLinkPortsTree::TEditControllerDeviceLinkPortsTree(IQuorEC_Container* container,
                                                                       TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init), FTreeData(std::make_unique<TDeviceLinkPortsTreeData>())
{
    // The project's notices reach a controller only through the application's bus.
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(TKRProject::WM_QUOR_PROJECTMESSAGE, GetHandle(), true, true);
}

// Ends the dispatching that the constructor turned on for the same handle, so that project notices
// are not sent to a controller that is gone.
TEditControllerDeviceLinkPortsTree::~TEditControllerDeviceLinkPortsTree()
{
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(TKRProject::WM_QUOR_PROJECTMESSAGE, GetHandle(), false, false);
}

// The cast gives null for a null object as well as for a record of another class, so callers need
// to test only the result.
TCtrlPortNodeData* TEditControllerDeviceLinkPortsTree::PortNodeOf(IQuorEditObject* object)
{
    return dynamic_cast<TCtrlPortNodeData*>(object);
}

// Offers the active project, as a block object, for InitContext to cast back. Without an active
// project the context is null, and the answer is still true.
bool TEditControllerDeviceLinkPortsTree::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    IKRProject* project = GetActiveProject();
    IKRObject* object = project ? project->AsKRO() : nullptr;
    context = object ? object->AsBO() : nullptr;
    return true;
}

QString TEditControllerDeviceLinkPortsTree::GetCellText(IQuorEditObject* object, int)
{
    return object ? object->GetName() : kNoData;
}

void TEditControllerDeviceLinkPortsTree::InitOptions()
{
    TEditControllerKRBOBase::InitOptions();
    // The whole tree is filled at once, each entry with its own copy of its record.
    FOptions.set(4);
    FOptions.set(5);
}

// Stores both pointers in any case, but reports a change only if one of them differs from the
// stored one. A context that is not a project leaves both null, which empties the tree.
bool TEditControllerDeviceLinkPortsTree::InitContext(TQuorEditControllerBase*)
{
    auto* project = dynamic_cast<IKRProject*>(GetContext());
    IDeviceLinks* links =
        project ? dynamic_cast<IDeviceLinks*>(TEditControllerDeviceLinks::DeviceLinksOf(project)) : nullptr;
    const bool changed = project != FTreeData->Project || links != FTreeData->DeviceLinks;
    FTreeData->Project = project;
    FTreeData->DeviceLinks = links;
    return changed;
}

// Project notices end here with 0; other messages go to the base class. Once RefObject is cleared,
// CanLinkPorts refuses every port, so no inputs are shown until a new reference is set.
intptr_t TEditControllerDeviceLinkPortsTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != TKRProject::WM_QUOR_PROJECTMESSAGE)
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    // A unit announces its deletion before it goes (code 10), not only as a deleted object:
    // a reference kept past either would point at freed memory on the next fill.
    const bool gone = wParam == kNoticeObjectDeleted || wParam == kNoticeUnitBeforeDeletion;
    // Only the addresses are compared. The object is not touched, because after a deletion notice
    // it may no longer exist.
    if (gone && FTreeData->RefObject && lParam == intptr_t(FTreeData->RefObject))
        FTreeData->RefObject = nullptr;
    return 0;
}

void TEditControllerDeviceLinkPortsTree::OnFillObjectsList(TObjectsList* list, TListObject* parent,
                                                           int16_t level)
{
    IKRProject* project = FTreeData->Project;
    IDeviceLinks* links = FTreeData->DeviceLinks;
    if (!list || !project || !links)
        return;
    TCtrlPortNodeData* parentNode = parent ? PortNodeOf(parent->GetEditObject()) : nullptr;
    switch (level) {
    case 0: {
        IBOBaseVector* devices = project->GetAllDevices();
        const quint32 count = devices ? devices->Size() : 0;
        for (quint32 i = 0; i < count; ++i) {
            auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i));
            IKRObject* object = device ? device->AsKRO() : nullptr;
            if (!object)
                continue;
            TCtrlPortNodeData node;
            node.Kind = kKindDevice;
            node.SetObject(object->AsEditObject());
            // The device's number goes into the audio ID, where IsObjectVisible compares it with
            // OwnDevice.
            node.AudioID.SetDeviceID(quint32(object->AsBO()->GetID()));
            node.Caption = object->AsEditObject()->GetName();
            Append(list, node);
        }
        break;
    }
    case 1: {
        auto* device = parentNode && parentNode->Kind == kKindDevice
                           ? dynamic_cast<IBaseDevice*>(parentNode->GetObject())
                           : nullptr;
        // A parent that is missing, of another kind or no longer a device gives no units.
        if (!device)
            return;
        TObjectsList units(nullptr, QStringLiteral("DLPT_UNITS"));
        links->ListLinkableUnits(device, &units);
        for (const TListObject& entry : units) {
            IKRObject* unit = entry.GetObject<IKRObject>();
            if (!unit)
                continue;
            TCtrlPortNodeData node;
            node.Kind = kKindLinkUnit;
            node.SetObject(unit->AsEditObject());
            links->GetUnitText(unit, node.Caption);
            Append(list, node);
        }
        break;
    }
    case 2: {
        auto* unit = parentNode && parentNode->Kind == kKindLinkUnit
                         ? dynamic_cast<IKRObject*>(parentNode->GetObject())
                         : nullptr;
        if (!unit)
            return;
        const qint32 count = links->GetPortCount(unit);
        // Port 0 is the unit's output, port 1 its input.
        for (qint32 i = 0; i < count; ++i) {
            // With a count of 2, round 0 asks for GetPort(unit, false), the output, and round 1
            // for GetPort(unit, true), the input.
            const TDLPort port = links->GetPort(unit, i != 0);
            if (quint32(port.Kind) == kKindNoPort)
                continue;
            // Port nodes get no object, unlike devices and units. Kind and audio ID are all that
            // the filter has to judge them by.
            TCtrlPortNodeData node;
            node.Kind = quint32(port.Kind);
            node.AudioID.CopyAll(port.AudioID);
            node.Caption = port.Text;
            Append(list, node);
        }
        break;
    }
    default:
        break;
    }
}

// Link units stay visible even if the filter hides all their ports. Of the remaining kinds, those
// below 98 go to the port filter, and others, such as 98 itself, are hidden.
bool TEditControllerDeviceLinkPortsTree::IsObjectVisible(IQuorEditObject* object)
{
    TCtrlPortNodeData* node = PortNodeOf(object);
    if (!node || !FTreeData->DeviceLinks || !FTreeData->Project)
        return false;
    switch (node->Kind) {
    case kKindDevice:
        return node->AudioID.GetDeviceID() != FTreeData->OwnDevice;
    case kKindLinkUnit:
        return true;
    default:
        return node->Kind < kKindNoPort && IsPortVisible(*node);
    }
}

// A port must pass three tests: its direction is asked for, it is not on the own device, and it
// carries no link yet. With Flags 2 only outputs can pass, with 4 only inputs that fit the
// reference, with 6 both, and with 0 none.
bool TEditControllerDeviceLinkPortsTree::IsPortVisible(const TCtrlPortNodeData& node) const
{
    const TAudioID& id = node.AudioID;
    const quint8 flags = quint8(FTreeData->Flags);
    bool candidate = id.IsOutput() && (flags & TDeviceLinkPortsTreeData::dlpfShowSources);
    if (!id.IsOutput() && (flags & TDeviceLinkPortsTreeData::dlpfShowTargets) && CanLinkPorts(id, node.Kind))
        candidate = true;
    // The own device is ruled out before the link list is searched, so the search runs only for
    // ports that could be shown.
    if (!candidate || id.GetDeviceID() == FTreeData->OwnDevice)
        return false;
    IDeviceLinks* links = FTreeData->DeviceLinks;
    // An output is looked up as the source of a link and an input as the target, since a port can
    // occupy only the side that matches its direction.
    return id.IsOutput() ? links->FindLinkBySource(id) == nullptr : links->FindLinkByTarget(id) == nullptr;
}

// RefPortKind starts as 98 and ports reach this check only with a kind below 98, so no input is
// accepted until the caller has set the reference kind and object. DeviceLinks is used without a
// test because IsObjectVisible has already turned a null away.
bool TEditControllerDeviceLinkPortsTree::CanLinkPorts(const TAudioID& port, quint32 kind) const
{
    IKRObject* reference = FTreeData->RefObject;
    if (kind != FTreeData->RefPortKind || !reference)
        return false;
    // The reference port is the output of its unit that a target is sought for; the list's
    // check refuses unresolved ends and equal directions and asks the device whether the two
    // units' interfaces fit.
    const TDLPort source = FTreeData->DeviceLinks->GetPort(reference, false);
    return FTreeData->DeviceLinks->CanLinkAudioID(source.AudioID, 0, port, 0);
}
