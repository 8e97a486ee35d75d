// Fitting a device of 50 units of the seed database: 10 cores, each with four
// cards in its slots (one too many, so every core reports a shortage), in
// fits per second. The yardstick in the same program: deciding one rule
// condition per unit with the condition evaluator, the fitter's smallest step.

#include "FitTestUnit.h"
#include "HWConfigConnect.h"
#include "HWFitPart.h"
#include "HWFitter.h"
#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "QuorData.h"
#include "StringParser.h"
#include "XMLImport.h"
#include "QuorTestPaths.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Bo_ns;
using namespace Hwinfo_ns;
using hwtest::TFitUnit;

namespace {

constexpr int Cores = 10;
constexpr int CardsPerCore = 4;
constexpr qint32 Slots[CardsPerCore] = {3, 4, 6, 7};

// The seed database and the device's units, made once for the program.
struct TDevice
{
    TDevice()
    {
        // The order matters: the import fills the root made by AddDataSet, and the part type
        // constants below can be looked up only once that data is in.
        InitQuorData();
        RegisterHWInfoClasses();
        db = std::make_unique<THWInfoDBImpl>();
        auto* root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        import.Import();
        db->SetActiveDataSet(root->GetID());
        const qint32 core = root->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_CORE")).Value;
        const qint32 card = root->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_ANALOG_IO")).Value;
        // IDs run from 1 without gaps, each core directly before its cards: core c gets 5c + 1, so
        // the third core (c = 2) is 11 and its cards are 12 to 15.
        quint32 id = 1;
        for (int c = 0; c < Cores; ++c) {
            // The raw pointer stays valid while the vector grows, because only the owning
            // unique_ptr moves, not the unit.
            TFitUnit* host = units.emplace_back(std::make_unique<TFitUnit>(id, core, QStringLiteral("Core"))).get();
            ++id;
            for (int s = 0; s < CardsPerCore; ++s) {
                TFitUnit* slotted = units.emplace_back(std::make_unique<TFitUnit>(id, card, QStringLiteral("Card"))).get();
                ++id;
                slotted->distance = 1;
                links.emplace_back(host, Slots[s], slotted, 1);
            }
        }
    }
    // Loads a new fitter with pointers to the shared units and links. The caller ends its life
    // with DeleteFitter and its ID.
    THWFitter* NewFitter()
    {
        auto* fitter = dynamic_cast<THWFitter*>(db->CreateFitter(QStringLiteral("HWFtr_Bench")));
        for (const auto& unit : units)
            fitter->AddPart(unit.get());
        // Takes addresses inside the vector, which is filled only in the constructor, so they
        // don't move afterwards.
        for (const THWConfigConnect& link : links)
            fitter->AddConnection(&link);
        return fitter;
    }

    // Declared first and so destroyed last, after the links and the units they point to.
    std::unique_ptr<THWInfoDBImpl> db;
    std::vector<std::unique_ptr<TFitUnit>> units;
    std::vector<THWConfigConnect> links;
};

TDevice& Device()
{
    // Built on the first call, which both benchmarks make before their loops, so the import is
    // never timed.
    static TDevice device;
    return device;
}

void BM_FitDeviceOf50Units(benchmark::State& state)
{
    TDevice& device = Device();
    THWFitter::SetArgumentsForTest(QStringList());
    for (auto _ : state) {
        // Creating and loading the fitter counts towards the time of a fit; only its deletion is
        // left out.
        THWFitter* fitter = device.NewFitter();
        benchmark::DoNotOptimize(fitter->DoFit(false));
        state.PauseTiming();
        device.db->DeleteFitter(fitter->GetID());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    // 10 cores x (1 + 4 cards) = 50.
    state.counters["units"] = double(device.units.size());
}
BENCHMARK(BM_FitDeviceOf50Units)->Unit(benchmark::kMicrosecond);

void BM_Yardstick_OneConditionPerUnit(benchmark::State& state)
{
    TDevice& device = Device();
    THWFitter* fitter = device.NewFitter();
    fitter->DoFit(false);
    // The pointers come from the fitter, so it is deleted only after the loop.
    std::vector<THWFitPart*> parts(fitter->PartOrder().begin(), fitter->PartOrder().end());
    const QString condition = QStringLiteral("$DSP LT 0");
    for (auto _ : state)
        for (THWFitPart* part : parts)
            benchmark::DoNotOptimize(TStringParser::Evaluate(part, condition, QString(), 0x02000000));
    // One item is a pass over all parts, not one condition, so the rate compares directly with
    // fits per second.
    state.SetItemsProcessed(state.iterations());
    device.db->DeleteFitter(fitter->GetID());
}
BENCHMARK(BM_Yardstick_OneConditionPerUnit)->Unit(benchmark::kMicrosecond);

} // namespace
