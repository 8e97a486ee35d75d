#pragma once
// A global resource: something devices can request, own and offer (1 to
// 200), with its subscribers, a master device, a default owner, its take-over
// and access flags and six state texts. Main thread only.
#include "KRObject.h"
#include "KRObjectVec.h"

#include "IItemIDProviding.h"

#include <array>
#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IBaseDevice;
class TSubscriber;

class IGlobalResource
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetSubscribers() = 0;
    virtual IBaseDevice* GetMasterDevice() = 0;
    virtual TSubscriber* GetSubscriber(quint32 number) = 0;
    virtual bool SetStateText(quint32 index, const QString& text) = 0;
    virtual QString GetStateText(quint32 index) = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~IGlobalResource() = default;
};

class TGlobalResource : public TKRObject, public IGlobalResource, public Bo_ns::IItemIDProviding
{
public:
    // {C47E0F74-110D-4AC3-8BE4-2CD8252D1C72}
    static constexpr Bo_ns::TQuorClassID ClassID{0xC47E0F74, 0x110D, 0x4AC3, 0x8B, 0xE4,
                                                 0x2C, 0xD8, 0x25, 0x2D, 0x1C, 0x72};
    static constexpr quint32 StateTextCount = 6;
    static constexpr quint16 StateTextMaxLength = 16;
    // Schema 74 "Resource".
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TGlobalResource(Bo_ns::IBlockObject* parent);
    ~TGlobalResource() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("GR"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    // The label; "Global Res. %d" with the number while it has none.
    QString GetFullLabel() const;

    // Moves every subscriber's logic address into the master device's range.
    void MoveSubscriberProviders();
    // Lets every subscriber's logic range enter its domain's list again.
    void ReregisterSubscribers();

    // IGlobalResource
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetSubscribers() override { return m_subscribers.get(); }
    IBaseDevice* GetMasterDevice() override;
    TSubscriber* GetSubscriber(quint32 number) override;
    bool SetStateText(quint32 index, const QString& text) override;
    QString GetStateText(quint32 index) override;
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalResource"); }

private:
    void DeclareProperties();

    std::unique_ptr<TKRObjectVec> m_subscribers;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    // "TakeOver" bits 0-1, "NoDefault" bit 2, "UseOffer" bit 3, "DirectAccess" bit 4.
    quint8 m_options = 0;
    quint8 m_defaultOwner = 0;
    std::array<std::unique_ptr<Bo_ns::TBVarString2>, StateTextCount> m_stateTexts;
};

} // namespace Krd_ns
