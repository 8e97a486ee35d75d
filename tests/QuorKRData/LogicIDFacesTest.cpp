// The faces a logic reference shows beside its own: the edit object that names the source and
// pastes another reference re-targeted to its own device, the property that takes its changes
// while attached, the label it is named by, and the virtual mixer of its source.
#include "PotID.h"
#include "LogicSourceFixture.h"

#include "NoticeProperty.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"
#include "UndoRecords.h"

#include "IUndoManager.h"
#include "QuorEditObject.h"
#include "UID.h"

#include <functional>

namespace krtest {
namespace {

class LogicIDFaces : public LogicSourceTest
{
protected:
    int Recorded(TKRObject& holder, const std::function<void()>& edit)
    {
        return SavedInEdit(project->GetUndoManager(), &holder, edit);
    }
    // The value exactly as given: from 0 a value is taken with its flank type.
    static void Put(TLogicID& reference, quint32 value)
    {
        reference.SetValue(0);
        reference.SetValue(value);
    }
};

TEST_F(LogicIDFaces, RelocatePointsSystemAndMixerFunctionsAtTheOwningDevice)
{
    TLogicMixer* studioMain = studio->AddLogicMixer(1);
    TLogicMixer* studioSub = studio->AddLogicMixer(2);
    // Remote's mixer functions lie elsewhere: a block of its own comes first.
    TSourceBlock spare(remote, 60, 2, 5, remote, nullptr, 0);
    TLogicMixer* remoteMain = remote->AddLogicMixer(1);
    ASSERT_NE(studioMain->GetMixerFunctionBase(), remoteMain->GetMixerFunctionBase());

    const quint32 deviceRunning = studio->SystemFunction(3);
    // Flank "Falling" and free bits 0x05 on a mixer function: both stay.
    const quint32 upper = 0x00C50000u;
    struct Case
    {
        const char* name;
        quint32 value;
        quint32 after; // the value itself: nothing changed
    } const cases[] = {
        {"system function", deviceRunning, 0x04000000u | quint16(deviceRunning)},
        {"system function of the device itself", remote->SystemFunction(3), remote->SystemFunction(3)},
        {"mixer function", studio->Value(studioMain->functions.Address(4)) | upper,
         remote->Value(remoteMain->functions.Address(4)) | upper},
        {"mixer function of a mixer the device lacks", studio->Value(studioSub->functions.Address(4)),
         studio->Value(studioSub->functions.Address(4))},
        {"a source nothing provides", 0x03000F00u, 0x03000F00u},
        {"unassigned", 0, 0},
    };
    TLogicHolder holder(remote);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(holder.source, c.value);
        ASSERT_EQ(holder.source.GetValue(), c.value);
        EXPECT_EQ(holder.source.Relocate(), c.after != c.value);
        EXPECT_EQ(holder.source.GetValue(), c.after);
    }
    // The relocated mixer function names Remote's own "PGM 1".
    Put(holder.source, studio->Value(studioMain->functions.Address(4)));
    holder.source.Relocate();
    EXPECT_EQ(holder.source.GetSourceMixer(), remoteMain);
    EXPECT_EQ(holder.source.GetDescription(true, false), QStringLiteral("Remote.PGM 1"));

    // A mixer of the owning device without a function block: the reference stays as it is.
    TLogicDevice* third = AddDevice<TLogicDevice>(5);
    TTestMixer* empty = third->AddMixer(1);
    ASSERT_EQ(empty->GetMixerFunctionBase(), 0u);
    TLogicHolder inThird(third, 44);
    Put(inThird.source, studio->Value(studioMain->functions.Address(4)));
    EXPECT_FALSE(inThird.source.Relocate());
    EXPECT_EQ(inThird.source.GetValue(), studio->Value(studioMain->functions.Address(4)));

