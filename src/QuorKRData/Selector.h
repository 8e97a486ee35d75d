#pragma once
// A selector of a device's audio system: it puts one of the sources of its source list onto its
// own stereo output. It may be locked by a logic signal, show a global label and belongs to one
// mixer; "Store" and "AcceptExternal" travel with the configuration to the device. Lives in the
// audio system's vector "&Selectors"; its item ID is of the schema "Selector". Main thread only.
#include "AudioID.h"
#include "KRXMLObject.h"
#include "SignalProvidingObject.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class ISelector
{
public:
    virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;

protected:
    virtual ~ISelector() = default;
};

class TSelector : public TKRXMLObject,
                  public TSignalProvidingObject,
                  public ISelector,
                  public Bo_ns::IItemIDProviding
{
public:
    // {5291E945-1666-4776-928B-D3B127144ADA}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 8 "Selector".
    static const Bo_ns::TObjectIDSchema& Schema();

    explicit TSelector(Bo_ns::IBlockObject* parent);
    ~TSelector() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Sel"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    quint32 GetEditObjectFlags() const override { return 1; }
    // "device.selector" with the device flag (and a device), else the display name.
    QString GetLongDisplayName(bool withDevice);

    // ISelector and IItemIDProviding
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    TAudioID& GetLeftSource() { return m_left; }
    TAudioID& GetRightSource() { return m_right; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSelector"); }

private:
    TAudioID m_left;
    TAudioID m_right;
    quint8 m_mixerKey = 255;
    // Bit 0 "Store", bit 1 "AcceptExternal".
    quint8 m_flags = 0;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
};

} // namespace Krd_ns
