// A device's Lua script: the check reads the global table "trigger" into the
// trigger list, and the list is written back after the marker "TRIGGER=".
#include "LogicFixture.h"

#include "PollClock.h"
#include "LUAScriptTrigger.h"
#include "Logic.h"
#include "ScriptLUA.h"
#include "StreamForms.h"

#include "BlockFilterXML.h"
#include "QuorMemoryStream.h"


using namespace krtest;

namespace {


// The tests put text into the "Script" property, run ParseScript, and then look at three results:
// the returned flag, "ErrorMsg" and the trigger list. The list belongs to the last check, not to
// the current text, so a test can replace the text afterwards and still regenerate a table from
// the earlier entries.
class ScriptLUATest : public LogicTest
{
protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        device = AddDevice<TNetDevice>(3);
        script = dynamic_cast<TScriptLUA*>(device->GetLogicObject()->GetLuaScript());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use script
        // without checking it again.
        ASSERT_NE(script, nullptr);
        // The date function returns the same moment on each call. The regeneration test formats
        // that moment itself to predict the "table generated at" line. The poll clock is handed
        // over by address and is a fixture member, so it outlives every test body.
        script->SetClocks(&clock, [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
        // A logic source carries the device number in its top byte: device 3 gives 0x03000000, and
        // the base of the system function range fills the lower bits. The 3 must match the number
        // given to AddDevice above.
        systemSource = (3u << 24) | device->GetLogicObject()->GetSystemFctsRange()->GetBase();
    }
    void TearDown() override
    {
        // Only the pointers are dropped here; nothing is deleted by this class.
        device = nullptr;
        script = nullptr;
        LogicTest::TearDown();
    }
    QString Text(const char* name) { return script->GetPropertyText(QString::fromLatin1(name), nullptr, QString()); }
    static QString Field(IKRObject* entry, const char* name)
    {
        return entry->AsPropertyManager()->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    }
    // An entry without a logic reference gives 0xFFFFFFFF, so it cannot be mistaken for 0, the
    // value of an unassigned source.
    static unsigned int Source(IKRObject* entry)
    {
        auto* id = dynamic_cast<TLogicID*>(entry->AsPropertyManager()->GetPropObject(QStringLiteral("logicid")));
        return id ? id->GetValue() : 0xFFFFFFFFu;
    }
    // Setting the text does not rebuild the trigger list; ParseScript does. The result is the
    // check's verdict, while the message is read separately from "ErrorMsg".
    bool Parse(const QString& text)
    {
        script->SetPropText(QStringLiteral("Script"), text);
        return script->ParseScript();
    }
    IKRObject* Entry(quint32 index) { return dynamic_cast<TKRObjectVec*>(script->GetTriggers())->GetKRObject(index); }
    quint32 EntryCount() { return dynamic_cast<TKRObjectVec*>(script->GetTriggers())->Size(); }

    TPollClock clock;
    TNetDevice* device = nullptr;
    TScriptLUA* script = nullptr;
    unsigned int systemSource = 0;
};

} // namespace

TEST_F(ScriptLUATest, CheckReadsTheTriggerTable)
{
    // The table has four elements but yields three entries, because the plain string is skipped
    // and {param='p'} moves up to index 2. onKey is defined first, since Lua evaluates func=onKey
    // while it builds the table and would otherwise store nil. The keys "Function" and "other"
    // must have no effect.
    const QString text = QStringLiteral("function onKey() end\n"
                                        "trigger = {{id=%1, func=onKey, comment='x'},\n"
                                        " {id=0x7FFF, func=function() end, param=2.5, Function='ignored', other=1},\n"
                                        " 'not a table', {param='p'}}\n")
                             .arg(systemSource);
    ASSERT_TRUE(Parse(text));
    EXPECT_EQ(Text("ErrorMsg"), QString());
    ASSERT_EQ(EntryCount(), 3u);
    EXPECT_EQ(Source(Entry(0)), systemSource);
    // Lua hands over a function value here, not a name, so the check has to find the name that
    // belongs to it.
    EXPECT_EQ(Field(Entry(0), "function"), QStringLiteral("onKey"));
    EXPECT_EQ(Field(Entry(0), "comment"), QStringLiteral("x"));
    // The property answers to "comment" and "Comment" alike.
    EXPECT_EQ(Entry(0)->AsPropertyManager()->GetPropertyText(QStringLiteral("Comment"), nullptr, QString()),
              QStringLiteral("x"));
    // A source that does not exist leaves the entry's unassigned; an anonymous function has no name.
    EXPECT_EQ(Source(Entry(1)), 0u);
    EXPECT_EQ(Field(Entry(1), "function"), QStringLiteral("function() {}"));
    // The parameter was a Lua number and is kept as text.
    EXPECT_EQ(Field(Entry(1), "param"), QStringLiteral("2.5"));
    EXPECT_EQ(Field(Entry(2), "param"), QStringLiteral("p"));
    // An entry's label is its comment, and it is empty when the trigger has none.
    EXPECT_EQ(dynamic_cast<TLUAScriptTrigger*>(Entry(0))->GetLabel(), QStringLiteral("x"));
    EXPECT_EQ(dynamic_cast<TLUAScriptTrigger*>(Entry(2))->GetLabel(), QString());
}

TEST_F(ScriptLUATest, CheckResultsAndMessages)
{
    struct Case
    {
        const char* Name;
        const char* Script;
        bool Ok;
        const char* Message;
        quint32 Entries;
    } cases[] = {
        {"empty", "", true, "", 0},
        {"error after the table", "trigger = {{func='a'}}\nerror('late')\ntrigger = {}", true, "", 1},
        {"endless loop", "trigger = {{func='a'}}\nwhile true do end", false,
         "Script may be stuck in a loop. Please check your code around line 2", 1},
        {"syntax error", "trigger = {{func='a'}}\n\nx = = 1", false,
         "[string \"trigger = {{func='a'}}...\"]:3: unexpected symbol near '='", 0},
        {"globals guarded by a looping __index", "setmetatable(_G, {__index = function() while true do end end})",
         true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with one entry from an earlier check, so an expected count of 0 also
        // shows that old entries are removed.
        Parse(QStringLiteral("trigger = {{func='old'}}"));
        EXPECT_EQ(Parse(QString::fromLatin1(c.Script)), c.Ok);
        EXPECT_EQ(Text("ErrorMsg"), QString::fromLatin1(c.Message));
        EXPECT_EQ(EntryCount(), c.Entries);
    }
}

TEST_F(ScriptLUATest, RegenerationRewritesOnlyABalancedTableAfterTheMarker)
{
    // The date is written in the system locale's short format, so the expected line is built the
    // same way instead of being spelled out.
    const QString header = QStringLiteral("{\n\t-- table generated at %1\n")
                               .arg(QLocale::system().toString(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                                                               QLocale::ShortFormat));
    // These two entries serve all the cases below, which change only the text and never check it
    // again.
    ASSERT_TRUE(Parse(QStringLiteral("function a() end\ntrigger = {{id=%1, func=a}, {func=a}}").arg(systemSource)));
    // Sources are written as eight upper-case hex digits, padded with zeros, so device 3 gives
    // 0x03 followed by six digits. The second trigger has no id and is written as 0x00000000. The
    // closing brace is part of this text.
    const QString entries = QStringLiteral("\t{id=0x%1, func=a},\n\t{id=0x00000000, func=a},\n}")
                                .arg(QString::number(systemSource, 16).toUpper().rightJustified(8, QLatin1Char('0')));
    // The marker matches in any case but allows no blank before the equals sign. Blanks between it
    // and the table are dropped, while any other text there, such as " below", leaves the script
    // alone. The end of the table is found by counting braces outside strings, line comments and
    // long brackets, so in the fourth case only the brace before "tail" closes it. In "{ {id=1}"
    // one brace stays open and nothing is replaced.
    struct Case
    {
        const char* Name;
        QString Before;
        QString After;
    } cases[] = {
        {"no marker", QStringLiteral("x = 1"), QStringLiteral("x = 1")},
        {"blank before the equals sign", QStringLiteral("TRIGGER = {}"), QStringLiteral("TRIGGER = {}")},
        {"marker in any case", QStringLiteral("-- head\ntrigger=  {old}\nrest()"),
         QStringLiteral("-- head\ntrigger=") + header + entries + QStringLiteral("\nrest()")},
        {"braces in strings and comments", QStringLiteral("Trigger={ '}' , \"{\", -- }\n [[}]] --[==[ } ]==] }tail"),
         QStringLiteral("Trigger=") + header + entries + QStringLiteral("tail")},
        {"unbalanced", QStringLiteral("TRIGGER={ {id=1}\nx = 2"), QStringLiteral("TRIGGER={ {id=1}\nx = 2")},
        {"no table after the marker", QStringLiteral("-- TRIGGER= below\nt = {1}"),
         QStringLiteral("-- TRIGGER= below\nt = {1}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        script->SetPropText(QStringLiteral("Script"), c.Before);
        // The result is true even when the text stays as it was, so it does not tell whether a
        // table was rewritten.
        EXPECT_TRUE(script->UpdateTriggerTable());
        EXPECT_EQ(Text("Script"), c.After);
    }
}

TEST_F(ScriptLUATest, RegenerationWritesFieldsAsLuaReadsThem)
{
    // After C++ and Lua escapes, the first parameter ends in a line break and the comment is "c"
    // with one backslash. Neither "a b" nor the keyword "end" can stand as a function reference in
    // Lua, so regeneration leaves func out for both; the dotted "m.f" is kept.
    ASSERT_TRUE(Parse(QStringLiteral("trigger = {{func='a b', param='say \"hi\"\\n', comment='c\\\\'}, "
                                     "{func='m.f', param='0x1F'}, {func='end', param='-2e3'}}")));
    script->SetPropText(QStringLiteral("Script"), QStringLiteral("TRIGGER={}"));
    ASSERT_TRUE(script->UpdateTriggerTable());
    // The text starts with the eight characters "TRIGGER=", which mid(8) below cuts off. The
    // replacement is lower case because Lua names are case-sensitive and the check reads
    // "trigger". It also defines m first, since evaluating m.f on a nil m would be a runtime
    // error.
    const QString text = Text("Script");
    EXPECT_TRUE(text.contains(QStringLiteral("\t{id=0x00000000, param=\"say \\\"hi\\\"\\n\", comment=\"c\\\\\"},\n")))
        << text.toStdString();
    // A parameter that reads as a Lua number is written without quotes and in its own spelling;
    // other text is quoted and escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("\t{id=0x00000000, func=m.f, param=0x1F},\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\t{id=0x00000000, param=-2e3},\n"))) << text.toStdString();
    // What was written reads back to the same entries.
    script->SetPropText(QStringLiteral("Script"), text.mid(8).prepend(QStringLiteral("m = {f = print}\ntrigger=")));
    ASSERT_TRUE(script->ParseScript());
    ASSERT_EQ(EntryCount(), 3u);
    EXPECT_EQ(Field(Entry(0), "param"), QStringLiteral("say \"hi\"\n"));
    EXPECT_EQ(Field(Entry(0), "comment"), QStringLiteral("c\\"));
    // Written bare, 0x1F is a number to Lua, so the text comes back in decimal as 31.
    EXPECT_EQ(Field(Entry(1), "param"), QStringLiteral("31"));
}

TEST_F(ScriptLUATest, ChangingATriggersSourceRewritesTheScript)
{
    // The marker is also found inside a Lua comment. The real table has a blank before its equals
    // sign, so it is not taken for the marker.
    ASSERT_TRUE(Parse(QStringLiteral("function a() end\ntrigger = {{func=a}}\n-- TRIGGER={}")));
    // The reference is fetched before the change and used after it, so rewriting the script must
    // keep the entry and its reference alive.
    auto* id = dynamic_cast<TLogicID*>(Entry(0)->AsPropertyManager()->GetPropObject(QStringLiteral("logicid")));
    ASSERT_NE(id, nullptr);
    // Setting the property is enough to rewrite the table; the test never calls
    // UpdateTriggerTable.
    Entry(0)->AsPropertyManager()->SetPropUInt32(QStringLiteral("logicid"), systemSource);
    EXPECT_TRUE(Text("Script").contains(QStringLiteral("func=a},\n}"))) << Text("Script").toStdString();
    EXPECT_TRUE(Text("Script").contains(QString::number(systemSource, 16).toUpper())) << Text("Script").toStdString();
    // The reference is labelled, and the property shows the source as logic sources read, with its
    // device.
    EXPECT_EQ(id->GetLabel(), QStringLiteral("logicid"));
    EXPECT_EQ(Entry(0)->AsPropertyManager()->GetPropertyText(QStringLiteral("logicid"), nullptr, QString()),
              id->GetDescription(true, false));
}

TEST_F(ScriptLUATest, LabelAndClass)
{
    EXPECT_EQ(script->GetLabel(), QStringLiteral("Quor Script"));
    EXPECT_EQ(*script->GetClassInfo()->GetClassID(), TScriptLUA::ClassID);
    EXPECT_EQ(script->GetID(), TLogic::LuaScriptID);
}

// The script's values travel in every form; the trigger entries are written into XML only, for
// the reader of the file, and never read: a check builds them from the script.
TEST_F(ScriptLUATest, TheValuesReadBackAndTheTriggersAreOnlyWrittenIntoXML)
{
    ASSERT_TRUE(Parse(QStringLiteral("function a() end\ntrigger = {{id=%1, func=a, comment='c'}}").arg(systemSource)));
    script->SetPropUInt32(QStringLiteral("Enabled"), 1);
    script->SetPropText(QStringLiteral("ScriptTmp"), QStringLiteral("draft"));
    // This is set after the check, which leaves the message empty on success. The word "old"
    // occurs nowhere else in the script's values, so finding it in a stream would mean that the
    // message was written.
    script->SetPropText(QStringLiteral("ErrorMsg"), QStringLiteral("old"));
    const QString text = Text("Script");

    TLogic* other = AddDevice<TNetDevice>(4)->GetLogicObject();
    auto* target = dynamic_cast<TScriptLUA*>(other->GetLuaScript());
    ASSERT_NE(target, nullptr);
    // The target gets a different function name, so entries wrongly taken from the stream would
    // show up as "a" instead of "keep".
    target->SetPropText(QStringLiteral("Script"), QStringLiteral("function keep() end\ntrigger = {{func=keep}}"));
    ASSERT_TRUE(target->ParseScript());
    auto* targetTriggers = dynamic_cast<TKRObjectVec*>(target->GetTriggers());

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 16);
        {
            // The writer's block ends before the stream is rewound, so it is gone when the reader
            // starts on the same stream.
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"LUA", script), iosError);
        }
        stream.seek(0);
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"LUA", target), iosError);
        }
        // "Enabled" was set on the source; it arrives as the value 1 in "Options".
        EXPECT_EQ(target->GetPropUInt32(QStringLiteral("Options")), 1u);
        EXPECT_EQ(target->GetPropertyText(QStringLiteral("Script"), nullptr, QString()), text);
        EXPECT_EQ(target->GetPropertyText(QStringLiteral("ScriptTmp"), nullptr, QString()), QStringLiteral("draft"));
        EXPECT_EQ(target->GetPropertyText(QStringLiteral("ErrorMsg"), nullptr, QString()), QString());
        // The new text has been read but not checked, so the target still holds the entry of its
        // own earlier check.
        ASSERT_EQ(targetTriggers->Size(), 1u);
        EXPECT_EQ(Field(targetTriggers->GetKRObject(0), "function"), QStringLiteral("keep"));
    }

    const auto xml = [&](quint32 options) {
        TQuorMemoryStream stream(1 << 16);
        {
            TXMLFilter writer(&stream, bffNoStreamHeader | options, nullptr);
            EXPECT_LT(writer.Write(u"LUA", script), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        // The XML is UTF-16, so the number of characters is half the number of bytes.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    };
    const QString full = xml(0);
    EXPECT_TRUE(full.contains(QStringLiteral("<function>a</function>"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("<comment>c</comment>"))) << full.toStdString();
    EXPECT_FALSE(full.contains(QStringLiteral("old"))) << full.toStdString();
    // With bffValuesOnly the trigger entries are left out, while plain values such as "ScriptTmp"
    // are still written.
    const QString values = xml(bffValuesOnly);
    EXPECT_TRUE(values.contains(QStringLiteral("<ScriptTmp>draft</ScriptTmp>"))) << values.toStdString();
    EXPECT_FALSE(values.contains(QStringLiteral("<function>"))) << values.toStdString();
}
