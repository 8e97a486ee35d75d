// The audio and logic ID view over a project of the seed database: the logic and pot range lists
// with their gap rows, the source lists, what the modes show, the audio ranges per device, the
// relocation of a device's logic provider with its references, and the main window's handling.
#include "LogicFixture.h"

#include "AudioIDProvider.h"
#include "TCtrlItemIDProviderTree.h"
#include "BOBaseVector.h"
#include "BaseDevice.h"
#include "IAllocProvider.h"
#include "ItemRegister.h"
#include "IItemIDProvider.h"
#include "IQuorItemIDDef.h"
#include "ObjectIDSchema.h"
#include "IBaseDevice.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "LogicProviderID.h"
#include "NetDevice.h"
#include "PotID.h"
#include "PotProviderID.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "TLogicIDsViewFrm.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "TVTFilterableStringTree.h"
#include "TempRegistry.h"
#include "WindowScreenshot.h"

#include <QRegularExpression>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using krtest::TLogicOwner;
using krtest::TLogicRefHolder;

namespace {

constexpr quint32 kPlainDeviceID = Krd_ns::TBaseDevice::FirstDeviceNumber + 20;

// The cells of every root row of a list, read through its model.
std::vector<QStringList> Rows(TVTFilterableStringTree* list)
{
    std::vector<QStringList> rows;
    QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows.push_back(cells);
    }
    return rows;
}

QStringList Headers(TVTFilterableStringTree* list)
{
    QStringList captions;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        captions << list->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

// The rows of one device in a list whose first column names the device.
std::vector<QStringList> RowsOf(TVTFilterableStringTree* list, const QString& device)
{
    std::vector<QStringList> rows;
    for (const QStringList& row : Rows(list))
        if (row[0] == device)
            rows.push_back(row);
    return rows;
}

// A device that lists audio providers the test picks (of another device), in place of its own.
class TListedAudioDevice : public Krd_ns::TBaseDevice
{
public:
    using Krd_ns::TBaseDevice::TBaseDevice;
    const std::vector<Krd_ns::IAudioIDProvider*>* GetAudioIDProviderList() override { return &listed; }
    std::vector<Krd_ns::IAudioIDProvider*> listed;
};

// The message forms, recorded instead of shown.
class TMessageLog
{
public:
    TMessageLog() : m_old(Quorinfo_ns::MessagePresenter())
    {
        Quorinfo_ns::TQuorMessagePresenter presenter = m_old;
        presenter.ShowForm = [this](int, const QString& text, uint32_t, const QString&) {
            texts << text;
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    ~TMessageLog() { Quorinfo_ns::SetMessagePresenter(m_old); }
    QStringList texts;

private:
    Quorinfo_ns::TQuorMessagePresenter m_old;
};

// The main window started on a new project of the seed database, the ID view made as the program
// entry makes it, and a plain device without hardware whose logic ranges the tests lay out.
class LogicIDsView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        oldMode = app->GetQuorMode();
        view = new TLogicIDsViewFrm;
        oldQuery = TLogicIDsViewFrm::InputQuery();
        TLogicIDsViewFrm::InputQuery() = [this](const QString& caption, const QString& prompt, QString& text) {
            asked << caption << prompt << text;
            if (!answer)
                return false;
            text = *answer;
            return true;
        };
        form->FileNewExecute();
        project = app->GetProjManager()->GetActive();
        ASSERT_TRUE(project);
        plain = new Krd_ns::TBaseDevice(project->GetAllDevices()->GetBlockObject());
        plain->SetID(kPlainDeviceID, Bo_ns::sidNormal);
        plain->GetLabelValue()->SetText(QStringLiteral("Plain"));
        project->GetAllDevices()->InsertElem(Bo_ns::BO_END_POS, plain, false);
        ASSERT_TRUE(plain->GetAllocatedLogicRanges().empty());
    }
    void TearDown() override
    {
        // The providers and references of the tests leave before their project.
        providers.clear();
        holders.clear();
        owners.clear();
        TLogicIDsViewFrm::InputQuery() = oldQuery;
        app->SetQuorMode(oldMode);
        form->StopKorrin();
        form.reset();
    }
    // A range of count addresses of the plain device moved to base; a source when registered.
    Krd_ns::TLogicProviderID* AddRange(quint16 base, quint16 count, bool registered = false,
                                       Bo_ns::IBlockObject* parent = nullptr)
    {
        owners.push_back(std::make_unique<TLogicOwner>(parent ? parent : plain, quint32(owners.size() + 1)));
        providers.push_back(
            std::make_unique<Krd_ns::TLogicProviderID>(owners.back().get(), 2, count, registered, nullptr));
        Krd_ns::TLogicProviderID* provider = providers.back().get();
        if (base)
            provider->SetBase(base, false, false);
        return provider;
    }
    TLogicRefHolder* AddHolder(quint32 value)
    {
        holders.push_back(std::make_unique<TLogicRefHolder>(plain, quint32(holders.size() + 100)));
        holders.back()->source.SetValue(value);
        return holders.back().get();
    }
    void Refresh(int mode, int page = TLogicIDsViewFrm::PageLogic)
    {
        app->SetQuorMode(mode);
        view->RefreshActnExecute(page);
    }
    QString PlainName() const { return plain->GetDisplayName(); }
    // The rows of the plain device's logic ranges as "base/range" ("gap:base/range" for a gap).
    QStringList PlainRanges()
    {
        QStringList cells;
        for (const QStringList& row : RowsOf(view->VSTLIDRanges, PlainName()))
            cells << (row[1] == "-- not used --" ? "gap:" : "") + row[2] + "/" + row[3];
        return cells;
    }
    // Selects the row of the logic ranges whose base is the text, of the plain device.
    bool SelectRange(const QString& base)
    {
        QAbstractItemModel* model = view->VSTLIDRanges->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data() == PlainName() && model->index(r, 2).data() == base) {
                view->VSTLIDRanges->selectionModel()->select(
                    model->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return true;
            }
        return false;
    }

    TempRegistry registry;
    std::unique_ptr<TKRMainForm> form;
    TKR5App* app = nullptr;
    int oldMode = 0;
    QPointer<TLogicIDsViewFrm> view;
    TLogicIDsViewFrm::TInputQuery oldQuery;
    std::optional<QString> answer;
    QStringList asked;
    Krd_ns::TKRProject* project = nullptr;
    Krd_ns::TBaseDevice* plain = nullptr;
    std::vector<std::unique_ptr<TLogicOwner>> owners;
    std::vector<std::unique_ptr<TLogicRefHolder>> holders;
    std::vector<std::unique_ptr<Krd_ns::TLogicProviderID>> providers;
};

} // namespace

