#pragma once
// The project's user administration: the fixed set of authorisation groups
// (as many as "RESOURCE.MAX_AUTH_GROUPS"), the device users and the "any
// user" entry that references to every group resolve to. Child of the global
// data. Main thread only.
#include "KRObject.h"
#include "KRObjectVec.h"

#include "TreeObject.h"

#include <memory>

namespace Krd_ns {

class TKRIDProvider;

class IAdministration
{
public:
    virtual IKRObject* AsKRO() = 0;
    // Labels group n with the database's text of "STR_KV_AUTHGROUP" and n.
    virtual void InitAuthGroupLabels() = 0;
    // The group's label; the not-logged-in text past the last group.
    virtual QString GetAuthGroupName(quint32 index) = 0;
    virtual TKRObjectVec* GetDeviceUsers() = 0;
    virtual TKRObjectVec* GetAuthGroups() = 0;
    virtual void InitDefaults() = 0;

protected:
    ~IAdministration() = default;
};

class TAdministration : public TKRObject, public Bo_ns::TTreeObject, public IAdministration
{
public:
    // {EDB3400E-E4C6-4324-94BB-6112ED2A7B1E}
    static constexpr Bo_ns::TQuorClassID ClassID{0xEDB3400E, 0xE4C6, 0x4324, 0x94, 0xBB,
                                                 0x61, 0x12, 0xED, 0x2A, 0x7B, 0x1E};
    static constexpr quint32 BlockID = 10;
    // The "any user" entry: item ID 15 of schema 96 "AUTHGROUPANY".
    static constexpr quint32 AnyUserID = 15;

    TAdministration(Bo_ns::IBlockObject* parent, quint32 id = BlockID);
    ~TAdministration() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetLabel() const override { return QStringLiteral("Administration"); }

    TKRIDProvider* GetAnyUserProvider() const { return m_anyUser.get(); }

    // IAdministration
    IKRObject* AsKRO() override { return this; }
    void InitAuthGroupLabels() override;
    QString GetAuthGroupName(quint32 index) override;
    TKRObjectVec* GetDeviceUsers() override { return m_deviceUsers.get(); }
    TKRObjectVec* GetAuthGroups() override { return m_authGroups.get(); }
    void InitDefaults() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TAdministration"); }

private:
    // Appends or removes groups at the end until the list holds the limit.
    void ResizeAuthGroups();
    QString DatabaseText(const QString& key);

    std::unique_ptr<TKRObjectVec> m_authGroups;
    std::unique_ptr<TKRObjectVec> m_deviceUsers;
    std::unique_ptr<TKRIDProvider> m_anyUser;
};

} // namespace Krd_ns
