#include "ClassParamDefiners.h"

#include "ITFTControl.h"
#include "ITFTView.h"
#include "WizardData.h"
#include "ColorPalettes.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IBaseDevice.h"
#include "ExtraData.h"
#include "GlobalData.h"
#include "IKRFileManager.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IKey.h"
#include "QuorLogicIDDef.h"
#include "QuorPotIDDef.h"
#include "QuorPotProviderIDDef.h"
#include "QuorStreamNameIDDef.h"

#include "BOBaseVector.h"
#include "CachedCast.h"
#include "IHWInfoDB.h"
#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ObjectIDSchema.h"
#include "QuorClassInfo.h"
#include "QuorPropertySource.h"

#include <array>
#include <cstddef>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

using PD = TQuorPropertyData;

IBlockObject* OwnerBlock(quintptr owner)
{
    return reinterpret_cast<IBlockObject*>(owner);
}

IKRObject* OwnerObject(quintptr owner)
{
    return CachedCast<IKRObject>(OwnerBlock(owner));
}

IKRProject* OwnerProject(quintptr owner)
{
    IKRObject* object = OwnerObject(owner);
    return object ? object->GetProject() : nullptr;
}

// The project's register of an ID kind (1 logic, 2 audio, 3 pot), or none.
PD Register(quintptr owner, int kind)
{
    IKRProject* project = OwnerProject(owner);
    return PD(static_cast<void*>(project ? project->GetRegisteredValues(kind) : nullptr));
}

PD Pointer(const void* pointer)
{
    return PD(const_cast<void*>(pointer));
}

void Take(TQuorClassInfo* info, TQuorVarParam params)
{
    info->GetParams().TakeOver(params);
}

QString Text(const IQuorPropertySource* xml, const char* name)
{
    return xml ? xml->GetText(QString::fromLatin1(name)) : QString();
}

bool Has(const IQuorPropertySource* xml, const char* name)
{
    return xml && xml->HasValue(QString::fromLatin1(name));
}

// The label of a reference: the definition's "Relation"; without one, the label that the
// property's own parameters give (parameter 1), so that a property declared in code keeps it.
QString Relation(const IQuorPropertySource* xml, TQuorClassInfo* info)
{
    if (Has(xml, "Relation") || info->GetParamCount() < 2)
        return Text(xml, "Relation");
    const PD& given = info->GetParams()[1];
    return given.GetType() == PD::VT_LPWSTR ? given.AsText() : QString();
}

// What serves item IDs for a found object: the object itself when it is a
// provider, else the provider it carries.
template <class T> IItemIDProvider* ProviderOf(T* object)
{
    if (!object)
        return nullptr;
    if (auto* provider = CachedCast<IItemIDProvider>(object))
        return provider;
    if (auto* providing = CachedCast<IItemIDProviding>(object))
        return providing->GetItemIDProvider();
    return nullptr;
}

// The TFT view of a TFT element: a control's own view, the main view of the guided
// set-up's data, else the nearest view among the owner's ancestors.
IBlockObject* TFTViewOf(IBlockObject* owner)
{
    if (auto* control = dynamic_cast<ITFTControl*>(owner))
        return TFTViewObjectOf(control);
    if (auto* setup = dynamic_cast<TWizardData*>(owner))
        return dynamic_cast<IBlockObject*>(setup->FindMainTFTView());
    for (IBlockObject* p = owner ? owner->GetParent() : nullptr; p; p = p->GetParent()) {
        if (dynamic_cast<ITFTView*>(p))
            return p;
    }
    return nullptr;
}

