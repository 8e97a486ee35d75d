/*
 * Lists the device links of the active project and adds links handed to it. GetDefaultContext
 * offers the project's link list as context, and InitContext caches that list with the project,
 * which GetCellText needs to turn the device IDs of a link's ends into names. Both ends are read
 * through the link's properties "Source" and "Target", not from the link type itself. DoAddElement
 * leaves the decision to the list and then looks up what was stored.
 */
#include "TEditControllerDeviceLinks.h"

#include "AudioID.h"
#include "DeviceLink.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IDeviceLinks.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kNoData = QStringLiteral("<NO DeviceLink Data>");

} // namespace

TEditControllerDeviceLinks::TEditControllerDeviceLinks(IQuorEC_Container* container,
                                                       TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions.set(1);
    FSupportedActions.set(7);
}

TEditControllerDeviceLinks::~TEditControllerDeviceLinks() = default;

IBlockObject* TEditControllerDeviceLinks::DeviceLinksOf(IKRProject* project)
{
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* links = global ? global->GetDeviceLinks() : nullptr;
    return links ? links->GetBlockObject() : nullptr;
}

// Returns true without a project too, with a null context; GetCellText and DoAddElement cope with
// a missing list.
bool TEditControllerDeviceLinks::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    context = DeviceLinksOf(GetActiveProject());
    return true;
}

bool TEditControllerDeviceLinks::InitContext(TQuorEditControllerBase*)
{
    auto* links = dynamic_cast<IDeviceLinks*>(FContext);
    if (links == FDeviceLinks)
        return false;
    FDeviceLinks = links;
    // Project and list change together: a context that is no link list clears both.
    FProject = links ? GetActiveProject() : nullptr;
    return true;
}

void TEditControllerDeviceLinks::RegisterActions()
{
    RegisterAction(1, QStringLiteral("ECA_DEVLNK_ADD"), QStringLiteral("Add ..."), {}, QKeySequence(),
                   QString());
    RegisterAction(7, QStringLiteral("ECA_DEVLNK_DEL"), QStringLiteral("Remove"), {}, QKeySequence(),
                   QString());
}

bool TEditControllerDeviceLinks::IsActionEnabled(TQuorEditControllerAction action,
                                                 TQuorEditCtrlDragObject* params)
{
    switch (action) {
    // Adding stays enabled without a context; DoAddElement tests for the list itself.
    case 1:
    case 50:
        return true;
    case 7:
        return GetSelectedCount() != 0;
    default:
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

TAudioID* TEditControllerDeviceLinks::GetPropertyAudioID(TQuorPropertyManager* properties,
                                                         const QString& name)
{
    return properties ? dynamic_cast<TAudioID*>(properties->GetPropObject(name)) : nullptr;
}

// An end whose device is not in the project gives an empty text here, while UnitText still asks
// the reference for its unit name, as it does not need the project.
QString TEditControllerDeviceLinks::DeviceText(const TAudioID* end) const
{
    IBaseDevice* device = end && FProject ? FProject->GetDevice(end->GetDeviceID()) : nullptr;
    return device ? device->AsKRO()->AsEditObject()->GetName() : QString();
}

QString TEditControllerDeviceLinks::UnitText(const TAudioID* end)
{
    return end ? end->GetProviderUnitName() : QStringLiteral("(none)");
}

QString TEditControllerDeviceLinks::GetCellText(IQuorEditObject* object, int column)
{
    if (!FDeviceLinks)
        return kNoData;
    IKRObject* link = AsKRObject(object);
    TQuorPropertyManager* properties = link ? link->AsPropertyManager() : nullptr;
    switch (column) {
    case 0:
        return QString::number(IndexOfObject(object) + 1);
    case 1:
        return DeviceText(GetPropertyAudioID(properties, QStringLiteral("Source")));
    case 2:
    case 5:
        return QString();
    case 3:
        return UnitText(GetPropertyAudioID(properties, QStringLiteral("Source")));
    case 4:
        return DeviceText(GetPropertyAudioID(properties, QStringLiteral("Target")));
    case 6:
        return UnitText(GetPropertyAudioID(properties, QStringLiteral("Target")));
    default:
        return kNoData;
    }
}

bool TEditControllerDeviceLinks::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                              void*)
{
    // Cleared first, so that each failing return leaves the caller with null.
    object = nullptr;
    if (!params || !FDeviceLinks || !IsActionEnabled(1, nullptr))
        return false;
    // The parameter holds a general IQuorClass pointer; anything that is no TDeviceLink becomes
    // null and is refused below.
    auto* link =
        dynamic_cast<TDeviceLink*>(GetActionParam<IQuorClass*>(params, QString::fromUtf16(kParamDeviceLink)));
    if (!link || !FDeviceLinks->AddLink(link))
        return false;
    // The new element is read back from the list instead of returning the link passed in. This
    // relies on AddLink putting it last: with 3 links after the add, index 2 is returned. If no
    // element can be read, object stays null though the result is true.
    IBOBaseVector* elements = FDeviceLinks->AsObjectVector()->GetBOBaseVector();
    const uint32_t count = elements ? elements->Size() : 0;
    if (count != 0)
        object = dynamic_cast<IQuorEditObject*>(elements->GetByIndex(count - 1));
    return true;
}
