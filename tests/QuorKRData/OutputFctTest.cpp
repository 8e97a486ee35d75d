// Output functions and their conditions: a new function's one default
// condition, the conditions' names and acceptance, copying, the right-channel
// twin of a left-channel function, renumbering on read, the old stream form
// without a "Values" block, every stream form, and the audio output given
// back when the function goes.
#include "OutputFctFixture.h"
#include "SeedDatabaseFixture.h"
#include "StreamForms.h"

#include "Audio.h"
#include "Logic.h"
#include "OFCondition.h"
#include "LogicSourcePattern.h"
#include "OutputFct.h"
#include "PotID.h"
#include "SOFSource.h"

#include "BlockFilterXML.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Makes output functions in the audio system of the fixture's device and follows them through
// copying, the right-channel twin, writing and reading, and deletion. A function owns a vector of
// conditions, and the helpers here reach into it by position and turn the generic objects into
// their real classes. Logic and audio references are then set and compared through those
// conditions. The project, the device and its audio source are set up anew for a test, so numbers
// such as the freed output can be predicted. The last test uses a project of its own with the
// layouts of the seed database.
class OutputFctTest : public OutputFctFixture<TOutputFct, TAudio::OutputFcts>
{
protected:
    static TOFCondition* Condition(TOutputFct* function, quint32 index)
    {
        // The index is the position in the vector, not the condition's ID. The two agree only
        // after renumbering. The result is null when the object is of another class.
        return dynamic_cast<TOFCondition*>(dynamic_cast<TKRObjectVec*>(function->GetConditions())->GetKRObject(index));
    }
    // A condition at the end; the conditions numbered from 0, as the editors leave them.
    static TOFCondition* AddCondition(TOutputFct* function)
    {
        auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
        // The highest index asks for a place at the end. Null comes back if the vector made
        // something other than a condition, so tests that depend on the result assert it first.
        auto* made = dynamic_cast<TOFCondition*>(conditions->InsertNewKRObject(quint32(-1)));
        conditions->RecalcIDs(0);
        return made;
    }
    static TLogicID* Logic(TKRObject* owner, const char* name)
    {
        // Null when the property does not hold a logic reference, so a wrong name is noticed at
        // the first use.
        return dynamic_cast<TLogicID*>(owner->GetPropObject(QString::fromLatin1(name)));
    }

};

} // namespace

TEST_F(OutputFctTest, ANewFunctionHasOneDefaultConditionThatTakesNoLogicSource)
{
    TOutputFct* function = AddFunction(QStringLiteral("PGM L"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetTypeName(), QStringLiteral("OF"));
    // Asserted before the condition is fetched by position.
    ASSERT_EQ(dynamic_cast<TKRObjectVec*>(function->GetConditions())->Size(), 1u);
    TOFCondition* first = Condition(function, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), 0u);
    EXPECT_EQ(first->GetOutputFct(), function);
    EXPECT_EQ(first->GetTypeName(), QStringLiteral("OF"));
    EXPECT_EQ(first->GetDisplayName(), function->GetDisplayName() + QStringLiteral(" Cond 0"));
    EXPECT_EQ(first->GetPropInt8(QStringLiteral("Level1")), 0);
    // The user's creation gives it its output signal.
    EXPECT_EQ(function->GetProviderCount(), 1u);
    // A word of 0 would mean that no audio ID had been given to the output.
    EXPECT_EQ(function->GetProvider(0)->GetFirstAudioIDWord() != 0, true);

    // The default condition refuses every logic source; a second one takes them.
    TOFCondition* second = AddCondition(function);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetID(), 1u);
    EXPECT_EQ(second->GetDisplayName(), function->GetDisplayName() + QStringLiteral(" Cond 1"));
    TLogicID unassigned(project.get(), 0u);
    // The device number goes into the top byte, here 5 as in the fixture, and the address of the
    // logic provider is put in below it.
    TLogicID running(project.get(), 0x05000000u | device->GetLogicObject()->GetLogicProvider(3, false)->GetAddress());
    // Makes the comparison in the loop meaningful: if the general rule refused the unassigned
    // reference as well, the second condition could agree with it by refusing everything.
    ASSERT_TRUE(second->TKRObject::IsLogicSourceAccepted(Logic(second, "Condition"), &unassigned));
    for (TLogicID* candidate : {&unassigned, &running}) {
        // The default condition refuses even the unassigned reference, which the general rule
        // accepts. The second condition adds nothing of its own and answers as the general rule
        // does.
        EXPECT_FALSE(first->IsLogicSourceAccepted(Logic(first, "Condition"), candidate));
        EXPECT_EQ(second->IsLogicSourceAccepted(Logic(second, "Condition"), candidate),
                  second->TKRObject::IsLogicSourceAccepted(Logic(second, "Condition"), candidate));
    }

    // A condition outside a function.
    TOFCondition loose(nullptr);
    EXPECT_EQ(loose.GetTypeName(), QStringLiteral("OFCond"));
    EXPECT_EQ(loose.GetDisplayName(), QStringLiteral("unknown OF"));
    EXPECT_EQ(loose.GetOutputFct(), nullptr);
}