IItemIDProvider* ProviderForScheme(quint32 scheme, quintptr owner)
{
    IBlockObject* block = OwnerBlock(owner);
    IKRObject* object = OwnerObject(owner);
    switch (scheme) {
    case 7:   // "Fader Channel"
    case 8:   // "Selector"
    case 9:   // "Level Detect"
    case 12:
    case 26:
    case 31:  // "Mute Logic"
    case 76:  // "Selector Source List"
    case 77:  // "Mixer"
    case 78:  // "Pool"
    case 84:  // "PFader"
    case 102: // "Fixed Processing"
        return ProviderOf(object ? object->GetDevice() : nullptr);
    case 27: { // "TFT View": the project's first device
        IKRProject* project = object ? object->GetProject() : nullptr;
        IBOBaseVector* devices = project ? project->GetAllDevices() : nullptr;
        return devices && devices->Size() > 0 ? ProviderOf(devices->GetByIndex(0)) : nullptr;
    }
    case 32: // "Combined Logic"
    case 79: // "PGMRouting"
    case 80: // "AutomixGrp": the owner's virtual mixer
    {
        auto* child = CachedCast<IVirtualMixerVirtualChild>(block);
        return child && object && object->GetDevice() ? ProviderOf(child->GetVirtualMixer()) : nullptr;
    }
    case 45: // "TFT Elements"
        return ProviderOf(TFTViewOf(block));
    case 34: { // "Color Code": the palette the preview selects, else the first palette
        IKRProject* project = object ? object->GetProject() : nullptr;
        auto* global = project ? CachedCast<TGlobalData>(project->GetGlobalData()) : nullptr;
        if (!global)
            return nullptr;
        if (global->FindProperty(QStringLiteral("TFTPreviewPalette"), false))
            return ProviderOf(global->GetTFTPreviewPalette());
        auto* palettes = CachedCast<TColorPalettes>(global->GetColorPalettes());
        return palettes && palettes->Size() > 0 ? ProviderOf(palettes->GetByIndex(0)) : nullptr;
    }
    case 75: { // "Subscriber": the owner itself; for a key the resource its "GlobalResID" names
        if (!CachedCast<IKey>(block))
            return ProviderOf(block);
        IKRProject* project = object ? object->GetProject() : nullptr;
        IGlobalData* global = project ? project->GetGlobalData() : nullptr;
        TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
        if (!global || !properties || !properties->FindProperty(QStringLiteral("GlobalResID"), false))
            return nullptr;
        const quint32 id = properties->GetPropUInt32(QStringLiteral("GlobalResID"));
        return ProviderOf(global->GetGlobalResources()->GetByID(id));
    }
    case 106: { // "FileItem": the project's resource-file manager
        IKRProject* project = object ? object->GetProject() : nullptr;
        IExtraData* extra = project ? project->GetExtraData() : nullptr;
        IKRFileManager* files = extra ? extra->GetFileManager() : nullptr;
        return ProviderOf(files && files->AsKRO() ? files->AsKRO()->AsBO() : nullptr);
    }
    default:
        return nullptr;
    }
}

} // namespace

IItemIDProvider* ReferenceScope(quint32 schemaKey, IBlockObject* owner)
{
    return ProviderForScheme(schemaKey, reinterpret_cast<quintptr>(owner));
}

bool DefineAudioReference(TBaseQuorDataTypeDef*, quintptr owner, const IQuorPropertySource* xml, TQuorClassInfo* info)
{
    if (!xml || !info)
        return true;
    quint32 options = 1;
    if (Has(xml, "Options"))
        options = quint32(xml->GetInt(QStringLiteral("Options")));
    else if (info->GetParamCount() >= 4)
        options = quint32(info->GetParams()[3]);
    const quint32 subChannel = Has(xml, "SubChannel") ? quint32(xml->GetInt(QStringLiteral("SubChannel"))) : 0;
    Take(info, TQuorVarParam(Register(owner, 2), PD(Text(xml, "Relation")), PD(subChannel), PD(options)));
    return true;
}

bool DefineLogicReference(TBaseQuorDataTypeDef* definition, quintptr owner, const IQuorPropertySource* xml,
                          TQuorClassInfo* info)
{
    if (!info)
        return true;
    quint32 options = 0;
    if (Has(xml, "Options"))
        options = quint32(xml->GetInt(QStringLiteral("Options")));
    else if (info->GetParamCount() >= 3)
        options = quint32(info->GetParams()[2]);
    else if (auto* logic = dynamic_cast<TQuorLogicIDDef*>(definition))
        options = logic->Options;
    Take(info, TQuorVarParam(Register(owner, 1), PD(Relation(xml, info)), PD(options)));
    return true;
}

bool DefinePotReference(TBaseQuorDataTypeDef* definition, quintptr owner, const IQuorPropertySource* xml,
                        TQuorClassInfo* info)
{
    if (!info)
        return true;
    auto* pot = dynamic_cast<TQuorPotIDDef*>(definition);
    Take(info, TQuorVarParam(Register(owner, 3), PD(Relation(xml, info)), Pointer(pot ? &pot->Kinds : nullptr)));
    return true;
}

