// A logic's short script objects: the firmware label made from ID and label,
// the tested mark that edits of the text clear, and what a copy takes.
#include "LogicFixture.h"

#include "KRObjectVec.h"
#include "Logic.h"
#include "Script.h"
#include "LogicID.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Scripts are added to the list of one device's logic and then driven through their properties by
// name. Since an edit of the "Script" text clears "Tested", a test that needs the mark has to set
// it after the text.
class ScriptTest : public LogicTest
{
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        device = AddDevice<TNetDevice>(3);
        scripts = dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetScripts());
        ASSERT_NE(scripts, nullptr);
    }
    void TearDown() override
    {
        device = nullptr;
        scripts = nullptr;
        LogicTest::TearDown();
    }
    // Appends a script at the end of the list and gives it the ID. A failed cast is recorded but
    // not fatal, because GoogleTest's ASSERT macros need a function that returns void; callers
    // therefore check the result for null.
    TScript* Add(quint32 id)
    {
        auto* script = dynamic_cast<TScript*>(scripts->InsertNewKRObject(scripts->Size()));
        EXPECT_NE(script, nullptr);
        if (script)
            script->SetID(id, sidQuiet);
        return script;
    }
    static QString Text(TScript* script, const char* name)
    {
        return script->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    }

    TNetDevice* device = nullptr;
    TKRObjectVec* scripts = nullptr;
};

} // namespace

TEST_F(ScriptTest, FirmwareLabelIsTheIDAndTheLabelWithUnderscores)
{
    // The ID comes first in decimal, then the label with blanks and characters such as "!" turned
    // into underscores: 3 and "M!x" give "3M_x". Letters, digits and underscores stay, and an
    // empty label leaves the number alone.
    struct Case
    {
        quint32 ID;
        const char* Label;
        const char* FWLabel;
    } cases[] = {
        {3, "M!x", "3M_x"},
        {12, "On Air", "12On_Air"},
        {7, "", "7"},
        {1, "a_b9", "1a_b9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TScript* script = Add(c.ID);
        ASSERT_NE(script, nullptr);
        // For the empty label the result of SetLabel does not matter, but the call is still made
        // because it stands first in the condition.
        EXPECT_TRUE(script->SetLabel(QString::fromLatin1(c.Label)) || !*c.Label);
        EXPECT_EQ(Text(script, "FWLabel"), QString::fromLatin1(c.FWLabel));
    }
}

TEST_F(ScriptTest, OnlyAnEditOfTheTextClearsTested)
{
    TScript* script = Add(1);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetTypeName(), QStringLiteral("SC"));
    EXPECT_EQ(script->GetPropUInt8(QStringLiteral("Tested")), 0u);
    // The mark is set before the edits, so each check after them shows whether that edit cleared
    // it. Label and status must leave it at 1; only the script text takes it back to 0.
    script->SetPropUInt8(QStringLiteral("Tested"), 1);
    script->SetLabel(QStringLiteral("Other"));
    EXPECT_EQ(script->GetPropUInt8(QStringLiteral("Tested")), 1u);
    script->SetPropText(QStringLiteral("Status"), QStringLiteral("fine"));
    EXPECT_EQ(script->GetPropUInt8(QStringLiteral("Tested")), 1u);
    script->SetPropText(QStringLiteral("Script"), QStringLiteral("echo 1;"));
    EXPECT_EQ(script->GetPropUInt8(QStringLiteral("Tested")), 0u);
}

TEST_F(ScriptTest, CopyTakesTheFirmwareLabelAsItIsButNotTheStatus)
{
    TScript* from = Add(3);
    TScript* to = Add(9);
    ASSERT_TRUE(from && to);
    from->SetLabel(QStringLiteral("M!x"));
    from->SetPropText(QStringLiteral("Script"), QStringLiteral("echo 2;"));
    // This has to follow the script text above, whose edit would clear the mark again.
    from->SetPropUInt8(QStringLiteral("Tested"), 1);
    from->SetPropText(QStringLiteral("Status"), QStringLiteral("from"));
    // The target gets a status of its own, so the test can tell a status that was kept from one
    // that was copied or emptied.
    to->SetPropText(QStringLiteral("Status"), QStringLiteral("to"));
    to->AssignFrom(from);
    // The label is taken over, not made anew: built from the target's ID 9 it would read "9M_x".
    EXPECT_EQ(Text(to, "FWLabel"), QStringLiteral("3M_x"));
    EXPECT_EQ(Text(to, "Label"), QStringLiteral("M!x"));
    EXPECT_EQ(Text(to, "Script"), QStringLiteral("echo 2;"));
    EXPECT_EQ(to->GetPropUInt8(QStringLiteral("Tested")), 1u);
    EXPECT_EQ(Text(to, "Status"), QStringLiteral("to"));
}

TEST_F(ScriptTest, ValuesReadBackButTheStatus)
{
    TScript* script = Add(2);
    ASSERT_NE(script, nullptr);
    script->SetLabel(QStringLiteral("Go"));
    script->SetPropText(QStringLiteral("Script"), QStringLiteral("run();"));
    script->SetPropUInt8(QStringLiteral("Tested"), 1);
    script->SetPropText(QStringLiteral("Status"), QStringLiteral("kept in memory"));
    TQuorMemoryStream stream(4096);
    {
        // Writer and reader use the same flags and version. No stream header is written, so the
        // reader must not expect one either.
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"BO", script), iosError);
    }
    stream.seek(0);
    // The copy starts with ID 4 to differ from the source. A firmware label made with that ID
    // would read "4Go", so the expected "2Go" shows that the source's ID took effect.
    TScript* copy = Add(4);
    ASSERT_NE(copy, nullptr);
    {
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"BO", copy), iosError);
    }
    EXPECT_EQ(Text(copy, "Label"), QStringLiteral("Go"));
    EXPECT_EQ(Text(copy, "Script"), QStringLiteral("run();"));
    EXPECT_EQ(Text(copy, "FWLabel"), QStringLiteral("2Go"));
    EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("Tested")), 1u);
    // The source's status was filled before writing, so an empty text here shows that it did not
    // travel.
    EXPECT_EQ(Text(copy, "Status"), QString());
}

TEST_F(ScriptTest, AScriptIsNamedByHandOtherLogicObjectsAreNot)
{
    TScript* script = Add(1);
    ASSERT_NE(script, nullptr);
    auto* function = dynamic_cast<TKRObject*>(
        dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetLogicFcts())->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(function, nullptr);
    // The objects are held as pointers to their common base class, so one loop can ask all three
    // kinds the same question.
    const struct
    {
        const char* name;
        const TKRObject* object;
        bool byHand;
    } cases[] = {
        {"script", script, true},
        {"logic function", function, false},
        {"Lua script", device->GetLogicObject()->GetLuaScript(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.object->HasUserLabel(), c.byHand) << c.name;
}

// The triggering source is a labelled logic reference shown as logic sources read.
TEST_F(ScriptTest, TheSourceIsALabelledLogicReference)
{
    TScript* script = Add(2);
    ASSERT_NE(script, nullptr);
    auto* source = dynamic_cast<TLogicID*>(script->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLabel(), QStringLiteral("Source"));
    // Only the end of the name is fixed; what precedes ".Source" is left open.
    EXPECT_TRUE(source->GetReferenceName().endsWith(QStringLiteral(".Source"))) << source->GetReferenceName().toStdString();
    // Here the first argument is false, whereas the "logicid" of a Lua trigger is compared with
    // true, the form that includes the device.
    EXPECT_EQ(Text(script, "Source"), source->GetDescription(false, false));
}
