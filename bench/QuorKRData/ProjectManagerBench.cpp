// Saving, opening and closing a project through the project manager, as a
// user does: network devices on the seed database under xml/, each with 256
// fader channels (the seed controller's limit), a pot each, its balance pots and IO units of the
// seed parts (fader and key strips, IO boxes). Every row also times, in the same
// moments, what the data core alone does with as many bytes: a generic tree
// of block objects written and read in the project file's format (flags
// 0x42, compressed root) and destroyed, and zlib's level-1 deflate and
// inflate of the project's bytes before compression.
//
// Counters (milliseconds per round, medians over the repetitions):
//   save_ms, read_ms (BeginOpenProject), validate_ms (FinishOpenProject),
//   open_ms (the two), close_ms (CloseProject);
//   core_write_ms, core_read_ms, core_destroy_ms, deflate1_ms, inflate_ms;
//   x_save = save / core write, x_open = open / core read,
//   x_close = close / core destruction of as many objects as the project holds;
//   us_open_per_channel: open time per fader channel (compare 1, 4 and 16 devices);
//   objects: block objects made by one open, objects_read and objects_validate
//   those made by each half.
#include "ProjectBenchSupport.h"
#include "SeedBenchSupport.h"
#include "../QuorData/BenchLeafTree.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IOUnit.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"

#include "BOBaseVector.h"
#include "BOVector.h"
#include "BlockFilterBase.h"
#include "BlockFilterBinary32.h"
#include "BlockObject.h"
#include "InstanceRegistry.h"
#include "QuorMemoryStream.h"
#include "TQuorInfoFormatter.h"

#include "HWInfoClasses.h"
#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Krd_ns;
using namespace Bo_ns;

