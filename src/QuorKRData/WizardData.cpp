#include "WizardData.h"

#include "AudioID.h"
#include "LogicID.h"

namespace Krd_ns {

const QString& TWizardData::XMLClassName()
{
    static const QString name = QStringLiteral("WizardCfgObject");
    return name;
}

TWizardData::TWizardData(Bo_ns::IBlockObject* parent) : TKRXMLObject(parent, 0, XMLClassName(), false, 0)
{
    DefineProperties();
}

TWizardData::TWizardData(const TWizardData& other)
    : TKRXMLObject(const_cast<TWizardData&>(other).GetParent(), 0, XMLClassName(), false, 0), IWizardData()
{
    ResetUnitTable();
    DefineProperties();
    CopyFrom(other);
}

TWizardData::~TWizardData() = default;

void TWizardData::ResetUnitTable() {}

ITFTView* TWizardData::GetMainTFTView()
{
    return nullptr;
}

ITFTControl* TWizardData::GetMainTFTControl()
{
    return nullptr;
}

ITFTControl* TWizardData::GetPPMControl()
{
    return nullptr;
}

const TLogicID& TWizardData::GetLogicIDByKey(const QString&)
{
    static const TLogicID empty(0u, 0u);
    return empty;
}

const TAudioID& TWizardData::GetAudioIDByKey(const QString&)
{
    static const TAudioID empty(0u, 0u);
    return empty;
}

bool TWizardData::SetAudioIDByKey(const QString&, const TAudioID&)
{
    return false;
}

bool TWizardData::SetLogicIDByKey(const QString&, const TLogicID&)
{
    return false;
}

bool TWizardData::IsKeyBound(const QString&)
{
    return false;
}

bool TWizardData::BindKey(const QString&, bool)
{
    return false;
}

bool TWizardData::LinkSelectorSourcePair(ISumBus*, int)
{
    return false;
}

bool TWizardData::SetPropertyToID(IKRObject*, const QString&, const TAudioID&)
{
    return false;
}

bool TWizardData::SetPropertyInt(IKRObject*, const QString&, qint32)
{
    return false;
}

bool TWizardData::SetPropertyObject(IKRObject*, const QString&, Bo_ns::IBlockObject*)
{
    return false;
}

bool TWizardData::SetSelectorListSource(quint32, quint32, bool)
{
    return false;
}

bool TWizardData::IsWizardPartType(quint32)
{
    return false;
}

quint32 TWizardData::GetModeOfCoreType(quint32)
{
    return 0;
}

bool TWizardData::IsDeskWizardMode(quint32)
{
    return false;
}

quint32 TWizardData::GetDefaultTFTType()
{
    return 0;
}

quint32 TWizardData::GetMaxMultiIOBoxes(quint32)
{
    return 0;
}

quint32 TWizardData::GetMultiIOBoxCount()
{
    return 0;
}

quint32 TWizardData::GetMaxFaderModules(quint32)
{
    return 0;
}

bool TWizardData::IsLastFaderPortUsedByBox()
{
    return false;
}

bool TWizardData::IsCore2935()
{
    return false;
}

bool TWizardData::HasNoTFTPortBox()
{
    return false;
}

bool TWizardData::IsCore2935Or2944()
{
    return false;
}

bool TWizardData::IsFaderModule(IIOUnit*)
{
    return false;
}

quint32 TWizardData::GetBoxPortID(quint32, bool, quint32)
{
    return 0;
}

quint32 TWizardData::ClearTFTPortBoxType()
{
    return 0;
}

quint32 TWizardData::GetFaderModulePortID(quint32)
{
    return 0;
}

IIOUnit* TWizardData::GetMultiIOBox(quint32)
{
    return nullptr;
}

quint32 TWizardData::GetBoxNumberOfProperty(const QString&)
{
    return 0;
}

quint32 TWizardData::GetFirstFreeBoxNumber()
{
    return 0;
}

bool TWizardData::IsHiddenAudio(quint32)
{
    return false;
}

bool TWizardData::IsHiddenLogic(quint32)
{
    return false;
}

bool TWizardData::IsColorIndexProperty(Bo_ns::IQuorProperty*)
{
    return false;
}

void TWizardData::OnColorIndexChanged(Bo_ns::IQuorProperty*, int) {}

bool TWizardData::SetStateFlag(quint32, bool)
{
    return false;
}

quint32 TWizardData::GetBoxNumberOfUnit(IIOUnit*)
{
    return 0;
}

QString TWizardData::GetBoxPropertyName(quint32, quint32)
{
    return QString();
}

quint32 TWizardData::ResolveTermLogicID(const Bo_ns::TListObject&)
{
    return 0;
}

quint32 TWizardData::GetIDOfValue(const Bo_ns::TQuorPropertyData&)
{
    return 0;
}

void TWizardData::ResolveWizardObjects() {}

IEncoder* TWizardData::GetCueSplitEncoder()
{
    return nullptr;
}

ITFTControl* TWizardData::GetOnAirTextElement()
{
    return nullptr;
}

ITFTControl* TWizardData::GetOffAirTextElement()
{
    return nullptr;
}

IOutputFct* TWizardData::GetOnAirSwitchLeft()
{
    return nullptr;
}

IOutputFct* TWizardData::GetOnAirSwitchRight()
{
    return nullptr;
}

void TWizardData::UpdateHiddenSets() {}

void TWizardData::CopyFrom(const TWizardData&) {}

IBaseDevice* TWizardData::GetWizardDevice()
{
    return nullptr;
}

Hwinfo_ns::IHWInfoDB* TWizardData::GetWizardHWInfoDB()
{
    return nullptr;
}

IWizardConfigHelper* TWizardData::GetConfigHelper()
{
    return nullptr;
}

quint32 TWizardData::GetLabelPort(const QString&, quint32)
{
    return 0;
}

quint32 TWizardData::GetLabelID(const QString&, quint32)
{
    return 0;
}

quint32 TWizardData::GetLabelMax(const QString&, quint32)
{
    return 0;
}

qint32 TWizardData::GetLabelDefine(const QString&, quint32)
{
    return 0;
}

int TWizardData::ListLabelTerms(const QString&, Bo_ns::TObjectsList*, quint32)
{
    return 0;
}

IIOUnit* TWizardData::GetCoreUnitAtLabel(const QString&)
{
    return nullptr;
}

QString TWizardData::ModePrefix(quint32) const
{
    return QString();
}

Bo_ns::IBlockObject* TWizardData::ResolveTermObject(const Bo_ns::TListObject&)
{
    return nullptr;
}

int TWizardData::ListKey(const QString&, Bo_ns::TObjectsList*)
{
    return 0;
}

} // namespace Krd_ns
