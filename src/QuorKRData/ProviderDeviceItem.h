#pragma once
// The device item of a logic or pot provider: present while registered, the
// provider's kind and address, and its owner's number, label, edit object and
// IO unit. Main thread only.
#include "IDeviceItem.h"

namespace Krd_ns {

class IKRObject;

class TProviderDeviceItem final : public IDeviceItem
{
public:
    // What the item needs of its provider; the logic and pot providers both answer it.
    class IProvider
    {
    public:
        virtual bool IsRegistered() const = 0;
        virtual quint32 GetKind() const = 0;
        virtual quint16 GetAddress() const = 0;
        virtual IKRObject* GetOwner() const = 0;

    protected:
        ~IProvider() = default;
    };

    explicit TProviderDeviceItem(const IProvider& provider) : m_provider(provider) {}

    bool IsPresent() override { return m_provider.IsRegistered(); }
    quint32 GetKind() override { return m_provider.GetKind(); }
    quint32 GetValue() override { return m_provider.GetAddress(); }
    quint16 GetNumber() override;
    QString GetName() override;
    Bo_ns::IQuorEditObject* GetEditObject() override;
    IIOUnit* GetUnit() override;

private:
    const IProvider& m_provider;
};

} // namespace Krd_ns
