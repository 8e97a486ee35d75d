/*
 * Creates, stores and copies a downmix: one plug-in, a list of source IDs, and the audio ID
 * providers for its input and output. InitNew fills these parts and AfterLoading follows a load;
 * both end in RebuildProperties, which lays a property over each source and each plug-in
 * parameter. The source properties point at the elements of the list, so a change of its size has
 * to be followed by a rebuild. The parameter properties look the plug-in up on each access and
 * need none when it is replaced.
 */
#include "Downmix.h"

#include "IKRProject.h"
#include "ValuePresentation.h"

#include "DSPPlugin.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using namespace Quordspinfo_ns;

const TQuorClassID TDownmix::ClassID{0x06574271, 0x6E4D, 0x4CFD, 0xA4, 0x7C, 0x17, 0x8F, 0x38, 0x4A, 0x78, 0x39};

namespace {

// Works from the parent because it runs in the constructor's initialiser list, before the downmix
// is complete. Without a parent, or under a root that is no project, the source list is given a
// null registry.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

// The stereo input and the 5.1 output; the output takes 8 addresses.
const TAudioIDCreationInfo Records[] = {TAudioIDCreationInfo(AT_DOWNMIX, AF_STEREO, 2, false),
                                        TAudioIDCreationInfo(AT_DOWNMIX, AF_5_1, 8, true)};

const QString MCSourcesGroupName = QStringLiteral("MC_SOURCES");
const QString ParamsGroupName = QStringLiteral("PARAMS");

} // namespace

TDownmix::TDownmix(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_plugins(&TDSPPlugin::ClassID, AsBO(), PluginsID, u"Vector", 0),
      m_mcSources(AsBO(), AudioRegistry(parent), MCSourcesID, u"MCSource", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"DOWNMIX");
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault());
    // The label is the one property made here. Those of the sources and parameters depend on the
    // contents of the lists, which are filled later by InitNew or by loading.
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
}

TDownmix::~TDownmix() = default;

qint16 TDownmix::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // Just the label is written by property. The source and parameter properties are views on the
    // two lists, whose contents go into the blocks "&MCSources" and "&Plugins" below.
    if (IQuorProperty* label = FindProperty(QStringLiteral("LABEL"), false))
        values->DoIOProperty(label);
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* plugins = &m_plugins;
        filter->DoIONamedBO(u"&Plugins", plugins, PluginsID);
        IBlockObject* sources = &m_mcSources;
        filter->DoIONamedBO(u"&MCSources", sources, MCSourcesID);
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    return state;
}

void TDownmix::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    // Loading may have changed the number of sources, so their names and properties are made
    // afresh from what is now held.
    RebuildProperties();
}

void TDownmix::InitNew()
{
    TKRObject::InitNew();
    m_plugins.Resize(1);
    if (IDSPPlugin* plugin = GetPlugin())
        plugin->Init(DownmixFunction, PluginInstance);
    // One source per channel of the 5.1 input: six sources, which RebuildProperties turns into
    // MCSOURCE_0 to MCSOURCE_5. The size must be set before that call, as it decides how many
    // properties are made.
    m_mcSources.Resize(AudioFormatChannels[AF_5_1]);
    GetProviders()->InitProviders(Records, quint32(std::size(Records)), nullptr);
    RebuildProperties();
}

void TDownmix::RebuildProperties()
{
    const quint32 count = m_mcSources.Size();
    for (quint32 i = 0; i < count; ++i) {
        // The remainder keeps the index inside the name table, so a list longer than the table
        // starts again at its first name. Labels the sources held before are overwritten.
        const QString name = count == 1 ? QStringLiteral("Mono Source")
                                        : QString::fromUtf16(AudioChannelNames[i % AudioChannelNames.size()].Long);
        m_mcSources[i].SetLabel(name);
    }
    // The old group goes first, so that repeated calls leave neither duplicates nor properties for
    // sources that are gone.
    RemoveGroup(MCSourcesGroupName);
    SetGroupID(MCSourcesGroupName, MCSourcesGroup);
    const tpres* audioText = GetPresentation(TPresentation::PresAudioID);
    for (quint32 i = 0; i < count; ++i) {
        TQuorPropertyInfoTypesEx description(QStringLiteral("MCSOURCE_%1").arg(i),
                                             ttyp(&TAudioID::ClassID, TQuorVarParam()),
                                             tstor(static_cast<IQuorClass*>(&m_mcSources[i])), *taccDirect(),
                                             const_cast<tpres*>(audioText));
        CreateProperty(description, MCSourcesGroupName);
    }

    // One property per parameter of the function, reaching plug-in 0 as it is at the time,
    // so that a list read or copied later needs no rebuild.
    RemoveGroup(ParamsGroupName);
    SetGroupID(ParamsGroupName, ParamsGroup);
    const TDSPPlugInInfo* info = GetDSPPlugInInfo(DownmixFunction);
    // An unknown function gives a null info and leaves the group empty. The index is captured by
    // value, so each accessor keeps its own parameter number after the loop ends.
    for (int i = 0; info && i < int(info->Params.size()); ++i) {
        const TDSPParamInfo& param = info->Params[size_t(i)];
        taccfct get;
        get.Call = [this, i](TQuorPropertyData& out, const TQuorVarParam&) {
            IDSPPlugin* plugin = GetPlugin();
            if (!plugin)
                return false;
            out = TQuorPropertyData(int(plugin->GetParm(i)));
            return true;
        };
        taccfct set;
        set.Call = [this, i](TQuorPropertyData& in, const TQuorVarParam&) {
            IDSPPlugin* plugin = GetPlugin();
            if (!plugin)
                return false;
            plugin->SetParm(i, int(in), false);
            return true;
        };
        TQuorPropertyInfoTypesEx description(
            QString::fromUtf16(param.Name),
            ttyp(TQuorPropertyData::VT_I4, param.Default, param.Min, param.Max), *tstorLocal(),
            tacc(std::move(get), std::move(set)), tpresDefault());
        CreateProperty(description, ParamsGroupName);
    }
}

IDSPPlugin* TDownmix::GetPlugin()
{
    return m_plugins.Size() > 0 ? m_plugins[0] : nullptr;
}

void TDownmix::BeforeDelete()
{
    // Takes back what InitProviders set up in InitNew, before the base class does its share of the
    // deletion.
    GetProviders()->RemoveAllProviders();
    TKRObject::BeforeDelete();
}

void TDownmix::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TDownmix*>(source);
    if (!other || other == this)
        return;
    // The sources are taken over just between downmixes of the same device. Otherwise, or without
    // a device, this downmix keeps its own sources, while label and plug-ins are copied in either
    // case.
    if (GetDevice() && GetDevice() == other->GetDevice()) {
        m_mcSources.Resize(other->m_mcSources.Size());
        for (quint32 i = 0; i < m_mcSources.Size(); ++i)
            m_mcSources[i].SetFromAudioID(other->m_mcSources[i]);
        RebuildProperties();
    }
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    m_plugins.CopyFrom(&other->m_plugins, nullptr);
}

} // namespace Krd_ns
