/*
 * Implements a selector source entry, which holds a left and a right audio reference, and the list
 * that owns such entries. Both take part in the project's block IO: an entry handles its label and
 * two references as values, while the list handles its label as a value and its entries as a named
 * sub-block. The audio references are tied to the registry of the project found at the root of the
 * parent's tree.
 */
#include "ConsoleStandin.h"

#include "IKRProject.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The project's registry of audio references, found from the root of the parent's tree.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    // Null for a missing parent or a root that is no project; the audio references are then
    // constructed with a null registry.
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

TQuorPropertyInfoTypesEx AudioProperty(const QString& name, TAudioID& value)
{
    return TQuorPropertyInfoTypesEx(name, ttyp(&TAudioID::ClassID, TQuorVarParam()),
                                    tstor(static_cast<IQuorClass*>(&value)), taccDirect(), tpresDefault());
}

} // namespace

TSelSourceStandin::TSelSourceStandin(IBlockObject* parent)
    : TKRClassStandin(parent, EKRStandinClass::TSelSource),
      m_left(AsBO(), AudioRegistry(parent), QStringLiteral("SourceLeft")),
      m_right(AsBO(), AudioRegistry(parent), QStringLiteral("SourceRight"))
{
    // Each description refers to the member itself through its storage, so the property and
    // DoIOObject work on the same TAudioID under the same name.
    TQuorPropertyInfoTypesEx set[] = {
        AudioProperty(QStringLiteral("SourceLeft"), m_left),
        AudioProperty(QStringLiteral("SourceRight"), m_right),
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

qint16 TSelSourceStandin::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    // Values are handled only between BeginIOBlock and EndIOBlock, through the pointer handed to
    // both.
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    values->DoIOValue(u"SourceLeft", &m_left);
    values->DoIOValue(u"SourceRight", &m_right);
    EndIOBlock(values);
    return state;
}

TSelSourceListStandin::TSelSourceListStandin(IBlockObject* parent)
    : TKRClassStandin(parent, EKRStandinClass::TSelSourceList),
      m_sources(std::make_unique<TKRObjectVec>(&StandinClassID(EKRStandinClass::TSelSource), AsBO(),
                                               SourcesID, u"SelSource", 0))
{
}

TSelSourceListStandin::~TSelSourceListStandin()
{
    // The entries point back at the list.
    m_sources.reset();
}

qint16 TSelSourceListStandin::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    // A values-only pass stops at the label. Otherwise the entries follow once the value block is
    // closed, through the filter that was passed in.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* sources = m_sources.get();
        filter->DoIONamedBO(u"&Sources", sources, SourcesID);
    }
    return state;
}

ISelSource* TSelSourceListStandin::AddSource()
{
    // The cast gives null both when nothing was inserted and when the new object is no ISelSource.
    return dynamic_cast<ISelSource*>(m_sources->InsertNew(BO_END_POS));
}

bool TSelSourceListStandin::RemoveSource(quint32 id)
{
    IKRObject* source = m_sources->GetByID(id);
    if (!source)
        return false;
    m_sources->Delete(source->AsBO());
    return true;
}

void TSelSourceListStandin::RecalcSourceIDs(quint32 first)
{
    m_sources->RecalcIDs(first);
}

ISelSource* TSelSourceListStandin::FindSource(const TAudioID& audioID)
{
    for (quint32 i = 0; i < m_sources->Size(); ++i) {
        auto* source = dynamic_cast<ISelSource*>(m_sources->GetByIndex(i));
        // Only the left side is compared, so an entry that matches just on its right side is not
        // found; with several matches the lowest index wins.
        if (source && source->GetSourceLeft().GetValue() == audioID.GetValue())
            return source;
    }
    return nullptr;
}

} // namespace Krd_ns
