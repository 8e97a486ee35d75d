#pragma once
// A network device in a project with the seed database, whose wizard labels,
// key terms and part constants the test adds on top of the seed's; units of
// any part type cabled to each other on both ends; the trace lines of the
// guided set-up (ids 0x2003, 0x2005, 0x2006) in order.
#include "IOUnitFixture.h"
#include "TraceLevel.h"

#include "BaseDevice.h"
#include "NetDevice.h"
#include "WizardData.h"
#include "WizardsConfigHelper.h"

#include "QuorDataTrace.h"
#include "QuorTestPaths.h"

#include <map>
#include <optional>
#include <tuple>

namespace krtest {

// The seed database with the test's own defines, key terms and part constants in front, and
// without the seed's wizard labels.
class TWizardTestDB : public Hwinfo_ns::THWInfoDBImpl
{
public:
    Hwinfo_ns::TResourceValue GetConstByName(const QString& name) override
    {
        const auto it = defines.find(name);
        if (it != defines.end())
            return Hwinfo_ns::TResourceValue(it->second, Hwinfo_ns::TResourceValue::rvkDefine);
        if (IsWizardName(name))
            return Hwinfo_ns::TResourceValue();
        return THWInfoDBImpl::GetConstByName(name);
    }
    int ListKeyTerms(const QString& key, Bo_ns::TObjectsList* list, Hwinfo_ns::IHWInfoRoot* dataSet) override
    {
        const auto it = terms.find(key);
        if (it == terms.end())
            return IsWizardName(key) ? 0 : THWInfoDBImpl::ListKeyTerms(key, list, dataSet);
        if (!list)
            return 0;
        for (const auto& [value, caption, data] : it->second)
            list->Add(Bo_ns::TListObject(value, caption, data));
        return list->Size();
    }
    Hwinfo_ns::TResourceValue GetPartDefine(quint32 type, quint32 mode, const QString& key) override
    {
        const auto it = partDefines.find({type, key});
        if (it != partDefines.end())
            return Hwinfo_ns::TResourceValue(it->second, Hwinfo_ns::TResourceValue::rvkDefine);
        return THWInfoDBImpl::GetPartDefine(type, mode, key);
    }

    // The seed's own wizard structure stays out of sight: the test gives every wizard label.
    static bool IsWizardName(const QString& name)
    {
        return name.startsWith(QLatin1String("WIZARDTYPE.")) || name.startsWith(QLatin1String("WizMode"));
    }

    // "WIZARDTYPE.WizMode<mode>_<label><ending>"
    void SetLabel(quint32 mode, const QString& label, const char* ending, qint32 value)
    {
        defines[QStringLiteral("WIZARDTYPE.WizMode%1_").arg(mode) + label + QLatin1String(ending)] = value;
    }

    std::map<QString, qint32> defines;
    std::map<QString, std::vector<std::tuple<qint32, QString, quint32>>> terms;
    std::map<std::pair<quint32, QString>, qint32> partDefines;
};

class WizardHelperTest : public AudioIDTest
{
public:
    static constexpr quint32 TraceWarning = 0x2003;
    static constexpr quint32 TraceDebug = 0x2005;
    static constexpr quint32 TraceHeavy = 0x2006;

    void SetUp() override
    {
        AudioIDTest::SetUp();
        Hwinfo_ns::RegisterHWInfoClasses();
        db = std::make_unique<TWizardTestDB>();
        Hwinfo_ns::SetHWInfoDB(db.get());
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        ASSERT_NE(root, nullptr);
        Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        ASSERT_EQ(import.Import(), Hwinfo_ns::hisOk);
        db->SetActiveDataSet(root->GetID());
        // Made after the database, so that the XML-defined objects find their classes.
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        device = AddDevice<TNetDevice>(9);
        level.emplace();
        Bo_ns::internal::SetTraceSink([this](quint32 id, const QString& text) {
            if (id == TraceWarning || id == TraceDebug || id == TraceHeavy)
                traces.push_back(text);
        });
    }
    void TearDown() override
    {
        Bo_ns::internal::SetTraceSink({});
        level.reset();
        helper.reset();
        data.reset();
        project.reset();
        Hwinfo_ns::SetHWInfoDB(nullptr);
        db.reset();
        Hwinfo_ns::UnregisterHWInfoClasses();
        AudioIDTest::TearDown();
    }

    // The wizard data of the device and an applier over it, as the device makes them.
    void MakeHelper()
    {
        data = std::make_unique<TWizardData>(static_cast<Bo_ns::IBlockObject*>(device));
        data->ResetUnitTable();
        helper = std::make_unique<TWizardsConfigHelper>(data.get(), db.get(), device);
    }

    // A unit of the type under the number; a type the seed does not know is kept as it is.
    TIOUnit* Unit(quint32 number, quint32 type)
    {
        TIOUnit* unit = device->AddUnit(number);
        if (unit) {
            const quint32 mode = 0;
            unit->SetPartType(type, &mode, nullptr, nullptr);
        }
        return unit;
    }
    // A cable from a port of one unit to a port of the other, recorded on both ends.
    static void Cable(TIOUnit* a, qint32 portA, TIOUnit* b, qint32 portB)
    {
        a->AddPortLink(portA, b->GetID(), portB);
        b->AddPortLink(portB, a->GetID(), portA);
    }

    bool Traced(const QString& text) const { return std::find(traces.begin(), traces.end(), text) != traces.end(); }

    std::optional<TraceLevel> level;
    std::unique_ptr<TWizardTestDB> db;
    TNetDevice* device = nullptr;
    std::unique_ptr<TWizardData> data;
    std::unique_ptr<TWizardsConfigHelper> helper;
    std::vector<QString> traces;
};

} // namespace krtest
