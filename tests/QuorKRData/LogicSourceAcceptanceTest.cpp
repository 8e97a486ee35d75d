// Whether a candidate source may be put into a logic reference: the link rule between devices,
// the system functions that are never sources or only for TFT keys, "Channel OFF" only as a fader
// channel's "ReadySignal", global logics within the device's limit; validation and repair of a
// reference that is not accepted where it stands; and the picker's source patterns and accept
// contexts with their cache key.
#include "LogicSourceFixture.h"

#include "ExtraData.h"
#include "FaderCh.h"
#include "GlobalData.h"
#include "GlobalLogic.h"
#include "LogicSourceAcceptance.h"
#include "LogicSourcePattern.h"
#include "OFCondition.h"
#include "SnapshotLogic.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "TFTView.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "TraceRecorder.h"

#include "QuorResultInfo.h"

namespace krtest {
namespace {

// Fixture for these tests: three destinations that differ mainly in their owner. `plain` holds a
// reference directly under the studio device, `control` holds one inside a TFT view, and `view`
// exists to carry that control. Asking `plain` and `control` about the same candidate shows which
// part of a refusal comes from the owner and which from the source itself.
class LogicSourceAcceptance : public LogicSourceTest
{
protected:
    void SetUp() override
    {
        LogicSourceTest::SetUp();
        plain = std::make_unique<TLogicHolder>(studio);
        view = std::make_unique<TLogicTFTView>(studio, 50, 1);
        control = std::make_unique<TLogicTFTControl>(view.get(), view.get());
    }
    void TearDown() override
    {
        // The control was constructed on the view, so it goes before it. All three go before the
        // base teardown, because they were built on the `studio` device that the base fixture
        // provides.
        control.reset();
        view.reset();
        plain.reset();
        LogicSourceTest::TearDown();
    }
    void SetSendLogicControl(TLogicDevice* owner, bool on)
    {
        // The setting is reached by its property name as a string, so the compiler does not notice
        // if the property is renamed. It takes effect at the next question: the tests switch it
        // and ask again with the same candidate.
        owner->SetPropBool(QStringLiteral("SendLogicControl"), on);
    }

    std::unique_ptr<TLogicHolder> plain;
    std::unique_ptr<TLogicTFTView> view;
    std::unique_ptr<TLogicTFTControl> control;
};

TEST_F(LogicSourceAcceptance, SystemFunctionsAreRefusedOrKeptForTFTControls)
{
    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    // The reference is looked up by member name in the channel. An unmatched name gives null, so
    // the assertion must come before `ready` is used.
    TLogicID* ready = TLogicSourceAcceptance::FindLogicIDMember(channel, QStringLiteral("ReadySignal"));
    ASSERT_NE(ready, nullptr);
    // Rows of the system-function table: the MADI errors and "Power Fail Slave" are no source
    // anywhere, rows 10 to 16 only for TFT controls, the others everywhere.
    struct Case
    {
        // `row` indexes both the name table and `studio->SystemFunction`, so the two must keep the
        // same order for the trace to name the function under test.
        quint32 row;
        // The expectation for `plain` is checked with both values of the second argument of
        // `IsAccepted`, those for the control and the channel only with false. Row 10 reads false,
        // true, false: the plain holder and the ready signal refuse it, the TFT control takes it.
        bool plain, control, channel;
    } const cases[] = {
        {0, true, true, true},    {3, true, true, true},     {6, false, false, false},
        {7, false, false, false}, {9, false, false, false},  {10, false, true, false},
        {13, false, true, false}, {16, false, true, false},  {17, true, true, true},
        {19, true, true, true},   {22, false, false, false}, {27, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TLogicSourceText::SystemFunctions()[c.row].Name);
        TLogicID candidate = Candidate(studio->SystemFunction(c.row));
        // The kind is asserted first because many rows expect a refusal. A candidate that did not
        // resolve to a system function could be refused for another reason and let the row pass
        // without testing the rule.
        ASSERT_EQ(candidate.GetSourceKind(), 9u);
        EXPECT_EQ(plain->source.IsAccepted(&candidate, false), c.plain);
        EXPECT_EQ(plain->source.IsAccepted(&candidate, true), c.plain);
        EXPECT_EQ(control->source.IsAccepted(&candidate, false), c.control);
        EXPECT_EQ(ready->IsAccepted(&candidate, false), c.channel);
    }
}

TEST_F(LogicSourceAcceptance, ChannelOffOnlyAsTheReadySignalOfAFaderChannel)
{
    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    TLogicID* ready = TLogicSourceAcceptance::FindLogicIDMember(channel, QStringLiteral("ReadySignal"));
    ASSERT_NE(ready, nullptr);
    // The provider is a member of the studio device itself, not of the channel, so the candidate
    // is a source of the same device as every destination here. A refusal below therefore cannot
    // come from the link rule between devices.
    TLogicID channelOff = Candidate(ValueOf(studio, &studio->channelOff));
    ASSERT_EQ(channelOff.GetSourceKind(), 25u);
    EXPECT_TRUE(ready->IsAccepted(&channelOff, false));
    EXPECT_TRUE(ready->IsAccepted(&channelOff, true));
    EXPECT_FALSE(plain->source.IsAccepted(&channelOff, false));
    EXPECT_FALSE(control->source.IsAccepted(&channelOff, false));
    // The channel's other references do not take it either.
    TLogicID* lamp = TLogicSourceAcceptance::FindLogicIDMember(channel, QStringLiteral("LampSource"));
    // Without this check a misspelt member name would show up as a null dereference instead of a
    // failed test. The refusal that follows is also only meaningful for a reference that exists
    // beside `ReadySignal` in the same channel.
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->IsAccepted(&channelOff, false));
    EXPECT_EQ(TLogicSourceAcceptance::FindLogicIDMember(channel, QStringLiteral("Label")), nullptr);