TEST_F(LogicIDsView, TheFormHasItsCaptionPagesAndColumns)
{
    EXPECT_EQ(view->objectName(), "TLogicIDsViewFrm");
    EXPECT_EQ(view->windowTitle(), "Audio and Logic IDs View");
    QStringList pages;
    for (int i = 0; i < view->PageControl1->count(); ++i)
        pages << view->PageControl1->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Logic", "Audio Sources", "Audio Sinks", "Potentiometer", "IDProvider"}));
    const QStringList ranges{"Device", "Type", "Base", "Range"};
    const QStringList sources{"Device", "Type", "Base", "Offset", "Addr", "Value", "Caption"};
    EXPECT_EQ(Headers(view->VSTLIDRanges), ranges);
    EXPECT_EQ(Headers(view->VSTLIDs), sources);
    EXPECT_EQ(Headers(view->VSTPIDRanges), ranges);
    EXPECT_EQ(Headers(view->VSTPIDs), sources);
    EXPECT_EQ(Headers(view->VSTInputAPIDRanges), ranges);
    EXPECT_EQ(Headers(view->VSTInputAPIDs), (QStringList{"Device", "Type", "Address", "Name"}));
    EXPECT_EQ(Headers(view->VSTOutputAPIDs), (QStringList{"Device", "Type", "Address", "Name"}));
    EXPECT_EQ(Headers(view->VST_IDProvider), (QStringList{"Key", "Value"}));
    EXPECT_EQ(view->RefreshActn->text(), "Refresh");
    EXPECT_EQ(view->OnTopActn->text(), "Stay on Top");
    EXPECT_EQ(view->CloseActn->text(), "Close Window");
    EXPECT_EQ(view->RelocateLogicActn->text(), "Relocate...");
}

