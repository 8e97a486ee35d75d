// The pot address provider: first-fit allocation below the limit 512,
// registration where pot references find it, the range change that clears
// references and the encoder, the encoders of each kind with their undo
// steps, the kind names, the construction from a type definition and the read
// shift of loaded bases.
#include "PotID.h"
#include "PotFixture.h"
#include "RangeScript.h"

#include "ClassParamDefiners.h"
#include "GlobalPot.h"

#include "HexBytes.h"
#include "QuorClassBroker.h"

#include "QuorClassBroker.h"
#include <QRegularExpression>

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Texts of the undo records saved while the trace recorder listened.
QStringList SavedRecords(const TraceRecorder& trace)
{
    QStringList saved;
    for (const auto& [id, text] : trace.lines) {
        if (text.startsWith(QStringLiteral("Saving object ")))
            saved << text;
    }
    return saved;
}

class PotProviderTest : public PotRangeTest
{
};

} // namespace

TEST_F(PotProviderTest, FirstFitTakesTheFirstGapThatHoldsTheRange)
{
    TPotProviderID* two = AddRange(2);
    TPotProviderID* gap = AddRange(1);
    TPotProviderID* four = AddRange(1);
    ASSERT_EQ(two->GetAddress(), 1u);
    ASSERT_EQ(gap->GetAddress(), 3u);
    ASSERT_EQ(four->GetAddress(), 4u);
    // Ranges at 1 (count 2) and 4 (count 1): a new single address goes between them.
    ASSERT_TRUE(gap->SetAddrRange(0));
    EXPECT_EQ(gap->GetAddress(), 0u);
    TPotProviderID* fresh = AddRange(1);
    EXPECT_EQ(fresh->GetAddress(), 3u);
    // One that does not fit between them goes after the last.
    EXPECT_EQ(AddRange(2)->GetAddress(), 5u);
    // Ranges from 0x2000 up lie outside the allocation region.
    TPotProviderID* far = AddRange(1);
    far->SetValue(0x2000);
    EXPECT_EQ(AddRange(1)->GetAddress(), 7u);
    EXPECT_EQ(plain->GetAllocatedPotRanges().size(), 6u);
}

