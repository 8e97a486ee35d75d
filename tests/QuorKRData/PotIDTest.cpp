// The pot reference: source texts of the balance and global kinds, the level
// text of output-function conditions, the change trace and undo caption, the
// kinds, devices and owners it accepts, the check and repair of stale
// references, the move of balance references to their owning device and its
// stream form, also of data older than 8.0.0.
#include "PotFixture.h"

#include "Clipboard.h"
#include "ExtraData.h"
#include "GlobalData.h"
#include "GlobalPot.h"
#include "KRProjectFile.h"
#include "PotID.h"
#include "NoticeProperty.h"
#include "UndoRecords.h"

#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "QuorMemoryStream.h"
#include "QuorResultInfo.h"

#include <functional>

using namespace krtest;

namespace {

class PotIDTest : public PotRangeTest
{
protected:
    // The project's global pot of the number; its range starts at address 1.
    quint16 GlobalPot(quint32 number)
    {
        IKRObject* pot = project->GetGlobalData()->AddGlobalPot(number);
        auto* provider = pot ? dynamic_cast<TGlobalPot*>(pot)->GetPotProvider(false) : nullptr;
        return provider ? provider->GetAddress() : 0;
    }
};

using TMakeFilter = std::function<std::unique_ptr<TBlockFilter>(QIODevice*, const TBlockFilterVersion*)>;

struct TStreamForm
{
    const char* name;
    TMakeFilter make;
};

const TStreamForm StreamForms[] = {
    {"binary", [](QIODevice* s, const TBlockFilterVersion* v) { return std::make_unique<TBinaryFilter>(s, 0, v); }},
    {"32-bit binary",
     [](QIODevice* s, const TBlockFilterVersion* v) { return std::make_unique<TBinaryFilter32>(s, 0, v); }},
    {"big binary",
     [](QIODevice* s, const TBlockFilterVersion* v) { return std::make_unique<TBigBinaryFilter>(s, 0, v); }},
    {"XML", [](QIODevice* s, const TBlockFilterVersion*) {
         return std::make_unique<TXMLFilter>(s, bffNoStreamHeader, nullptr);
     }},
};

// Writes the holder in the form with the file version and reads the stream into the other holder.
QByteArray Reread(const TStreamForm& form, TPotHolder& from, TPotHolder& into, quint32 fileVersion = 0)
{
    TBlockFilterVersion writer = ProjectFileVersion();
    if (fileVersion)
        writer.FileVersion = fileVersion;
    TBlockFilterVersion reader = ProjectFileVersion();
    reader.LowestFileVersion = 0;
    TQuorMemoryStream stream(4096);
    {
        auto filter = form.make(&stream, &writer);
        EXPECT_LT(filter->Write(u"HLD", &from), iosError);
    }
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    stream.seek(0);
    auto filter = form.make(&stream, &reader);
    EXPECT_LT(filter->Read(u"HLD", &into), iosError);
    return bytes;
}

} // namespace

