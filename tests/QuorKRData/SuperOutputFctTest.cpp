// Super output functions: a new function's inputs, each with one source; the
// names of inputs and sources; the level text; copying (keeping the input
// IDs) and the right-channel twin (renumbering them); renumbering on read, the
// old stream form of a source, every stream form, and the output given back.
#include "OutputFctFixture.h"
#include "StreamForms.h"

#include "Audio.h"
#include "Logic.h"
#include "GlobalPot.h"
#include "GlobalData.h"
#include "PotID.h"
#include "PotProviderID.h"
#include "SOFInputs.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SuperOutputFct.h"

#include "BlockFilterBinary32.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Tests super output functions that the base fixture creates in the audio's list of them. A
// function holds inputs, an input is a list of sources, and a source carries its audio, level, pot
// and condition as properties. The helpers walk down this tree by position, so they keep working
// when a test gives inputs and sources unusual IDs, and Shape turns the whole tree into one list
// of numbers that can be compared at once.
class SuperOutputFctTest : public OutputFctFixture<TSuperOutputFct, TAudio::SuperOutputFcts>
{
protected:
    // Both numbers are positions counted from 0, not IDs. A missing input or an item of another
    // class gives null.
    static TSOFSource* Source(TSuperOutputFct* function, quint32 input, quint32 index)
    {
        TSOFSources* list = function->GetInput(input);
        return list ? dynamic_cast<TSOFSource*>(list->GetKRObject(index)) : nullptr;
    }
    // The new source goes to the end of the input. RecalcIDs then numbers the whole list from 0
    // again, so IDs set by hand on that input's sources are lost; tests that want odd IDs must set
    // them after their last call.
    static TSOFSource* AddSource(TSuperOutputFct* function, quint32 input)
    {
        TSOFSources* list = function->GetInput(input);
        if (!list)
            return nullptr;
        auto* made = dynamic_cast<TSOFSource*>(list->InsertNewKRObject(quint32(-1)));
        list->RecalcIDs(0);
        return made;
    }
    // Returns the reference object that belongs to the owner, so setting a value through it
    // changes the owner's audio source directly.
    static TAudioID* Audio(TKRObject* owner)
    {
        return dynamic_cast<TAudioID*>(owner->GetPropObject(QStringLiteral("SourceID")));
    }
    // The 100 keeps input IDs apart from source IDs: {104, 0, 109, 0, 1} is input 4 with source 0,
    // then input 9 with sources 0 and 1. This works as long as source IDs stay below 100.
    static std::vector<quint32> Shape(TSuperOutputFct* function)
    {
        // Per input: its ID, then the IDs of its sources.
        std::vector<quint32> shape;
        for (quint32 i = 0; i < dynamic_cast<TKRObjectVec*>(function->GetInputs())->Size(); ++i) {
            TSOFSources* input = function->GetInput(i);
            shape.push_back(100 + input->GetID());
            for (quint32 s = 0; s < input->Size(); ++s)
                shape.push_back(input->GetByIndex(s)->GetID());
        }
        return shape;
    }

};

} // namespace