    // A new channel's ready signal is its device's "Channel OFF" already.
    EXPECT_EQ(ready->GetValue(), channelOff.GetValue());
    // Assigning goes through the same test.
    ready->SetValue(0);
    // The reference already held this value, so it was zeroed first. Otherwise the comparison
    // after the call would also hold if `Assign` had stored nothing.
    EXPECT_TRUE(ready->Assign(&channelOff));
    EXPECT_EQ(ready->GetValue(), channelOff.GetValue());
    EXPECT_FALSE(plain->source.Assign(&channelOff));
    // A refused assignment reports false and also leaves the old value in place, here the 0 of a
    // reference that was never set.
    EXPECT_EQ(plain->source.GetValue(), 0u);
}

TEST_F(LogicSourceAcceptance, SourcesOfAnotherDeviceNeedItsSendLogicControl)
{
    TIOUnit* box = Box(remote, 2, QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    TLogicID remoteGPI = Candidate(ValueOf(remote, GPI(box, 0)->GetLogicProviderID()));
    TIOUnit* own = Box(studio, 2, QStringLiteral("Own"));
    ASSERT_NE(own, nullptr);
    TLogicID ownGPI = Candidate(ValueOf(studio, GPI(own, 0)->GetLogicProviderID()));
    TLogicID unassigned = Candidate(0);
    // The top byte of a value carries the device: 0x03000000 | address names device 3. In
    // 0x00000010 that byte is 0, so there is no sending device whose setting could be asked.
    TLogicID projectLevel = Candidate(0x00000010);

    // Every device takes other devices' sources; only a sending one gives its own.
    EXPECT_TRUE(plain->source.HasFlags(0x02));
    EXPECT_TRUE(plain->source.IsAccepted(&ownGPI, true));
    EXPECT_TRUE(plain->source.IsAccepted(&unassigned, true));
    EXPECT_TRUE(plain->source.IsAccepted(&projectLevel, true)); // names no device
    // A null candidate is refused, while a candidate object with the value 0 is accepted two lines
    // above. Clearing a reference therefore needs an unassigned candidate, not a missing one.
    EXPECT_FALSE(plain->source.IsAccepted(nullptr, true));
    EXPECT_FALSE(plain->source.IsAccepted(&remoteGPI, false));
    SetSendLogicControl(remote, true);
    EXPECT_TRUE(plain->source.IsAccepted(&remoteGPI, false));
    // It is the source's device that must send: the destination's setting does not count.
    SetSendLogicControl(remote, false);
    SetSendLogicControl(studio, true);
    EXPECT_FALSE(plain->source.IsAccepted(&remoteGPI, false));

    // A reference without owner, and one kept in the project's extra data, take anything.
    TLogicID loose(0u, 0);
    // The remote device has stopped sending by now, so the acceptance can only come from the
    // missing owner. With `plain`, the same candidate was refused just before.
    EXPECT_TRUE(loose.IsAccepted(&remoteGPI, true));
}

// The device's hidden logic IDs filter its mixer functions by their offset in the mixer's block:
// the seed hides 0 ("PFL1 On") for devices of a guided type.
TEST_F(LogicSourceAcceptance, TheDevicesHiddenLogicIDsRefuseMixerFunctions)
{
    TLogicMixer* mixer = studio->AddLogicMixer(1);
    // Offsets 0 and 2 of the same mixer block are compared. Only the first is hidden, so the
    // second shows that a guided type filters single functions and does not refuse the mixer as a
    // whole.
    TLogicID pfl1 = Candidate(studio->Value(mixer->functions.Address(0)));
    TLogicID offAir = Candidate(studio->Value(mixer->functions.Address(2)));
    ASSERT_EQ(pfl1.GetSourceKind(), 10u);
    const struct
    {
        // The rows run in order on one device. The return to type 0 in the third row shows that a
        // refusal is lifted again and that nothing of type 1 stays behind.
        quint8 wizType;
        bool pfl1Accepted;
    } cases[] = {{0, true}, {1, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.wizType));
        studio->SetWizType(c.wizType);
        // The lists are rebuilt after each change of type and before the questions, so the answers
        // belong to the type just set and not to the one of the previous row.
        studio->RebuildWizardLists();
        EXPECT_EQ(plain->source.IsAccepted(&pfl1, true), c.pfl1Accepted);
        EXPECT_TRUE(plain->source.IsAccepted(&offAir, true));
    }
}

TEST_F(LogicSourceAcceptance, GlobalLogicsWithinTheDeviceLimit)
{
    IKRObject* logic = project->GetGlobalData()->AddGlobalLogic(3);
    auto* global = dynamic_cast<TGlobalLogic*>(logic);
    ASSERT_NE(global, nullptr);
    global->GetLabelValue()->SetText(QStringLiteral("On Air"));
    // A global logic belongs to no device, so its provider is entered in the project's own domain.
    // This comes before the address is read and the candidate is made, which must then resolve to
    // kind 24.
    EnterProvider(project->AsAllocProvider(), global->GetLogicProviderID());
    quint16 address = 0;
    ASSERT_TRUE(global->GetAddress(address));
    // The bare address is the whole value: with a top byte of 0 it names the project level, unlike
    // the device sources in the other tests.
    TLogicID candidate = Candidate(address);
    ASSERT_EQ(candidate.GetSourceKind(), 24u);
    EXPECT_EQ(candidate.GetDescription(true, true).toStdString(), "GL 3: On Air");

    EXPECT_TRUE(plain->source.IsAccepted(&candidate, true));
    // The limit is inclusive. With a global logic at address 1, a limit of 1 still accepts it and
    // a limit of 0 refuses it.
    studio->globalLogicLimit = address;
    EXPECT_TRUE(plain->source.IsAccepted(&candidate, true));
    // The address is widened before the subtraction. The test relies on an address of at least 1,
    // since 0 would wrap to 0xFFFFFFFF and make the limit meaningless.
    studio->globalLogicLimit = quint32(address) - 1;
    EXPECT_FALSE(plain->source.IsAccepted(&candidate, true));
    // Project-level references are not bound by a device's limit.
    auto* extraData = dynamic_cast<IBlockObject*>(project->GetExtraData());
    ASSERT_NE(extraData, nullptr);
    // The limit of the studio device is still one below the address here, so this acceptance shows
    // that the holder's owner, the extra data, is not measured against it.
    TLogicHolder monitorLike(extraData, 61);
    EXPECT_TRUE(monitorLike.source.IsAccepted(&candidate, true));
    // The provider was entered by hand, so it is also taken out by hand before the fixture goes
    // down.
    LeaveProvider(project->AsAllocProvider(), global->GetLogicProviderID());
}

TEST_F(LogicSourceAcceptance, WizardDevicesKeepFaderFunctionsAndTwoCombinedLogics)
{
    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    for (quint32 i = 0; i < 4; ++i)
        EnterProvider(studio, channel->GetLogicProvider(i, false));
    TLogicMixer* mixer = studio->AddLogicMixer(1);
    // Provider index of the channel, or mixer-function row; whether a plain owner takes it when
    // pasting and when validating, in a device of guided set-up type 0 and 1.
    struct Case
    {
        const char* what;
        quint32 value;
        // Validation is more lenient than pasting for the two fader functions: in a type 1 device
        // they cannot be pasted, but one already in place stays valid. Combined logics 3 and 4
        // fail both tests there. Strict answers for type 0 are not covered by the table.
        bool pasted0, pasted1, strict1;
    } const cases[] = {
        {"fader start", ValueOf(studio, channel->GetLogicProvider(0, false)), true, true, true},
        {"PFL", ValueOf(studio, channel->GetLogicProvider(1, false)), true, true, true},
        {"fader function", ValueOf(studio, channel->GetLogicProvider(2, false)), true, false, true},
        {"fader function 2", ValueOf(studio, channel->GetLogicProvider(3, false)), true, false, true},
        {"combined logic 2", studio->Value(mixer->functions.Address(11)), true, true, true},
        {"combined logic 3", studio->Value(mixer->functions.Address(12)), true, false, false},
        {"combined logic 4", studio->Value(mixer->functions.Address(13)), true, false, false},
        {"save mixer snapshot", studio->Value(mixer->functions.Address(17)), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLogicID candidate = Candidate(c.value);
        // The columns hold refusals as well, so a candidate whose provider was not entered must
        // stop the test here instead of passing as refused.
        ASSERT_NE(candidate.GetSourceKind(), TLogicID::KindNotFound);
        studio->SetWizType(0);
        EXPECT_EQ(plain->source.IsAccepted(&candidate, false), c.pasted0);
        studio->SetWizType(1);
        EXPECT_EQ(plain->source.IsAccepted(&candidate, false), c.pasted1);
        EXPECT_EQ(plain->source.IsAccepted(&candidate, true), c.strict1);
    }
    // The picker's patterns say the same of the fader functions.
    TLogicID faderFct = Candidate(ValueOf(studio, channel->GetLogicProvider(2, false)));
    TLogicSourcePattern pattern;
    // The loop leaves the device at type 1, and the pattern depends on it. The same channel
    // provider gives the key "T04_SL" with `PlainSource` alone in the test of the device patterns;
    // here `NotUsable` joins the flags and "!" ends the key.
    MakeSourcePattern(pattern, faderFct);
    EXPECT_EQ(pattern.Key.toStdString(), "T04_SL!");
    EXPECT_EQ(pattern.Flags, TLogicSourcePattern::PlainSource | TLogicSourcePattern::NotUsable);
    studio->SetWizType(0);
}

// The owners whose own rules decide with the general one: a snapshot logic takes plain sources
// only, the first condition of an output function takes none, a key of a TFT view takes the
// fader functions of the system that no other owner takes, a global logic is a reference of
// the project. The picker's pattern and context agree with the full test on the snapshot logic.
TEST_F(LogicSourceAcceptance, TheOwnersOfTheReferenceDecideWithTheGeneralRule)
{
    TRegisteredValues* registry = project->GetRegisteredValues(1);
    // The vectors are declared before the references made on their elements. Locals are destroyed
    // in reverse order, so the references go while their owners still exist; moving these lines
    // below the references would turn that round.
    TKRObjectVec snapshots(&TSnapshotLogic::ClassID, studio, 45, u"SnapshotLogic", 0);
    auto* snapshot = dynamic_cast<TSnapshotLogic*>(snapshots.InsertNewKRObject(quint32(-1)));
    TKRObjectVec conditions(&TOFCondition::ClassID, studio, 46, u"Condition", 0);
    auto* first = dynamic_cast<TOFCondition*>(conditions.InsertNewKRObject(quint32(-1)));
    auto* second = dynamic_cast<TOFCondition*>(conditions.InsertNewKRObject(quint32(-1)));
    ITFTView* tftView = studio->GetTFTScheme()->AddView();
    ASSERT_TRUE(snapshot && first && second && tftView);
    // Position and ID agree: the condition inserted first gets ID 0, the next one ID 1. The cases
    // below therefore do not tell which of the two the rule reads, and a change to either should
    // keep them in step.
    first->AsBO()->SetID(0, sidQuiet);
    second->AsBO()->SetID(1, sidQuiet);
    // A key the view itself holds, as views of old files do.
    auto* realView = dynamic_cast<TTFTView*>(tftView);
    ASSERT_NE(realView, nullptr);
    auto* viewKey = dynamic_cast<IKey*>(realView->GetKeys()->InsertNewKRObject(quint32(-1)));
    auto* global = dynamic_cast<TGlobalLogic*>(project->GetGlobalData()->AddGlobalLogic(2));
    ASSERT_NE(viewKey, nullptr);
    ASSERT_NE(global, nullptr);

    // The references are made directly on each owner instead of looked up as members, because the
    // owner is what the cases vary. All of them share one registry and start without a source.
    TLogicID inSnapshot(snapshot->AsBO(), registry), inFirst(first->AsBO(), registry),
        inSecond(second->AsBO(), registry), onViewKey(viewKey->AsKRO()->AsBO(), registry),
        inGlobal(global->AsBO(), registry);
    TIOUnit* box = Box(studio, 2, QStringLiteral("Box"));
    TFaderCh* channel = studio->AddChannel();
    ASSERT_TRUE(box && channel);
    // The provider must be entered in the device before the candidate is made from it, so that the
    // candidate finds its source.
    EnterProvider(studio, channel->GetLogicProvider(2, false));
    const TLogicID gpi = Candidate(ValueOf(studio, GPI(box, 0)->GetLogicProviderID()));
    const TLogicID faderStart = Candidate(studio->SystemFunction(10));
    const TLogicID faderFct = Candidate(ValueOf(studio, channel->GetLogicProvider(2, false)));
    const TLogicID pulse = Candidate(studio->SystemFunction(0));

    struct Case
    {
        const char* what;
        TLogicID* reference;
        const TLogicID* candidate;
        bool accepted;
    } const cases[] = {
        {"snapshot logic, card GPI", &inSnapshot, &gpi, false},
        {"snapshot logic, pulse", &inSnapshot, &pulse, false},
        {"snapshot logic, channel fader function", &inSnapshot, &faderFct, true},
        {"first condition, card GPI", &inFirst, &gpi, false},
        {"first condition, pulse", &inFirst, &pulse, false},
        {"second condition, card GPI", &inSecond, &gpi, true},
        {"second condition, fader start", &inSecond, &faderStart, false},
        {"key of a TFT view, fader start", &onViewKey, &faderStart, true},
        {"key of a TFT view, card GPI", &onViewKey, &gpi, true},
        {"global logic, card GPI of a device that does not send", &inGlobal, &gpi, false},
        {"global logic, fader start", &inGlobal, &faderStart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table points to const candidates, while `IsAccepted` takes a pointer it may write
        // through. Each question therefore works on a copy, and a candidate shared by several rows
        // stays as it was made.
        TLogicID candidate = *c.candidate;
        EXPECT_EQ(c.reference->IsAccepted(&candidate, false), c.accepted);
    }

    // The snapshot logic's context takes plain sources only.
    TLogicAcceptContext context;
    MakeAcceptContext(context, inSnapshot, false);
    EXPECT_EQ(context.Flags, TLogicAcceptContext::SnapshotLogicCapable | TLogicAcceptContext::LogicExchangeCapable);
    for (const TLogicID* source : {&gpi, &pulse, &faderFct}) {
        TLogicID candidate = *source;
        TLogicSourcePattern pattern;
        MakeSourcePattern(pattern, candidate);
        // This compares two ways to an answer and not with a fixed result. The fixed results for
        // the same three sources stand in the first three rows above: card GPI and pulse refused,
        // the fader function accepted.
        EXPECT_EQ(MatchSourcePattern(pattern, context), inSnapshot.IsAccepted(&candidate, false)) << pattern.Key.toStdString();
    }

    // A global logic takes a device's source only while the device sends its logics.
    SetSendLogicControl(studio, true);
    // The same card GPI was refused for the global logic in the table while the studio device did
    // not send. Only the setting has changed since, so it alone turns the answer.
    TLogicID sent = gpi;
    EXPECT_TRUE(inGlobal.IsAccepted(&sent, false));
    SetSendLogicControl(studio, false);
}

TEST_F(LogicSourceAcceptance, AReferenceNotAcceptedWhereItStandsIsClearedByTheFix)
{
    TLogicID& source = plain->source;
    // Row 6 is refused by `plain` in the table of system functions, so an ordinary assignment
    // could not put it there.
    const quint32 madi = studio->SystemFunction(6);
    *source.GetValuePtr() = madi; // as a file gives it, past the assignment's test
    EXPECT_EQ(source.Validate(), -3);

    TraceRecorder trace;
    TQuorResultInfo record(nullptr);
    // `Fix` reports 1 for the repair it made and clears the reference to 0 instead of looking for
    // another source. The recorder has to be set up before this call, as the trace line checked
    // below is expected from it.
    EXPECT_EQ(source.Fix(&record, 0), 1);
    EXPECT_EQ(source.GetValue(), 0u);
    // The value appears as eight lower-case hex digits padded with zeros, so 0x0300000C would read
    // "0300000c". It is taken from `madi`, because the reference itself is already 0 by now.
    const QString message = QStringLiteral("LogicID Slot 20 MADI 1 Error (%1) is not accepted here (Cleared)")
                                .arg(madi, 8, 16, QLatin1Char('0'));
    EXPECT_TRUE(record.GetMessage(nullptr).endsWith(message)) << record.GetMessage(nullptr).toStdString();
    EXPECT_EQ(record.GetSeverity(), 3);
    // The list must not be empty before `back()` is called on it, as that is undefined for an
    // empty list.
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines.back().first, TLogicID::TraceFix);

    // An accepted source stays valid.
    *source.GetValuePtr() = studio->SystemFunction(19);
    EXPECT_EQ(source.Validate(), 1);
}

// ---- source patterns and accept contexts -----------------------------------------------------

TEST(LogicAcceptContextKey, NamesTheFlagsInBitOrder)
{
    // Flags, device, global-logic ID, global-logic limit, extra flags.
    struct Case
    {
        // The device is written as two hex digits, the limit in decimal and the global-logic ID as
        // eight hex digits. Flags 0x42 set bits 0x02 and 0x40 and give two names in that order.
        // 0x1FF sets nine bits but gives six names, so three bits leave no trace in the key, and
        // contexts that differ only in those share one.
        TLogicAcceptContext context;
        const char* key;
    } const cases[] = {
        {{0x42, 3, 5, 16, 0}, "Dev(03)_MaxGL(16)_Flags(0)_DOID(00000005)GlobalLogic_LogicExchangeCapable_"},
        {{0x00, 0x4A, 0, 200, 1}, "Dev(4a)_MaxGL(200)_Flags(1)_DOID(00000000)"},
        {{0x1FF, 0, 0x1234, 0, 0},
         "Dev(00)_MaxGL(0)_Flags(0)_DOID(00001234)GenericAccept_GlobalLogic_SnapshotLogicCapable_"
         "LogicExchangeCapable_GenericLogicCapable_FaderChOffCapable_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AcceptContextKey(c.context).toStdString(), c.key);
    }
}

TEST(LogicSourcePatternMatch, FollowsTheRulesOfBothSides)
{
    using P = TLogicSourcePattern;
    using C = TLogicAcceptContext;
    // Pattern: flags, key, kind, sub-address, device, send limit; context: flags, device,
    // global-logic ID, global-logic limit, extra flags.
    struct Case
    {
        const char* what;
        // The rows fill this by position, as they do the context. A field inserted or moved in
        // either type would shift the values of every row, in part without a compile error.
        TLogicSourcePattern pattern;
        TLogicAcceptContext context;
        // Limits are inclusive on both sides: sub-address 16 passes a limit of 16 and 17 does not;
        // a send limit of 5 reaches global logic 5 and 4 does not. `GenericAccept` opens the link
        // between devices, but overrides neither `NotUsable` nor the device check of "channel
        // off". An unassigned source of kind 0 passes even with `NotUsable` set.
        bool match;
    } const cases[] = {
        {"unassigned always", {P::NotUsable, {}, 0, 0, 9, 0}, {0, 3, 0, 0, 0}, true},
        {"same device", {0, {}, 2, 0, 3, 0}, {C::LogicExchangeCapable, 3, 0, 0, 0}, true},
        {"other device", {0, {}, 2, 0, 4, 0}, {C::LogicExchangeCapable, 3, 0, 0, 0}, false},
        {"other device that sends",
         {P::LogicExchange, {}, 2, 0, 4, 0},
         {C::LogicExchangeCapable, 3, 0, 0, 0},
         true},
        {"generic accept", {0, {}, 2, 0, 4, 0}, {C::GenericAccept, 3, 0, 0, 0}, true},
        {"not usable", {P::NotUsable, {}, 9, 6, 3, 0}, {C::GenericAccept, 3, 0, 0, 0}, false},
        {"generic logic without capability",
         {P::GenericLogic, {}, 9, 10, 3, 0},
         {C::LogicExchangeCapable, 3, 0, 0, 0},
         false},
        {"generic logic for a TFT view",
         {P::GenericLogic, {}, 9, 10, 3, 0},
         {C::LogicExchangeCapable | C::GenericLogicCapable, 3, 0, 0, 0},
         true},
        {"global logic within the limit",
         {P::GlobalLogic, {}, 24, 16, 0, 0},
         {C::LogicExchangeCapable, 3, 0, 16, 0},
         true},
        {"global logic past the limit",
         {P::GlobalLogic, {}, 24, 17, 0, 0},
         {C::LogicExchangeCapable, 3, 0, 16, 0},
         false},
        {"into a global logic",
         {0, {}, 2, 0, 4, 5},
         {C::GlobalLogic | C::LogicExchangeCapable, 3, 5, 0, 0},
         true},
        {"into a global logic past the send limit", {0, {}, 2, 0, 4, 4}, {C::GlobalLogic, 3, 5, 0, 0}, false},
        {"global logic into a global logic",
         {P::GlobalLogic, {}, 24, 1, 0, 10},
         {C::GlobalLogic, 3, 5, 16, 0},
         false},
        {"pulse into a global logic", {P::Pulse, {}, 9, 0, 4, 10}, {C::GlobalLogic, 3, 5, 16, 0}, false},
        {"snapshot logic takes plain sources",
         {P::PlainSource, {}, 2, 0, 3, 0},
         {C::SnapshotLogicCapable, 3, 0, 0, 0},
         true},
        {"snapshot logic refuses others", {0, {}, 2, 0, 3, 0}, {C::SnapshotLogicCapable, 3, 0, 0, 0}, false},
        {"channel off as ready signal",
         {P::FaderChOff, {}, 25, 0, 3, 0},
         {C::FaderChOffCapable | C::LogicExchangeCapable, 3, 0, 0, 0},
         true},
        {"channel off elsewhere",
         {P::FaderChOff, {}, 25, 0, 3, 0},
         {C::LogicExchangeCapable, 3, 0, 0, 0},
         false},
        {"channel off of another device",
         {P::FaderChOff, {}, 25, 0, 4, 0},
         {C::FaderChOffCapable | C::GenericAccept, 3, 0, 0, 0},
         false},
        {"combined logic 3 kept by the wizard",
         {P::MixerFunction, {}, 10, 12, 3, 0},
         {C::LogicExchangeCapable, 3, 0, 0, 1},
         false},
        {"combined logic 4 without a device",
         {P::MixerFunction, {}, 10, 13, 0, 0},
         {C::GenericAccept, 0, 0, 0, 1},
         true},
        {"combined logic 2 kept by nobody",
         {P::MixerFunction, {}, 10, 11, 3, 0},
         {C::LogicExchangeCapable, 3, 0, 0, 1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MatchSourcePattern(c.pattern, c.context), c.match);
    }
}

TEST_F(LogicSourceAcceptance, PatternsOfTheDeviceSources)
{
    // The remote device must send before its pattern is made: this gives the 48 kHz row its
    // `LogicExchange` flag and the key "T09_X", which names no device.
    SetSendLogicControl(remote, true);
    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    struct Case
    {
        const char* what;
        quint32 value;
        quint32 flags;
        // The sub-address is not the row of the table: row 19 gives 20, although rows 1, 6, 10 and
        // 22 give their own number.
        quint32 subAddress;
        // The key starts with the kind in two decimal digits. Where device and sub-address matter
        // they follow, the latter in hex: kind 9, device 3 and sub-address 10 give "T09_3_O000a".
        // Sources that are treated alike share a key, as rows 6 and 22 do with "T09_!".
        const char* key;
    } const cases[] = {
        {"pulse", studio->SystemFunction(1), TLogicSourcePattern::Pulse, 1, "T09_3_O0001_PULSE"},
        {"MADI error", studio->SystemFunction(6), TLogicSourcePattern::NotUsable, 6, "T09_!"},
        {"power fail slave", studio->SystemFunction(22), TLogicSourcePattern::NotUsable, 22, "T09_!"},
        {"fader start", studio->SystemFunction(10), TLogicSourcePattern::GenericLogic, 10,
         "T09_3_O000a_GENERIC_LOGICS"},
        {"48 kHz of a sending device", remote->SystemFunction(19), TLogicSourcePattern::LogicExchange, 20,
         "T09_X"},
        {"channel off", ValueOf(studio, &studio->channelOff), TLogicSourcePattern::FaderChOff, 0,
         "T25_3_ChOff"},
        {"fader function of a channel", ValueOf(studio, channel->GetLogicProvider(2, false)),
         TLogicSourcePattern::PlainSource, 0, "T04_SL"},
    };
    // The providers are entered after the table has taken their values but before the loop makes
    // the candidates, which is when the sources must be found. An index may have no provider,
    // hence the test for null.
    for (quint32 i = 0; i < 5; ++i)
        if (TLogicProviderID* provider = channel->GetLogicProvider(i, false))
            EnterProvider(studio, provider);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLogicID source = Candidate(c.value);
        TLogicSourcePattern pattern;
        MakeSourcePattern(pattern, source);
        EXPECT_EQ(pattern.Flags, c.flags);
        EXPECT_EQ(pattern.SubAddress, c.subAddress);
        EXPECT_EQ(pattern.Key.toStdString(), c.key);
        EXPECT_EQ(pattern.Kind, quint8(source.GetSourceKind()));
        EXPECT_EQ(pattern.DeviceID, source.GetDeviceID());
        EXPECT_EQ(pattern.SendLimit, 200u);
    }
}

TEST_F(LogicSourceAcceptance, ContextsOfTheDestinations)
{
    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    TLogicID* ready = TLogicSourceAcceptance::FindLogicIDMember(channel, QStringLiteral("ReadySignal"));
    ASSERT_NE(ready, nullptr);
    // This view differs from the fixture's in its last argument, 0 instead of 1. Of the two
    // controls, only the one in this view gets `GenericLogicCapable` in its context.
    TLogicTFTView faderView(studio, 51, 0);
    TLogicTFTControl faderControl(&faderView, &faderView);
    TLogicID loose(0u, 0);
    auto* extraData = dynamic_cast<IBlockObject*>(project->GetExtraData());
    ASSERT_NE(extraData, nullptr);
    TLogicHolder inExtraData(extraData, 60);

    struct Case
    {
        const char* what;
        TLogicID* destination;
        // Leaving out the device changes only the device part of the key: the limit of 200 still
        // comes from the owner's device. A reference without an owner has a limit of 0 as well.
        bool withoutDevice;
        const char* key;
    } const cases[] = {
        {"plain owner", &plain->source, false,
         "Dev(03)_MaxGL(200)_Flags(0)_DOID(00000000)LogicExchangeCapable_"},
        {"without device", &plain->source, true,
         "Dev(00)_MaxGL(200)_Flags(0)_DOID(00000000)LogicExchangeCapable_"},
        {"ready signal", ready, false,
         "Dev(03)_MaxGL(200)_Flags(0)_DOID(00000000)LogicExchangeCapable_FaderChOffCapable_"},
        {"control of a control view", &control->source, false,
         "Dev(03)_MaxGL(200)_Flags(0)_DOID(00000000)LogicExchangeCapable_"},
        {"control of a fader view", &faderControl.source, false,
         "Dev(03)_MaxGL(200)_Flags(0)_DOID(00000000)LogicExchangeCapable_GenericLogicCapable_"},
        {"no owner", &loose, false, "Dev(00)_MaxGL(0)_Flags(0)_DOID(00000000)LogicExchangeCapable_"},
        {"extra data", &inExtraData.source, false, "Dev(00)_MaxGL(0)_Flags(0)_DOID(00000000)GenericAccept_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLogicAcceptContext context;
        // The expected keys all contain "Flags(0)", so a context that kept this 7 from earlier use
        // would fail every row.
        context.ExtraFlags = 7; // made afresh
        MakeAcceptContext(context, *c.destination, c.withoutDevice);
        EXPECT_EQ(AcceptContextKey(context).toStdString(), c.key);
    }
}

// The patterns agree with the full test for the system functions of the own device.
TEST_F(LogicSourceAcceptance, PatternsAndContextsAgreeWithTheFullTest)
{
    TLogicAcceptContext plainContext;
    // The context depends on the destination and not on the source, so one is enough for all rows;
    // only the pattern is made anew for each candidate.
    MakeAcceptContext(plainContext, plain->source, false);
    for (quint32 row = 0; row < TLogicSourceText::SystemFunctionCount; ++row) {
        SCOPED_TRACE(TLogicSourceText::SystemFunctions()[row].Name);
        TLogicID candidate = Candidate(studio->SystemFunction(row));
        TLogicSourcePattern pattern;
        MakeSourcePattern(pattern, candidate);
        // Only agreement is checked here, for every row of the table and for pasting. If both ways
        // went wrong in the same manner this would still pass; the fixed answers are held by the
        // test of the system functions.
        EXPECT_EQ(MatchSourcePattern(pattern, plainContext), plain->source.IsAccepted(&candidate, false));
    }
}

} // namespace
} // namespace krtest
