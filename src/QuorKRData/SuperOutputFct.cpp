/*
 * Manages an output function whose inputs each hold a list of sources, and provides its result as
 * a signal of its own. RenumberAll keeps the tree regular after construction and reading, with
 * consecutive IDs and no empty input. AssignFrom and TakeRFromL both rebuild the inputs from
 * another object, the latter shifting the copied sources to the right channel.
 */
#include "SuperOutputFct.h"

#include "AudioID.h"
#include "OutputFct.h"
#include "SOFSource.h"
#include "SOFSources.h"

#include "BlockFilter.h"
#include "IUndoManager.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// One provider of kind 9, format 0, with a single signal; the argument order matches
// TSumBus::UpdateAudioProvider.
const TAudioIDCreationInfo Records[] = {TAudioIDCreationInfo(9, 0, 1, false)};

} // namespace

TSuperOutputFct::TSuperOutputFct(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_inputs(AsBO(), InputsID, u"Input")
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SOF");
    const quint32 count = GetConst(QStringLiteral("RESOURCE.SOF_INPUTS_DIVIDER"), this, 2);
    m_inputs.Resize(count);
    m_inputs.RecalcIDs(0);
    RenumberAll();
}

TSuperOutputFct::~TSuperOutputFct() = default;

TSOFSources* TSuperOutputFct::GetInput(quint32 index)
{
    return index < m_inputs.Size() ? dynamic_cast<TSOFSources*>(m_inputs.GetByIndex(index)) : nullptr;
}

void TSuperOutputFct::RenumberAll()
{
    m_inputs.RecalcIDs(0);
    for (quint32 i = 0; i < m_inputs.Size(); ++i)
        if (TSOFSources* input = GetInput(i)) {
            // An input without sources gets one, so at least one source place exists per input.
            if (input->Size() == 0)
                input->Resize(1);
            input->RecalcIDs(0);
        }
}

qint16 TSuperOutputFct::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt8(u"Options", m_options);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* inputs = &m_inputs;
        filter->DoIONamedBO(u"&Inputs", inputs, InputsID);
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    // What was read may hold empty inputs or other IDs, so the tree is put in order again; writing
    // leaves it untouched.
    if (filter->GetMode() == bfmRead)
        RenumberAll();
    return state;
}

void TSuperOutputFct::InitNew()
{
    TKRObject::InitNew();
    GetProviders()->InitProviders(Records, quint32(std::size(Records)), nullptr);
}

void TSuperOutputFct::BeforeDelete()
{
    GetProviders()->RemoveAllProviders();
    TKRObject::BeforeDelete();
}

void TSuperOutputFct::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TSuperOutputFct*>(other);
    // Without the self test, Clear below would empty the very inputs that are to be copied.
    if (!source || source == this)
        return;
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    m_inputs.Clear();
    for (quint32 i = 0; i < source->m_inputs.Size(); ++i) {
        TSOFSources* from = source->GetInput(i);
        auto* input = dynamic_cast<TSOFSources*>(m_inputs.InsertNew(BO_END_POS));
        if (!from || !input)
            continue;
        // The copy keeps the source's input IDs, whereas TakeRFromL renumbers its inputs.
        input->SetID(from->GetID(), sidQuiet);
        input->AssignFrom(*from);
    }
}

void TSuperOutputFct::TakeRFromL(ISuperOutputFct* other)
{
    auto* source = dynamic_cast<TSuperOutputFct*>(other);
    if (!source || source == this)
        return;
    // The undo state has to be saved before the label and inputs are replaced.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(AsBO(), QStringLiteral("TakeRFromL"), QString(), QString());
    GetLabelValue()->SetText(TOutputFct::RightLabel(source->GetLabelValue()->GetText()));
    m_inputs.Clear();
    for (quint32 i = 0; i < source->m_inputs.Size(); ++i) {
        TSOFSources* from = source->GetInput(i);
        auto* input = dynamic_cast<TSOFSources*>(m_inputs.InsertNew(BO_END_POS));
        if (!from || !input)
            continue;
        input->AssignFrom(*from);
        m_inputs.RecalcIDs(0);
        // Only the fresh copies are moved, so the left object keeps its own sources.
        for (quint32 s = 0; s < input->Size(); ++s)
            if (auto* sourceObject = dynamic_cast<TKRObject*>(input->GetKRObject(s)))
                TOutputFct::MoveToRightChannel(sourceObject, QStringLiteral("SourceID"));
    }
}

QString TSuperOutputFct::GetChildDisplayName(IBlockObject* child)
{
    for (quint32 i = 0; i < m_inputs.Size(); ++i) {
        TSOFSources* input = GetInput(i);
        if (!input)
            continue;
        if (static_cast<IBlockObject*>(input) == child)
            return QStringLiteral("%1.Input %2").arg(GetLabelValue()->GetText()).arg(i + 1);
        // Indexes count from 0 but names from 1: with label "Main", i = 1 and s = 2 give
        // "Main.Input 2 - Source 3". An unknown child gets this object's own display name.
        for (quint32 s = 0; s < input->Size(); ++s)
            if (input->GetByIndex(s) == child)
                return QStringLiteral("%1.Input %2 - Source %3").arg(GetLabel()).arg(i + 1).arg(s + 1);
    }
    return GetDisplayName();
}

} // namespace Krd_ns