TEST_F(PotIDTest, BalanceSidesAndGlobalPotsReadAsTheirKind)
{
    const struct
    {
        quint32 kind;
        bool withSide;
        const char* text;
    } cases[] = {
        {16, false, "Balance 1"},   {16, true, "Balance 1 L"}, {18, true, "Balance 1 R"},
        {17, false, "Balance 2"},   {17, true, "Balance 2 L"}, {19, true, "Balance 2 R"},
        {19, false, "Balance 2"},   {6, true, "Soft Pot."},    {23, false, "TFT Up down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TPotProviderID* range = AddRange(1, c.kind);
        const TPotID pot(project.get(), 0x06000000u | range->GetAddress());
        EXPECT_EQ(pot.GetSourceKind(), c.kind);
        EXPECT_EQ(pot.GetSourceText(c.withSide), QString::fromLatin1(c.text));
        EXPECT_EQ(pot.IsPotSource(), false);
    }
    // The project's global pot 3 sits at address 3 of the project's domain.
    ASSERT_EQ(GlobalPot(3), 3u);
    const TPotID global(project.get(), 3);
    EXPECT_EQ(global.GetSourceKind(), TPotID::KindGlobal);
    EXPECT_EQ(global.GetSourceText(false), QStringLiteral("Global Pot. 3"));
    EXPECT_TRUE(global.IsPotSource());
    EXPECT_EQ(TPotID(project.get(), 0u).GetSourceText(true), QStringLiteral("(none)"));
    EXPECT_FALSE(TPotID(project.get(), 0u).IsPotSource());
}

TEST_F(PotIDTest, LevelTextReadsTheSignedLevelAndThePot)
{
    const TPotID none(0u);
    const struct
    {
        quint8 level;
        const char* text;
    } cases[] = {{155, "Off"}, {0xF6, "-10 dB"}, {0, "0 dB"}, {10, "10 dB"}, {0x80, "-128 dB"}, {0x9A, "-102 dB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelText(c.level, none), QString::fromLatin1(c.text));
    }
    // A global pot is described by its own label.
    ASSERT_EQ(GlobalPot(3), 3u);
    project->GetGlobalData()->GetGlobalPots()->GetKRObjectByID(3)->GetLabelValue()->SetText(QStringLiteral("Gain"));
    EXPECT_EQ(LevelText(0xF6, TPotID(project.get(), 3)), QStringLiteral("-10 dB + Gain"));
    EXPECT_EQ(LevelText(155, TPotID(project.get(), 3)), QStringLiteral("Off + Gain"));
    // A device's source without encoder is unknown.
    const quint32 balance = 0x06000000u | AddRange(1, 17)->GetAddress();
    EXPECT_EQ(LevelText(0, TPotID(project.get(), balance)), QStringLiteral("0 dB + (unknown)"));
}

TEST_F(PotIDTest, ADeviceSourceIsDescribedByItsEncoder)
{
    TPotProviderID* channel = AddRange(1, 3, device);
    channel->GetOrCreateEncoder(QStringLiteral("Mic"), false);
    TPotProviderID* module = AddRange(1, 1, device);
    module->GetOrCreateEncoder(QStringLiteral("Gain"), false);
    TPotProviderID* balance = AddRange(1, 17, device);
    ASSERT_EQ(GlobalPot(3), 3u);
    project->GetGlobalData()->GetGlobalPots()->GetKRObjectByID(3)->GetLabelValue()->SetText(QStringLiteral("Main"));
    const QString prefix = device->GetLabel() + QLatin1Char('.');
    const struct
    {
        const char* what;
        quint32 value;
        bool withDevice;
        QString text;
    } cases[] = {
        {"a channel pot", DeviceRef(channel->GetAddress()), false, QStringLiteral("Mic")},
        {"with its device", DeviceRef(channel->GetAddress()), true, prefix + QStringLiteral("Mic")},
        // The unit of the source, then its encoder; this owner belongs to no unit.
        {"a module pot", DeviceRef(module->GetAddress()), false, QStringLiteral("(unknown) Gain")},
        {"a source without encoder", DeviceRef(balance->GetAddress()), true, prefix + QStringLiteral("(unknown)")},
        {"a global pot", 3, true, QStringLiteral("Main")},
        {"not assigned", DeviceRef(0), true, QStringLiteral("(none)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TPotID(project.get(), c.value).GetDescription(0, c.withDevice), c.text);
    }
    // The side marks belong to the source text.
    EXPECT_EQ(TPotID(project.get(), DeviceRef(balance->GetAddress())).GetSourceText(true), QStringLiteral("Balance 2 L"));
}

TEST_F(PotIDTest, ChangesRecordThePotUndoCaptionAndTraceOnlyFromLevelFive)
{
    TPotHolder* holder = AddHolder(0);
    TPotID& pot = holder->pot;
    auto recorded = [&](const std::function<void()>& edit) { return SavedInEdit(Undo(), holder, edit); };
    TraceRecorder quiet;
    EXPECT_EQ(recorded([&] { EXPECT_TRUE(pot.SetValue(DeviceRef(7))); }), 1);
    EXPECT_TRUE(TraceTexts(quiet, TPotID::TraceChange).isEmpty());

    TraceLevel level;
    TraceRecorder trace;
    EXPECT_EQ(recorded([&] { EXPECT_FALSE(pot.SetValue(DeviceRef(7))); }), 0);
    EXPECT_EQ(recorded([&] { EXPECT_TRUE(pot.SetValue(0x00AB0000u | DeviceRef(7))); }), 1);
    // No flank rule: the free bits are carried as they are.
    EXPECT_EQ(pot.GetValue(), 0x05AB0007u);
    const QStringList changed = TraceTexts(trace, TPotID::TraceChange);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.front().startsWith(QStringLiteral("PotID '(HLD 101).PotID' changed to 05ab0007 (")))
        << changed.front().toStdString();
    QStringList saved;
    for (const auto& [id, text] : trace.lines)
        if (text.startsWith(QStringLiteral("Saving object ")))
            saved << text;
    ASSERT_EQ(saved.size(), 1);
    // The value before the change, eight hex digits.
    EXPECT_TRUE(saved.front().contains(QStringLiteral("(PotID BeforeUpdate '(HLD 101)'.'PotID'='05000007')")))
        << saved.front().toStdString();

    // The direct setters store without a step and answer whether they changed.
    EXPECT_EQ(recorded([&] {
                  EXPECT_TRUE(pot.SetAddress(9));
                  EXPECT_FALSE(pot.SetAddress(9));
                  EXPECT_TRUE(pot.SetDeviceID(6));
              }),
              0);
    EXPECT_EQ(pot.GetValue(), 0x06AB0009u);
    EXPECT_TRUE(pot.IsSame(TPotID(0x06AB0009u)));
    EXPECT_FALSE(pot.IsSame(TPotID(0x06000009u)));
    EXPECT_EQ(pot.GetReferenceName(), holder->GetDisplayName());
}

TEST_F(PotIDTest, TheSchemesAcceptTheirPotKinds)
{
    // The registered pot schemes and their kinds, as the type table gives them.
    const struct
    {
        const char* scheme;
        std::vector<quint32> kinds;
    } cases[] = {
        {"KR5_POTENTIOMETER", {1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 24, 25}},
        {"KR5_POT_CONTROLLABLE", {1, 2, 3, 6, 16, 17, 25}},
        {"KR5_POT_BLENDABLE", {3, 4, 5, 6, 24, 25}},
        {"KR5_ENCODER", {20, 23}},
        {"KR5_OB_ENCODER", {21}},
    };
    // One source of each kind in the holders' own device; global pots live in the project.
    std::map<quint32, quint32> sources;
    for (quint32 kind = 1; kind <= 25; ++kind)
        sources[kind] = kind == TPotID::KindGlobal ? GlobalPot(2) : DeviceRef(AddRange(1, kind, device)->GetAddress());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        TPotHolder* holder = AddHolder(0, device, c.scheme);
        for (const auto& [kind, value] : sources) {
            SCOPED_TRACE(kind);
            const TPotID candidate(project.get(), value);
            ASSERT_EQ(candidate.GetSourceKind(), kind);
            const bool listed = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(holder->pot.IsAccepted(candidate), listed);
            // Assign takes only what is accepted, and leaves the value alone otherwise.
            holder->pot.SetValue(0);
            EXPECT_EQ(holder->pot.Assign(const_cast<TPotID*>(&candidate)), listed);
            EXPECT_EQ(holder->pot.GetValue(), listed ? value : 0u);
        }
        // Nothing is always taken; Clear empties the reference.
        EXPECT_TRUE(holder->pot.IsAccepted(TPotID(0u)));
        holder->pot.Clear();
        EXPECT_EQ(holder->pot.GetValue(), 0u);
    }
    // Also by a reference that accepts no kind at all.
    TPotHolder* none = AddHolder(0, device, "NO_SUCH_SCHEME");
    EXPECT_EQ(none->pot.GetAcceptedKinds(), 0u);
    EXPECT_TRUE(none->pot.IsAccepted(TPotID(project.get(), 0u)));
    EXPECT_FALSE(none->pot.IsAccepted(TPotID(project.get(), sources[1])));
}

TEST_F(PotIDTest, SourcesOfOtherDevicesNeedTheirLogicControl)
{
    const quint32 own = DeviceRef(AddRange(1, 3, device)->GetAddress());
    const quint32 foreign = 0x06000000u | AddRange(1, 3)->GetAddress();
    const quint32 global = GlobalPot(4);
    TPotHolder* inDevice = AddHolder(0);
    TPotHolder* loose = AddHolder(0, project.get());
    auto* clipboard = dynamic_cast<TClipboard*>(project->GetExtraData()->GetClipboard());
    ASSERT_NE(clipboard, nullptr);
    TPotHolder* copied = AddHolder(0, clipboard, "KR5_OB_ENCODER");
    const struct
    {
        const char* what;
        TPotHolder* holder;
        quint32 candidate;
        bool sendLogicControl;
        bool accepted;
    } cases[] = {
        {"own device", inDevice, own, false, true},
        {"another device", inDevice, foreign, false, false},
        {"another device that sends its logic control", inDevice, foreign, true, false},
        {"a global pot", inDevice, global, false, true},
        {"no owning device, another device", loose, foreign, false, false},
        {"no owning device, logic control sent", loose, foreign, true, true},
        {"no owning device, a global pot", loose, global, false, true},
        {"the clipboard, a kind it does not list", copied, foreign, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plain->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), c.sendLogicControl);
        EXPECT_EQ(c.holder->pot.IsAccepted(TPotID(project.get(), c.candidate)), c.accepted);
    }
}

TEST_F(PotIDTest, StaleReferencesAreReportedWithThePotTextsAndCleared)
{
    TPotProviderID* range = AddRange(1, 17, device);
    const quint32 provided = DeviceRef(range->GetAddress());
    const quint32 foreign = 0x06000000u | AddRange(1, 17)->GetAddress();
    const struct
    {
        quint32 value;
        int code;
        const char* message; // null: nothing filed
    } cases[] = {
        {0, 1, nullptr},
        {provided, 1, nullptr},
        {0x00007777u, 1, nullptr}, // project level: passes without a source
        {0x06000040u, -2, "PotID (unknown) (06000040) does not exist (Cleared)"},
        {foreign, -3, "PotID (unknown) (06000001) is not accepted here (Cleared)"},
        {0x07000005u, -4, "PotID (none) (07000005) refers to an unknown device with ID 7 (Cleared)"},
    };
    ASSERT_EQ(foreign, 0x06000001u);
    TPotHolder* holder = AddHolder(0);
    TPotID& pot = holder->pot;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        pot.SetValue(c.value);
        EXPECT_EQ(pot.Validate(), c.code);
        TQuorResultInfo record(nullptr);
        TraceRecorder trace;
        EXPECT_EQ(pot.Fix(&record, 0), c.code == 1 ? 0 : 1);
        EXPECT_EQ(pot.GetValue(), c.code == 1 ? c.value : 0u);
        if (c.message) {
            EXPECT_TRUE(record.GetMessage(nullptr).endsWith(QString::fromLatin1(c.message)))
                << record.GetMessage(nullptr).toStdString();
            EXPECT_EQ(record.GetSeverity(), 3);
        }
    }
    pot.SetValue(provided);
    TQuorResultInfo record(nullptr);
    EXPECT_EQ(pot.Fix(&record, 5), 0);
    EXPECT_EQ(pot.GetValue(), provided);
}

