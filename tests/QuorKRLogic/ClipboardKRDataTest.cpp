// The list of a seed project's ID clipboard: its entries in logic, audio and pot order with their
// images and texts, what a drop adds (each value once, the providers of a dropped object), the
// removal of single entries by value and of all, and the project notifications it follows.
#include "ControllerViewFixture.h"

#include "TEditControllerClipboardKRData.h"

#include "AudioIDCreationInfo.h"
#include "ExtraData.h"
#include "KRObject.h"
#include "LogicID.h"
#include "LogicProviderID.h"
#include "NetDevice.h"
#include "PotID.h"
#include "SignalProvidingObject.h"

#include "PropertyDescShared.h"
#include "QuorEditObjectDummy.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// An object of a device with two logic address providers in its properties and three mono
// signals.
class TProvidingObject : public TKRObject, public TSignalProvidingObject
{
public:
    // The bases are built in the order they are declared, so the TKRObject part already exists
    // when its address is handed to the second base. The two providers differ only in their last
    // argument, 1 and 2; the drop test relies on that giving two different logic IDs.
    explicit TProvidingObject(Bo_ns::IBlockObject* device)
        : TKRObject(device, 77, false, 0),
          TSignalProvidingObject(static_cast<Bo_ns::IBlockObject*>(static_cast<TKRObject*>(this)), nullptr, 0),
          first(this, 6, &base, 1), second(this, 6, &base, 2)
    {
        // Three equal mono records make three signal providers, the count the drop test asserts
        // before it reads their audio IDs.
        const std::vector<TAudioIDCreationInfo> records(3, TAudioIDCreationInfo(AT_OUTPUTFCT, AF_MONO, 1, false));
        GetProviders()->InitProviders(records.data(), quint32(records.size()), GetDevice());
        const Bo_ns::ttyp providerType(&TLogicProviderID::ClassID, Bo_ns::TQuorVarParam());
        // Each entry stores the address of a member rather than a copy, so these properties are
        // only good as long as this object lives.
        Bo_ns::TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("FirstProvider"), providerType, Bo_ns::tstor(static_cast<Bo_ns::IQuorClass*>(&first)),
             Bo_ns::taccDirect(), Bo_ns::tpresDefault()},
            {QStringLiteral("SecondProvider"), providerType, Bo_ns::tstor(static_cast<Bo_ns::IQuorClass*>(&second)),
             Bo_ns::taccDirect(), Bo_ns::tpresDefault()},
        };
        // The count has to match the number of entries in the set above.
        CreateProperties(set, 2, Bo_ns::FIXED_PROP_GROUP);
    }
    QString GetTypeName() const override { return QStringLiteral("SRC"); }

    // Declared before the two providers because members are initialised in declaration order:
    // their constructors take its address, and it must hold 0x120 by then.
    quint16 base = 0x120;
    TLogicProviderID first;
    TLogicProviderID second;
};

// Binds the list to the clipboard of the open project. Tests change that clipboard either through
// the list, by Drop and Run, or directly through ids; after a direct change the rows are stale
// until the list is rebuilt.
class ClipboardKRDataTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        ids = active->GetExtraData()->GetClipboard();
        ASSERT_NE(ids, nullptr);
        list = Open<TEditControllerClipboardKRData>(ids->AsKRO()->AsBO());
    }
    // A drag of the one object entering the list and dropped on it; whether it was accepted.
    bool Drop(Bo_ns::IQuorEditObject* object)
    {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(object, nullptr);
        drag.SetDragState(dsDragEnter);
        // Being handled and being accepted are two answers: the call returns true even for an
        // object the list refuses, and the refusal shows only in the drag's accepted flag.
        EXPECT_TRUE(list->OnDragOver(&drag));
        const bool accepted = drag.GetAccepted();
        // A refused object is not dropped, so the clipboard stays as it was.
        if (accepted)
            list->OnDragDrop(&drag);
        return accepted;
    }
    // Returns the raw values in stored order, so the comparisons check the sequence as well as the
    // content.
    template <class V> std::vector<quint32> Values(V* vector)
    {
        std::vector<quint32> values;
        for (quint32 i = 0; i < vector->Size(); ++i)
            values.push_back((*vector)[i].GetValue());
        return values;
    }
    std::vector<quint32> AudioValues()
    {
        std::vector<quint32> values;
        for (quint32 i = 0; i < ids->GetAudioIDs()->Size(); ++i)
            values.push_back((*ids->GetAudioIDs())[i].GetValue());
        return values;
    }
    std::vector<int> Images()
    {
        std::vector<int> images;
        for (uint32_t i = 0; i < list->GetFlatCount(); ++i)
            images.push_back(list->GetImageIndex(list->GetObject(nullptr, i), 0));
        return images;
    }

    IClipboard* ids = nullptr;
    TEditControllerClipboardKRData* list = nullptr;
};

