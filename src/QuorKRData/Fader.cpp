/*
 * Ties a fader to its channels through layers and keeps those ties intact when a channel moves or
 * the fader's ID changes. No channel pointer is stored: each layer holds its channel's ID in
 * FaderChID, and GetChannel looks it up in the device's channel list on each call. SetChannel
 * keeps a channel on one layer at a time by emptying its old place first. OnIDChanging and
 * OnIDChanged work as a pair over m_movingSignals: the first notes the layers' audio IDs, the
 * second redirects the project's references from the old values to the new ones.
 */
#include "Fader.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "Layer.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TFader::ClassID{0x6BB58F80, 0x0100, 0x4C36, 0xA4, 0xCE, 0x19, 0xF5, 0x4B, 0xE7, 0x51, 0xF3};

const TObjectIDSchema& TFader::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(84, QStringLiteral("PFader"));
    return *schema;
}

TFader::TFader(IBlockObject* parent) : TKRObject(parent, 0, false, 2), TSignalProvidingObject(AsBO(), nullptr, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_layers = std::make_unique<TKRObjectVec>(&TLayer::ClassID, AsBO(), LayersID, u"LAYER", 0);
    IKRProject* project = GetProject();
    // A parent that is no vector gives no ID space, and a missing project gives no registry; null
    // is passed in their place and the provider is made all the same.
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr, &Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
    TQuorPropertyInfoTypesEx mixer(QStringLiteral("MixerID"), ttyp(QStringLiteral("KR5_MIXER"), AsBO(), nullptr),
                                   tstor(&m_mixerKey, 0, 8), taccDirect(), tpresDefault());
    CreateProperties(&mixer, 1, FIXED_PROP_GROUP);
    SetElemName(u"FADER");
}

TFader::~TFader()
{
    m_itemID.reset();
    m_layers.reset();
}

qint16 TFader::DoIOObject(TBlockFilter* filter)
{
    // The value block works through its own pointer, while filter stays as passed in for the flag
    // test and for the layers, which follow once the block is closed.
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    if (IQuorProperty* mixer = FindProperty(QStringLiteral("MixerID"), false))
        values->DoIOProperty(mixer);
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* layers = m_layers.get();
        filter->DoIONamedBO(u"&Layers", layers, LayersID);
    }
    return state;
}

void TFader::InitNew()
{
    TKRObject::InitNew();
    m_itemID->AssignNewID();
}

void TFader::BeforeDelete()
{
    // Providers and layers go while the fader still has its item ID; the base class's own step
    // comes last.
    GetProviders()->RemoveAllProviders();
    m_layers->Clear();
    m_itemID->Release();
    TKRObject::BeforeDelete();
}

IItemIDProvider* TFader::GetItemIDProvider()
{
    return m_itemID.get();
}

bool TFader::SetMixerKey(quint8 key)
{
    return SetPropUInt8(QStringLiteral("MixerID"), key) == 1;
}

IVirtualMixer* TFader::GetVirtualMixer()
{
    IBaseDevice* device = GetDevice();
    // Key 255, the member's initial value, stands for no mixer, so the device is not asked for it.
    return device && m_mixerKey != 255 ? device->GetVirtualMixerByKey(m_mixerKey) : nullptr;
}

TLayer* TFader::LayerByIndex(quint32 layer)
{
    // Layers are found by ID and not by position, so the order in which they were inserted does
    // not matter.
    return dynamic_cast<TLayer*>(m_layers->GetByID(layer));
}

IFaderCh* TFader::GetChannel(quint32 layer)
{
    TLayer* found = LayerByIndex(layer);
    if (!found || !IBlockObject::IsBlockObject(found->AsBO()))
        return nullptr;
    const quint32 id = found->GetPropUInt32(QStringLiteral("FaderChID"));
    IBaseDevice* device = GetDevice();
    IBOBaseVector* channels = device ? device->GetFaderChList() : nullptr;
    if (id == 0 || !channels)
        return nullptr;
    return dynamic_cast<IFaderCh*>(channels->GetByID(id));
}