TEST_F(PotIDTest, BalanceReferencesFollowTheirOwningDevice)
{
    // A balance source of the project's domain, named from device 5's holder.
    TPotProviderID* balance = AddRange(1, 19, project.get());
    const quint16 global = GlobalPot(1);
    TPotHolder* holder = AddHolder(balance->GetAddress());
    ASSERT_EQ(holder->pot.GetSourceKind(), 19u);
    EXPECT_TRUE(holder->pot.Relocate());
    EXPECT_EQ(holder->pot.GetDeviceID(), 5u);
    EXPECT_FALSE(holder->pot.Relocate());
    // Other kinds stay where they are.
    holder->pot.SetValue(global);
    EXPECT_FALSE(holder->pot.Relocate());
    EXPECT_EQ(holder->pot.GetDeviceID(), 0u);
    // Without owning device a balance reference keeps its device ID.
    TPotID loose(project.get(), balance->GetAddress());
    EXPECT_FALSE(loose.Relocate());
    EXPECT_EQ(loose.GetDeviceID(), 0u);
}

// A pot source on the project's ID clipboard is cleared with the source's other references, so the
// clipboard drops it.
TEST_F(PotIDTest, ClipboardReferencesGoWithTheirSource)
{
    TPotProviderID* range = AddRange(1, 1, device);
    IClipboard* clipboard = project->GetExtraData()->GetClipboard();
    ASSERT_NE(clipboard, nullptr);
    IClipboard::TPotIDs& pots = *clipboard->GetPotIDs();
    pots.Insert(BO_END_POS, pots.NewValue())->SetValue(DeviceRef(range->GetAddress()));
    range->RemoveFromPotIDs();
    ASSERT_EQ(pots.Size(), 1u);
    EXPECT_EQ(pots[0].GetValue(), 0u);
    clipboard->RemoveUnassigned();
    EXPECT_EQ(pots.Size(), 0u);
}

