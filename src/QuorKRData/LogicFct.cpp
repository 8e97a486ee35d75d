/*
 * Ties a list of logic sources to one output provider and stores the interlock and AND settings
 * beside them. The output is created in the constructor, and references to it are cleared before
 * deletion. Loading and copying may change the source list, so both put the caption back on its
 * elements afterwards.
 */
#include "LogicFct.h"

#include "IKRProject.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

TRegisteredValues* LogicRegistry(IBlockObject* parent)
{
    // Gives null without a parent, or when the root is not a project.
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(1) : nullptr;
}

const QString SourceCaption = QStringLiteral("LF LogicSource");

} // namespace

TLogicFct::TLogicFct(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0),
      // The output has its address from the device's domain before the function is initialised.
      m_provider(std::make_unique<TLogicProviderID>(this, ProviderKind, quint16(1), true, nullptr)),
      m_sources(AsBO(), LogicRegistry(parent), SourcesID, u"LogicSrcID", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"LF");
    // The two switches share m_mode: InterlockOn is bit 6 and And is bit 7, so both on gives 0xC0.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("ProviderID"), ttyp(&TLogicProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_provider.get())), tacc(tacc::taDirect, tacc::taNone), tpresDefault()},
        {QStringLiteral("InterlockBus"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("InterlockOn"), *ttypUInt8(), tstor(&m_mode, 6, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("And"), *ttypUInt8(), tstor(&m_mode, 7, 1), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // The property is set by name, so it must have been created first.
    SetPropUInt8(QStringLiteral("InterlockBus"), 1);
}

TLogicFct::~TLogicFct()
{
    // Releases the output before m_sources; member order alone would do it the other way round.
    m_provider.reset();
}

qint16 TLogicFct::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* sources = &m_sources;
        filter->DoIONamedBO(u"&LogicSrcIDs", sources, SourcesID);
    }
    // Runs on values-only passes too, and covers elements that loading has just added.
    for (quint32 i = 0; i < m_sources.Size(); ++i)
        m_sources[i].SetLabel(SourceCaption);
    return state;
}

void TLogicFct::BeforeDelete()
{
    // References are cleared while the provider still exists, ahead of the base class's own
    // deletion work.
    m_provider->RemoveReferences();
    TKRObject::BeforeDelete();
}

void TLogicFct::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TLogicFct*>(other);
    if (!source || source == this)
        return;
    // Sizes match before the loop, so each index is valid on both sides. The output is not copied,
    // and this function keeps its own address.
    m_sources.Resize(source->m_sources.Size());
    for (quint32 i = 0; i < m_sources.Size(); ++i) {
        m_sources[i].Assign(static_cast<ILogicID*>(&source->m_sources[i]));
        m_sources[i].SetLabel(SourceCaption);
    }
    m_mode = source->m_mode;
    SetPropUInt8(QStringLiteral("InterlockBus"), source->GetPropUInt8(QStringLiteral("InterlockBus")));
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
}

bool TLogicFct::SetSource(quint32 index, quint32 value)
{
    // With three sources, index 2 is the last one accepted and 3 gives false.
    if (index >= m_sources.Size())
        return false;
    // Wraps the raw value in a temporary ID of this project, so that it goes through the same
    // Assign as a copied source.
    TLogicID temporary(GetProject(), value);
    return m_sources[index].Assign(static_cast<ILogicID*>(&temporary));
}

} // namespace Krd_ns