bool TFader::SetChannel(quint32 layer, IFaderCh* channel, IBlockObject* templateLayer)
{
    TLayer* found = LayerByIndex(layer);
    // Passing no channel deletes the layer together with its settings. The result is true even
    // when there was no layer to delete.
    if (!channel) {
        if (found) {
            RecordUndo(QStringLiteral("Delete Layer"));
            m_layers->Delete(found);
        }
        return true;
    }
    bool removed = false;
    quint32 oldLayer = 0;
    if (IFader* old = channel->GetFader(oldLayer))
        removed = old->SetChannel(oldLayer, nullptr, nullptr);
    // The lookup is repeated because the call above may have deleted a layer of this very fader,
    // which would leave the first pointer dangling.
    found = LayerByIndex(layer);
    if (!found) {
        RecordUndo(QStringLiteral("Insert Layer"));
        found = dynamic_cast<TLayer*>(m_layers->InsertNew(BO_END_POS));
        if (found)
            found->SetID(layer, 0);
    }
    if (!found || !IBlockObject::IsBlockObject(found->AsBO()))
        return removed;
    // The template comes before the ID is written; the other way round, the template's own
    // FaderChID could replace the one set for this channel.
    if (templateLayer)
        found->CopyFrom(templateLayer, nullptr);
    IItemIDProviding* providing = channel->AsItemIDProviding();
    const quint32 id = providing && providing->GetItemIDProvider() ? providing->GetItemIDProvider()->GetID() : 0;
    const bool changed = found->SetPropUInt32(QStringLiteral("FaderChID"), id) == 1;
    return changed || removed;
}

QString TFader::GetDisplayName(const void* subObject)
{
    QString text = GetLabel();
    for (quint32 i = 0; i < m_layers->Size(); ++i) {
        auto* layer = dynamic_cast<TLayer*>(m_layers->GetByIndex(i));
        if (!layer)
            continue;
        // Layer IDs count from 0, so ID 2 gives the letter C. The sub-object is matched by address
        // and must point at the layer as a TLayer or at its insert source.
        const QChar letter(u'A' + layer->GetID());
        if (subObject == &layer->InsertSource())
            text += QStringLiteral(" %1 Fixed Insert").arg(letter);
        else if (subObject == static_cast<const void*>(layer))
            text += QStringLiteral(" %1").arg(letter);
    }
    return text;
}

void TFader::OnIDChanging(quint32, quint32&)
{
    m_movingSignals.clear();
    for (quint32 i = 0; i < m_layers->Size(); ++i) {
        auto* layer = dynamic_cast<TLayer*>(m_layers->GetByIndex(i));
        IAudioIDProvider* provider = layer ? layer->GetProvider(0) : nullptr;
        TAudioID* first = provider && provider->GetKind() != 0 ? provider->GetAudioID(0) : nullptr;
        if (first)
            m_movingSignals.emplace_back(layer->GetID(), first->GetValue());
    }
}

void TFader::OnIDChanged(quint32, quint32)
{
    IKRProject* project = GetProject();
    TRegisteredValues* references = project ? project->GetRegisteredValues(2) : nullptr;
    for (const auto& [index, oldValue] : m_movingSignals) {
        TLayer* layer = LayerByIndex(index);
        TAudioID* now = layer ? layer->GetAudioID(0, 0) : nullptr;
        // A layer whose first audio ID kept its value needs no work. If it went from 0x100 to
        // 0x140, each other reference holding 0x100 is set from the new ID. The loop runs over a
        // snapshot, so changes to the registry made by these writes cannot disturb it.
        if (!now || !references || now->GetValue() == oldValue)
            continue;
        // Every reference to the layer's old first signal follows it.
        const std::vector<IRegisteredValue*> snapshot = references->Snapshot();
        for (IRegisteredValue* value : snapshot) {
            auto* reference = dynamic_cast<TAudioID*>(value);
            if (reference && reference != now && reference->GetValue() == oldValue)
                reference->SetFromAudioID(*now);
        }
    }
    m_movingSignals.clear();
}

void TFader::RecordUndo(const QString& caption)
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(AsBO(), caption, QString(), QString());
}

} // namespace Krd_ns