TEST_F(PotIDTest, ACloneKeepsLabelKindsAndValue)
{
    const int live = TPotID::LiveCount();
    TPotHolder* holder = AddHolder(0x05AB0007u, device, "KR5_ENCODER");
    EXPECT_EQ(TPotID::LiveCount(), live + 1);
    {
        std::unique_ptr<IQuorClass> clone(holder->pot.Clone());
        auto* copy = dynamic_cast<TPotID*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetValue(), 0x05AB0007u);
        EXPECT_EQ(copy->GetAcceptedKinds(), (1u << 0) | (1u << 20) | (1u << 23));
        EXPECT_EQ(copy->GetProject(), project.get());
        EXPECT_EQ(TPotID::LiveCount(), live + 2);
    }
    EXPECT_EQ(TPotID::LiveCount(), live + 1);
}

TEST_F(PotIDTest, EveryStreamFormReadsTheReferenceBack)
{
    const quint32 values[] = {0u, DeviceRef(AddRange(1, 3, device)->GetAddress()), 0x05AB0007u, 0x00000003u,
                              0xFFFFFFFFu};
    TPotHolder* from = AddHolder(0);
    TPotHolder* into = AddHolder(0);
    for (const TStreamForm& form : StreamForms) {
        SCOPED_TRACE(form.name);
        for (quint32 value : values) {
            SCOPED_TRACE(value);
            from->pot.SetValue(value);
            into->pot.SetValue(value == 0 ? 1u : 0u);
            Reread(form, *from, *into);
            EXPECT_EQ(into->pot.GetValue(), value);
        }
    }
    // The number is stored as four bytes, most significant first, and as "0x" and eight hex digits in XML.
    from->pot.SetValue(0x05AB0007u);
    EXPECT_TRUE(Reread(StreamForms[1], *from, *into).contains(QByteArray::fromHex("05ab0007")));
    const QByteArray bytes = Reread(StreamForms[3], *from, *into);
    // The XML text is UTF-16.
    const QString xml = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(xml.contains(QStringLiteral(">0x05AB0007<"))) << xml.toStdString();
}