// "Stay on Top" switches the window's style and keeps its button down while on top; "Close Window"
// closes the window.
TEST_F(LogicIDsView, StayOnTopTogglesAndCloseClosesTheWindow)
{
    view->show();
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        view->OnTopActn->trigger();
        EXPECT_EQ(bool(view->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(view->ToolButton2->isChecked(), onTop);
        EXPECT_TRUE(view->isVisible());
    }
    view->CloseActn->trigger();
    EXPECT_FALSE(view->isVisible());
}

// Free stretches of two or more addresses before a range are rows of their own; the first starts
// at address 1.
TEST_F(LogicIDsView, GapRowsStandBeforeRangesThatLeaveTwoOrMoreAddresses)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<quint16, quint16>> ranges; // base, count
        QStringList rows;
    } const cases[] = {
        {"a first range at 3", {{3, 4}}, {"gap:1/2", "3/4"}},
        {"a first range at 2", {{2, 4}}, {"2/4"}},
        {"a first range at 1", {{1, 4}}, {"1/4"}},
        {"one address between two ranges", {{1, 4}, {6, 2}}, {"1/4", "6/2"}},
        {"touching ranges", {{1, 4}, {5, 2}}, {"1/4", "5/2"}},
        {"gaps before and between", {{10, 5}, {20, 1}}, {"gap:1/9", "10/5", "gap:15/5", "20/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        providers.clear();
        owners.clear();
        // Laid out from the back, so that no range takes another's place first.
        for (auto it = c.ranges.rbegin(); it != c.ranges.rend(); ++it)
            AddRange(it->first, it->second);
        Refresh(1);
        EXPECT_EQ(PlainRanges(), c.rows);
        for (const QStringList& row : RowsOf(view->VSTLIDRanges, PlainName()))
            if (row[1] != "-- not used --") {
                EXPECT_EQ(row[1], "Card GPI");
            }
    }
}

// A click on a column's caption orders the rows by it, numbers by value, a second click the other
// way; the ranges keep their providers, so that a relocation still finds its own. Typed text
// filters the rows; a refresh clears the filter and keeps the order.
TEST_F(LogicIDsView, HeaderClicksSortTheRowsAndTypingFiltersThem)
{
    for (quint16 base : {40, 9, 100})
        AddRange(base, 1);
    Refresh(1);
    const auto bases = [this] {
        QStringList out;
        for (const QStringList& row : RowsOf(view->VSTLIDRanges, PlainName()))
            if (row[1] != "-- not used --")
                out << row[2];
        return out;
    };
    ASSERT_EQ(bases(), (QStringList{"9", "40", "100"}));
    QHeaderView* header = view->VSTLIDRanges->header();
    EXPECT_TRUE(header->isSortIndicatorShown());
    header->setSortIndicator(2, Qt::DescendingOrder);
    EXPECT_EQ(bases(), (QStringList{"100", "40", "9"}));
    header->setSortIndicator(2, Qt::AscendingOrder);
    EXPECT_EQ(bases(), (QStringList{"9", "40", "100"}));
    header->setSortIndicator(2, Qt::DescendingOrder);
    ASSERT_TRUE(SelectRange(QStringLiteral("40")));
    EXPECT_TRUE(view->RelocateLogicUpdate());

    QAbstractItemModel* model = view->VSTLIDRanges->model();
    const auto shownBases = [&] {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            if (!view->VSTLIDRanges->isRowHidden(r, {}) && model->index(r, 0).data() == PlainName() &&
                model->index(r, 1).data() != "-- not used --")
                out << model->index(r, 2).data().toString();
        return out;
    };
    view->VSTLIDRanges->SetFilterText(QStringLiteral("10"));
    EXPECT_EQ(shownBases(), (QStringList{"100"}));
    Refresh(1);
    EXPECT_EQ(view->VSTLIDRanges->FilterText(), QString());
    EXPECT_EQ(bases(), (QStringList{"100", "40", "9"}));
    EXPECT_EQ(shownBases(), (QStringList{"100", "40", "9"}));
}

// Mode 0 hides the range panels and the global ranges; the global sources stay; the IDProvider
// page shows only in mode 3.
TEST_F(LogicIDsView, TheModesDecideWhatIsShown)
{
    AddRange(5, 2);
    Krd_ns::IAllocProvider* global = project->AsAllocProvider();
    ASSERT_TRUE(global);
    ASSERT_FALSE(global->GetRegisteredLogicProviders().empty()) << "the seed project has global logic sources";
    ASSERT_FALSE(global->GetAllocatedLogicRanges().empty()) << "and global ranges";
    view->show();
    struct Case
    {
        int mode;
        bool panels, globalRanges, idPage;
    } const cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, true, false}, {3, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        app->SetQuorMode(c.mode);
        delete view.data();
        view = new TLogicIDsViewFrm;
        view->show();
        view->RefreshActnExecute(TLogicIDsViewFrm::PageLogic);
        for (QWidget* panel : {view->Panel1, view->Panel11, view->Panel10, static_cast<QWidget*>(view->GroupBox4)})
            EXPECT_EQ(!panel->isHidden(), c.panels) << panel->objectName().toStdString();
        EXPECT_EQ(view->PageControl1->isTabVisible(TLogicIDsViewFrm::PageIDProvider), c.idPage);
        EXPECT_EQ(!RowsOf(view->VSTLIDRanges, "(global)").empty(), c.globalRanges);
        EXPECT_EQ(RowsOf(view->VSTLIDs, "(global)").size(), global->GetRegisteredLogicProviders().size());
        // A device's ranges are listed in every mode.
        EXPECT_EQ(PlainRanges(), (QStringList{"gap:1/4", "5/2"}));
    }
}