// The condition's references carry their own labels, so each names itself after its condition.
TEST_F(OutputFctTest, TheConditionsReferencesAreNamedByTheirLabels)
{
    TOutputFct* function = AddFunction(QStringLiteral("PGM L"));
    ASSERT_NE(function, nullptr);
    TOFCondition* condition = AddCondition(function);
    ASSERT_NE(condition, nullptr);
    const QString owner = static_cast<IKRObject*>(condition)->GetDisplayName();
    EXPECT_EQ(Logic(condition, "Condition")->GetLabel(), QStringLiteral("Condition"));
    // A logic reference adds its label to the owner's name, in contrast to the pot references
    // below.
    EXPECT_EQ(Logic(condition, "Condition")->GetReferenceName(), owner + QStringLiteral(".Condition"));
    for (const char* name : {"Pot1", "Pot2"}) {
        SCOPED_TRACE(name);
        auto* pot = dynamic_cast<TPotID*>(condition->GetPropObject(QLatin1String(name)));
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->GetLabel(), QLatin1String(name));
        EXPECT_EQ(pot->GetReferenceName(), owner); // a pot reference is named without its label
    }
}

TEST_F(OutputFctTest, RightLabelsChangeOnlyAFinalL)
{
    const struct
    {
        const char* left;
        const char* right;
    } cases[] = {{"PGM L", "PGM R"}, {"PGM", "PGM"}, {"L", "R"}, {"", ""}, {"LL", "LR"}, {"Pgm l", "Pgm l"}};
    // Just the last character counts, and only as a capital: "LL" becomes "LR", "Pgm l" stays, and
    // an empty label is returned empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(TOutputFct::RightLabel(QString::fromLatin1(c.left)), QString::fromLatin1(c.right));
    }
}

TEST_F(OutputFctTest, CopyingRebuildsTheConditionsAndClearsTheDefaultsLogicSource)
{
    TOutputFct* source = AddFunction(QStringLiteral("Src"));
    TOFCondition* extra = AddCondition(source);
    ASSERT_NE(extra, nullptr);
    const quint32 logic = 0x05000000u | device->GetLogicObject()->GetLogicProvider(3, false)->GetAddress();
    // The stored default condition holds a logic source (as old data may).
    *Logic(Condition(source, 0), "Condition")->GetValuePtr() = logic;
    Logic(extra, "Condition")->SetValue(logic);
    Audio(extra, "Source1")->SetFromAudioID(*bus->GetAudioID(1, 0));
    extra->SetPropInt8(QStringLiteral("Level1"), -101);
    extra->SetPropInt8(QStringLiteral("Level2"), 12);

    TOutputFct* target = AddFunction(QStringLiteral("Dst"));
    // The target now has three conditions against the source's two, so the copy also has to remove
    // one and not just overwrite.
    AddCondition(target);
    AddCondition(target);
    target->AssignFrom(source);
    EXPECT_EQ(target->GetLabel(), QStringLiteral("Src"));
    ASSERT_EQ(dynamic_cast<TKRObjectVec*>(target->GetConditions())->Size(), 2u);
    EXPECT_EQ(Condition(target, 0)->GetID(), 0u);
    EXPECT_EQ(Condition(target, 1)->GetID(), 1u);
    // Both source conditions held the same logic source. The copy drops it for the condition with
    // ID 0 and keeps it for the one with ID 1.
    EXPECT_EQ(Logic(Condition(target, 0), "Condition")->GetValue(), 0u);
    EXPECT_EQ(Logic(Condition(target, 1), "Condition")->GetValue(), logic);
    EXPECT_EQ(Audio(Condition(target, 1), "Source1")->GetValue(), Channel(1, 0));
    EXPECT_EQ(Condition(target, 1)->GetPropInt8(QStringLiteral("Level1")), -101);
    EXPECT_EQ(Condition(target, 1)->GetPropInt8(QStringLiteral("Level2")), 12);
    // Its own output stays.
    EXPECT_NE(target->GetProvider(0), source->GetProvider(0));

    // Another class changes nothing.
    TAudioSink stranger(device);
    target->AssignFrom(&stranger);
    Condition(target, 1)->AssignFrom(&stranger);
    EXPECT_EQ(dynamic_cast<TKRObjectVec*>(target->GetConditions())->Size(), 2u);
    EXPECT_EQ(Condition(target, 1)->GetPropInt8(QStringLiteral("Level2")), 12);
}

