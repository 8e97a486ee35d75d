/*
 * Answers a device item's number, name, edit object and IO unit by asking the provider for its
 * owner at each call, giving 0, empty text or null when there is no owner.
 */
#include "ProviderDeviceItem.h"

#include "IKRObject.h"
#include "KRObject.h"

#include "BlockObject.h"

namespace Krd_ns {

quint16 TProviderDeviceItem::GetNumber()
{
    IKRObject* owner = m_provider.GetOwner();
    return owner && owner->AsBO() ? quint16(owner->AsBO()->GetID()) : 0;
}

QString TProviderDeviceItem::GetName()
{
    IKRObject* owner = m_provider.GetOwner();
    // A TKRObject answers with its label, other owners with their display name.
    if (auto* object = dynamic_cast<TKRObject*>(owner))
        return object->GetLabel();
    return owner ? owner->GetDisplayName() : QString();
}

Bo_ns::IQuorEditObject* TProviderDeviceItem::GetEditObject()
{
    IKRObject* owner = m_provider.GetOwner();
    return owner ? owner->AsEditObject() : nullptr;
}

IIOUnit* TProviderDeviceItem::GetUnit()
{
    IKRObject* owner = m_provider.GetOwner();
    return owner ? owner->GetIOUnit() : nullptr;
}

} // namespace Krd_ns