TEST_F(ClipboardKRDataTest, RegistersRemoveAndRemoveAll)
{
    const std::vector<TRegisteredAction> expected{{7, "ECA_DELETE_ITEM", "Remove", ""},
                                                  {100, "ECA_CLIPBOARD_CLEAR", "Remove All", ""}};
    EXPECT_EQ(Actions(), expected);
    // The call returns false yet still fills in the context, so both results are checked.
    Bo_ns::IBlockObject* context = nullptr;
    EXPECT_FALSE(list->GetDefaultContext(context, nullptr)) << "the open project's clipboard is shown already";
    EXPECT_EQ(context, ids->AsKRO()->AsBO());
}

TEST_F(ClipboardKRDataTest, EntriesAreLogicThenAudioThenPotWithTheirImages)
{
    TPotID pot(0x01000005u);
    TAudioID audio(0x01000003u, 0u);
    TLogicID logic(0x01000010u, 0u);
    // The drops come as pot, audio, logic, the reverse of the expected rows, so the order must
    // come from the kind of entry and not from its arrival. The images 1, 0, 2 stand for logic,
    // audio and pot.
    for (Bo_ns::IQuorEditObject* object : {static_cast<Bo_ns::IQuorEditObject*>(&pot),
                                           static_cast<Bo_ns::IQuorEditObject*>(&audio), logic.AsEditObject()})
        EXPECT_TRUE(Drop(object));
    EXPECT_EQ(Images(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Cell(0, 0), logic.AsEditObject()->GetName());
    // The expected name is taken from an ID made with the project, while the dropped one was made
    // from plain numbers.
    EXPECT_EQ(Cell(1, 0), TAudioID(active, 0x01000003u).GetName());
    Bo_ns::TQuorEditObjectDummy other(QStringLiteral("x"), 0, 0);
    EXPECT_EQ(list->GetCellText(&other, 0), QStringLiteral("Unknown Clipboard data!"));
    EXPECT_EQ(list->GetImageIndex(&other, 0), -1);
}

TEST_F(ClipboardKRDataTest, TheSameLogicIDDroppedTwiceIsKeptOnce)
{
    TLogicID logic(0x01000010u, 0u);
    EXPECT_TRUE(Drop(logic.AsEditObject()));
    // The repeated drop is still accepted; the duplicate just adds no entry.
    EXPECT_TRUE(Drop(logic.AsEditObject()));
    EXPECT_EQ(Values(ids->GetLogicIDs()), (std::vector<quint32>{0x01000010u}));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(ClipboardKRDataTest, ADroppedObjectGivesItsProvidersLogicIDsAndItsNewSignals)
{
    TNetDevice* device = AddNetDevice(QStringLiteral("Core"));
    ASSERT_NE(device, nullptr);
    TProvidingObject object(device->AsKRO()->AsBO());
    ASSERT_EQ(object.GetProviderCount(), 3u);
    const quint32 firstLogic = object.first.GetLogicID().GetValue();
    const quint32 secondLogic = object.second.GetLogicID().GetValue();
    // With equal values the two would be merged into one entry and the counts below would not
    // hold.
    ASSERT_NE(firstLogic, secondLogic);
    std::vector<quint32> produced;
    for (quint32 i = 0; i < 3; ++i)
        produced.push_back(object.GetProvider(i)->GetAudioID(0)->GetValue());
    // The second signal is held already: only the two others are new.
    TAudioID held(produced[1], 0u);
    ASSERT_TRUE(Drop(&held));
    // The top byte of an audio ID's value is the ID of its device.
    for (quint32 value : produced)
        ASSERT_EQ(value >> 24, device->GetID());

    EXPECT_TRUE(Drop(object.AsEditObject()));
    EXPECT_EQ(Values(ids->GetLogicIDs()), (std::vector<quint32>{firstLogic, secondLogic}));
    // The signal held before keeps its place at the front and the new ones follow in provider
    // order: 1, then 0 and 2. With the two logic IDs that makes five rows.
    EXPECT_EQ(AudioValues(), (std::vector<quint32>{produced[1], produced[0], produced[2]}));
    EXPECT_EQ(RowCount(), 5);

    Bo_ns::TQuorEditObjectDummy nothing(QStringLiteral("x"), 0, 0);
    EXPECT_FALSE(Drop(&nothing));
}

TEST_F(ClipboardKRDataTest, RemovingEntriesFindsEachByItsValue)
{
    // Puts 0x01000011 to 0x01000014 straight into the clipboard, past the list.
    for (quint32 n = 1; n <= 4; ++n)
        ids->GetLogicIDs()->Insert(Bo_ns::BO_END_POS, ids->GetLogicIDs()->NewValue())->SetValue(0x01000010u + n);
    for (quint32 n = 1; n <= 3; ++n) {
        TAudioID audio(0x01000100u + n, 0u);
        Drop(&audio);
    }
    list->UpdateObjectsList();
    ASSERT_EQ(RowCount(), 7);
    // The second audio ID lies behind the four logic IDs: row 5.
    SelectRows({5});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(AudioValues(), (std::vector<quint32>{0x01000101u, 0x01000103u}));
    EXPECT_EQ(ids->GetLogicIDs()->Size(), 4u);

    // Several at once (the list selects one row, a parameter object may carry more): positions in
    // the list would be stale after the first removal.
    TQuorEditCtrlDragObject* params = list->CreateActionParams(7, nullptr, false, false);
    ASSERT_NE(params, nullptr);
    // The rows now hold logic IDs 11 to 14 (last two digits), then audio IDs 101 and 103. Rows 0,
    // 2 and 4 are therefore logic 11, logic 13 and audio 101. Once row 0 is gone, position 2 would
    // point at logic 14 instead of 13.
    for (uint32_t row : {0u, 2u, 4u})
        params->AddObject(list->GetObject(nullptr, row), list->GetListEntry(row, nullptr));
    ASSERT_TRUE(Run(7, params));
    EXPECT_EQ(Values(ids->GetLogicIDs()), (std::vector<quint32>{0x01000012u, 0x01000014u}));
    EXPECT_EQ(AudioValues(), (std::vector<quint32>{0x01000103u}));
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(ClipboardKRDataTest, RemoveAllEmptiesTheClipboardAlsoWhenItIsEmpty)
{
    // Clearing an empty clipboard counts as success, unlike clearing when no clipboard is bound.
    EXPECT_TRUE(Run(100));
    EXPECT_EQ(RowCount(), 0);
    TLogicID logic(0x01000010u, 0u);
    TPotID pot(0x01000005u);
    Drop(logic.AsEditObject());
    Drop(&pot);
    EXPECT_TRUE(Run(100));
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(ids->GetLogicIDs()->Size() + ids->GetPotIDs()->Size(), 0u);
}

TEST_F(ClipboardKRDataTest, WithoutAClipboardTheActionsFail)
{
    list->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(list->GetIDClipboard(), nullptr);
    EXPECT_FALSE(Run(100));
    EXPECT_FALSE(Run(7));
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(ClipboardKRDataTest, ProjectNotificationsRebuildOnlyWhileEditing)
{
    struct TCase
    {
        quintptr Code;
        int32_t Mode;
        bool Rebuilt;
    };
    // Codes 3, 4, 7 and 8 rebuild the list, 0 and 5 do not, and with editing off even code 3 is
    // ignored.
    const TCase cases[] = {{0, cmEdit, false}, {3, cmEdit, true}, {4, cmEdit, true}, {7, cmEdit, true},
                           {8, cmEdit, true},  {5, cmEdit, false}, {3, cmOff, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.Code << " mode " << c.Mode);
        // Every case starts in edit mode with an emptied list, whatever the case before left
        // behind.
        list->SetEditMode(cmEdit);
        ASSERT_TRUE(Run(100));
        list->SetEditMode(c.Mode);
        // The entry goes in behind the list's back, so the list shows one row only if the
        // notification made it rebuild, and otherwise still none.
        ids->GetLogicIDs()->Insert(Bo_ns::BO_END_POS, ids->GetLogicIDs()->NewValue())->SetValue(0x01000020u);
        list->HandleECMsg(TEditControllerClipboardKRData::kMsgProjectNotification, c.Code, 0);
        EXPECT_EQ(list->GetFlatCount(), c.Rebuilt ? 1u : 0u);
    }
}

} // namespace
