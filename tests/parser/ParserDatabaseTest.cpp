// Names that the hardware database answers: resources and defines of a
// database object, constants of a project object, and assignments through a
// configuration-control action.
#include "ParserTestObject.h"

#include "HWInfoDefs.h"
#include "IHWConfigControlAction.h"
#include "IHWConfigPart.h"
#include "IHWInfo.h"
#include "QuorParser.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorparser;
using namespace parsertest;

namespace {

// A database object without a database: its resources by name ID.
class TResourceObject : public IQuorClass, public Hwinfo_ns::IHWInfo
{
public:
    TResourceObject() : IQuorClass(nullptr) {}
    std::map<quint32, qint32> resources;
    quint32 lastFlags = 0;

    QString GetLabel() override { return QString(); }
    IBlockObject* AsBlockObject() override { return nullptr; }
    IBlockObject* GetBlockObject() override { return nullptr; }
    IQuorPropertyManager* AsPropertyManager() override { return nullptr; }
    IQuorPropertyManager* GetPropertyManager() override { return nullptr; }
    IQuorClass* AsQuorClass() override { return this; }
    QString Translate(const QString& text) override { return text; }
    Hwinfo_ns::TResourceValue GetConstByID(const quint32& id) override { return GetValueByID(id, 0); }
    Hwinfo_ns::TResourceValue GetConstByName(const QString& name) override
    {
        return GetValueByID(Hwinfo_ns::HWStrToID(name), 0);
    }
    qint32 GetConstValue(const char16_t*) override { return kUndefined; }
    // GetConstByID and GetConstByName end here too, but with flags 0. The test finds the
    // evaluation's flags in lastFlags only because the parser calls this method directly. An ID
    // that is not in the map gives kUndefined.
    Hwinfo_ns::TResourceValue GetValueByID(const quint32& id, quint32 flags) override
    {
        lastFlags = flags;
        const auto found = resources.find(id);
        return found == resources.end() ? Hwinfo_ns::TResourceValue(kUndefined, 0)
                                        : Hwinfo_ns::TResourceValue(found->second, 4);
    }
    bool HasDefine(const QString&) override { return false; }
    QString GetDefineName(const QString&, qint32) override { return QString(); }
    Hwinfo_ns::IHWInfoDB* GetDB() override { return nullptr; }
    Hwinfo_ns::IHWInfoRoot* GetDSRoot() override { return nullptr; }
};

// Knows one constant, Slots, and notes each name it is asked for, so a test can see in what form
// the parser passes names on.
class TPartObject : public IQuorClass, public Hwinfo_ns::IHWConfigPart
{
public:
    TPartObject() : IQuorClass(nullptr) {}
    qint32 GetConst(const QString& name, quint32) override
    {
        asked << name;
        return name == QLatin1String("Slots") ? 12 : kUndefined;
    }
    QStringList asked;
};

// Notes assignments as "name=value" and performs none of them, so a value that turned up in the
// object's properties would have come by another way.
class TActionObject : public TParserTestObject, public Hwinfo_ns::IHWConfigControlAction
{
public:
    int SetValue(const QString& name, qint32 value) override
    {
        calls << QStringLiteral("%1=%2").arg(name).arg(value);
        return 1;
    }
    QStringList calls;
};

TEST(ParserDatabase, DatabaseObjectsAnswerResources)
{
    InstallOnce();
    TResourceObject object;
    // A name without a context is looked up under "RESOURCE.", so "$MAX_CH" finds this entry, and
    // so does "$max_ch". "$Part.Gain" brings its own context and is stored as written.
    object.resources[Hwinfo_ns::HWStrToID(QStringLiteral("RESOURCE.MAX_CH"))] = 16;
    object.resources[Hwinfo_ns::HWStrToID(QStringLiteral("Part.Gain"))] = 3;
    struct Case
    {
        const char16_t* text;
        quint8 status;
        qint32 value;
    } cases[] = {
        {u"$MAX_CH", 1, 16},
        {u"$max_ch*2", 1, 32},
        {u"$Part.Gain", 1, 3},
        {u"$NOPE", 255, kUndefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TQuorParser parser(QString::fromUtf16(c.text));
        PD value;
        EXPECT_EQ(parser.Evaluate(value, &object, QString(), 0x02000000), c.status);
        EXPECT_EQ(int(value), c.value);
        EXPECT_EQ(object.lastFlags, 0x02000000u); // the evaluation's own flags reach the object
    }
    // Print puts the value in place of the name and keeps the plain words after it.
    TQuorParser printed(QStringLiteral("$MAX_CH channels"));
    EXPECT_EQ(printed.Print(&object, QString(), 0), QStringLiteral("16 channels"));
}

TEST(ParserDatabase, ProjectObjectsAnswerTheirConstants)
{
    InstallOnce();
    TPartObject part;
    // The object answers 12 for Slots, and the operator adds 1.
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$Slots+1"), &part), 13);
    EXPECT_EQ(QuorParserEvaluateInt(QStringLiteral("$Unit.Other"), &part), kUndefined);
    // Each evaluation asks the object once, without the "$", and a dotted name arrives whole, not
    // cut into context and name.
    EXPECT_EQ(part.asked, (QStringList{QStringLiteral("Slots"), QStringLiteral("Unit.Other")}));
}

TEST(ParserDatabase, ActionsTakeAssignmentsForTheirControl)
{
    InstallOnce();
    TActionObject action;
    // The name before the ":" is the target and is handed over as a name; the right side is
    // evaluated first and arrives as a number.
    EXPECT_TRUE(QuorParserExecute(QStringLiteral("$Visible:1"), action.AsClass()));
    // Nothing gives $Other a value in this test, yet the assignment still goes through, with 0.
    // The order of the noted calls is checked too.
    EXPECT_TRUE(QuorParserExecute(QStringLiteral("$Gain:$Other"), action.AsClass()));
    EXPECT_EQ(action.calls, (QStringList{QStringLiteral("Visible=1"), QStringLiteral("Gain=0")}));
    EXPECT_EQ(action.GetPropInt32(QStringLiteral("Gain")), 0); // not written through the properties
}

} // namespace