    // Without an owning device nothing moves.
    TLogicHolder global(project.get());
    Put(global.source, deviceRunning);
    EXPECT_FALSE(global.source.Relocate());
    EXPECT_EQ(global.source.GetValue(), deviceRunning);
}

TEST_F(LogicIDFaces, TheSourceMixerIsFoundUpTheSourceOrByTheMixerKey)
{
    TLogicMixer* main = studio->AddLogicMixer(1);
    TLogicMixer* sub = studio->AddLogicMixer(2);
    TLogicHolder holder(remote);
    Put(holder.source, studio->Value(sub->functions.Address(2)));
    EXPECT_EQ(holder.source.GetSourceMixer(), sub);
    // A mixer child outside its mixer: the key names the mixer in the source's device.
    TFaderCh* channel = studio->AddChannel();
    ASSERT_NE(channel, nullptr);
    channel->SetMixerKey(1);
    TLogicProviderID* start = channel->GetLogicProvider(0, false);
    ASSERT_NE(start, nullptr);
    EnterProvider(studio, start);
    Put(holder.source, ValueOf(studio, start));
    EXPECT_EQ(holder.source.GetSourceMixer(), main);
    channel->SetMixerKey(7);
    EXPECT_EQ(holder.source.GetSourceMixer(), nullptr);
    LeaveProvider(studio, start);
    // System functions lie in no mixer; nor does an unassigned reference.
    Put(holder.source, studio->SystemFunction(0));
    EXPECT_EQ(holder.source.GetSourceMixer(), nullptr);
    holder.source.SetValue(0);
    EXPECT_EQ(holder.source.GetSourceMixer(), nullptr);
}

TEST_F(LogicIDFaces, TheEditFaceNamesTheSourceAndPastesIntoItsOwnDevice)
{
    TLogicHolder from(studio, 41);
    TLogicHolder into(remote, 42);
    from.source.SetValue(studio->SystemFunction(3));
    IQuorEditObject* edit = from.source.GetEditObject();
    ASSERT_EQ(dynamic_cast<IQuorEditObject*>(static_cast<IQuorClass*>(&from.source)), edit);
    EXPECT_EQ(edit->GetName(), QStringLiteral("Device Running"));
    EXPECT_EQ(from.source.GetDescription(true, false), QStringLiteral("Studio.Device Running"));
    EXPECT_EQ(from.source.GetReferenceName(), from.GetDisplayName() + QStringLiteral(".Source"));
    EXPECT_EQ(static_cast<ILogicID&>(from.source).GetName(), from.source.GetReferenceName());
    EXPECT_FALSE(edit->SetName(QStringLiteral("Other")));
    EXPECT_EQ(edit->GetName(), QStringLiteral("Device Running"));

    // Pasted into Remote's reference: Remote's own "Device Running"; the copy is nowhere entered.
    const size_t entered = project->GetRegisteredValues(1)->size();
    IQuorEditObject* target = into.source.GetEditObject();
    EXPECT_EQ(target->AssignEditObject(edit), 1);
    EXPECT_EQ(into.source.GetValue(), 0x04000000u | quint16(studio->SystemFunction(3)));
    EXPECT_EQ(into.source.GetDescription(true, false), QStringLiteral("Remote.Device Running"));
    EXPECT_EQ(from.source.GetValue(), studio->SystemFunction(3));
    EXPECT_EQ(project->GetRegisteredValues(1)->size(), entered);
    EXPECT_EQ(target->AssignEditObject(edit), 0); // nothing new

    // A source never accepted, or an edit object of another class: nothing is taken.
    from.source.SetValue(studio->SystemFunction(6));
    EXPECT_EQ(Recorded(into, [&] { EXPECT_EQ(target->AssignEditObject(edit), 0); }), 0);
    EXPECT_EQ(target->AssignEditObject(from.AsEditObject()), 0);
    EXPECT_EQ(into.source.GetValue(), 0x04000000u | quint16(studio->SystemFunction(3)));
    // Releasing another reference into it takes it the same way.
    from.source.SetValue(studio->SystemFunction(0));
    target->ReleaseEditObject(edit);
    EXPECT_EQ(into.source.GetValue(), 0x04000000u | quint16(studio->SystemFunction(0)));
}

TEST_F(LogicIDFaces, AnAttachedPropertyTakesTheChangesInsteadOfTheUndoStep)
{
    TLogicHolder holder(studio);
    TLogicID& s = holder.source;
    TNoticeProperty property;
    s.AttachProperty(&property);
    EXPECT_EQ(s.GetAttachedProperty(), &property);
    EXPECT_TRUE(property.notices.empty());
    TraceLevel level;
    TraceRecorder trace;
    EXPECT_EQ(Recorded(holder, [&] { EXPECT_TRUE(s.SetValue(studio->SystemFunction(3))); }), 0);
    EXPECT_EQ(property.notices, (std::vector<std::string>{"changing", "changed"}));
    EXPECT_EQ(s.GetValue(), studio->SystemFunction(3));
    // The change is traced all the same.
    QStringList changed;
    for (const auto& [id, text] : trace.lines)
        if (id == TLogicID::TraceChange)
            changed << text;
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.front().endsWith(QStringLiteral("(Device Running)"))) << changed.front().toStdString();
    // The value it holds: no notice.
    property.notices.clear();
    EXPECT_FALSE(s.SetValue(studio->SystemFunction(3)));
    EXPECT_TRUE(property.notices.empty());

    // Detached: the undo step again, and the property hears nothing.
    s.AttachProperty(nullptr);
    EXPECT_EQ(Recorded(holder, [&] { EXPECT_TRUE(s.SetValue(studio->SystemFunction(0))); }), 1);
    EXPECT_TRUE(property.notices.empty());
}

TEST_F(LogicIDFaces, LabelsAreSetAndCopiedOnlyFromLogicReferences)
{
    TLogicHolder a(studio, 41);
    TLogicHolder b(studio, 42);
    INamedDataSink& sink = b.source;
    sink.SetLabel(QStringLiteral("Trigger"));
    EXPECT_EQ(b.source.GetLabel(), QStringLiteral("Trigger"));
    EXPECT_EQ(b.source.GetReferenceName(), b.GetDisplayName() + QStringLiteral(".Trigger"));
    a.source.CopyLabel(sink);
    EXPECT_EQ(a.source.GetLabel(), QStringLiteral("Trigger"));

    // A pot reference's label is not a logic reference's.
    TPotID pot(0u);
    pot.SetLabel(QStringLiteral("Pot"));
    a.source.CopyLabel(pot);
    EXPECT_EQ(a.source.GetLabel(), QStringLiteral("Trigger"));
}

TEST_F(LogicIDFaces, TheOwnerPathIsTheOwnersOwn)
{
    TLogicHolder holder(studio);
    TUID path;
    ASSERT_TRUE(holder.source.GetOwnerUID(path));
    TUID own;
    holder.GetUID(own);
    EXPECT_EQ(path, own);
    TLogicID loose(5u, 0);
    EXPECT_FALSE(loose.GetOwnerUID(path));
}

TEST_F(LogicIDFaces, ClearAssignsTheEmptyReference)
{
    TLogicHolder holder(studio);
    holder.source.SetValue(studio->SystemFunction(3) | 0x00800000u);
    EXPECT_TRUE(holder.source.Clear());
    EXPECT_EQ(holder.source.GetValue(), 0u);
    EXPECT_FALSE(holder.source.Clear());
}

} // namespace
} // namespace krtest
