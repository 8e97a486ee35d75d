#pragma once
// A mute logic of a device: a numbered item (0 to 7) of the device's audio
// object that fader channels name by its item ID. Stores its label only.
// Lives in the audio object's "&MuteLogics". Main thread only.
#include "KRObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IMuteLogic
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IMuteLogic() = default;
};

class TMuteLogic : public TKRObject, public IMuteLogic, public Bo_ns::IItemIDProviding
{
public:
    // {C6FAD7C7-E497-47C9-9923-D07D94E6B064}
    static constexpr Bo_ns::TQuorClassID ClassID{0xC6FAD7C7, 0xE497, 0x47C9, 0x99, 0x23,
                                                 0xD0, 0x7D, 0x94, 0xE6, 0xB0, 0x64};
    static const Bo_ns::TObjectIDSchema* Schema();

    explicit TMuteLogic(Bo_ns::IBlockObject* parent);
    ~TMuteLogic() override;

    // The label as "ObjectLabel" straight in the object's block.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("ML"); }

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TMuteLogic"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
};

} // namespace Krd_ns