TEST_F(PotIDTest, DataBefore8ReadsThroughThePotConverter)
{
    const struct
    {
        quint32 stored;
        quint32 read;
    } cases[] = {
        {0x00000007u, 0x05000007u}, // no device: the owner's own
        {0xFF000007u, 0x00000007u}, // device 0xFF: a project-level source
        {0x06000007u, 0x06000007u},
        {0u, 0u},
    };
    TPotHolder* from = AddHolder(0);
    TPotHolder* into = AddHolder(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        from->pot.SetValue(c.stored);
        into->pot.SetValue(1);
        Reread(StreamForms[1], *from, *into, 0x07620000);
        EXPECT_EQ(into->pot.GetValue(), c.read);
        // Data of the current version is read as it is.
        Reread(StreamForms[1], *from, *into);
        EXPECT_EQ(into->pot.GetValue(), c.stored);
    }
}

TEST_F(PotIDTest, TheEditFaceNamesTheSourceAndPastesIntoItsOwnDevice)
{
    // A balance source of device 6, named by a reference there, pasted into device 5's reference.
    TPotProviderID* balance = AddRange(1, 17);
    TPotHolder* from = AddHolder(0x06000000u | balance->GetAddress(), plain);
    TPotHolder* into = AddHolder(0);
    IQuorEditObject* edit = from->pot.GetEditObject();
    ASSERT_EQ(dynamic_cast<IQuorEditObject*>(static_cast<IQuorClass*>(&from->pot)), edit);
    // The description without device: a device's balance reads as its encoder, here none.
    EXPECT_EQ(edit->GetName(), QStringLiteral("(unknown)"));
    plain->SetLabel(QStringLiteral("Plain"));
    EXPECT_EQ(from->pot.GetDescription(0, true), QStringLiteral("Plain.(unknown)"));
    EXPECT_EQ(static_cast<IPotID&>(from->pot).GetName(), from->GetDisplayName());
    EXPECT_FALSE(edit->SetName(QStringLiteral("Other")));
    EXPECT_EQ(from->pot.GetSourceMixer(), nullptr);

    IQuorEditObject* target = into->pot.GetEditObject();
    EXPECT_EQ(target->AssignEditObject(edit), 1);
    EXPECT_EQ(into->pot.GetValue(), DeviceRef(balance->GetAddress()));
    EXPECT_EQ(from->pot.GetValue(), 0x06000000u | balance->GetAddress());
    EXPECT_EQ(target->AssignEditObject(edit), 0);

    // A kind the reference does not take, or another class of edit object: nothing is taken.
    TPotHolder* encoder = AddHolder(0, device, "KR5_OB_ENCODER");
    const quint16 global = GlobalPot(2);
    from->pot.SetValue(global);
    EXPECT_EQ(encoder->pot.GetEditObject()->AssignEditObject(edit), 0);
    EXPECT_EQ(encoder->pot.GetValue(), 0u);
    EXPECT_EQ(target->AssignEditObject(from->AsEditObject()), 0);
    // A global pot stays in the project wherever it is pasted.
    EXPECT_EQ(target->AssignEditObject(edit), 1);
    EXPECT_EQ(into->pot.GetValue(), quint32(global));
}