TEST_F(OutputFctTest, TheRightTwinMovesLeftChannelsOfPairsToTheirRightChannel)
{
    TOutputFct* left = AddFunction(QStringLiteral("PGM L"));
    TOFCondition* second = AddCondition(left);
    ASSERT_NE(second, nullptr);
    // Gives what a reference of the left function holds and what the twin's should hold. Only the
    // left channel of the pair changes. The right channel, the mono source and the empty reference
    // are carried over.
    struct Case
    {
        const char* what;
        TOFCondition* condition;
        const char* name;
        quint32 before;
        quint32 after;
    } const cases[] = {
        {"left of a pair", Condition(left, 0), "Source1", Channel(0, 0), Channel(0, 1)},
        {"right of a pair", Condition(left, 0), "Source2", Channel(0, 1), Channel(0, 1)},
        {"mono", second, "Source1", Channel(1, 0), Channel(1, 0)},
        {"unassigned", second, "Source2", 0, 0},
    };
    for (const Case& c : cases)
        Audio(c.condition, c.name)->SetValue(c.before);

    // Starts with an empty label and a single condition, so the label and the second condition
    // found later come from the left function.
    TOutputFct* right = AddFunction(QString());
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // Kept to show that ending the operation has added a new step and that the one examined is not
    // an older one.
    IUndoStep* before = undo->GetLastStep();
    // The change is made between beginning and ending an edit operation, so that the earlier state
    // of the right function is saved in the step. CountSaved then has to be above 0.
    undo->BeginEditOperation();
    right->TakeRFromL(left);
    undo->EndEditOperation(QStringLiteral("TakeRFromL"));
    ASSERT_NE(undo->GetLastStep(), before);
    EXPECT_GT(undo->GetLastStep()->CountSaved(right), 0);

    EXPECT_EQ(right->GetLabel(), QStringLiteral("PGM R"));
    ASSERT_EQ(dynamic_cast<TKRObjectVec*>(right->GetConditions())->Size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table points to the conditions of the left function, so the matching one in the twin
        // is found by its position.
        const quint32 index = c.condition == second ? 1 : 0;
        EXPECT_EQ(Audio(Condition(right, index), c.name)->GetValue(), c.after);
        // The left function is left as it was.
        EXPECT_EQ(Audio(c.condition, c.name)->GetValue(), c.before);
    }
    // Another class is ignored.
    right->TakeRFromL(nullptr);
    EXPECT_EQ(right->GetLabel(), QStringLiteral("PGM R"));
}

// The functions of a device, with their conditions and outputs, read back equal from every form;
// conditions stored with the IDs 3, 7, 9 read as 0, 1, 2.
TEST_F(OutputFctTest, EveryStreamFormReadsTheFunctionsBackRenumbered)
{
    TOutputFct* function = AddFunction(QStringLiteral("Mix L"));
    for (int i = 0; i < 2; ++i)
        AddCondition(function);
    const quint32 ids[] = {3, 7, 9};
    // The values differ from one condition to the next so that a mix-up would be noticed: the
    // levels are -10, -11 and -12, and Source2 goes left, right, left. The IDs have gaps but keep
    // the order, so after reading the condition stored as 7 has to be number 1.
    for (quint32 i = 0; i < 3; ++i) {
        TOFCondition* condition = Condition(function, i);
        condition->SetID(ids[i], sidQuiet);
        condition->SetPropInt8(QStringLiteral("Level1"), qint8(-10 - int(i)));
        Audio(condition, "Source2")->SetValue(Channel(0, i % 2));
    }
    const quint32 output = function->GetProvider(0)->GetFirstAudioIDWord();

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        auto* read = dynamic_cast<TOutputFct*>(Functions()->InsertNewKRObject(quint32(-1)));
        ASSERT_NE(read, nullptr);
        read->BeforeDelete(); // its own output goes, the stored one comes
        // A fatal failure inside the helper only leaves the helper. The macro ends this test as
        // well, so the checks below do not run on a half-read function.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, function, read, u"OF"));
        EXPECT_EQ(read->GetLabel(), QStringLiteral("Mix L"));
        ASSERT_EQ(dynamic_cast<TKRObjectVec*>(read->GetConditions())->Size(), 3u);
        for (quint32 i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // The new number is the position, whatever ID was stored.
            EXPECT_EQ(Condition(read, i)->GetID(), i);
            EXPECT_EQ(Condition(read, i)->GetPropInt8(QStringLiteral("Level1")), qint8(-10 - int(i)));
            EXPECT_EQ(Audio(Condition(read, i), "Source2")->GetValue(), Channel(0, i % 2));
        }
        ASSERT_EQ(read->GetProviderCount(), 1u);
        // The function that was read carries the stored output word, not the one it was given when
        // it was inserted.
        EXPECT_EQ(read->GetProvider(0)->GetFirstAudioIDWord(), output);
        // Taken out again so that the next form reads into a new function.
        Functions()->Delete(read->AsBO());
    }
}

