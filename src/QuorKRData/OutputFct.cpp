#include "OutputFct.h"

#include "AudioID.h"
#include "OFCondition.h"

#include "BlockFilter.h"
#include "IUndoManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

const TAudioIDCreationInfo Records[] = {TAudioIDCreationInfo(7, 0, 1, false)};

} // namespace

TOutputFct::TOutputFct(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_conditions(&TOFCondition::ClassID, AsBO(), ConditionsID, u"OFCONDITION", 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"OF");
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
    m_conditions.InsertNew(BO_END_POS);
}

TOutputFct::~TOutputFct() = default;

qint16 TOutputFct::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* conditions = &m_conditions;
        filter->DoIONamedBO(u"&OFConditions", conditions, ConditionsID);
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    if (filter->GetMode() == bfmRead)
        m_conditions.RecalcIDs(0);
    return state;
}

void TOutputFct::InitNew()
{
    TKRObject::InitNew();
    GetProviders()->InitProviders(Records, quint32(std::size(Records)), nullptr);
}

void TOutputFct::BeforeDelete()
{
    GetProviders()->RemoveAllProviders();
    TKRObject::BeforeDelete();
}

void TOutputFct::CopyConditions(TOutputFct& other)
{
    m_conditions.Clear();
    for (quint32 i = 0; i < other.m_conditions.Size(); ++i) {
        IBlockObject* made = m_conditions.InsertNew(BO_END_POS);
        m_conditions.RecalcIDs(0);
        auto* condition = dynamic_cast<TKRObject*>(made);
        auto* from = dynamic_cast<TKRObject*>(other.m_conditions.GetKRObject(i));
        if (condition && from)
            condition->AssignFrom(from);
    }
}

void TOutputFct::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TOutputFct*>(other);
    if (!source || source == this)
        return;
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    CopyConditions(*source);
}

QString TOutputFct::RightLabel(const QString& left)
{
    if (left.endsWith(QLatin1Char('L')))
        return left.left(left.size() - 1) + QLatin1Char('R');
    return left;
}

void TOutputFct::MoveToRightChannel(TQuorPropertyManager* owner, const QString& name)
{
    auto* reference = dynamic_cast<TAudioID*>(owner->GetPropObject(name));
    if (reference)
        reference->RefreshProvider(nullptr, 0);
    if (reference && reference->IsAssigned() && reference->GetProviderFormat() == AF_STEREO &&
        reference->GetChannelOffset() == 0)
        reference->SetSubChannel(1);
}

void TOutputFct::TakeRFromL(IOutputFct* other)
{
    auto* source = dynamic_cast<TOutputFct*>(other);
    if (!source || source == this)
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(AsBO(), QStringLiteral("TakeRFromL"), QString(), QString());
    GetLabelValue()->SetText(RightLabel(source->GetLabelValue()->GetText()));
    CopyConditions(*source);
    for (quint32 i = 0; i < m_conditions.Size(); ++i) {
        auto* condition = dynamic_cast<TKRObject*>(m_conditions.GetKRObject(i));
        if (!condition)
            continue;
        MoveToRightChannel(condition, QStringLiteral("Source1"));
        MoveToRightChannel(condition, QStringLiteral("Source2"));
    }
}

} // namespace Krd_ns