// The IDProvider page lists, from the active project's item register, each item-ID definition with
// its providers under it, while the page is open; leaving the page switches its controller off.
TEST_F(LogicIDsView, TheIDProviderPageListsTheProjectsItemIDOwners)
{
    app->SetQuorMode(3);
    delete view.data();
    view = new TLogicIDsViewFrm;
    view->show();
    view->PageControl1->setCurrentIndex(TLogicIDsViewFrm::PageIDProvider);
    view->RefreshActnExecute(TLogicIDsViewFrm::PageIDProvider);
    ASSERT_TRUE(view->IsIDProviderOn());
    ASSERT_TRUE(view->IDProviderTree());
    EXPECT_EQ(view->IDProviderTree()->GetItemRegister(), project->AsIR());
    QAbstractItemModel* model = view->VST_IDProvider->model();
    ASSERT_GT(model->rowCount(), 0) << "the seed project registers item IDs";
    // Some definition has providers; each shows its ID as "0x" and upper-case hexadecimal digits.
    bool providerSeen = false;
    view->VST_IDProvider->expandAll();
    for (int r = 0; r < model->rowCount() && !providerSeen; ++r) {
        const QModelIndex definition = model->index(r, 0);
        EXPECT_FALSE(definition.data().toString().isEmpty());
        for (int p = 0; p < model->rowCount(definition); ++p) {
            const QString id = model->index(p, 1, definition).data().toString();
            EXPECT_TRUE(QRegularExpression("^0x([0-9A-F]{2})+$").match(id).hasMatch()) << id.toStdString();
            providerSeen = true;
        }
    }
    EXPECT_TRUE(providerSeen);

    view->PageControl1->setCurrentIndex(TLogicIDsViewFrm::PageLogic);
    EXPECT_FALSE(view->IsIDProviderOn());
    // Without a project the controller lists nothing.
    view->SetProject(nullptr);
    EXPECT_EQ(view->IDProviderTree()->GetItemRegister(), nullptr);
}

// The open page follows the project's item register through the application's notices: a
// provider that leaves puts the tree to sleep while it goes and is no longer listed; one that comes
// back and becomes active is listed again.
TEST_F(LogicIDsView, TheIDProviderPageFollowsTheRegistersNotices)
{
    app->SetQuorMode(3);
    delete view.data();
    view = new TLogicIDsViewFrm;
    view->show();
    view->PageControl1->setCurrentIndex(TLogicIDsViewFrm::PageIDProvider);
    view->RefreshActnExecute(TLogicIDsViewFrm::PageIDProvider);
    TCtrlItemIDProviderTree* tree = view->IDProviderTree();
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->GetEditMode(), cmEdit);
    const uint32_t before = tree->GetObjectCount(nullptr, true, false);

    // Some provider of the project's register, with its schema's key.
    auto* reg = dynamic_cast<Bo_ns::TItemRegister*>(project->AsIR());
    ASSERT_TRUE(reg);
    Bo_ns::IItemIDProvider* provider = nullptr;
    uint32_t key = 0;
    Bo_ns::TObjectsList schemas(nullptr, QStringLiteral("Schemas"));
    reg->GetSchemaList(schemas, true);
    for (const Bo_ns::TListObject& entry : schemas) {
        auto* def = entry.GetObject<Bo_ns::IQuorItemIDDef>();
        Bo_ns::TObjectsList entries(nullptr, QStringLiteral("Providers"));
        if (!def || !def->GetSchema() || reg->GetProviderEntries(def->GetSchema(), entries) == 0 || entries.Size() == 0)
            continue;
        provider = entries[0].GetObject<Bo_ns::IItemIDProvider>();
        key = def->GetSchema()->SchemaKey;
        if (provider)
            break;
    }
    ASSERT_TRUE(provider) << "the seed project registers item IDs";

    bool slept = false;
    tree->SetOnEditModeChanged([&](TQuorEditControllerBase* changed) {
        if (changed->GetEditMode() == cmSleep)
            slept = true;
    });
    reg->UnregisterProvider(key, provider);
    tree->SetOnEditModeChanged({});
    EXPECT_TRUE(slept);
    EXPECT_EQ(tree->GetEditMode(), cmEdit);
    EXPECT_LT(tree->GetObjectCount(nullptr, true, false), before);

    reg->RegisterProvider(key, provider);
    reg->NotifyProviderChanged(provider);
    EXPECT_EQ(tree->GetObjectCount(nullptr, true, false), before);
}

// Global sources carry their description in "Value" and no caption; a device's sources show the
// hexadecimal logic ID in "Value" and the description with the device in "Caption".
TEST_F(LogicIDsView, SourceRowsShowValueAndCaptionByTheirOwner)
{
    Krd_ns::TLogicProviderID* source = AddRange(7, 3, true);
    Refresh(1);
    const std::vector<QStringList> mine = RowsOf(view->VSTLIDs, PlainName());
    ASSERT_EQ(mine.size(), 1u);
    const quint32 id = source->GetLogicID().GetValue();
    EXPECT_EQ(mine[0].mid(1, 5), (QStringList{"Card GPI", "7", "0", "7", QString::asprintf("0x%08x", id)}));
    EXPECT_EQ(id & 0xFFFF, 7u);
    EXPECT_EQ(mine[0][6], source->GetDescription(true));
    EXPECT_FALSE(mine[0][6].isEmpty());

    Krd_ns::TLogicProviderList& globals = project->AsAllocProvider()->GetRegisteredLogicProviders();
    const std::vector<QStringList> global = RowsOf(view->VSTLIDs, "(global)");
    ASSERT_EQ(global.size(), globals.size());
    for (size_t i = 0; i < global.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(global[i][5], globals[i]->GetDescription(false));
        EXPECT_TRUE(global[i][6].isEmpty());
        EXPECT_FALSE(global[i][5].startsWith("0x"));
    }
}

// The pot ranges show the same gap rows, in the expert modes only; the pot sources are listed in
// every mode with their pot ID and description.
TEST_F(LogicIDsView, PotRangesShowGapsInExpertModesAndSourcesAlways)
{
    std::vector<std::unique_ptr<Krd_ns::TPotProviderID>> pots;
    // First fit from address 1: 1-3, 4-5, 6, 7-8, 9, 10, 11.
    for (const auto& [count, registered] : std::vector<std::pair<quint16, bool>>{
             {3, true}, {2, false}, {1, false}, {2, false}, {1, false}, {1, false}, {1, false}}) {
        owners.push_back(std::make_unique<TLogicOwner>(plain, quint32(owners.size() + 1)));
        pots.push_back(std::make_unique<Krd_ns::TPotProviderID>(owners.back().get(), 1, count, registered, nullptr));
    }
    ASSERT_EQ(pots[6]->GetAddress(), 11);
    // Two addresses free after 3, one after 10.
    pots[1].reset();
    pots[5].reset();
    const quint32 value = pots[0]->GetPotID().GetValue();
    struct Case
    {
        int mode;
        QStringList ranges;
    } const cases[] = {{1, {"1/3", "gap:4/2", "6/1", "7/2", "9/1", "11/1"}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Refresh(c.mode, TLogicIDsViewFrm::PagePotentiometer);
        QStringList ranges;
        for (const QStringList& row : RowsOf(view->VSTPIDRanges, PlainName())) {
            ranges << (row[1] == "-- not used --" ? "gap:" : "") + row[2] + "/" + row[3];
            if (row[1] != "-- not used --") {
                EXPECT_EQ(row[1], "Module");
            }
        }
        EXPECT_EQ(ranges, c.ranges);
        const std::vector<QStringList> sources = RowsOf(view->VSTPIDs, PlainName());
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_EQ(sources[0].mid(1, 5), (QStringList{"Module", "1", "0", "1", QString::asprintf("0x%08x", value)}));
        EXPECT_EQ(sources[0][6], pots[0]->GetDescription(0, true));
    }
    pots.clear();
}

// The relocation box and its answers: a base is taken only when the whole block is free there; the
// provider stays where it was otherwise.
TEST_F(LogicIDsView, RelocationTakesOnlyAFreeBaseWithinTheDevicesLimit)
{
    Krd_ns::TLogicProviderID* provider = AddRange(100, 16);
    AddRange(200, 4);
    const quint32 limit = plain->GetLogicAddressLimit();
    ASSERT_GT(limit, 300u);
    ASSERT_LE(limit, 0xFFFFu) << "letters would otherwise name a free address";
    struct Case
    {
        const char* name;
        std::optional<QString> answer;
        QString message;
        quint16 base;
    } const cases[] = {
        {"cancelled", std::nullopt, QString(), 100},
        {"its own range overlaps", QStringLiteral("108"), QStringLiteral("Address already in use!"), 100},
        {"it would reach into the next range", QStringLiteral("190"), QStringLiteral("Address already in use!"), 100},
        {"letters", QStringLiteral("abc"), QStringLiteral("Address is out of Range!"), 100},
        {"address 0", QStringLiteral("0"), QStringLiteral("Address is out of Range!"), 100},
        {"negative", QStringLiteral("-5"), QStringLiteral("Address is out of Range!"), 100},
        {"the limit", QString::number(limit), QStringLiteral("Address is out of Range!"), 100},
        // Cut to 16 bits, 70000 would name 4464 and 65836 the free base 300.
        {"beyond 16 bits", QStringLiteral("70000"), QStringLiteral("Address is out of Range!"), 100},
        {"a free base beyond 16 bits", QStringLiteral("65836"), QStringLiteral("Address is out of Range!"), 100},
        {"touching the next range", QStringLiteral("184"), QString(), 184},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMessageLog log;
        provider->SetBase(100, false, false);
        Refresh(1);
        answer = c.answer;
        asked.clear();
        ASSERT_TRUE(SelectRange("100"));
        ASSERT_TRUE(view->RelocateLogicUpdate());
        view->RelocateLogicActn->trigger();
        ASSERT_EQ(asked.size(), 3);
        EXPECT_EQ(asked[0], "Change LogicProvider Address");
        EXPECT_EQ(asked[1], QStringLiteral("%1 Type = Card GPI Range = 16 Current Base = 100 dec (64 hex)")
                                .arg(provider->GetDescription(true)));
        EXPECT_EQ(asked[2], "100");
        EXPECT_EQ(log.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(provider->GetBase(), c.base);
    }
}

// A free base moves the provider with every reference into its block, and the list shows the new
// base at once.
TEST_F(LogicIDsView, AFreeBaseMovesTheProviderAndItsReferences)
{
    Krd_ns::TLogicProviderID* provider = AddRange(100, 16, true);
    const quint32 device = provider->GetLogicID().GetValue() & 0xFF000000u;
    TLogicRefHolder* inside = AddHolder(device | 0x00800000u | 105u);
    TLogicRefHolder* outside = AddHolder(device | 0x00800000u | 120u);
    Refresh(1);
    answer = QStringLiteral("300");
    TMessageLog log;
    ASSERT_TRUE(SelectRange("100"));
    view->RelocateLogicActn->trigger();
    EXPECT_TRUE(log.texts.isEmpty());
    EXPECT_EQ(provider->GetBase(), 300);
    EXPECT_EQ(inside->source.GetValue(), device | 0x00800000u | 305u);
    EXPECT_EQ(outside->source.GetValue(), device | 0x00800000u | 120u);
    EXPECT_EQ(PlainRanges(), (QStringList{"gap:1/299", "300/16"}));
    const std::vector<QStringList> sources = RowsOf(view->VSTLIDs, PlainName());
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0][2], "300");
}