TEST_F(PotProviderTest, ARangeEndsBelowTheLimitOf512)
{
    const struct Case
    {
        const char* name;
        quint16 count;
        quint16 address;
    } cases[] = {
        {"candidate 1 plus 510 is 511: fits", 510, 1},
        {"candidate 1 plus 511 is 512: does not fit", 511, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPotProviderID* range = AddRange(c.count);
        EXPECT_EQ(range->GetAddress(), c.address);
        const auto& allocated = plain->GetAllocatedPotRanges();
        EXPECT_EQ(std::count(allocated.begin(), allocated.end(), range), c.address ? 1 : 0);
        providers.clear();
        owners.clear();
    }
    // Behind a range at 1 (count 10): 11 plus 500 is 511, 11 plus 501 is not below 512.
    AddRange(10);
    EXPECT_EQ(AddRange(500)->GetAddress(), 11u);
    providers.pop_back();
    EXPECT_EQ(AddRange(501)->GetAddress(), 0u);
}

TEST_F(PotProviderTest, RegisteredProvidersAreFoundByTheirAddressUntilTheyGo)
{
    TraceLevel level;
    TraceRecorder trace;
    TPotProviderID* range = AddRange(1, 3);
    const quint32 reference = 0x06000000u | range->GetAddress();
    EXPECT_EQ(TPotID(project.get(), reference).GetProvider(), range);
    EXPECT_EQ(range->GetPotID().GetValue(), reference);
    EXPECT_EQ(range->GetDevice(), static_cast<IBaseDevice*>(plain));
    {
        // Bound to the range's base word: selects an address of it, registered only with an offset.
        TPotOwner* owner = AddOwner(plain);
        TPotProviderID bound(owner, 5, range->GetBasePtr(), TPotProviderID::NoOffset);
        const auto& registered = plain->GetRegisteredPotProviders();
        EXPECT_EQ(std::count(registered.begin(), registered.end(), static_cast<IPotProviderID*>(&bound)), 0);
        EXPECT_TRUE(bound.SetOffset(1));
        EXPECT_FALSE(bound.SetOffset(1));
        EXPECT_EQ(bound.GetAddress(), quint16(range->GetAddress() + 1));
        EXPECT_EQ(TPotID(project.get(), reference + 1).GetProvider(), &bound);
        EXPECT_EQ(registered.size(), 2u);
        EXPECT_TRUE(bound.SetOffset(TPotProviderID::NoOffset));
        EXPECT_EQ(TPotID(project.get(), reference + 1).GetProvider(), nullptr);
        EXPECT_EQ(registered.size(), 1u);
    }
    providers.clear();
    EXPECT_EQ(TPotID(project.get(), reference).GetProvider(), nullptr);
    EXPECT_TRUE(plain->GetRegisteredPotProviders().empty());
    EXPECT_TRUE(plain->GetAllocatedPotRanges().empty());

    const QString address = QString::number(reference & 0xFFFF);
    EXPECT_TRUE(TraceTexts(trace, TPotProviderID::TraceAlloc)
                    .contains(QStringLiteral("ALLOC EncoderID %1 (Range:1) object((OWN 2))").arg(address)));
    EXPECT_TRUE(TraceTexts(trace, TPotProviderID::TraceAlloc)
                    .contains(QStringLiteral("DEALLOC EncoderID %1 (Range:1)").arg(address)));
    const QStringList registering = TraceTexts(trace, TPotProviderID::TraceRegister);
    EXPECT_EQ(registering, (QStringList{QStringLiteral("REG EncoderID %1").arg(address),
                                        QStringLiteral("REG EncoderID %1").arg(address.toInt() + 1),
                                        QStringLiteral("UNREG EncoderID %1").arg(address.toInt() + 1),
                                        QStringLiteral("UNREG EncoderID %1").arg(address)}));
}

TEST_F(PotProviderTest, ChangingTheRangeClearsTheReferencesAndDeletesTheEncoder)
{
    TPotProviderID* range = AddRange(1, 3, device);
    const quint16 address = range->GetAddress();
    IEncoder* encoder = range->GetOrCreateEncoder(QStringLiteral("Mic"), false);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(PotAt(address), encoder);
    EXPECT_EQ(encoder->GetPotProvider(), range);
    TPotHolder* first = AddHolder(DeviceRef(address));
    TPotHolder* second = AddHolder(DeviceRef(address));
    TPotHolder* other = AddHolder(DeviceRef(address + 1));
    std::vector<TPotID*> references;
    range->CollectReferences(references);
    EXPECT_EQ(references.size(), 2u);

    TraceRecorder trace;
    Undo()->BeginEditOperation();
    ASSERT_TRUE(range->SetAddrRange(2));
    Undo()->EndEditOperation(QStringLiteral("Range"));
    EXPECT_EQ(first->pot.GetValue(), 0u);
    EXPECT_EQ(second->pot.GetValue(), 0u);
    EXPECT_EQ(other->pot.GetValue(), DeviceRef(address + 1));
    ASSERT_NE(Undo()->GetLastStep(), nullptr);
    // Each holder is saved by the "Remove" step and once more by its reference's own change to 0.
    EXPECT_EQ(Undo()->GetLastStep()->CountSaved(first), 2);
    EXPECT_EQ(Undo()->GetLastStep()->CountSaved(second), 2);
    EXPECT_EQ(Undo()->GetLastStep()->CountSaved(other), 0);
    const QStringList saved = SavedRecords(trace);
    for (const char* holder : {"(HLD 101)", "(HLD 102)"}) {
        SCOPED_TRACE(holder);
        const QString name = QString::fromLatin1(holder);
        EXPECT_EQ(saved.filter(QStringLiteral("(Remove '%1'.'PotID'=").arg(name)).size(), 1)
            << saved.join(u'\n').toStdString();
        EXPECT_EQ(saved.filter(QStringLiteral("(PotID BeforeUpdate '%1'.'PotID'=").arg(name)).size(), 1);
    }
    EXPECT_EQ(saved.filter(QStringLiteral("(Delete Pot ")).size(), 1);
    EXPECT_EQ(PotAt(address), nullptr);
    // The new range is allocated afresh; the same count again changes nothing.
    EXPECT_EQ(range->GetCount(), 2u);
    EXPECT_NE(range->GetAddress(), 0u);
    EXPECT_FALSE(range->SetAddrRange(2));
}

TEST_F(PotProviderTest, EncodersOfEachKindWithTheirUndoSteps)
{
    TraceRecorder trace;
    Undo()->BeginEditOperation();
    // A channel pot: the device's pot at the address, named unless the label is kept.
    TPotProviderID* channel = AddRange(1, 3, device);
    IEncoder* pot = channel->GetOrCreateEncoder(QStringLiteral("First"), false);
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(channel->GetOrCreateEncoder(QStringLiteral("Second"), true), pot);
    EXPECT_EQ(pot->GetEncoderLabel(false), QStringLiteral("First"));
    EXPECT_EQ(channel->GetOrCreateEncoder(QStringLiteral("Third"), false), pot);
    EXPECT_EQ(pot->GetEncoderLabel(false), QStringLiteral("Third"));
    // A TFT up/down element is its own encoder; it gets a device pot at its address too.
    auto* element = AddOwner<TUpDownElement>(device);
    TPotProviderID updown(element, IPotProviderID::KindTFTUpDown, 1, true, nullptr);
    EXPECT_EQ(updown.GetOrCreateEncoder(QStringLiteral("Up"), false), static_cast<IEncoder*>(element));
    ASSERT_NE(PotAt(updown.GetAddress()), nullptr);
    EXPECT_EQ(PotAt(updown.GetAddress())->GetLabel(), QStringLiteral("Up"));
    EXPECT_EQ(updown.GetEncoder(), static_cast<IEncoder*>(element));
    Undo()->EndEditOperation(QStringLiteral("Encoders"));
    QStringList saved = SavedRecords(trace);
    EXPECT_EQ(saved.filter(QStringLiteral("(Insert Pot ")).size(), 2) << saved.join(u'\n').toStdString();
    EXPECT_EQ(saved.filter(QStringLiteral("(Updt Encoder ")).size(), 3);

    trace.lines.clear();
    Undo()->BeginEditOperation();
    EXPECT_TRUE(updown.DeleteEncoder());
    EXPECT_EQ(PotAt(updown.GetAddress()), nullptr);
    EXPECT_FALSE(updown.DeleteEncoder());
    EXPECT_TRUE(channel->DeleteEncoder());
    EXPECT_EQ(channel->GetEncoder(), nullptr);
    Undo()->EndEditOperation(QStringLiteral("Delete"));
    saved = SavedRecords(trace);
    EXPECT_EQ(saved.filter(QStringLiteral("(Delete Pot ")).size(), 2);
    // Without a device there is no pot to make.
    TPotProviderID loose(nullptr, 3, 1, true, nullptr);
    EXPECT_EQ(loose.GetOrCreateEncoder(QStringLiteral("x"), false), nullptr);
}

TEST_F(PotProviderTest, AGlobalPotNeverCreatesOrDeletesAnEncoder)
{
    IGlobalData* global = project->GetGlobalData();
    auto* pot = dynamic_cast<TGlobalPot*>(global->AddGlobalPot(3));
    ASSERT_NE(pot, nullptr);
    IPotProviderID* provider = pot->GetPotProvider(false);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetKind(), 5u);
    EXPECT_EQ(provider->GetDevice(), nullptr);
    // Offset 2 of the global range.
    EXPECT_EQ(provider->GetAddress(), quint16(*global->GetGlobalPotProvider()->GetBasePtr() + 2));
    EXPECT_EQ(provider->GetPotID().GetValue(), provider->GetAddress());
    const quint32 devicePots = audio->GetPots()->Size();
    EXPECT_EQ(provider->GetOrCreateEncoder(QStringLiteral("Gain"), false), static_cast<IEncoder*>(pot));
    EXPECT_EQ(provider->GetEncoder(), static_cast<IEncoder*>(pot));
    EXPECT_FALSE(provider->DeleteEncoder());
    EXPECT_EQ(audio->GetPots()->Size(), devicePots);
    EXPECT_EQ(TPotID(project.get(), provider->GetAddress()).GetSourceText(false),
              QStringLiteral("Global Pot. %1").arg(provider->GetAddress()));
    EXPECT_EQ(pot->GetPotType(), 5u);
    EXPECT_EQ(pot->GetAddrOffset(), 0u);
}

