#pragma once
// A user who can log on at the devices' panels: a name (the label), a PIN,
// the authorisation groups the user belongs to, an automatic lock time and
// whether the panel shows the name. Lives in the administration's list
// "DeviceUser". Main thread only.
#include "KRObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IDeviceUser
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    virtual ~IDeviceUser() = default;
};

class TDeviceUser : public TKRObject, public IDeviceUser, public Bo_ns::IItemIDProviding
{
public:
    // {4254627A-1401-4158-92F7-226A291B6BD2}
    static constexpr Bo_ns::TQuorClassID ClassID{0x4254627A, 0x1401, 0x4158, 0x92, 0xF7,
                                                 0x22, 0x6A, 0x29, 0x1B, 0x6B, 0xD2};
    // Files before this version kept no item ID ("ItemID" of the "Values" block): it is made
    // from the sibling ID.
    static constexpr quint32 ItemIDVersion = 0x08000800;
    static constexpr quint32 OldItemIDBit = 0x8000;
    static constexpr quint8 DisplayNameBit = 7;
    // Schema 87 "User".
    static const Bo_ns::TObjectIDSchema* Schema();
    // How many users the schema can tell apart: its whole range, both ends included.
    static quint32 ItemIDCapacity();

    explicit TDeviceUser(Bo_ns::IBlockObject* parent);
    ~TDeviceUser() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    QString GetTypeName() const override { return QStringLiteral("User"); }
    QString GetDefaultLabel() const override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    // Users are named by hand.
    bool HasUserLabel() const override { return true; }

    quint8 GetFlags() const { return m_flags; }

    // IDeviceUser
    IKRObject* AsKRO() override { return this; }
    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDeviceUser"); }

private:
    quint8 m_flags = 0;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns
