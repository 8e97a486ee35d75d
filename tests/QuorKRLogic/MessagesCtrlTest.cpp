// The project's result messages: the message line with the level tag and the classic English
// time text, the rows' heights, the check boxes of the stored messages only, the move of the
// checked messages into the history, the messages of guided set-up devices left out, the
// project-change messages, and a device's fitting messages listed after the stored ones.
#include "ControllerViewFixture.h"

#include "TEditControllerMessages.h"

#include "ExtraData.h"
#include "HistoryItem.h"
#include "IOUnit.h"
#include "KRHistory.h"

#include "QuorResultInfo.h"
#include "UIDAuto.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>

namespace {

using namespace krlogictest;
using Bo_ns::TQuorResultInfo;

class MessagesCtrl : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture<>::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
    }

    Bo_ns::IBOBaseVector* Stored() { return active->GetExtraData()->GetResultInfos()->GetObjectVector(); }
    // A stored message of the level and kind made at the local time, about the object (or none).
    TQuorResultInfo* AddStored(quint8 level, qint32 kind, const QString& text,
                               Krd_ns::IKRObject* about = nullptr,
                               const QDateTime& made = QDateTime(QDate(1980, 1, 2), QTime(2, 3, 55)))
    {
        auto* record = dynamic_cast<TQuorResultInfo*>(Stored()->InsertNew(Bo_ns::BO_END_POS));
        record->SetMessage(level, text);
        record->SetDataOpType(kind);
        record->GetTimeStamp() = quint32(made.toSecsSinceEpoch());
        if (about)
            record->GetUIDAuto()->SetObject(about->AsBO());
        return record;
    }
    TEditControllerMessages* OpenMessages() { return Open<TEditControllerMessages>(active); }
    QString D() { return device->AsKRO()->GetDisplayName(); }
    QString X() { return mixer->AsKRO()->GetDisplayName(); }
    // A core with four cards where three slots fit: the fitting fails with one shortage.
    void FailTheFitting()
    {
        auto type = [this](Krd_ns::TIOUnit* unit, const char* name) {
            const quint32 mode = 0;
            unit->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + name).Value), &mode,
                              nullptr, nullptr);
            unit->DeinitAudio();
        };
        // A new device comes with its core.
        auto* core = dynamic_cast<Krd_ns::TIOUnit*>(device->GetUnit(1));
        if (!core)
            core = device->AddUnit(1);
        ASSERT_NE(core, nullptr);
        core->SetLabel(QStringLiteral("Core"));
        type(core, "PT_SEED_CORE");
        const struct
        {
            quint32 id;
            const char* type;
            qint32 slot;
        } cards[] = {{11, "PT_SEED_ANALOG_IO", 3},
                     {12, "PT_SEED_DIGITAL_IO", 4},
                     {13, "PT_SEED_DIGITAL_IO", 6},
                     {14, "PT_SEED_DIGITAL_IO", 7}};
        for (const auto& card : cards) {
            Krd_ns::TIOUnit* unit = device->AddUnit(card.id);
            unit->SetLabel(QStringLiteral("Card %1").arg(card.id));
            type(unit, card.type);
            unit->AddPortLink(1, 1, card.slot);
            core->AddPortLink(card.slot, card.id, 1);
        }
        ASSERT_EQ(device->UpdateHWFitting(false), 3);
    }

    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
};

TEST_F(MessagesCtrl, ShowsTwoColumnsWithTheArchiveCheckAndTheInfo)
{
    OpenMessages();
    ASSERT_EQ(view.Model()->ColumnCount(), 2);
    EXPECT_EQ(view.Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("To Archive"));
    EXPECT_EQ(view.Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Info"));
    EXPECT_EQ(view.header()->sectionSize(0), 95);
    EXPECT_EQ(view.header()->sectionSize(1), 350);
    EXPECT_TRUE(view.header()->isVisible() || !view.isVisible());
    EXPECT_FALSE(view.rootIsDecorated());
}

TEST_F(MessagesCtrl, TheMessageLineHasTheLevelTagTheEnglishTimeAndTheObject)
{
    const QString key = mixer->AsKRO()->AsPropertyManager()->GetQualifiedName(QStringLiteral("Label"));
    app.translations.insert(key, QStringLiteral("Name"));
    struct TCase
    {
        quint8 level;
        qint32 kind;
        bool aboutMixer;
        QDateTime made;
        QString expected; // "%D" and "%X" stand for the device's and the mixer's display names
    };
    const QDateTime wednesday(QDate(1980, 1, 2), QTime(2, 3, 55));
    const TCase cases[] = {
        {3, 2, true, wednesday, QStringLiteral("WARN   Wed Jan  2 02:03:55 1980 %D.%X - T")},
        {2, 0, true, wednesday, QStringLiteral("ERROR  Wed Jan  2 02:03:55 1980 %D.%X.Name - T")},
        {4, 1, false, wednesday, QStringLiteral("INFO   Wed Jan  2 02:03:55 1980 T")},
        {1, 1, false, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 9)),
         QStringLiteral("CRIT   Fri Dec 31 23:59:09 1999 T")},
        {0, 1, false, QDateTime(QDate(1980, 1, 12), QTime(0, 0, 0)),
         QStringLiteral("COMMON Sat Jan 12 00:00:00 1980 T")},
        {6, 1, false, wednesday, QStringLiteral("DEBUG  Wed Jan  2 02:03:55 1980 T")},
    };
    for (const TCase& c : cases) {
        TQuorResultInfo* record =
            AddStored(c.level, c.kind, QStringLiteral("T"), c.aboutMixer ? mixer->AsKRO() : nullptr, c.made);
        record->SetPropertyName(QStringLiteral("Label"));
    }
    OpenMessages();
    QStringList expected;
    for (const TCase& c : cases)
        expected << QString(c.expected).replace(QStringLiteral("%D"), D()).replace(QStringLiteral("%X"), X());
    EXPECT_EQ(Column(1), expected);
    EXPECT_EQ(Column(0), QStringList(int(std::size(cases)), QString()));

    // Another kind without an object shows the record's own description.
    TQuorResultInfo* bare = AddStored(3, 5, QStringLiteral("T"));
    auto* messages = dynamic_cast<TEditControllerMessages*>(controller.get());
    EXPECT_EQ(messages->FormatResultText(bare),
              QStringLiteral("WARN   Wed Jan  2 02:03:55 1980 ") + bare->GetName());
}

TEST_F(MessagesCtrl, RowsTakeOneBandPerLine)
{
    AddStored(4, 1, QStringLiteral("one line"));
    AddStored(4, 1, QStringLiteral("first\nsecond\nthird"));
    TEditControllerMessages* messages = OpenMessages();
    const int h = messages->BandHeight();
    EXPECT_GE(h, QFontMetrics(view.font()).height() + 4);
    int height = 0;
    messages->MeasureRowHeight(messages->GetObject(nullptr, 0), height);
    EXPECT_EQ(height, h);
    messages->MeasureRowHeight(messages->GetObject(nullptr, 1), height);
    EXPECT_EQ(height, 3 * h + 5);
}

TEST_F(MessagesCtrl, OnlyStoredMessagesHaveACheckBoxAndFittingMessagesFollowThem)
{
    AddStored(3, 2, QStringLiteral("stored"), mixer->AsKRO());
    FailTheFitting();
    TEditControllerMessages* messages = OpenMessages();
    ASSERT_EQ(RowCount(), 2);
    EXPECT_TRUE(Cell(0, 1).endsWith(QStringLiteral(" - stored")));
    // The fitting message: an error of the device's fitting, about the core it found short.
    EXPECT_TRUE(Cell(1, 1).startsWith(QStringLiteral("ERROR  "))) << Cell(1, 1).toStdString();
    EXPECT_TRUE(Cell(1, 1).contains(QStringLiteral("shortage in Card slot"))) << Cell(1, 1).toStdString();
    EXPECT_TRUE(Cell(1, 1).contains(D() + u'.')) << Cell(1, 1).toStdString();
    EXPECT_EQ(messages->GetCheckType(messages->GetObject(nullptr, 0), 0), 2);
    EXPECT_EQ(messages->GetCheckType(messages->GetObject(nullptr, 1), 0), 0);
    const QModelIndex stored = view.Model()->index(0, 0);
    const QModelIndex fitting = view.Model()->index(1, 0);
    EXPECT_TRUE(view.Model()->flags(stored).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(view.Model()->flags(fitting).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(stored.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // What is no result shows that it has no data and has no check box.
    EXPECT_EQ(messages->GetCellText(active->AsEditObject(), 1), QStringLiteral("<NO message data>"));
    EXPECT_EQ(messages->GetCheckType(active->AsEditObject(), 0), 0);

    // A fitting message cannot be checked, so it is never archived.
    for (uint32_t row : {0u, 1u}) {
        SelectRows({row});
        messages->SetCheckState(2);
    }
    EXPECT_EQ(messages->GetCheckState(messages->GetObject(nullptr, 0), 0), 2);
    EXPECT_EQ(messages->GetCheckState(messages->GetObject(nullptr, 1), 0), 0);
    ASSERT_TRUE(Trigger(TEditControllerMessages::kActionMoveToArchive));
    EXPECT_EQ(Stored()->Size(), 0u);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_TRUE(Cell(0, 1).contains(QStringLiteral("shortage in Card slot")));
}

TEST_F(MessagesCtrl, MovingTwoOfFiveCheckedMessagesArchivesThemInListOrder)
{
    for (int i = 1; i <= 5; ++i)
        AddStored(3, 2, QStringLiteral("M%1").arg(i), mixer->AsKRO());
    Krd_ns::TKRHistory& history = active->GetHistoryVector();
    const quint32 entries = history.GetCount();
    TEditControllerMessages* messages = OpenMessages();
    EXPECT_EQ(Actions(),
              std::vector<TRegisteredAction>({{100, "ECA_MSGS_MOVE2ARCHIVE", "Move to Archive", ""}}));
    EXPECT_EQ(messages->GetActionName(100), QStringLiteral("Move message to archive"));
    EXPECT_FALSE(Enabled(100));
    EXPECT_FALSE(Trigger(100));

    const QString second = Cell(1, 1);
    const QString fourth = Cell(3, 1);
    // A click on a check box selects its row and sets the state.
    for (uint32_t row : {1u, 3u}) {
        SelectRows({row});
        messages->SetCheckState(2);
    }
    // The action takes the checked messages, not the selection.
    SelectRows({0});
    EXPECT_TRUE(Enabled(100));
    ASSERT_TRUE(Trigger(100));

    ASSERT_EQ(history.GetCount(), entries + 2);
    for (quint32 i = 0; i < 2; ++i) {
        Krd_ns::THistoryItem* entry = history.GetItem(entries + i);
        EXPECT_EQ(entry->GetMessage(), i == 0 ? second : fourth);
        EXPECT_FALSE(entry->IsHidden());
    }
    EXPECT_EQ(Stored()->Size(), 3u);
    EXPECT_EQ(RowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Cell(row, 1).endsWith(QStringLiteral(" - M%1").arg(2 * row + 1)))
            << Cell(row, 1).toStdString();
    EXPECT_FALSE(Enabled(100));
    // One step takes it back: the messages and the history entries.
    EXPECT_FALSE(LastUndoCaption().isEmpty());
}

TEST_F(MessagesCtrl, MessagesOfAGuidedSetUpDeviceAreHidden)
{
    AddStored(3, 2, QStringLiteral("on the device"), mixer->AsKRO());
    AddStored(4, 1, QStringLiteral("alone"));
    TEditControllerMessages* messages = OpenMessages();
    ASSERT_EQ(RowCount(), 2);
    struct TCase
    {
        quint8 wizType;
        bool deviceMessageShown;
    };
    for (const TCase& c : {TCase{0, true}, TCase{1, false}, TCase{2, true}}) {
        device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizType"), c.wizType);
        ASSERT_EQ(device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizType")), c.wizType);
        messages->UpdateObjectsList();
        EXPECT_EQ(messages->IsObjectVisible(messages->GetObject(nullptr, 0)), c.deviceMessageShown)
            << int(c.wizType);
        EXPECT_EQ(view.isRowHidden(0, QModelIndex()), !c.deviceMessageShown) << int(c.wizType);
        EXPECT_TRUE(messages->IsObjectVisible(messages->GetObject(nullptr, 1)));
    }
}

TEST_F(MessagesCtrl, FollowsTheProjectChanges)
{
    TEditControllerMessages* messages = OpenMessages();
    constexpr uint32_t msg = TEditControllerMessages::kMsgProjectChangeCtrl;
    EXPECT_EQ(msg, 1327u);
    // A project change begins: no context.
    messages->HandleECMsg(msg, 1, 0);
    EXPECT_EQ(messages->GetContext(), nullptr);
    // Its end restores the project only in edit mode.
    messages->SetEditMode(cmOff);
    messages->HandleECMsg(msg, 3, 0);
    EXPECT_EQ(messages->GetContext(), nullptr);
    // A rebuild request switches an idle controller on and is answered.
    EXPECT_EQ(messages->HandleECMsg(msg, 4, 0), 50);
    EXPECT_EQ(messages->GetEditMode(), cmEdit);
    messages->HandleECMsg(msg, 1, 0);
    messages->HandleECMsg(msg, 3, 0);
    EXPECT_EQ(messages->GetContext(), active->AsBO());
    // In edit mode it rebuilds the lists.
    EXPECT_EQ(RowCount(), 0);
    AddStored(4, 1, QStringLiteral("new"));
    EXPECT_EQ(messages->HandleECMsg(msg, 4, 0), 50);
    EXPECT_EQ(RowCount(), 1);
    // The data-fixed message and the idle record with 4 in its second word rebuild the lists too.
    AddStored(4, 1, QStringLiteral("fixed"));
    messages->HandleECMsg(TEditControllerMessages::kMsgDataFixed, 0, 0);
    EXPECT_EQ(RowCount(), 2);
    AddStored(4, 1, QStringLiteral("idle"));
    const uint32_t busy[2] = {0, 3};
    messages->HandleECMsg(TEditControllerMessages::kMsgProjectIdle, quintptr(busy), 0);
    messages->HandleECMsg(TEditControllerMessages::kMsgProjectIdle, 0, 0);
    EXPECT_EQ(RowCount(), 2);
    const uint32_t idle[2] = {0, 4};
    messages->HandleECMsg(TEditControllerMessages::kMsgProjectIdle, quintptr(idle), 0);
    EXPECT_EQ(RowCount(), 3);
    // Other codes are left alone.
    EXPECT_EQ(messages->HandleECMsg(msg, 2, 0), 0);
    EXPECT_EQ(messages->GetContext(), active->AsBO());
}

TEST_F(MessagesCtrl, Screenshot)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    AddStored(3, 2, QStringLiteral("The mixer has no bus assigned"), mixer->AsKRO());
    AddStored(4, 1, QStringLiteral("Project converted from an older version\nthree objects were repaired"));
    AddStored(2, 2, QStringLiteral("Label too long, cut to 16 characters"), mixer->AsKRO());
    FailTheFitting();
    TEditControllerMessages* messages = OpenMessages();
    SelectRows({0});
    messages->SetCheckState(2);
    view.resize(640, 300);
    const QString path = SavePicture(QStringLiteral("FittingMessages.png"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