TEST_F(PotProviderTest, KindNames)
{
    const struct
    {
        quint32 kind;
        const char* name;
    } cases[] = {{0, "(None)"},
                 {1, "Module"},
                 {2, "ACI"},
                 {3, "Channel"},
                 {4, "Clean Feed"},
                 {5, "Global"},
                 {6, "Software"},
                 {7, ""},
                 {15, ""},
                 {16, "Balance 1"},
                 {17, "Balance 2"},
                 {18, "Balance 1"},
                 {19, "Balance 2"},
                 {20, "Main Encoder"},
                 {21, "OB Encoder"},
                 {22, "Fader Encoder"},
                 {23, "TFT Up Down Element"},
                 {24, "Fader"},
                 {25, "Fader"},
                 {26, "(unknown)"},
                 {1000, "(unknown)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(TPotProviderID::KindName(c.kind), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(AddRange(1, 21)->GetKindName(), QStringLiteral("OB Encoder"));
}

TEST_F(PotProviderTest, TheClassBrokerMakesOneRegisteredAddressOfTheDefinedKind)
{
    TPotOwner* owner = AddOwner(plain);
    TQuorPotProviderIDDef definition(1, 23);
    auto* info = new TQuorClassInfo(&TPotProviderID::ClassID, TQuorVarParam());
    ASSERT_TRUE(DefinePotProviderReference(&definition, 0, nullptr, info));
    std::unique_ptr<IQuorClass> made(
        GetQuorClassBroker()->CreateObject(&TPotProviderID::ClassID, owner, info));
    auto* provider = dynamic_cast<TPotProviderID*>(made.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetKind(), 23u);
    EXPECT_EQ(provider->GetCount(), 1u);
    EXPECT_EQ(provider->GetAddress(), 1u);
    EXPECT_EQ(provider->GetOwner(), static_cast<IKRObject*>(owner));
    EXPECT_EQ(TPotID(project.get(), 0x06000001).GetProvider(), provider);
    // A provider is never copied into another, and a clone is the provider itself.
    TPotProviderID other(nullptr, 3, 0, true, nullptr);
    EXPECT_FALSE(other.Assign(provider));
    EXPECT_FALSE(provider->CanClone());
    EXPECT_EQ(provider->Clone(), provider);
}

TEST_F(PotProviderTest, LoadingWithTheReadShiftMovesTheBaseOutOfTheAllocationRegion)
{
    TraceLevel level;
    // A soft pot block by hand: its provider's base 7, mixer 0xFF, store 0.
    const QByteArray stored = Hex("00000007 00000000 00000004  0007 FF 00");
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        TSoftPot soft(plain);
        plain->SetPotReadShift(shift);
        TraceRecorder trace;
        TQuorMemoryStream stream(64);
        stream.write(stored);
        stream.seek(0);
        {
            TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40),
                                   &ProjectFileVersion());
            EXPECT_LT(filter.Read(u"SOFTPOT", &soft), iosError);
        }
        plain->SetPotReadShift(false);
        EXPECT_EQ(soft.GetProvider()->GetValue(), shift ? 0x2007u : 7u);
        const QStringList read =
            TraceTexts(trace, TPotProviderID::TraceRead).filter(QRegularExpression(QStringLiteral("^PPID ")));
        ASSERT_EQ(read.size(), 1);
        EXPECT_TRUE(read.front().startsWith(QStringLiteral("PPID ")));
        EXPECT_TRUE(read.front().endsWith(shift ? QStringLiteral(" Read (0007) -> (2007)")
                                                : QStringLiteral(" Read (0007) -> (0007)")))
            << read.front().toStdString();
    }
}

// The bases each allocation gives below the limit of 512, pinned over scripts that change the
// domain's list between the allocations: dropped ranges, bases written as a read writes them (also
// to 0x2000 and up), re-allocations, offsets, more ranges out of place than go in one by one and a
// domain with no room. Steps: a<n> a range of n, x<i> drop, v<i>=<base> write, c<i>=<n> re-allocate
// with n, o<i>=<n> offset, d<i> fresh range. Each result lists the bases in the order made ("-"
// dropped), then the domain's list by index.
TEST_F(PotProviderTest, AllocationsGiveTheSameBasesWhateverChangedBetweenThem)
{
    struct Case
    {
        const char* what;
        const char* script;
        const char* expected;
    } const cases[] = {
        {"packed", "a1 a2 a1 a4", "1 2 4 5 | 0 1 2 3"},
        {"holes left by dropped ranges", "a2 a1 a2 a1 x1 a1 x0 a1 a1 a2", "- - 4 6 3 1 2 7 | 5 6 4 2 3 7"},
        {"bases written as a read writes them", "a1 a1 a1 v0=2000 a1 v1=30 a1 v3=2 a2 a1", "2000 30 3 2 2 4 1 | 3 4 2 5 1 0 6"},
        {"a written base in the middle of the list", "a1 a1 a1 a1 a1 v1=40 a1 v2=3 a1 v0=40 a2", "40 40 3 4 5 2 6 7 | 5 2 3 4 6 0 1 7"},
        {"re-allocated and offset in place", "a2 a2 a2 c0=1 a1 c1=4 o2=1 a1 d3 a1", "1 7 5 2 3 4 | 0 3 4 2 1 5"},
        {"more out of place than go in one by one",
         "a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 a1 "
         "v0=60 v1=5f v2=5e v3=5d v4=5c v5=5b v6=5a v7=59 v8=58 v9=57 v10=56 v11=55 v12=54 v13=53 v14=52 v15=51 v16=50 v17=4f a1 a2",
         "60 5f 5e 5d 5c 5b 5a 59 58 57 56 55 54 53 52 51 50 4f 13 14 1 2 | 20 18 19 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 0 21"},
        {"no room left", "a100 af0 a10 a8 a1 x0 a4 a100", "- 0 65 6f 77 1 78 | 5 2 3 4 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        providers.clear();
        owners.clear();
        for (const TRangeStep& step : ParseRangeScript(QString::fromLatin1(c.script))) {
            TPotProviderID* at = step.op == 'a' ? nullptr : providers.at(size_t(step.index)).get();
            switch (step.op) {
            case 'a': AddRange(quint16(step.index)); break;
            case 'x': providers.at(size_t(step.index)).reset(); break;
            case 'v': at->SetValue(quint16(step.value)); break;
            case 'c': at->SetAddrRange(quint16(step.value)); break;
            case 'o': at->SetOffset(quint16(step.value)); break;
            case 'd': at->Deduplicate(); break;
            default: FAIL() << step.op;
            }
        }
        QStringList bases;
        for (const auto& provider : providers)
            bases << (provider ? QString::number(*provider->GetBasePtr(), 16) : QStringLiteral("-"));
        QStringList order;
        for (IPotProviderID* range : std::as_const(plain->GetAllocatedPotRanges())) {
            const auto made = std::find_if(providers.begin(), providers.end(),
                                           [range](const auto& p) { return p.get() == range; });
            order << QString::number(made - providers.begin());
        }
        EXPECT_EQ((bases.join(u' ') + QStringLiteral(" | ") + order.join(u' ')).toStdString(), c.expected);
    }
}