TEST_F(SuperOutputFctTest, ANewFunctionHasTwoInputsWithOneSourceEach)
{
    TSuperOutputFct* function = AddFunction(QStringLiteral("Mix"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetTypeName(), QStringLiteral("SOF"));
    EXPECT_EQ(function->GetOptionsByte(), 0u);
    EXPECT_EQ(Shape(function), (std::vector<quint32>{100, 0, 101, 0}));
    const char* const names[] = {"Input 1", "Input 2"};
    for (quint32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TSOFSources* input = function->GetInput(i);
        EXPECT_EQ(input->GetName(), QString::fromLatin1(names[i]));
        // Renaming is refused.
        EXPECT_FALSE(input->SetName(QStringLiteral("Other")));
        EXPECT_EQ(input->GetName(), QString::fromLatin1(names[i]));
        // Names count from 1 while positions count from 0, so the input at position 0 is "Input
        // 1".
        EXPECT_EQ(function->GetChildDisplayName(input), QStringLiteral("Mix.Input %1").arg(i + 1));
        EXPECT_EQ(Source(function, i, 0)->GetLevel(), 0);
        // A source finds its function through the list that holds it; the loose source at the end
        // has no list and gets null.
        EXPECT_EQ(Source(function, i, 0)->GetSuperOutputFct(), function);
    }
    EXPECT_EQ(function->GetProviderCount(), 1u);

    // The third source of the second input.
    AddSource(function, 1);
    TSOFSource* third = AddSource(function, 1);
    ASSERT_NE(third, nullptr);
    // Positions 1 and 2 show as "Input 2" and "Source 3".
    EXPECT_EQ(third->GetDisplayName(), QStringLiteral("Mix.Input 2 - Source 3"));
    EXPECT_EQ(third->GetTypeName(), QStringLiteral("SOF"));
    // Asked about itself, the function gives its plain name with no input part.
    EXPECT_EQ(function->GetChildDisplayName(function), function->GetDisplayName());

    // The first source of an input takes no condition; the others do.
    TLogicID candidate(project.get(), 0u);
    auto* firstCondition = dynamic_cast<TLogicID*>(Source(function, 1, 0)->GetPropObject(QStringLiteral("ConditionID")));
    auto* thirdCondition = dynamic_cast<TLogicID*>(third->GetPropObject(QStringLiteral("ConditionID")));
    // The same candidate is offered to both sources of one input, so the position of the source is
    // the only thing that decides.
    EXPECT_FALSE(Source(function, 1, 0)->IsLogicSourceAccepted(firstCondition, &candidate));
    EXPECT_TRUE(third->IsLogicSourceAccepted(thirdCondition, &candidate));

    // Outside a function.
    TSOFSource loose(nullptr);
    EXPECT_EQ(loose.GetDisplayName(), QStringLiteral("unknown SOF"));
    // The type name depends on the owner: "SOF" inside a function, "OFCond" without one.
    EXPECT_EQ(loose.GetTypeName(), QStringLiteral("OFCond"));
    EXPECT_EQ(loose.GetSuperOutputFct(), nullptr);
}

TEST_F(SuperOutputFctTest, TheLabelDefaultsInTheSourceNames)
{
    TSuperOutputFct* function = AddFunction(QString());
    ASSERT_NE(function, nullptr);
    // The input uses the stored label, the source the label as shown.
    EXPECT_EQ(function->GetChildDisplayName(function->GetInput(0)), QStringLiteral(".Input 1"));
    EXPECT_EQ(Source(function, 0, 0)->GetDisplayName(),
              function->GetLabel() + QStringLiteral(".Input 1 - Source 1"));
    // Makes the check above meaningful: the shown label must be a real default, or both names
    // would start with the dot alone.
    EXPECT_FALSE(function->GetLabel().isEmpty());
}

TEST_F(SuperOutputFctTest, TheLevelTextShowsOffOrDecibelsAndThePot)
{
    IKRObject* pot = project->GetGlobalData()->AddGlobalPot(3);
    ASSERT_NE(pot, nullptr);
    pot->GetLabelValue()->SetText(QStringLiteral("Gain"));
    // A PotID refers to its pot by the address of the pot's provider, so that is what the rows
    // store.
    const quint16 potAddress = dynamic_cast<TGlobalPot*>(pot)->GetPotProvider(false)->GetAddress();
    TSuperOutputFct* function = AddFunction(QStringLiteral("Mix"));
    TSOFSource* source = Source(function, 0, 0);
    const struct
    {
        qint8 level;
        quint32 pot;
        // A level of -101 reads "Off" while 0 is an ordinary "0 dB". The pot's label is added only
        // when a pot is set: -6 with the pot gives "-6 dB + Gain".
        const char* text;
    } cases[] = {{-101, 0, "Off"}, {-6, potAddress, "-6 dB + Gain"}, {20, 0, "20 dB"}, {0, 0, "0 dB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        source->SetPropInt8(QStringLiteral("Level"), char(c.level));
        // Written for each row, so the 0 in the third row removes the pot set by the second.
        dynamic_cast<TPotID*>(source->GetPropObject(QStringLiteral("PotID")))->SetValue(c.pot);
        EXPECT_EQ(source->GetLevel(), c.level);
        EXPECT_EQ(source->GetLevelText(), QString::fromLatin1(c.text));
    }
}

TEST_F(SuperOutputFctTest, CopyingKeepsTheInputIDsAndTheTwinRenumbersThem)
{
    TSuperOutputFct* left = AddFunction(QStringLiteral("Mix L"));
    ASSERT_NE(left, nullptr);
    // IDs 4 and 9 differ from the 0 and 1 of a new function, which makes kept and renumbered IDs
    // tell apart.
    left->GetInput(0)->SetID(4, sidQuiet);
    left->GetInput(1)->SetID(9, sidQuiet);
    TSOFSource* second = AddSource(left, 1);
    ASSERT_NE(second, nullptr);
    // The first input takes the left channel of a pair, the second the pair's right channel and a
    // mono source, so the twin meets each of the three cases.
    Audio(Source(left, 0, 0))->SetValue(Channel(0, 0));
    Audio(second)->SetValue(Channel(1, 0));
    Audio(Source(left, 1, 0))->SetValue(Channel(0, 1));
    second->SetPropInt8(QStringLiteral("Level"), -12);

    TSuperOutputFct* copy = AddFunction(QStringLiteral("Other"));
    // The target starts with its own label and one source per input; the assignment must replace
    // the label and give the second input another source.
    copy->AssignFrom(left);
    EXPECT_EQ(copy->GetLabel(), QStringLiteral("Mix L"));
    EXPECT_EQ(Shape(copy), (std::vector<quint32>{104, 0, 109, 0, 1}));
    EXPECT_EQ(Audio(Source(copy, 0, 0))->GetValue(), Channel(0, 0));
    EXPECT_EQ(Source(copy, 1, 1)->GetLevel(), -12);

    TSuperOutputFct* right = AddFunction(QString());
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // The change is wrapped in an edit operation so that it ends up in an undo step, which can
    // then be asked whether it saved the state of the twin.
    undo->BeginEditOperation();
    right->TakeRFromL(left);
    undo->EndEditOperation(QStringLiteral("TakeRFromL"));
    ASSERT_NE(undo->GetLastStep(), nullptr);
    EXPECT_GT(undo->GetLastStep()->CountSaved(right), 0);
    // The twin's label is derived from the left one: "Mix L" becomes "Mix R", although the
    // function was created without a label.
    EXPECT_EQ(right->GetLabel(), QStringLiteral("Mix R"));
    EXPECT_EQ(Shape(right), (std::vector<quint32>{100, 0, 101, 0, 1}));
    // The left channel of the pair moves right; the mono source and the right channel stay.
    EXPECT_EQ(Audio(Source(right, 0, 0))->GetValue(), Channel(0, 1));
    EXPECT_EQ(Audio(Source(right, 1, 0))->GetValue(), Channel(0, 1));
    EXPECT_EQ(Audio(Source(right, 1, 1))->GetValue(), Channel(1, 0));
    EXPECT_EQ(Source(right, 1, 1)->GetLevel(), -12);

    // Another class is ignored.
    TAudioSink stranger(device);
    // A source object of the wrong class and a null pointer both leave the function as it was, so
    // the shape is the same as before.
    right->AssignFrom(&stranger);
    right->TakeRFromL(nullptr);
    EXPECT_EQ(Shape(right), (std::vector<quint32>{100, 0, 101, 0, 1}));
}

// A function with its inputs, sources and output reads back from every form, numbered from 0.
TEST_F(SuperOutputFctTest, EveryStreamFormReadsTheFunctionBackRenumbered)
{
    TSuperOutputFct* function = AddFunction(QStringLiteral("Mix"));
    ASSERT_NE(function, nullptr);
    AddSource(function, 1);
    AddSource(function, 1);
    // The IDs are changed only after both sources have been added, because AddSource would number
    // the sources again. The stored IDs are now 6 and 8 for the inputs and 0, 5, 7 for the second
    // input's sources.
    function->GetInput(0)->SetID(6, sidQuiet);
    function->GetInput(1)->SetID(8, sidQuiet);
    function->GetInput(1)->GetByIndex(1)->SetID(5, sidQuiet);
    function->GetInput(1)->GetByIndex(2)->SetID(7, sidQuiet);
    for (quint32 s = 0; s < 3; ++s) {
        // Levels of -30, -29 and -28 differ for each source, so a mix-up in the order shows even
        // though two of them share a channel.
        Source(function, 1, s)->SetPropInt8(QStringLiteral("Level"), char(-30 + int(s)));
        Audio(Source(function, 1, s))->SetValue(Channel(0, s % 2));
    }
    // Kept to check that the output travels with the data and is not given out anew on reading.
    const quint32 output = function->GetProvider(0)->GetFirstAudioIDWord();

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        auto* read = dynamic_cast<TSuperOutputFct*>(Functions()->InsertNewKRObject(quint32(-1)));
        ASSERT_NE(read, nullptr);
        read->BeforeDelete(); // its own output goes, the stored one comes
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, function, read, u"SOF"));
        EXPECT_EQ(read->GetLabel(), QStringLiteral("Mix"));
        // The gaps are gone: IDs follow the positions, while levels and audio stay with their
        // sources.
        EXPECT_EQ(Shape(read), (std::vector<quint32>{100, 0, 101, 0, 1, 2}));
        for (quint32 s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(Source(read, 1, s)->GetLevel(), qint8(-30 + int(s)));
            EXPECT_EQ(Audio(Source(read, 1, s))->GetValue(), Channel(0, s % 2));
        }
        ASSERT_EQ(read->GetProviderCount(), 1u);
        EXPECT_EQ(read->GetProvider(0)->GetFirstAudioIDWord(), output);
        // Takes the function read in this pass out again, so the list is the same at the start of
        // each form.
        Functions()->Delete(read->AsBO());
    }
}

