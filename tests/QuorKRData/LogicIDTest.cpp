// Logic references: the flank rule of a new source, the direct setters, undo
// steps and change traces, finding the provider of an address in the domain of
// the device ID, validation and clearing, and the project notice at the end.
#include "AudioIDFixture.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"
#include "UndoRecords.h"

#include "LogicID.h"
#include "LogicProviderID.h"
#include "LogicProviderIndex.h"

#include "IUndoManager.h"
#include "QuorClassInfo.h"
#include "QuorResultInfo.h"

#include <algorithm>
#include <functional>

namespace krtest {
namespace {

// An object that holds one logic reference "Source", entered in the project's set of logic references.
class TLogicHolder : public TKRObject
{
public:
    explicit TLogicHolder(IBlockObject* parent, quint32 flags = 0, quint32 id = 2)
        : TKRObject(parent, id, false, 0),
          source(static_cast<IBlockObject*>(static_cast<TKRObject*>(this)), Registry(parent), QStringLiteral("Source"),
                 flags)
    {
        SetLabel(QStringLiteral("Holder"));
    }
    QString GetTypeName() const override { return QStringLiteral("HLD"); }
    static TRegisteredValues* Registry(IBlockObject* parent)
    {
        auto* project = dynamic_cast<IKRProject*>(parent->GetRoot());
        return project ? project->GetRegisteredValues(1) : nullptr;
    }
    TLogicID source;
};

// An object of a device that provides logic addresses from a range of its own.
class TLogicSource : public TKRObject
{
public:
    TLogicSource(IBlockObject* parent, quint8 kind, quint16 base, IAllocProvider* domain)
        : TKRObject(parent, 9, false, 0), range(this, kind, 0, false, domain), m_domain(domain)
    {
        SetLabel(QStringLiteral("Gpi"));
        range.SetBase(base, false, false);
        domain->GetRegisteredLogicProviders().push_back(&range);
    }
    ~TLogicSource() override
    {
        auto& list = m_domain->GetRegisteredLogicProviders();
        list.EraseAll(&range);
    }
    QString GetTypeName() const override { return QStringLiteral("GPI"); }
    quint16 First() const
    {
        return range.GetAddress();
    }
    TLogicProviderID range;

private:
    IAllocProvider* m_domain;
};

using LogicIDTest = AudioIDTest;

TEST(LogicIDValue, BitFieldsSettersAndComparisons)
{
    // Device 3, flank "Falling", free bits 0x15, address 0x1234.
    TLogicID id(0x03D51234u, 0);
    EXPECT_EQ(id.GetDeviceID(), 3u);
    EXPECT_EQ(id.GetFlankType(), 3u);
    EXPECT_EQ(id.GetAddress(), 0x1234u);
    EXPECT_TRUE(id.IsAssigned());
    EXPECT_EQ(id.GetSourceKind(), TLogicID::KindNotFound); // no project: nothing provides it

    // The direct setters keep the other fields, the free bits included.
    EXPECT_TRUE(id.SetDeviceID(7));
    EXPECT_FALSE(id.SetDeviceID(7));
    EXPECT_TRUE(id.SetAddress(0x0042));
    EXPECT_TRUE(id.SetFlankType(1));
    EXPECT_EQ(id.GetValue(), 0x07550042u);
    EXPECT_EQ(*id.GetValuePtr(), 0x07550042u);

    const TLogicID other(0x07150042u, 0);
    EXPECT_TRUE(id.IsSameSource(other)); // only the flank type differs
    EXPECT_FALSE(id.IsSameValue(0x07140042u)); // the free bits count here
    EXPECT_TRUE(id.IsSameValue(0x07D50042u));
    EXPECT_FALSE(id.IsSameSource(TLogicID(0x08550042u, 0)));

    EXPECT_TRUE(id.SetAddress(0));
    EXPECT_FALSE(id.IsAssigned());
    EXPECT_EQ(id.GetSourceKind(), 0u);

    const char* names[] = {"On", "Off", "Raising", "Falling"};
    for (quint8 t = 0; t < 4; ++t)
        EXPECT_EQ(TLogicID::FlankTypeName(t), QString::fromLatin1(names[t]));

    TQuorLogicIDDef def(0);
    EXPECT_EQ(def.GetTypeCode(), 29);
    EXPECT_EQ(*def.GetClassID(),
              TQuorClassID(0x78672BFA, 0x9C5B, 0x412D, 0x8A, 0x58, 0x59, 0xA1, 0x01, 0x53, 0x52, 0x7D));
}

TEST(LogicIDValue, FlagsAndTheirTests)
{
    TLogicID id(0u, 0x01);
    EXPECT_TRUE(id.HasFlags(0x01));
    EXPECT_FALSE(id.HasFlags(0x10));
    EXPECT_FALSE(id.HasFlags(0x04));
    EXPECT_FALSE(id.HasFlags(0x02)); // no owning device
    EXPECT_TRUE(id.AddFlags(0x04 | 0x08 | 0x10));
    EXPECT_FALSE(id.AddFlags(0x04));
    EXPECT_TRUE(id.HasFlags(0x04));
    EXPECT_TRUE(id.HasFlags(0x08));
    EXPECT_TRUE(id.HasFlags(0x10));
    EXPECT_FALSE(id.HasFlags(0x20)); // other masks give false
    EXPECT_EQ(id.GetFlags(), 0x1Du);

    // A copy keeps the flags, not the label.
    id.SetLabel(QStringLiteral("Trigger"));
    TLogicID copy(id);
    EXPECT_EQ(copy.GetFlags(), 0x1Du);
    EXPECT_TRUE(copy.GetLabel().isEmpty());
}

TEST_F(LogicIDTest, ANewSourceKeepsTheFlankTypeAndRepeatsRecordNothing)
{
    auto* device = AddDevice<TNetDevice>(3);
    TLogicHolder holder(device);
    TLogicID& s = holder.source;
    EXPECT_EQ(s.GetProject(), project.get());
    EXPECT_EQ(project->GetRegisteredValues(1)->count(&s), 1u);
    EXPECT_EQ(s.GetOwnerDevice(), device);
    EXPECT_EQ(s.GetReferenceName(), holder.GetDisplayName() + QStringLiteral(".Source"));

    struct Case
    {
        quint32 before;
        quint32 set;
        quint32 after;
    };
    const Case cases[] = {
        {0x03800005u, 0x01C00012u, 0x01800012u}, // another source: the old flank type ("Raising") stays
        {0x01800012u, 0x03C00005u, 0x03800005u},
        {0x03800005u, 0x03C00005u, 0x03C00005u}, // the same source: the new flank type ("Falling")
        {0x03C00005u, 0x00C00000u, 0u},          // no address and no device: all 32 bits cleared
        {0u, 0x02400007u, 0x02400007u},          // from nothing the value is taken as it is
        {0x03C00005u, 0u, 0u},
    };
    auto recorded = [&](const std::function<void()>& edit) {
        return SavedInEdit(project->GetUndoManager(), &holder, edit);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        s.SetValue(c.before);
        EXPECT_EQ(recorded([&] { EXPECT_TRUE(s.SetValue(c.set)); }), 1);
        EXPECT_EQ(s.GetValue(), c.after);
    }

    // The value it holds: no undo step, false. The direct setters record nothing either.
    s.SetValue(0x03800005u);
    EXPECT_EQ(recorded([&] {
                  EXPECT_FALSE(s.SetValue(0x03800005u));
                  EXPECT_TRUE(s.SetAddress(6));
                  EXPECT_TRUE(s.SetDeviceID(4));
                  EXPECT_FALSE(s.SetFlankType(2));
              }),
              0);
    EXPECT_EQ(recorded([&] { EXPECT_TRUE(s.SetFlankType(0)); }), 1);
    EXPECT_EQ(s.GetValue(), 0x04000006u);
}

TEST_F(LogicIDTest, ChangesAreTracedWithOwnerLabelValueAndSource)
{
    auto* device = AddDevice<TNetDevice>(3);
    TLogicHolder holder(device);
    {
        // Below the debug level no change is traced.
        TraceRecorder quiet;
        holder.source.SetValue(0x03000104u);
        for (const auto& [id, text] : quiet.lines)
            EXPECT_NE(id, TLogicID::TraceChange) << text.toStdString();
    }
    TraceLevel level;
    TraceRecorder trace;
    // An address past the device logic's system functions: nothing provides it.
    holder.source.SetValue(0x03000105u);
    TLogicID loose(0u, 0);
    loose.SetValue(0x00000002u);

    QStringList lines;
    for (const auto& [id, text] : trace.lines)
        if (id == TLogicID::TraceChange)
            lines << text;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("LogicID '%1.Source' changed to 03000105 ( (unknown))")
                            .arg(holder.AsEditObject()->GetName()));
    EXPECT_EQ(lines[1], QStringLiteral("LogicID '(TEMPVALUE).' changed to 00000002 ( (unknown))"));
}

TEST_F(LogicIDTest, TheProviderIsFoundInTheDomainOfTheDeviceID)
{
    auto* three = AddDevice<TNetDevice>(3);
    auto* four = AddDevice<TNetDevice>(4);
    TLogicSource gpi(three, 2, 0x21, three);
    TLogicSource global(project.get(), 13, 0x30, project->AsAllocProvider());
    ASSERT_NE(gpi.First(), 0u);
    TLogicHolder holder(four);
    TLogicID& s = holder.source;

    s.SetValue(0x03000000u | gpi.First());
    EXPECT_EQ(s.GetProvider(), &gpi.range);
    EXPECT_TRUE(s.HasProvider());
    EXPECT_EQ(s.GetSourceObject(), &gpi);
    EXPECT_EQ(s.GetSourceKind(), 2u);
    EXPECT_EQ(s.GetDevice(), three);
    // A card GPI's text: its name and its label.
    EXPECT_EQ(s.GetDescription(false, false), gpi.GetDisplayName() + QStringLiteral(": Gpi"));

    // The same address in another device's domain, or past the range: nothing.
    s.SetValue(0x04000000u | gpi.First());
    EXPECT_EQ(s.GetProvider(), nullptr);
    EXPECT_EQ(s.GetSourceKind(), TLogicID::KindNotFound);
    s.SetValue(0x03000000u | quint16(gpi.First() + 1));
    EXPECT_EQ(s.GetProvider(), nullptr); // a provider answers for its first address only

    // Device 0: the project's own providers.
    s.SetValue(global.First());
    EXPECT_EQ(s.GetProvider(), &global.range);
    EXPECT_EQ(s.GetSourceKind(), 13u);
    EXPECT_EQ(s.GetDevice(), nullptr);
}

// Within an index scope the lookup answers as the walk of the list does, and follows the list and
// the providers' addresses as they change inside the scope.
TEST_F(LogicIDTest, TheIndexedLookupFollowsTheDomainsChanges)
{
    auto* three = AddDevice<TNetDevice>(3);
    TLogicSource gpi(three, 2, 0x21, three);
    TLogicHolder holder(three);
    TLogicID& s = holder.source;
    const quint16 first = gpi.First();
    ASSERT_NE(first, 0u);

    TLogicProviderIndex::TScope scope;
    s.SetValue(0x03000000u | first);
    EXPECT_EQ(s.GetProvider(), &gpi.range);
    s.SetValue(0x03000000u | quint16(first + 1));
    EXPECT_EQ(s.GetProvider(), nullptr);

    // A second provider at the same address: the one entered first answers, as in the list.
    TLogicSource twin(three, 2, 0, three);
    twin.range.SetBase(first, false, false);
    s.SetValue(0x03000000u | first);
    EXPECT_EQ(s.GetProvider(), &gpi.range);

    // The first one moves away: the other one answers at the old address, the moved one at its new.
    gpi.range.SetBase(0x0300, false, false);
    EXPECT_EQ(s.GetProvider(), &twin.range);
    s.SetValue(0x03000300u);
    EXPECT_EQ(s.GetProvider(), &gpi.range);

    // A provider taken out of the list from outside is no longer found.
    three->GetRegisteredLogicProviders().EraseAll(&gpi.range);
    EXPECT_EQ(s.GetProvider(), nullptr);
    three->GetRegisteredLogicProviders().push_back(&gpi.range);
    EXPECT_EQ(s.GetProvider(), &gpi.range);
}

TEST_F(LogicIDTest, ValidationClearsWhatNoLongerExists)
{
    auto* device = AddDevice<TNetDevice>(3);
    AddDevice<TUnsupportedDevice>(11);
    TLogicSource gpi(device, 2, 0x21, device);
    TLogicHolder holder(device);
    TLogicID& s = holder.source;
    const quint32 provided = 0x03000000u | gpi.First();
    const quint32 missing = 0x03000000u | quint16(gpi.First() + 40);
    struct Case
    {
        quint32 value;
        int code;
        const char* message; // null: nothing filed
    };
    const Case cases[] = {
        {0, 1, nullptr},
        {provided, 1, nullptr},
        {0x00007777u, 1, nullptr}, // project level: passes even without a source
        {missing, -2, "does not exist (Cleared)"},
        {0x07000005u, -4, "LogicID  (unknown) (07000005) refers to an unknown device with ID 7 (Cleared)"},
        {0x0B000005u, -1, nullptr}, // a placeholder device: traced, not filed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        s.SetValue(c.value);
        EXPECT_EQ(s.Validate(), c.code);
        TQuorResultInfo record(nullptr);
        TraceRecorder trace;
        EXPECT_EQ(s.Fix(&record, 0), c.code == 1 ? 0 : 1);
        EXPECT_EQ(s.GetValue(), c.code == 1 ? c.value : 0u);
        if (c.message) {
            EXPECT_TRUE(record.GetMessage(nullptr).endsWith(QString::fromLatin1(c.message)))
                << record.GetMessage(nullptr).toStdString();
            EXPECT_TRUE(record.GetMessage(nullptr).startsWith(QStringLiteral("LogicID ")));
            EXPECT_EQ(record.GetSeverity(), 3);
        }
        if (c.code == -1) {
            ASSERT_FALSE(trace.lines.isEmpty());
            EXPECT_EQ(trace.lines.front().first, TLogicID::TraceFix);
            EXPECT_TRUE(trace.lines.front().second.endsWith(QStringLiteral("is not longer valid (Cleared)")));
        }
    }
    // A code of its own: the -3 message; unknown codes change nothing.
    s.SetValue(provided);
    TQuorResultInfo record(nullptr);
    EXPECT_EQ(s.Fix(&record, -3), 1);
    EXPECT_TRUE(record.GetMessage(nullptr).endsWith(QStringLiteral("is not accepted here (Cleared)")));
    s.SetValue(provided);
    EXPECT_EQ(s.Fix(&record, 5), 0);
    EXPECT_EQ(s.GetValue(), provided);
}

TEST_F(LogicIDTest, LiveCountFollowsConstructionAndDestruction)
{
    const int before = TLogicID::LiveCount();
    {
        TLogicID a(1u, 0);
        TLogicID b(a);
        EXPECT_EQ(TLogicID::LiveCount(), before + 2);
    }
    EXPECT_EQ(TLogicID::LiveCount(), before);
}

} // namespace
} // namespace krtest