// The action only serves a device's range rows; a provider without a device is refused.
TEST_F(LogicIDsView, OnlyADevicesRangeCanBeRelocated)
{
    AddRange(10, 4);
    Refresh(1);
    QAbstractItemModel* model = view->VSTLIDRanges->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString device = model->index(r, 0).data().toString();
        const bool gap = model->index(r, 1).data() == "-- not used --";
        view->VSTLIDRanges->selectionModel()->select(model->index(r, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        EXPECT_EQ(view->RelocateLogicActn->isEnabled(), device != "(global)" && !gap) << r;
    }
    view->VSTLIDRanges->selectionModel()->clearSelection();
    EXPECT_FALSE(view->RelocateLogicUpdate());

    Krd_ns::TLogicProviderList& globals = project->AsAllocProvider()->GetAllocatedLogicRanges();
    ASSERT_FALSE(globals.empty());
    Krd_ns::ILogicProviderID* global = globals.front();
    const quint16 base = global->GetBase();
    answer = QStringLiteral("3000");
    TMessageLog log;
    view->RelocateLogic(global);
    EXPECT_EQ(log.texts, QStringList{"This is not a device logic!"});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(global->GetBase(), base);
}

// Each device's audio ranges start from address 0: the first row is at 0, a gap row of type "---"
// fills each stretch up to the next range, and the next device starts at 0 again.
TEST_F(LogicIDsView, EachDevicesAudioRangesStartTheirGapsAtZero)
{
    auto* second = dynamic_cast<Krd_ns::TNetDevice*>(app->GetProjManager()->AddDevice(7, nullptr));
    ASSERT_TRUE(second);
    second->GetLabelValue()->SetText(QStringLiteral("Second"));
    Refresh(1, TLogicIDsViewFrm::PageAudioSources);
    int devices = 0;
    for (TVTFilterableStringTree* list : {view->VSTInputAPIDRanges, view->VSTOutputAPIDRanges}) {
        std::vector<std::vector<QStringList>> perDevice;
        QString last;
        for (const QStringList& row : Rows(list)) {
            if (perDevice.empty() || row[0] != last)
                perDevice.emplace_back();
            perDevice.back().push_back(row);
            last = row[0];
        }
        for (const auto& rows : perDevice) {
            SCOPED_TRACE(rows.front()[0].toStdString());
            ++devices;
            EXPECT_EQ(rows.front()[2], "00000000");
            bool ok = false;
            quint32 next = 0;
            for (const QStringList& row : rows) {
                const quint32 base = row[2].toUInt(&ok, 16);
                ASSERT_TRUE(ok);
                EXPECT_EQ(row[2].size(), 8);
                if (row[1] == "---") {
                    EXPECT_EQ(base, next) << "a gap starts where the last range ended";
                }
                next = base + row[3].toUInt();
            }
        }
    }
    EXPECT_GE(devices, 2) << "both network devices have audio ranges";
    // The ID lists: one root row per provider without linked providers, with the device's name.
    const std::vector<QStringList> ids = Rows(view->VSTInputAPIDs);
    ASSERT_FALSE(ids.empty());
    for (const QStringList& row : ids)
        EXPECT_EQ(row[2].size(), 8) << row.join(u'|').toStdString();
}

// A device whose first audio range starts above 0 gets a gap row from 0 up to it, and one between
// two ranges apart; both directions list their own ranges only.
TEST_F(LogicIDsView, AudioGapRowsStartAtZeroAndFillBetweenRanges)
{
    auto* seed = dynamic_cast<Krd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_TRUE(seed && seed->GetAudioIDProviderList());
    std::vector<Krd_ns::IAudioIDProvider*> candidates;
    for (Krd_ns::IAudioIDProvider* provider : *seed->GetAudioIDProviderList())
        if (!provider->IsOutput() && provider->GetFirstAddress() > 0 && provider->GetChannelCount() > 0)
            candidates.push_back(provider);
    std::sort(candidates.begin(), candidates.end(), [](auto* a, auto* b) { return a->GetFirstAddress() < b->GetFirstAddress(); });
    ASSERT_FALSE(candidates.empty());
    Krd_ns::IAudioIDProvider* first = candidates.front();
    const quint32 firstEnd = first->GetFirstAddress() + first->GetChannelCount();
    Krd_ns::IAudioIDProvider* second = nullptr;
    for (Krd_ns::IAudioIDProvider* provider : candidates)
        if (provider->GetFirstAddress() > firstEnd) {
            second = provider;
            break;
        }
    ASSERT_TRUE(second) << "the seed device has two source ranges apart";
    auto* listed = new TListedAudioDevice(project->GetAllDevices()->GetBlockObject());
    listed->SetID(kPlainDeviceID + 1, Bo_ns::sidNormal);
    listed->GetLabelValue()->SetText(QStringLiteral("Listed"));
    project->GetAllDevices()->InsertElem(Bo_ns::BO_END_POS, listed, false);
    // Given in reverse: the view sorts by base.
    listed->listed = {second, first};

    Refresh(1, TLogicIDsViewFrm::PageAudioSources);
    const QString name = listed->GetDisplayName();
    const auto hex = [](quint32 value) { return QString::asprintf("%08x", value); };
    const std::vector<QStringList> expected = {
        {name, "---", "00000000", QString::number(first->GetFirstAddress())},
        {name, first->GetKindName(), hex(first->GetFirstAddress()), QString::number(first->GetChannelCount())},
        {name, "---", hex(firstEnd), QString::number(second->GetFirstAddress() - firstEnd)},
        {name, second->GetKindName(), hex(second->GetFirstAddress()), QString::number(second->GetChannelCount())},
    };
    EXPECT_EQ(RowsOf(view->VSTInputAPIDRanges, name), expected);
    EXPECT_TRUE(RowsOf(view->VSTOutputAPIDRanges, name).empty());
}

// The main window's action refreshes and shows the real form; a project change empties its lists.
TEST_F(LogicIDsView, TheMainWindowShowsTheViewAndTakesItsProjectAway)
{
    AddRange(40, 2);
    app->SetQuorMode(1);
    view->showMinimized();
    form->ShowLogicIDsExecute();
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isMinimized());
    EXPECT_EQ(view->GetProject(), static_cast<Krd_ns::IKRProject*>(project));
    EXPECT_EQ(PlainRanges(), (QStringList{"gap:1/39", "40/2"}));
    providers.clear();
    owners.clear();
    form->FileNewExecute();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->VSTLIDRanges->model()->rowCount(), 0);
    EXPECT_EQ(view->GetProject(), static_cast<Krd_ns::IKRProject*>(app->GetProjManager()->GetActive()));
}

// For people to look at: the ID view of a new seed project in mode 1, the Logic page with the
// device's ranges and sources, and the audio sources page.
TEST_F(LogicIDsView, ScreenshotOfTheIDViewOfASeedProject)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    app->SetQuorMode(1);
    view->resize(1000, 520);
    form->ShowLogicIDsExecute();
    ASSERT_GT(view->VSTLIDRanges->model()->rowCount(), 0);
    SaveWindowScreenshot(view, "logic-ids-view-logic.png");
    view->PageControl1->setCurrentIndex(TLogicIDsViewFrm::PageAudioSources);
    ASSERT_GT(view->VSTInputAPIDs->model()->rowCount(), 0);
    view->VSTInputAPIDs->expand(view->VSTInputAPIDs->model()->index(0, 0));
    SaveWindowScreenshot(view, "logic-ids-view-audio.png");
}
