// The constants table: loading rules of the INI text, the built-in values and
// the lookup per logic-controller type with its trace line.
#include "Consts.h"

#include "FakeProjectObjects.h"
#include "ProjectFixture.h"
#include "TraceLevel.h"
#include "TraceRecorder.h"

#include "TQuorInfoFormatter.h"

#include <QFile>
#include <QTemporaryDir>

namespace krtest {
namespace {

// Checks the table in two ways: through GetConst, which picks a section by the controller type of
// the object's device, and through GetTable, which shows what loading stored. This stub device
// reports whatever type string it is given, and a TFakeObject built on it carries that type into
// the lookup. Most tests load their text directly; the last one goes through LoadFrom and a
// temporary folder.
class TControllerDevice : public TBaseDevice
{
public:
    explicit TControllerDevice(const QString& type) : TBaseDevice(nullptr), type(type) {}
    // The string serves as the section name: "733" makes GetConst look in [733].
    QString GetLogicControllerType() override { return type; }
    QString type;
};

using ConstantsTest = ProjectTest;

TEST_F(ConstantsTest, BuiltInTableByControllerType)
{
    const TConstants table(TConstants::DefaultText());
    TControllerDevice lc734(QStringLiteral("734")), lc733(QStringLiteral("733")), lc731(QStringLiteral("731")),
        lc7631(QStringLiteral("7631")), lc7632(QStringLiteral("7632"));
    // The fakes are built on the addresses of the devices above, so the devices are declared first
    // and outlive them. The one named outside has no device and must get the default values, just
    // as a null object does.
    TFakeObject in734(&lc734), in733(&lc733), in731(&lc731), in7631(&lc7631), in7632(&lc7632), outside(nullptr);
    struct Case
    {
        const char* name;
        IKRObject* object;
        quint32 expected;
    };
    // MAX_FADERS shows the choice: 734 has its own 24, while 731, an object without a device and a
    // null object all end at 48. A key found nowhere gives 0, which a caller cannot tell from a
    // stored 0.
    const Case cases[] = {
        {"MAX_FADERS", &in734, 24},
        {"MAX_FADERS", &in733, 48},
        {"MAX_FADERS", &in731, 48}, // no section of its own
        {"MAX_FADERS", &outside, 48},
        {"MAX_FADERS", nullptr, 48},
        {"RESOURCE.MAX_USERS", nullptr, 20},
        {"MAX_USERS", &in734, 20}, // [734] does not name it
        {"BASE_USERID", nullptr, 0x8000},
        {"ALLOW_BUS_TYPES", &in734, 9},
        {"ALLOW_BUS_TYPES", &in733, 0xFF},
        {"SUPPORTCOREREDUNDANCY", &in7631, 1},
        {"SUPPORTCOREREDUNDANCY", &in7632, 0},
        {"FIT_MACRO_PROC_STAGEBOXCTRL", &in7632, 0x1109},
        {"FIT_MACRO_PROC_STAGEBOXCTRL", &in733, 0},
        {"MAX_DEVICE_CONFIG_SIZE", nullptr, 196608},
        {"NO_SUCH_KEY", &in734, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.GetConst(QString::fromLatin1(c.name), c.object), c.expected);
    }
    EXPECT_EQ(table.GetTable().size(), 5u);
    // The 48 expected for 733 equals the default, so the lookup above cannot tell whether the
    // section holds the key; this checks the section itself. A missing section would make at()
    // throw.
    EXPECT_TRUE(table.GetTable().at(QStringLiteral("733")).count(QStringLiteral("MAX_FADERS")));
}

TEST_F(ConstantsTest, LoadingRules)
{
    struct Case
    {
        const char* what;
        const char* text;
        const char* section;
        const char* key;
        quint32 expected;
    };
    // Order in the text matters. With [734] first, its 24 is replaced by the 48 of the later
    // [Default]; with [Default] first, the 24 stays. Headers are case-sensitive but keys are not,
    // and values are kept as 32-bit unsigned numbers, so -1 becomes 0xFFFFFFFF.
    const Case cases[] = {
        {"a section before [Default] loses its keys to it",
         "[734]\nMAX_FADERS=24\nONLY_734=5\n[Default]\nMAX_FADERS=48\n", "734", "MAX_FADERS", 48},
        {"keys [Default] does not name survive", "[734]\nONLY_734=5\n[Default]\nMAX_FADERS=48\n", "734",
         "ONLY_734", 5},
        {"a section after [Default] overrides", "[Default]\nMAX_FADERS=48\n[734]\nMAX_FADERS=24\n", "734",
         "MAX_FADERS", 24},
        {"a lower-case key is stored upper case", "[Default]\n  max_users = 7 \n", "Default", "MAX_USERS", 7},
        {"a lower-case header is no default section", "[default]\nMAX_USERS=7\n[734]\n", "734", "MAX_USERS", 0},
        {"hexadecimal after $", "[Default]\nMASK=$1F\n", "Default", "MASK", 0x1F},
        {"hexadecimal after 0X", "[Default]\nMASK=0X20\n", "Default", "MASK", 0x20},
        {"negative numbers wrap", "[Default]\nLOW=-1\n", "Default", "LOW", 0xFFFFFFFF},
        {"no number loads as 0", "[Default]\nBAD=many\n", "Default", "BAD", 0},
        {"comments are skipped", "[Default]\n;MAX_USERS=9\nMAX_USERS=3\n", "Default", "MAX_USERS", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TConstants table(QString::fromLatin1(c.text));
        // Reads the stored sections instead of calling GetConst, so a fallback during lookup
        // cannot hide what loading did: in the first case the 48 stands in [734] itself.
        const auto& sections = table.GetTable();
        const auto s = sections.find(QString::fromLatin1(c.section));
        // A header alone is enough to create a section: the [734] without keys must be found here
        // too.
        ASSERT_NE(s, sections.end());
        const auto v = s->second.find(QString::fromLatin1(c.key));
        // A key absent from the section counts as 0, which is how MAX_USERS under [734] meets its
        // expected 0 after the lower-case header.
        EXPECT_EQ(v == s->second.end() ? 0u : v->second, c.expected);
    }
}

TEST_F(ConstantsTest, NameBeforeTheFirstDotIsDropped)
{
    // The second key contains a dot itself: A.B.C loses "A." and must then match B.C as a whole,
    // giving 3.
    const TConstants table(QStringLiteral("[Default]\nMAX_USERS=20\nB.C=3\n"));
    EXPECT_EQ(table.GetConst(QStringLiteral("RESOURCE.MAX_USERS"), nullptr), 20u);
    EXPECT_EQ(table.GetConst(QStringLiteral("MAX_USERS"), nullptr), 20u);
    // Two dots: everything after the first stays.
    EXPECT_EQ(table.GetConst(QStringLiteral("A.B.C"), nullptr), 3u);
}

TEST_F(ConstantsTest, LookupTracesSectionNameAndValue)
{
    TraceLevel level;
    const TConstants table(TConstants::DefaultText());
    TControllerDevice lc733(QStringLiteral("733"));
    TFakeObject object(&lc733);
    // Created after the table, so the list holds just the lines of the three lookups and can be
    // compared exactly, order included.
    TraceRecorder trace;
    // The trace shows the name after the prefix is dropped, so RESOURCE does not appear in the
    // expected line.
    table.GetConst(QStringLiteral("RESOURCE.MAX_FADERS"), &object);
    table.GetConst(QStringLiteral("MAX_USERS"), nullptr);
    table.GetConst(QStringLiteral("LOW"), nullptr);
    const QList<QPair<quint32, QString>> expected{
        // The controller's section is named even where the value came from the defaults.
        {0x2006, QStringLiteral("GetConst: <733.MAX_FADERS> source=INI value=48")},
        {0x2006, QStringLiteral("GetConst: <Default.MAX_USERS> source=INI value=20")},
        {0x2006, QStringLiteral("GetConst: <Default.LOW> source=INI value=0")},
    };
    EXPECT_EQ(trace.lines, expected);
}

TEST_F(ConstantsTest, FileBesideTheProgramReplacesTheBuiltInText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TConstants table;
    // The folder is still empty, and loading from it must leave a usable table, not an empty one.
    table.LoadFrom(folder.path());
    EXPECT_EQ(table.GetConst(QStringLiteral("MAX_FADERS"), nullptr), 48u); // no file: built in

    QFile file(folder.filePath(QStringLiteral("Consts.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Default]\nMAX_FADERS=12\n");
    // Closing flushes the buffered text to disk; LoadFrom opens the file separately and could
    // otherwise find it empty.
    file.close();
    // Started after the first load, so the first recorded line belongs to the load from the file.
    TraceRecorder trace;
    table.LoadFrom(folder.path());
    EXPECT_EQ(table.GetConst(QStringLiteral("MAX_FADERS"), nullptr), 12u);
    // The built-in text has 20 for this key, so 0 proves that the two texts are not merged.
    EXPECT_EQ(table.GetConst(QStringLiteral("MAX_USERS"), nullptr), 0u); // the file replaces the whole text
    // Must be fatal, since front() may not be called on an empty list.
    ASSERT_FALSE(trace.lines.isEmpty());
    EXPECT_EQ(trace.lines.front().first, 0x2004u);
    EXPECT_TRUE(trace.lines.front().second.contains(file.fileName()));
}

} // namespace
} // namespace krtest
