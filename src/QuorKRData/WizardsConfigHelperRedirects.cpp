// The TFT redirects of the guided set-up: the first fader's channel gets the
// delay, and the keys that open the delay view (through the TFT navigation
// controls in the delay-view modes, else through a key of the central module)
// are pointed at the views the hardware database names.
#include "WizardsConfigHelper.h"

#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IIOUnit.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "IVirtualMixer.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"
#include "Layer.h"
#include "WizardData.h"

#include "DSPPluginID.h"
#include "IHWInfoDB.h"

#include "IQuorXMLDefined.h"
#include "ListObject.h"
#include "XMLClassDef.h"
#include "QuorPropertyManager.h"
#include "WideFormat.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

const char* const StateWord = "ON";

TObjectsList Terms(Hwinfo_ns::IHWInfoDB* db, const QString& key)
{
    TObjectsList terms;
    db->ListKeyTerms(key, &terms, nullptr);
    return terms;
}

TQuorPropertyManager* PropertiesOf(IKRObject* object)
{
    return object ? object->AsPropertyManager() : nullptr;
}

// The first fader of mixer 0 and its layer 0; null when either is missing.
TLayer* FirstLayerOfMixerZero(IBaseDevice* device)
{
    IVirtualMixer* mixer = device->GetVirtualMixerByKey(0);
    IKRRedirector* faders = mixer ? mixer->GetFaders() : nullptr;
    auto* fader = faders && faders->GetCount() > 0 ? dynamic_cast<IFader*>(faders->GetItem(0)) : nullptr;
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    return layers ? dynamic_cast<TLayer*>(layers->GetByID(0)) : nullptr;
}

ITFTView* ViewOfID(IBaseDevice* device, quint32 id)
{
    ITFTScheme* scheme = device->GetTFTScheme();
    TKRObjectVec* views = scheme ? scheme->GetViews() : nullptr;
    return views ? dynamic_cast<ITFTView*>(views->GetByID(id)) : nullptr;
}

// The key function's parameter object of the name: an object-valued property of the key, or the
// key's own property set for a property group of its function's class (the key's parameters are
// the properties of that class).
TQuorPropertyManager* ParameterObject(IKey* key, const QString& name)
{
    TQuorPropertyManager* properties = PropertiesOf(key->AsKRO());
    if (!properties || name.isEmpty())
        return nullptr;
    if (properties->HasProperty(name, false))
        return dynamic_cast<TQuorPropertyManager*>(properties->GetPropObject(name));
    auto* defined = dynamic_cast<IQuorXMLDefined*>(key->AsKRO());
    TXMLClassDef* definition = defined ? defined->GetXMLClassDef() : nullptr;
    if (!definition)
        return nullptr;
    for (const auto& [id, group] : definition->Groups) {
        if (group && group->Name.compare(name, Qt::CaseInsensitive) == 0)
            return properties;
    }
    return nullptr;
}

IKey* KeyOfControl(ITFTView* view, quint32 id)
{
    TKRObjectVec* controls = view->GetControls();
    auto* control = controls ? dynamic_cast<ITFTControl*>(controls->GetByID(id)) : nullptr;
    return control ? control->GetKey() : nullptr;
}

} // namespace

void TWizardsConfigHelper::ApplyDelayViewRedirects()
{
    IBaseDevice* device = GetDevice();
    TWizardData* data = GetWizardData();
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    if (!device || !IBlockObject::IsBlockObject(device->AsKRO()->AsBO()) || !data || !db)
        return;
    const quint32 mode = data->GetWizardMode();
    const bool delayView = mode == 3 || mode == 6;

    TLayer* layer = FirstLayerOfMixerZero(device);
    IFaderCh* channel = layer ? layer->GetFaderChannel() : nullptr;
    if (!channel)
        return;
    const quint32 delay = device->AsKRO()->GetConst(QStringLiteral("DSPProcessing.dpidDelay"), nullptr, 0);
    // An undefined delay names no plug-in: plug-in 0 would be a stray entry in the list.
    if (delay != 0 && layer->GetDSPPluginCount(quint8(delay)) == 0) {
        layer->AddDSPPlugin(Quordspinfo_ns::TDSPPluginID(quint8(delay)));
        if (IAudio* audio = device->GetAudio())
            audio->SyncPoolProcessings(channel);
    }

    const QString state = QString::fromLatin1(StateWord);
    if (delayView) {
        const TObjectsList controls =
            Terms(db, platform::WideFormat::sprintf(u"WizMode%u_REDIRECT_TFTDELAYVIEW_NAVCTRLS", unsigned(mode)));
        for (const TListObject& element : controls) {
            const quint32 viewID = quint32(element.GetValue());
            const quint32 controlID = element.GetData();
            const TObjectsList redirect = Terms(
                db, platform::WideFormat::sprintf(u"WizMode%u_REDIRECT_%s_VIEWID_%u_CTRLID_%u", unsigned(mode),
                                                  state, unsigned(viewID), unsigned(controlID)));
            ITFTView* view = ViewOfID(device, viewID);
            IKey* key = view && redirect.Size() >= 2 ? KeyOfControl(view, controlID) : nullptr;
            TQuorPropertyManager* parameters =
                key ? ParameterObject(key, db->GetTextSetting(redirect[1].Caption())) : nullptr;
            if (parameters)
                parameters->SetPropUInt16(QStringLiteral("CentralViews"), quint16(redirect[0].GetValue()));
        }
        return;
    }
    const TObjectsList redirect = Terms(
        db, platform::WideFormat::sprintf(u"WizMode%u_REDIRECT_%s_ModCentrlIDKeyID_4DLVW", unsigned(mode), state));
    if (redirect.Size() != 2)
        return;
    auto* carrier = dynamic_cast<IKeyCarrier*>(device->GetUnit(quint32(redirect[0].GetValue())));
    IKey* key = carrier ? carrier->GetKey(redirect[0].GetData()) : nullptr;
    TQuorPropertyManager* properties = key ? PropertiesOf(key->AsKRO()) : nullptr;
    if (properties && key->IsFunction(QStringLiteral("TFTView.ShowViewNr")))
        properties->SetPropUInt16(QStringLiteral("CentralViews"), quint16(redirect[1].GetValue()));
}

} // namespace Krd_ns
