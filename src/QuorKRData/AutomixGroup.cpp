/*
 * Holds a labelled automix group together with the DSP plug-in that carries its number. The number
 * is written into the plug-in before every read or write and again on every change of ID, so the
 * two do not drift apart. An item ID provider draws, activates and releases the number as the
 * group is created, loaded and deleted. The mixer is not stored but found through the parents.
 */
#include "AutomixGroup.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TAutomixGroup::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(80, QStringLiteral("AutomixGrp"));
    return schema;
}

TAutomixGroup::TAutomixGroup(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TAutomixGroup"), false, 2)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"AMXGroup");
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    // A missing project or a parent that is no list leaves null in that place; the provider exists
    // either way.
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
    m_plugin = std::make_unique<Quordspinfo_ns::TDSPPlugin>(this);
    m_plugin->Init(PluginFunction, 0);
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
}

TAutomixGroup::~TAutomixGroup()
{
    m_plugin.reset();
    m_provider.reset();
}

IItemIDProvider* TAutomixGroup::GetItemIDProvider()
{
    return m_provider.get();
}

qint16 TAutomixGroup::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    // A filter that wants values only stops here with the state of the values block, and the
    // plug-in is not visited.
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* plugin = m_plugin.get();
    return filter->DoIONamedBO(u"Plugin", plugin, PluginID);
}

void TAutomixGroup::InitNew()
{
    TKRXMLObject::InitNew();
    m_provider->AssignNewID();
}

void TAutomixGroup::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    m_provider->Activate();
}

void TAutomixGroup::BeforeDelete()
{
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

void TAutomixGroup::BeforeIO(TBlockFilter* filter)
{
    TKRXMLObject::BeforeIO(filter);
    StoreGroupInPlugin(GetID());
}

void TAutomixGroup::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKRXMLObject::OnIDChanged(oldID, newID);
    // Takes the number from the argument, so the result does not depend on when GetID() starts to
    // answer the new one.
    StoreGroupInPlugin(newID);
}

void TAutomixGroup::StoreGroupInPlugin(quint32 group)
{
    // The pointer is empty until the constructor has made the plug-in and again once the
    // destructor has released it.
    if (m_plugin)
        m_plugin->SetParm(GroupSetting, qint32(group), false);
}

QString TAutomixGroup::GetDefaultLabel() const
{
    // The letter is counted up from A by the group's number: ID 2 gives 'A' + 2 = 'C', hence "(AMX
    // Group C)".
    return QStringLiteral("(%1 %2)").arg(GetTypeName(), QChar(char16_t(u'A' + GetID())));
}

void TAutomixGroup::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TAutomixGroup*>(source);
    if (!other || other == this)
        return;
    // Only the label is taken over; number and plug-in settings stay this group's own.
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
}

IVirtualMixer* TAutomixGroup::GetVirtualMixer()
{
    // Two steps up: the parent is the list of groups, and the list's parent is the mixer. A group
    // outside such a tree has no mixer.
    IBlockObject* container = GetParent();
    return container ? dynamic_cast<IVirtualMixer*>(container->GetParent()) : nullptr;
}

quint8 TAutomixGroup::GetMixerKey()
{
    IVirtualMixer* mixer = GetVirtualMixer();
    // 255 answers that no mixer holds the group.
    return mixer ? mixer->GetMixerNumber() : 255;
}

} // namespace Krd_ns