TEST_F(PotIDTest, AnAttachedPropertyTakesTheChangesAndLabelsCopyOnlyFromPots)
{
    TPotHolder* holder = AddHolder(0);
    TPotID& pot = holder->pot;
    auto recorded = [&](const std::function<void()>& edit) { return SavedInEdit(Undo(), holder, edit); };
    TNoticeProperty property;
    pot.AttachProperty(&property);
    EXPECT_EQ(recorded([&] { EXPECT_TRUE(pot.SetValue(DeviceRef(7))); }), 0);
    EXPECT_EQ(property.notices, (std::vector<std::string>{"changing", "changed"}));
    EXPECT_EQ(pot.GetValue(), DeviceRef(7));
    property.notices.clear();
    EXPECT_FALSE(pot.SetValue(DeviceRef(7)));
    EXPECT_TRUE(property.notices.empty());
    pot.AttachProperty(nullptr);
    EXPECT_EQ(recorded([&] { EXPECT_TRUE(pot.SetValue(DeviceRef(8))); }), 1);
    EXPECT_TRUE(property.notices.empty());

    TPotHolder* other = AddHolder(0);
    other->pot.SetLabel(QStringLiteral("Gain"));
    pot.CopyLabel(other->pot);
    EXPECT_EQ(pot.GetLabel(), QStringLiteral("Gain"));
    TLogicID logic(0u, 0);
    logic.SetLabel(QStringLiteral("Trigger"));
    pot.CopyLabel(logic);
    EXPECT_EQ(pot.GetLabel(), QStringLiteral("Gain"));
}