TEST_F(OutputFctTest, ValuesOnlyHoldsTheLabelAndTheConditionsValuesBlockIsAlwaysWritten)
{
    TOutputFct* function = AddFunction(QStringLiteral("Studio"));
    auto write = [&](Bo_ns::IBlockObject* object, quint32 options) {
        TQuorMemoryStream stream(16384);
        {
            // The writer lives in an inner block and is finished before the stream's bytes are
            // taken.
            TXMLFilter writer(&stream, bffNoStreamHeader | options, nullptr);
            EXPECT_LT(writer.Write(u"X", object), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        // The text is UTF-16, so two bytes make one character and the length is half the byte
        // count.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    };
    // With this option the label is written, but neither the conditions nor the audio outputs,
    // which appear in the full form below.
    const QString values = write(function, bffValuesOnly);
    EXPECT_TRUE(values.contains(QStringLiteral("<ObjectLabel>Studio</ObjectLabel>"))) << values.toStdString();
    EXPECT_FALSE(values.contains(QStringLiteral("OFConditions")));
    EXPECT_FALSE(values.contains(QStringLiteral("APIDs")));
    const QString full = write(function, 0);
    EXPECT_TRUE(full.contains(QStringLiteral("<OFConditions>"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("<APIDs>")));
    Condition(function, 0)->SetPropInt8(QStringLiteral("Level1"), -7);
    const QString condition = write(Condition(function, 0), 0);
    EXPECT_TRUE(condition.contains(QStringLiteral("<Values>"))) << condition.toStdString();
    // The level is written as an unsigned byte in hex: -7 is 256 - 7 = 249, which is 0xf9.
    EXPECT_TRUE(condition.contains(QStringLiteral("<Level1>0xf9</Level1>"))) << condition.toStdString();
}

TEST_F(OutputFctTest, DeletingGivesTheOutputBack)
{
    TOutputFct* function = AddFunction(QStringLiteral("Gone"));
    ASSERT_NE(function, nullptr);
    // Read now, because the provider goes together with the function.
    const quint32 output = function->GetProvider(0)->GetFirstAudioIDWord();
    TAudioSink sink(device);
    sink.source.SetValue(output);
    // Shows that the sink does find the output while the function exists, so that the null after
    // the deletion is caused by the deletion.
    ASSERT_NE(sink.source.FindProvider(), nullptr);
    Functions()->Delete(function->AsBO());
    EXPECT_EQ(sink.source.FindProvider(), nullptr);
    TOutputFct* next = AddFunction(QStringLiteral("Next"));
    ASSERT_NE(next, nullptr);
    // The freed word is given out again to the next function, which would not happen if the
    // deleted one still held it.
    EXPECT_EQ(next->GetProvider(0)->GetFirstAudioIDWord(), output);
}

namespace {

// The form of data older than the "Values" block: the properties straight in the condition's block.
class TOldFormCondition : public TOFCondition
{
public:
    using TOFCondition::TOFCondition;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override
    {
        // Writes the properties directly, in place of the base class's form with its inner block.
        // Only writing is of interest here, as an ordinary condition does the reading.
        filter->DoIOProperties(this);
        return filter->GetIOState();
    }
};

} // namespace

TEST_F(OutputFctTest, AConditionOfOldDataIsReadWithoutAValuesBlock)
{
    TOutputFct* function = AddFunction(QStringLiteral("Old"));
    TOldFormCondition old(dynamic_cast<TKRObjectVec*>(function->GetConditions()));
    old.SetPropInt8(QStringLiteral("Level1"), -20);
    old.SetPropInt8(QStringLiteral("Level2"), 5);
    Audio(&old, "Source1")->SetValue(Channel(1, 0));

    const struct
    {
        quint32 fileVersion;
        bool found;
    } cases[] = {{TOFCondition::ValuesBlockVersion - 1, true}, {TOFCondition::ValuesBlockVersion, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileVersion);
        TBlockFilterVersion version = ProjectFileVersion();
        version.FileVersion = c.fileVersion;
        // A new condition for each version, so that values read in the first round cannot pass for
        // a result of the second.
        TOFCondition* read = AddCondition(function);
        ASSERT_NE(read, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAsAndRead(&old, read, u"OFCONDITION", version));
        // Both sides are truth values: the level must be -20 in the first case and must differ
        // from it in the second.
        EXPECT_EQ(read->GetPropInt8(QStringLiteral("Level1")) == -20, c.found);
        EXPECT_EQ(read->GetPropInt8(QStringLiteral("Level2")) == 5, c.found);
        EXPECT_EQ(Audio(read, "Source1")->GetValue() == Channel(1, 0), c.found);
    }
}

// The picker's context of a condition reference: the default condition's flags stay as they are.
TEST_F(OutputFctTest, TheDefaultConditionsPickerContextKeepsItsFlags)
{
    TOutputFct* function = AddFunction(QStringLiteral("Ctx"));
    TOFCondition* second = AddCondition(function);
    ASSERT_NE(second, nullptr);
    TLogicAcceptContext first;
    TLogicAcceptContext other;
    // Both references have the same name and device. Only the position of their conditions
    // differs, and so the difference in flags comes from the default condition.
    MakeAcceptContext(first, *Logic(Condition(function, 0), "Condition"), false);
    MakeAcceptContext(other, *Logic(second, "Condition"), false);
    EXPECT_EQ(first.Flags, 0u);
    EXPECT_EQ(other.Flags, quint32(TLogicAcceptContext::LogicExchangeCapable));
    EXPECT_EQ(first.DeviceID, 5u);
    EXPECT_EQ(other.DeviceID, 5u);
}

namespace {

// Adds nothing to its base and gives the test a suite name of its own.
class SeedConditionLayout : public SeedProjectTest
{
};

} // namespace

// The seed database's layouts of a condition and a super-output-function source: found by their
// XML class names, they keep the properties the classes register, and the logic link shows only
// from the second condition on.
TEST_F(SeedConditionLayout, ConditionsFindTheirLayoutsAndShowTheLinkFromTheSecondOn)
{
    // Declared before the two vectors that point to it, so it is destroyed after them.
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec conditions(&TOFCondition::ClassID, &project, 2, u"OFCONDITION", 0);
    TKRObjectVec sources(&TSOFSource::ClassID, &project, 3, u"SOURCE", 2);
    for (TKRObjectVec* vector : {&conditions, &sources}) {
        vector->InsertNewKRObject(quint32(-1));
        vector->InsertNewKRObject(quint32(-1));
        // The two objects get the IDs 0 and 1, which the condition at the end of the test depends
        // on.
        vector->RecalcIDs(0);
    }
    const struct
    {
        TKRObjectVec* vector;
        // The XML name need not follow the C++ class: the sources are TSOFSource objects but are
        // looked up as TSOFCondition.
        const char* xmlClass;
        const char* properties[4];
    } cases[] = {
        {&conditions, "TOFCondition", {"Condition", "Source1", "Level1", "Pot2"}},
        {&sources, "TSOFCondition", {"ConditionID", "SourceID", "Level", "PotID"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xmlClass);
        for (quint32 i = 0; i < 2; ++i) {
            auto* object = dynamic_cast<TKRXMLObject*>(c.vector->GetKRObject(i));
            ASSERT_NE(object, nullptr);
            EXPECT_NE(object->GetXMLClassDef(), nullptr);
            // Both names are put in capitals, so a difference in case alone does not count.
            EXPECT_EQ(object->GetXMLClassName().toUpper(), QString::fromLatin1(c.xmlClass).toUpper());
            for (const char* name : c.properties)
                EXPECT_TRUE(object->HasProperty(QString::fromLatin1(name), true)) << name;
            // The expression reads the object's ID, so it is false for the first object with ID 0
            // and true for the second with ID 1.
            EXPECT_EQ(object->CheckCondition(QStringLiteral("$OBJECTID GT 0")), i > 0);
        }
    }
}
