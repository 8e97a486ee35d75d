#pragma once
// TFT export data that records what the project manager asks of it and answers
// the analysis and the import with given codes; installed as the factory of
// the project core's export data for the life of a TFakeTFTFactory.
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "IKRProject.h"
#include "IItemRegister.h"
#include "TFTExportData.h"
#include "TFTImportExportControl.h"

#include "BOBaseVector.h"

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
    // Labels of the palettes the import brings, and the item IDs they got.
    std::vector<QString> Palettes;
    std::vector<quint32> PaletteIDs;
};

class TFakeTFTData : public Krd_ns::TTFTExportData
{
public:
    TFakeTFTData(Krd_ns::IBaseDevice* device, TFakeTFTLog& log) : TTFTExportData(device), m_log(log) {}
    bool Collect(Krd_ns::ITFTImportExportControl*) override
    {
        m_log.Calls.push_back("collect");
        return true;
    }
    void CopyFrom(Bo_ns::IBlockObject*, const Bo_ns::TBlockFilterVersion*) override { m_log.Calls.push_back("copy"); }
    void FillImportElements(int mode, Krd_ns::ITFTImportExportControl*) override
    {
        m_log.Calls.push_back("prepare " + std::to_string(mode));
    }
    int Analyse(Krd_ns::ITFTImportExportControl*) override
    {
        m_log.Calls.push_back("analyse");
        return m_log.AnalysisCode;
    }
    int Import(Krd_ns::ITFTImportExportControl* control) override
    {
        using C = Krd_ns::ITFTImportExportControl;
        m_log.Calls.push_back("import");
        Krd_ns::IKRProject* project = GetExportDevice() ? GetExportDevice()->AsKRO()->GetProject() : nullptr;
        m_log.IDChecksDuringImport.push_back(project && !project->AsIR()->IsNoIDCheck());
        // Each palette is exported and imported as itself.
        for (const QString& label : m_log.Palettes) {
            auto* palette = dynamic_cast<Krd_ns::TColorPalette*>(GetColors()->InsertNew(Bo_ns::BO_END_POS));
            palette->SetLabel(label);
            control->SetElem(C::KindPalette, palette->GetPaletteID(), C::StateImport);
            control->SetResult(C::KindPalette, palette->GetPaletteID(), C::StateImport, palette->AsClass());
            m_log.PaletteIDs.push_back(palette->GetPaletteID());
        }
        return m_log.ImportCode;
    }

    static TFakeTFTLog* Log;

private:
    TFakeTFTLog& m_log;
};

inline TFakeTFTLog* TFakeTFTData::Log = nullptr;

class TFakeTFTFactory
{
public:
    explicit TFakeTFTFactory(TFakeTFTLog& log)
    {
        TFakeTFTData::Log = &log;
        Krd_ns::TTFTExportData::SetFactory([](Krd_ns::IBaseDevice* device) -> std::unique_ptr<Krd_ns::TTFTExportData> {
            return std::make_unique<TFakeTFTData>(device, *TFakeTFTData::Log);
        });
    }
    ~TFakeTFTFactory()
    {
        Krd_ns::TTFTExportData::SetFactory(nullptr);
        TFakeTFTData::Log = nullptr;
    }
    TFakeTFTFactory(const TFakeTFTFactory&) = delete;
    TFakeTFTFactory& operator=(const TFakeTFTFactory&) = delete;
};

} // namespace krtest
