// The main window's project tree over a project of 16 network devices of the seed database (each
// with fader channels and IO units of the seed parts), as a user meets it: every node expanded and
// its rows read as a view paints them (text and icon), then a device renamed elsewhere and the tree
// told so, as the program tells it, and its rows read again. Beside it, in the same rounds, the
// yardstick: a QStandardItemModel holding the same rows (the same texts, icons and tree shape) in a
// view of the same kind, expanded and read, the renamed row's text set and the rows read again.
//
// Each round starts both from a view and tree made anew (outside the time), so every node is made
// and filled within the round. Counters: tree_ms, standard_ms (per round), rows (the rows of the
// expanded tree), x_standard = project tree / QStandardItemModel of the same round.
#include "FakeKR5App.h"

#include "KRVisualizerFactory.h"
#include "TCtrlKRProjectTree.h"

#include "ControlTypes.h"
#include "RegisterCtrlTypes.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "../QuorKRData/SeedBenchSupport.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QIcon>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Krd_ns;

namespace {

constexpr int Devices = 16;
constexpr int FaderChannelsPerDevice = 64;
const char* const UnitParts[] = {"PT_SEED_FADER_STRIP", "PT_SEED_KEY_STRIP", "PT_SEED_IO_BOX", "PT_SEED_ANALOG_IO"};

using TClock = std::chrono::steady_clock;

double Seconds(const TClock::time_point& since)
{
    return std::chrono::duration<double>(TClock::now() - since).count();
}

quint32 PartType(const char* name)
{
    return quint32(Hwinfo_ns::GetHWInfoDB()->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
}

// What a view asks of every row it shows: the children, the text and the icon. Answers the rows.
int ReadRows(QAbstractItemModel& model, const QModelIndex& parent, QString& last)
{
    int rows = 0;
    const int count = model.rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        last = model.data(index, Qt::DisplayRole).toString();
        benchmark::DoNotOptimize(model.data(index, Qt::DecorationRole));
        ++rows;
        if (model.hasChildren(index))
            rows += ReadRows(model, index, last);
    }
    return rows;
}

// The same rows, texts and icons in a plain model.
void CopyRows(QAbstractItemModel& from, const QModelIndex& parent, QStandardItem* into)
{
    for (int row = 0; row < from.rowCount(parent); ++row) {
        const QModelIndex index = from.index(row, 0, parent);
        auto* item = new QStandardItem(from.data(index, Qt::DisplayRole).toString());
        item->setData(from.data(index, Qt::DecorationRole), Qt::DecorationRole);
        into->appendRow(item);
        CopyRows(from, index, item);
    }
}

QStandardItem* FindItem(QStandardItem* parent, const QString& text)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* child = parent->child(row);
        if (child->text() == text)
            return child;
        if (QStandardItem* found = FindItem(child, text))
            return found;
    }
    return nullptr;
}

struct TProject
{
    TProject()
    {
        EnsureSeedDatabase();
        RegisterControlTypes();
        RegisterCtrlTypes();
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        if (!manager->NewProject(0))
            throw std::runtime_error("no new project");
        app.manager = manager.get();
        app.project = manager->GetActive();
        app.root = manager->GetActive();
        const quint32 mode = 0;
        for (int n = 1; n <= Devices; ++n) {
            IBaseDevice* device = manager->AddDevice(7, nullptr);
            if (!device)
                throw std::runtime_error("no network device was added");
            device->AsKRO()->AsBO()->SetID(63 + quint32(n), 1);
            device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio %1").arg(n));
            if (auto* audio = dynamic_cast<TAudio*>(device->GetAudio())) {
                audio->CreateBalancePots();
                for (int i = 0; i < FaderChannelsPerDevice; ++i)
                    if (TFaderCh* channel = audio->InsertFaderCh(0))
                        channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
            }
            for (const char* part : UnitParts)
                if (IIOUnit* unit = device->InsertIOUnit(false))
                    unit->SetPartType(PartType(part), &mode, nullptr, nullptr);
        }
        SetVisualizerFactory(&CreateKRVisualizer);
    }
    ~TProject()
    {
        SetVisualizerFactory({});
        manager.reset();
        UnregisterControlTypes();
    }
    IBaseDevice* Device(int index) const
    {
        return dynamic_cast<IBaseDevice*>(manager->GetActive()->GetAllDevices()->GetByIndex(quint32(index)));
    }

    krlogictest::TFakeKR5App app;
    std::unique_ptr<TKRProjectManager> manager;
};

// The tree as the main window makes it, over the project.
struct TTree
{
    explicit TTree(TProject& project)
    {
        view.resize(360, 800);
        TQuorEditCtrlBaseInit init;
        init.Control = &view;
        controller = std::make_unique<TCtrlKRProjectTree>(nullptr, &init);
        controller->Initialize();
        controller->SetEditMode(cmEdit);
        controller->SetContext(project.manager->GetActive()->AsKRO()->AsBO(), true, nullptr);
    }
    TVTFilterableStringTree view;
    std::unique_ptr<TCtrlKRProjectTree> controller;
};

void BM_ProjectTree(benchmark::State& state)
{
    int argc = 1;
    char name[] = "ProjectTreeBench";
    char* argv[] = {name, nullptr};
    // Headless unless the caller gives a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qApp)
        new QApplication(argc, argv);
    std::unique_ptr<TProject> project;
    try {
        project = std::make_unique<TProject>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    double treeSeconds = 0, standardSeconds = 0;
    int rows = 0;
    int round = 0;
    for (auto _ : state) {
        IBaseDevice* renamed = project->Device(round % Devices);
        const QString label = QStringLiteral("Renamed %1").arg(++round);
        const QString oldLabel = renamed->AsKRO()->GetLabelValue()->GetText();

        // The program's tree.
        auto tree = std::make_unique<TTree>(*project);
        QAbstractItemModel* model = tree->view.model();
        QString last;
        auto start = TClock::now();
        tree->view.expandAll();
        rows = ReadRows(*model, QModelIndex(), last);
        // Renamed elsewhere, and the tree told so, as the program's edits tell it.
        const QString before = renamed->AsKRO()->GetDisplayName();
        renamed->AsKRO()->GetLabelValue()->SetText(label);
        tree->controller->GetHandle()->send(TCtrlKRProjectTree::kMsgProjectNotification, 0,
                                            intptr_t(dynamic_cast<Bo_ns::IQuorClass*>(renamed->AsKRO())));
        const int again = ReadRows(*model, QModelIndex(), last);
        treeSeconds += Seconds(start);
        const QString after = renamed->AsKRO()->GetDisplayName();

        // The same rows in a plain model, made outside the time.
        QStandardItemModel standard;
        CopyRows(*model, QModelIndex(), standard.invisibleRootItem());
        tree.reset();
        renamed->AsKRO()->GetLabelValue()->SetText(oldLabel);
        QTreeView view;
        view.resize(360, 800);
        start = TClock::now();
        view.setModel(&standard);
        view.expandAll();
        ReadRows(standard, QModelIndex(), last);
        QStandardItem* item = FindItem(standard.invisibleRootItem(), after);
        if (item)
            item->setText(before);
        ReadRows(standard, QModelIndex(), last);
        standardSeconds += Seconds(start);
        if (again != rows || !item) {
            state.SkipWithError("the tree's rows changed with the rename, or the renamed row was not found");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["tree_ms"] = 1e3 * treeSeconds / n;
    state.counters["standard_ms"] = 1e3 * standardSeconds / n;
    state.counters["rows"] = rows;
    state.counters["x_standard"] = treeSeconds / standardSeconds;
}

BENCHMARK(BM_ProjectTree)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