namespace {

// The form of data older than the "Values" block: the properties straight in the source's block,
// in their stored order.
class TOldFormSource : public TSOFSource
{
public:
    using TSOFSource::TSOFSource;
    // Writes the four properties one after another with no block around them. The order is part of
    // the format and must not be changed. The filter's own state is returned, so an error in any
    // of them reaches the caller.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override
    {
        for (const char* name : {"SourceID", "Level", "PotID", "ConditionID"})
            filter->DoIOProperty(FindProperty(QString::fromLatin1(name), false));
        return filter->GetIOState();
    }
};

} // namespace

TEST_F(SuperOutputFctTest, ASourceOfOldDataIsReadWithoutAValuesBlock)
{
    TSuperOutputFct* function = AddFunction(QStringLiteral("Old"));
    // Lives on the stack and serves only as the writer; the reader is an ordinary source, so the
    // normal reading code is what gets tested.
    TOldFormSource old(function->GetInput(0));
    old.SetPropInt8(QStringLiteral("Level"), -40);
    Audio(&old)->SetValue(Channel(1, 0));
    const struct
    {
        quint32 fileVersion;
        bool found;
    } cases[] = {{TSOFSource::ValuesBlockVersion - 1, true}, {TSOFSource::ValuesBlockVersion, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileVersion);
        // Starts from the project's version and changes the file version alone, so nothing else
        // differs between the two rows.
        TBlockFilterVersion version = ProjectFileVersion();
        version.FileVersion = c.fileVersion;
        // A new source for each row; the level read in the first could otherwise pass for a find
        // in the second.
        TSOFSource* read = AddSource(function, 0);
        ASSERT_NE(read, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAsAndRead(&old, read, u"SOFSOURCE", version));
        // Works in both directions: where nothing should be found, a level of -40 is the failure.
        EXPECT_EQ(read->GetLevel() == -40, c.found);
        EXPECT_EQ(Audio(read)->GetValue() == Channel(1, 0), c.found);
    }
}

TEST_F(SuperOutputFctTest, DeletingGivesTheOutputBack)
{
    TSuperOutputFct* function = AddFunction(QStringLiteral("Gone"));
    ASSERT_NE(function, nullptr);
    // Read before the deletion, since the function and its provider cannot be asked afterwards.
    const quint32 output = function->GetProvider(0)->GetFirstAudioIDWord();
    TAudioSink sink(device);
    sink.source.SetValue(output);
    // The sink must find the provider first; otherwise the null after the deletion would prove
    // nothing.
    ASSERT_NE(sink.source.FindProvider(), nullptr);
    Functions()->Delete(function->AsBO());
    EXPECT_EQ(sink.source.FindProvider(), nullptr);
    TSuperOutputFct* next = AddFunction(QStringLiteral("Next"));
    ASSERT_NE(next, nullptr);
    // The freed output is handed out again: the next function gets the same audio ID word.
    EXPECT_EQ(next->GetProvider(0)->GetFirstAudioIDWord(), output);
}
