// Connecting and disconnecting every network port of a 64-unit device (each
// cable stored on both ends, checked against the seed database's interface
// rules), beside the yardstick of inserting and erasing as many entries in a
// plain ordered map.
#include "NetDevice.h"
#include "IOUnit.h"
#include "KRClasses.h"
#include "KRObjectVec.h"
#include "KRProject.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "BOBaseVector.h"
#include "QuorData.h"
#include "QuorTestPaths.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

constexpr quint32 Units = 64;

struct TNetwork
{
    TNetwork()
    {
        InitQuorData();
        RegisterKRClasses();
        Hwinfo_ns::RegisterHWInfoClasses();
        db = std::make_unique<Hwinfo_ns::THWInfoDBImpl>();
        Hwinfo_ns::SetHWInfoDB(db.get());
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        Hwinfo_ns::TXMLImport import(root, QStringLiteral(QUOR_SEED_WORKING_FOLDER));
        import.Import();
        db->SetActiveDataSet(root->GetID());
        project = std::make_unique<TKRProject>(nullptr, 0, nullptr);
        IBOBaseVector* devices = project->GetNetDevices();
        device = new TNetDevice(devices->GetBlockObject());
        device->SetID(9, 1);
        devices->InsertElem(quint32(-1), device, false);
        const quint32 type = quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_MAPPED_UNIT")).Value);
        const quint32 mode = 0;
        // Numbered first: each unit's type then builds its sub-unit under the numbers after them. A
        // device made on its own holds no unit yet; one the project made holds unit 1.
        for (quint32 n = 1; n <= Units; ++n) {
            auto* held = dynamic_cast<TIOUnit*>(device->GetUnit(n));
            units.push_back(held ? held : device->AddUnit(n));
        }
        for (TIOUnit* unit : units)
            unit->SetPartType(type, &mode, nullptr, nullptr);
    }
    std::unique_ptr<Hwinfo_ns::THWInfoDBImpl> db;
    std::unique_ptr<TKRProject> project;
    TNetDevice* device = nullptr;
    std::vector<TIOUnit*> units;
};

TNetwork& Network()
{
    static TNetwork network;
    return network;
}

// Unit n's ports 5 and 3 go to ports 1 and 6 of the next unit (a ring): two cables per unit.
void BM_ConnectDisconnectEveryPort(benchmark::State& state)
{
    TNetwork& net = Network();
    std::size_t cables = 0;
    for (auto _ : state) {
        cables = 0;
        for (quint32 i = 0; i < Units; ++i) {
            TIOUnit* next = net.units[(i + 1) % Units];
            cables += net.units[i]->ConnectPart(5, next, 1, false);
            cables += net.units[i]->ConnectPart(3, next, 6, false);
        }
        for (TIOUnit* unit : net.units) {
            unit->DisconnectPort(5);
            unit->DisconnectPort(3);
        }
    }
    state.counters["units"] = double(Units);
    state.counters["cables"] = double(cables);
    state.counters["per_connection"] =
        benchmark::Counter(double(cables) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConnectDisconnectEveryPort)->Unit(benchmark::kMicrosecond);

// Yardstick: the same number of both-ended records in an ordered map, added and removed.
void BM_YardstickOrderedMap(benchmark::State& state)
{
    std::size_t cables = 0;
    for (auto _ : state) {
        std::map<std::pair<quint32, quint32>, std::pair<quint32, quint32>> ends;
        cables = 0;
        for (quint32 i = 0; i < Units; ++i) {
            const quint32 next = (i + 1) % Units + 1;
            ends[{i + 1, 5}] = {next, 1};
            ends[{next, 1}] = {i + 1, 5};
            ends[{i + 1, 3}] = {next, 6};
            ends[{next, 6}] = {i + 1, 3};
            cables += 2;
        }
        for (auto it = ends.begin(); it != ends.end();)
            it = ends.erase(it);
        benchmark::DoNotOptimize(ends);
    }
    state.counters["per_connection"] =
        benchmark::Counter(double(cables) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_YardstickOrderedMap)->Unit(benchmark::kMicrosecond);

} // namespace

