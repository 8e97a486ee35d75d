// Finding the wizard's core, fader modules and multi-IO boxes in the device through the wizard
// labels of the hardware database.
#include "WizardData.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "KRTrace.h"
#include "WizardsConfigHelper.h"

#include "IHWInfoDB.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "QuorPropertyManager.h"

#include <algorithm>

namespace Krd_ns {

namespace {

// The core that carries its slot module at port 17; every other core has it at port 25.
constexpr quint32 SlotCoreType = 2962;
constexpr quint32 SlotPortOfSlotCore = 17;
constexpr quint32 SlotPortOfOtherCores = 25;
// Part types that, when found at the core's slot port, decide the wizard mode in place of the core
// type.
constexpr quint32 SlotModuleTypes[] = {58743, 58744};
constexpr quint32 HighestProbedMode = 7;
constexpr quint32 FirstFaderModulePort = 100;

// Whether the part type is the first number of one of the terms.
bool IsAllowedType(const Bo_ns::TObjectsList& terms, quint32 partType)
{
    // An empty list allows no type.
    for (int i = 0; i < terms.Size(); ++i)
        if (quint32(terms[i].GetValue()) == partType)
            return true;
    return false;
}

} // namespace

// Finds the core, stores it with its type and works out the mode. The mode is only returned, not
// stored here, while FindFaderModules and FindMultiIOBoxes read m_wizardMode, which therefore has
// to be set before they run.
quint32 TWizardData::DetermineWizardMode()
{
    IBaseDevice* device = GetWizardDevice();
    Hwinfo_ns::IHWInfoDB* db = GetWizardHWInfoDB();
    if (!device || !db)
        return 0;
    IIOUnit* core = nullptr;
    // Tries the labels of modes 0 to 7 and stops at the first whose unit is in the device. An id
    // of 0 or less is passed over.
    for (quint32 i = 0; i <= HighestProbedMode && !core; ++i) {
        const qint32 id = db->GetIDConst(QStringLiteral("WizMode%1_DSPCtrl").arg(i), QStringLiteral("WIZARDTYPE"));
        core = id > 0 ? device->GetUnit(quint32(id)) : nullptr;
    }
    Bo_ns::internal::DebugOutputBuilt([device] {
        QString units;
        for (IIOUnit* unit : device->GetIOUnits())
            if (unit && unit->AsKRO())
                units += QStringLiteral("%1:%2;").arg(unit->AsKRO()->AsBO()->GetID()).arg(unit->GetUnitName());
        return units;
    });
    // Without a core the device has no wizard structure: no mode, and the table stays empty.
    if (!core)
        return 0;
    const quint32 coreType = core->GetPartType();
    quint32 mode = GetModeOfCoreType(coreType);
    m_core = core;
    AsPropertyManager()->SetPropUInt32(QStringLiteral("DSPControllerType"), coreType);
    const quint32 slotPort = coreType == SlotCoreType ? SlotPortOfSlotCore : SlotPortOfOtherCores;
    // A slot module overrides the mode, except where the core type gives none. Core 2962 with a
    // 58743 at port 17 yields mode 3; another core with the same module at port 25 yields mode 7.
    if (mode != 0) {
        IIOUnit* slot = core->GetConnectedUnit(slotPort);
        // An empty slot gives type 0, which is not in the list, so the mode of the core type
        // stands.
        const quint32 slotType = slot ? slot->GetPartType() : 0;
        if (std::find(std::begin(SlotModuleTypes), std::end(SlotModuleTypes), slotType) != std::end(SlotModuleTypes))
            mode = coreType == SlotCoreType ? 3 : 7;
    }
    return mode;
}

// Fills the list anew from the ports of the console, not of the core. In modes other than 3 and 7
// it stays empty and the result is false.
bool TWizardData::FindFaderModules()
{
    const quint32 mode = m_wizardMode;
    const quint32 count = GetLabelMax(QStringLiteral("ModFader"));
    m_faderModules.clear();
    Bo_ns::TObjectsList allowed;
    ListLabelTerms(QStringLiteral("ModFader"), &allowed);
    if ((mode == 3 || mode == 7) && m_core) {
        IIOUnit* console = GetCoreUnitAtLabel(QStringLiteral("ModFader_1"));
        for (quint32 i = 0; console && i < count; ++i) {
            // The modules sit at consecutive console ports: a count of 3 means ports 100, 101 and
            // 102.
            IIOUnit* module = console->GetConnectedUnit(FirstFaderModulePort + i);
            // The order counts: the unit must prove live before its object, its properties and its
            // type are read. A port that fails a test is skipped, and the search goes on.
            if (!TWizardsConfigHelper::IsLiveUnit(GetWizardDevice(), module) || !module->AsKRO() ||
                !module->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("HasFader")) ||
                !IsAllowedType(allowed, module->GetPartType()))
                continue;
            TraceFormat(TWizardsConfigHelper::TraceDebug, "Wizard: Found FaderModule Unit %d.", int(module->GetPartType()));
            m_faderModules.push_back(module);
        }
    }
    return !m_faderModules.empty();
}

quint32 TWizardData::FindMultiIOBoxes(quint32 mode, IIOUnit* core)
{
    // The limit comes from the stored mode, but the allowed types and the ports come from the mode
    // passed in.
    const quint32 count = GetMaxMultiIOBoxes(m_wizardMode);
    m_multiIOBoxes.clear();
    Bo_ns::TObjectsList allowed;
    ListLabelTerms(QStringLiteral("ModIO"), &allowed, mode);
    for (quint32 n = 1; core && n <= count; ++n) {
        const quint32 port = GetLabelPort(QStringLiteral("ModIO_%1").arg(n), mode);
        // Port 0 means that the label has no port in this mode, so the core is not asked.
        IIOUnit* box = port ? core->GetConnectedUnit(port) : nullptr;
        if (!TWizardsConfigHelper::IsLiveUnit(GetWizardDevice(), box) || !IsAllowedType(allowed, box->GetPartType()))
            continue;
        TraceFormat(TWizardsConfigHelper::TraceDebug, "Wizard: Found MultiIOBox Unit %d.", int(box->GetPartType()));
        m_multiIOBoxes.push_back(box);
        // Records the type under the number of the port label, n, at which the box was found.
        AsPropertyManager()->SetPropUInt32(GetBoxPropertyName(n, 0), box->GetPartType());
    }
    return quint32(m_multiIOBoxes.size());
}

} // namespace Krd_ns