namespace {

constexpr int FaderChannelsPerDevice = 256;
// Unit 1 is the device's own; the others take these seed parts in turn.
constexpr int FurtherUnitsPerDevice = 16;
const char* const UnitParts[] = {"PT_SEED_FADER_STRIP", "PT_SEED_KEY_STRIP", "PT_SEED_IO_BOX", "PT_SEED_ANALOG_IO"};
constexpr quint16 ProjectFlags = 0x42;

using TClock = std::chrono::steady_clock;

double Seconds(const TClock::time_point& since)
{
    return std::chrono::duration<double>(TClock::now() - since).count();
}

quint32 PartType(const char* name)
{
    return quint32(Hwinfo_ns::GetHWInfoDB()->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
}

// A network device with its fader channels, pots and IO units, made through the device interface;
// what failed, or empty.
std::string AddStudio(TKRProjectManager& manager, int number)
{
    IBaseDevice* device = manager.AddDevice(7, nullptr);
    if (!device)
        return "no network device was added";
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio %1").arg(number));
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    if (!audio)
        return "the device has no audio system";
    audio->CreateBalancePots();
    // As many as asked for, up to the device's limit ("RESOURCE.MAX_FADER_CHS").
    for (int i = 0; i < FaderChannelsPerDevice; ++i) {
        TFaderCh* channel = audio->InsertFaderCh(0);
        if (!channel)
            break;
        channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
    }
    if (!device->GetFaderChList() || device->GetFaderChList()->Size() == 0)
        return "no fader channel was inserted";
    const quint32 mode = 0;
    for (int i = 0; i < FurtherUnitsPerDevice; ++i) {
        IIOUnit* unit = device->InsertIOUnit(false);
        if (!unit)
            return "no IO unit was inserted";
        const char* part = UnitParts[i % std::size(UnitParts)];
        if (!unit->SetPartType(PartType(part), &mode, nullptr, nullptr))
            return std::string("an IO unit did not take the part ") + part;
    }
    return {};
}

// The fader channels of the active project's devices.
int FaderChannelsOf(TKRProjectManager& manager)
{
    int count = 0;
    IBOBaseVector* devices = manager.GetActive()->GetNetDevices();
    for (quint32 i = 0; i < devices->Size(); ++i)
        if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
            if (IBOBaseVector* channels = device->GetFaderChList())
                count += int(channels->Size());
    return count;
}

// The bytes of a project file's compressed root, inflated: the first zlib stream after the headers.
QByteArray InflatedRoot(const QByteArray& file)
{
    for (qsizetype start = TKRProjectFile::StreamHeaderSize; start + 2 < file.size() && start < 256; ++start) {
        if (uchar(file[start]) != 0x78)
            continue;
        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            return {};
        QByteArray out;
        char buffer[65536];
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData() + start));
        zs.avail_in = uInt(file.size() - start);
        int rc = Z_OK;
        while (rc == Z_OK) {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            rc = inflate(&zs, Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        }
        inflateEnd(&zs);
        if (rc == Z_STREAM_END && out.size() > 1000)
            return out;
    }
    return {};
}

// ---- the data core's generic tree of the same size ------------------------------

// Compressed root, as a project file's.
class TGenericTree : public benchtree::TBenchLeafTree
{
public:
    TGenericTree() { SetBlockOptions(0x02); }
};

// A leaf's block in the 32-bit format: a 12-byte header and 24 bytes of values.
constexpr int GenericLeafBytes = 36;

qint16 WriteGeneric(TGenericTree& tree, QByteArray& out)
{
    TQuorMemoryStream stream(8192);
    const qint16 status = TBinaryFilter32(&stream, ProjectFlags, nullptr).Write(u"GEN", &tree);
    out = QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    return status;
}

// ---- the project, built once per device count ----------------------------------

struct TBuiltProject
{
    explicit TBuiltProject(int devices)
    {
        EnsureSeedDatabase();
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        manager->NewProject(0);
        for (int n = 1; n <= devices; ++n)
            if (const std::string failed = AddStudio(*manager, n); !failed.empty())
                throw std::runtime_error(failed);
        fileName = dir.filePath(QStringLiteral("studio.dvb"));
        if (!manager->SaveProject(fileName, false, false, false))
            throw std::runtime_error("the project was not saved");
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            fileBytes = file.readAll();
        plain = InflatedRoot(fileBytes);
        if (plain.isEmpty())
            throw std::runtime_error("the project file's root did not inflate");
        // The project of every round is one read from its file.
        if (!Open())
            throw std::runtime_error("the project did not open");
        faderChannels = FaderChannelsOf(*manager);
        generic.Fill(int(plain.size() / GenericLeafBytes));
        WriteGeneric(generic, genericBytes);
    }
    bool Open()
    {
        manager->CloseProject();
        const quint64 before = internal::LastSerial();
        if (!manager->BeginOpenProject(fileName)) {
            manager->DiscardOpenProject();
            return false;
        }
        const quint64 read = internal::LastSerial();
        manager->FinishOpenProject(0);
        objectsRead = read - before;
        objectsValidate = internal::LastSerial() - read;
        return manager->GetActive() != nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<TKRProjectManager> manager;
    QString fileName;
    QByteArray fileBytes;
    QByteArray plain;
    int faderChannels = 0;
    quint64 objectsRead = 0;
    quint64 objectsValidate = 0;
    TGenericTree generic;
    QByteArray genericBytes;
};

// The projects built so far. Closed in main before the process ends: left to the statics' end, a
// project would outlive the class and type statics that its parts start on first use and reach
// again as they are destroyed.
std::map<int, std::unique_ptr<TBuiltProject>>& BuiltProjects()
{
    static std::map<int, std::unique_ptr<TBuiltProject>> built;
    return built;
}

TBuiltProject& Built(int devices)
{
    auto& slot = BuiltProjects()[devices];
    if (!slot)
        slot = std::make_unique<TBuiltProject>(devices);
    return *slot;
}

struct TTimes
{
    double save = 0, read = 0, validate = 0, close = 0;
    double coreWrite = 0, coreRead = 0, coreDestroy = 0, deflate = 0, inflate = 0;
};

void BM_ProjectManager(benchmark::State& state)
{
    const int devices = int(state.range(0));
    TBuiltProject* built = nullptr;
    try {
        built = &Built(devices);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    TKRProjectManager& manager = *built->manager;
    TGenericTree readBack;
    TQuorMemoryStream genericStream(8192);
    genericStream.write(built->genericBytes);
    std::vector<Bytef> deflated(compressBound(uLong(built->plain.size())));
    std::vector<Bytef> inflated(size_t(built->plain.size()));
    TTimes t;
    for (auto _ : state) {
        double round = 0;
        auto start = TClock::now();
        if (!manager.SaveProject(built->fileName, false, false, false))
            state.SkipWithError("save failed");
        const double save = Seconds(start);
        start = TClock::now();
        manager.CloseProject();
        const double close = Seconds(start);
        start = TClock::now();
        if (!manager.BeginOpenProject(built->fileName)) {
            manager.DiscardOpenProject();
            state.SkipWithError("open failed");
            break;
        }
        const double read = Seconds(start);
        start = TClock::now();
        manager.FinishOpenProject(0);
        const double validate = Seconds(start);
        round = save + close + read + validate;
        t.save += save;
        t.close += close;
        t.read += read;
        t.validate += validate;

        // The data core's yardsticks of the same moment.
        QByteArray written;
        start = TClock::now();
        WriteGeneric(built->generic, written);
        t.coreWrite += Seconds(start);
        start = TClock::now();
        genericStream.seek(0);
        if (TBinaryFilter32(&genericStream, ProjectFlags, nullptr).Read(u"GEN", &readBack) >= iosError)
            state.SkipWithError("the generic tree did not read");
        t.coreRead += Seconds(start);
        start = TClock::now();
        readBack.leaves.ClearWithoutNotify();
        t.coreDestroy += Seconds(start);
        uLongf length = uLongf(deflated.size());
        start = TClock::now();
        compress2(deflated.data(), &length, reinterpret_cast<const Bytef*>(built->plain.constData()),
                  uLong(built->plain.size()), 1);
        t.deflate += Seconds(start);
        uLongf back = uLongf(inflated.size());
        start = TClock::now();
        uncompress(inflated.data(), &back, deflated.data(), length);
        t.inflate += Seconds(start);
        state.SetIterationTime(round);
    }
    const double n = double(state.iterations());
    if (n == 0)
        return;
    const auto ms = [n](double seconds) { return 1e3 * seconds / n; };
    state.counters["save_ms"] = ms(t.save);
    state.counters["read_ms"] = ms(t.read);
    state.counters["validate_ms"] = ms(t.validate);
    state.counters["open_ms"] = ms(t.read + t.validate);
    state.counters["close_ms"] = ms(t.close);
    state.counters["core_write_ms"] = ms(t.coreWrite);
    state.counters["core_read_ms"] = ms(t.coreRead);
    state.counters["core_destroy_ms"] = ms(t.coreDestroy);
    state.counters["deflate1_ms"] = ms(t.deflate);
    state.counters["inflate_ms"] = ms(t.inflate);
    state.counters["x_save"] = t.save / t.coreWrite;
    state.counters["x_open"] = (t.read + t.validate) / t.coreRead;
    // The generic tree's destruction scaled to as many objects as the project holds.
    const double objects = double(built->objectsRead + built->objectsValidate);
    const double leaves = double(built->generic.leaves.Size());
    state.counters["x_close"] = t.close / (t.coreDestroy * objects / leaves);
    state.counters["us_open_per_channel"] = 1e6 * (t.read + t.validate) / n / built->faderChannels;
    state.counters["fader_channels"] = built->faderChannels;
    state.counters["objects"] = objects;
    state.counters["objects_read"] = double(built->objectsRead);
    state.counters["objects_validate"] = double(built->objectsValidate);
    state.counters["generic_leaves"] = leaves;
    state.counters["file_KB"] = double(built->fileBytes.size()) / 1024;
    state.counters["plain_KB"] = double(built->plain.size()) / 1024;
}

// Each registration runs its rounds on one project; open dominates, hence few rounds for the large one.
BENCHMARK(BM_ProjectManager)
    ->ArgName("devices")
    ->Arg(1)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectManager)
    ->ArgName("devices")
    ->Arg(4)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectManager)
    ->ArgName("devices")
    ->Arg(16)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BuiltProjects().clear();
    return 0;
}
