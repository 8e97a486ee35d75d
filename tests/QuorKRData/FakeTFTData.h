#pragma once
// TFT export data that records what the project manager asks of it and answers
// the analysis and the import with given codes; installed as the factory of
// the project core's export data for the life of a TFakeTFTFactory.
#include "ConsoleStandin.h"
#include "IKRProject.h"
#include "IItemRegister.h"

#include <string>
#include <vector>

namespace krtest {

struct TFakeTFTLog
{
    int AnalysisCode = 0;
    int ImportCode = 0;
    // "collect", "copy", "prepare <mode>", "analyse", "import" in call order.
    std::vector<std::string> Calls;
    // Whether the device's project checked item IDs while the import ran.
    std::vector<bool> IDChecksDuringImport;
    // Palettes the import brings: name and new ID.
    std::vector<std::pair<QString, quint32>> Palettes;
};

class TFakeTFTData : public Krd_ns::TTFTExportData
{
public:
    TFakeTFTData(Krd_ns::IBaseDevice* device, TFakeTFTLog& log) : TTFTExportData(device), m_log(log) {}
    bool Collect() override
    {
        m_log.Calls.push_back("collect");
        return true;
    }
    void CopyFrom(TTFTExportData&) override { m_log.Calls.push_back("copy"); }
    void PrepareImport(int mode, Krd_ns::TTFTImportExportControl& control) override
    {
        TTFTExportData::PrepareImport(mode, control);
        m_log.Calls.push_back("prepare " + std::to_string(mode));
    }
    int Analyse(Krd_ns::TTFTImportExportControl&) override
    {
        m_log.Calls.push_back("analyse");
        return m_log.AnalysisCode;
    }
    int Import(Krd_ns::TTFTImportExportControl& control) override
    {
        m_log.Calls.push_back("import");
        Krd_ns::IKRProject* project = GetDevice() ? GetDevice()->AsKRO()->GetProject() : nullptr;
        m_log.IDChecksDuringImport.push_back(project && !project->AsIR()->IsNoIDCheck());
        for (const auto& [name, id] : m_log.Palettes)
            control.SetOutcome(Krd_ns::TTFTImportExportControl::KindColorPalettes, id, 1, id, name);
        return m_log.ImportCode;
    }

private:
    TFakeTFTLog& m_log;
};

class TFakeTFTFactory
{
public:
    explicit TFakeTFTFactory(TFakeTFTLog& log)
    {
        Krd_ns::TTFTExportData::SetFactory(
            [&log](Krd_ns::IBaseDevice* device) { return std::make_unique<TFakeTFTData>(device, log); });
    }
    ~TFakeTFTFactory() { Krd_ns::TTFTExportData::SetFactory({}); }
    TFakeTFTFactory(const TFakeTFTFactory&) = delete;
    TFakeTFTFactory& operator=(const TFakeTFTFactory&) = delete;
};

} // namespace krtest
