#pragma once
// One physical fader of a console surface: up to four layers (A to D), each
// carrying one fader channel and the layer's settings. The fader belongs to one
// virtual mixer and is identified by an item ID of the schema "PFader". Lives
// in the audio system's vector "&Faders". Main thread only.
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IFaderCh.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "SignalProvidingObject.h"

#include "IItemIDProviding.h"

#include <memory>
#include <utility>
#include <vector>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class TLayer;

class TFader : public TKRObject,
               public IVirtualMixerVirtualChild,
               public TSignalProvidingObject,
               public IFader,
               public Bo_ns::IItemIDProviding
{
public:
    // {6BB58F80-0100-4C36-A4CE-19F54BE751F3}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 84 "PFader".
    static const Bo_ns::TObjectIDSchema& Schema();
    static constexpr quint32 LayersID = 4;
    static constexpr quint32 LayerCount = 4;

    explicit TFader(Bo_ns::IBlockObject* parent);
    ~TFader() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Fader"); }
    // The class query the project core asks of fader channels and faders.
    virtual bool IsFaderObject() const { return true; }
    using TKRObject::GetDisplayName;
    // The label, with " X Fixed Insert" when the sub-object is layer X's fixed insert and " X"
    // when it is layer X itself.
    QString GetDisplayName(const void* subObject) override;
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
    void InitNew() override;
    void BeforeDelete() override;
    void OnIDChanging(quint32 oldID, quint32& newID) override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;

    // IFader
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    IVirtualMixerVirtualChild* AsMixerChild() override { return this; }
    ISignalProvidingObject* AsSignalProvider() override { return this; }
    Bo_ns::IBOBaseVector* GetLayers() override { return m_layers.get(); }
    IFaderCh* GetChannel(quint32 layer) override;
    bool SetChannel(quint32 layer, IFaderCh* channel, Bo_ns::IBlockObject* templateLayer) override;

    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // The virtual-mixer child: true when "MixerID" changed.
    quint8 GetMixerKey() override { return m_mixerKey; }
    bool SetMixerKey(quint8 key) override;
    IVirtualMixer* GetVirtualMixer() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFader"); }

private:
    TLayer* LayerByIndex(quint32 layer);
    void RecordUndo(const QString& caption);

    std::unique_ptr<TKRObjectVec> m_layers;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    // The layers' first audio IDs while the fader's ID changes.
    std::vector<std::pair<quint32, quint32>> m_movingSignals;
    quint8 m_mixerKey = 255;
};

} // namespace Krd_ns