bool DefineLogicProviderReference(TBaseQuorDataTypeDef* definition, quintptr, const IQuorPropertySource*,
                                  TQuorClassInfo* info)
{
    if (info)
        Take(info, TQuorVarParam(Pointer(definition)));
    return true;
}

bool DefinePotProviderReference(TBaseQuorDataTypeDef* definition, quintptr, const IQuorPropertySource*,
                                TQuorClassInfo* info)
{
    auto* pot = dynamic_cast<TQuorPotProviderIDDef*>(definition);
    if (info)
        Take(info, TQuorVarParam(PD(pot ? pot->DeviceDomain : 1u), PD(pot ? pot->Kind : 0u)));
    return true;
}

namespace {

// The parameters of a reference type: its register, definition, scope and default. Every object
// of a kind declares the same few, one list each (a fader channel some thirty): the lists built
// last are handed out again, shared as the copies of one list are until one of them is changed.
TQuorVarParam ItemReferenceParams(IItemRegister* root, IQuorItemIDDef* itemDef, IItemIDProvider* provider,
                                  quint32 defaultValue)
{
    struct TRecent
    {
        IItemRegister* root = nullptr;
        IQuorItemIDDef* itemDef = nullptr;
        IItemIDProvider* provider = nullptr;
        quint32 defaultValue = 0;
        TQuorVarParam params;
    };
    constexpr std::size_t Kept = 16;
    thread_local std::array<TRecent, Kept> recent;
    thread_local std::size_t next = 0;
    for (const TRecent& entry : recent)
        if (entry.params.Count() == 4 && entry.root == root && entry.itemDef == itemDef &&
            entry.provider == provider && entry.defaultValue == defaultValue)
            return entry.params;
    TRecent& entry = recent[next];
    next = (next + 1) % Kept;
    entry = {root, itemDef, provider, defaultValue,
             TQuorVarParam(Pointer(root), Pointer(itemDef), Pointer(provider), PD(defaultValue))};
    return entry.params;
}

} // namespace

bool DefineItemReference(TBaseQuorDataTypeDef* definition, quintptr owner, const IQuorPropertySource* xml,
                         TQuorClassInfo* info)
{
    if (!info)
        return true;
    auto* itemDef = CachedCast<IQuorItemIDDef>(definition);
    const TObjectIDSchema* schema = itemDef ? itemDef->GetSchema() : TObjectIDSchema::Invalid();
    // A declaring class may give the default as the first parameter.
    const quint32 defaultValue =
        info->GetParamCount() > 0 ? quint32(quint16(quint32(info->GetParams()[0]))) : schema->DefaultID;
    IItemIDProvider* provider = ProviderForScheme(schema->SchemaKey, owner);
    // The fitters' IDs live in the hardware database's own register.
    IItemRegister* root = nullptr;
    if (schema->SchemaKey == 0x1001) {
        if (Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB())
            root = database->GetItemRegister();
    } else if (IKRProject* project = OwnerProject(owner)) {
        root = project->AsIR();
    }
    Take(info, ItemReferenceParams(root, itemDef, provider, defaultValue));
    // The definition's own "Value" takes the default the references start from.
    if (xml && xml->HasValue(QStringLiteral("Value")))
        xml->SetSubItemText(QStringLiteral("Value"), QString::number(defaultValue));
    return true;
}

bool DefineIndexedValue(TBaseQuorDataTypeDef* definition, quintptr, const IQuorPropertySource* xml,
                        TQuorClassInfo* info)
{
    if (info)
        Take(info, TQuorVarParam(Pointer(definition), PD(Text(xml, "Value")), PD(Text(xml, "Index"))));
    return true;
}

bool DefineStreamNameReference(TBaseQuorDataTypeDef* definition, quintptr, const IQuorPropertySource*,
                               TQuorClassInfo* info)
{
    auto* stream = dynamic_cast<TQuorStreamNameIDDef*>(definition);
    if (info)
        Take(info, TQuorVarParam(PD(QString()), PD(stream ? stream->MaxLength : 0u),
                                 PD(stream ? stream->Options : 0u), Pointer(stream ? stream->Filter : nullptr)));
    return true;
}

} // namespace Krd_ns
