// The checks of sub-part connections, interface mappings and auto-connection
// rules that every part runs after the import: the first finding of a part is
// reported and ends its check.
#include "HWTestObjects.h"

#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include "ListObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace hwtest;

// Fixture that gives a test its own temporary folder with an "xml" subfolder. ImportHost can run
// many times in one test: it rewrites the same master file, imports it into a new database and
// hands back the messages, so the cases share the folder but no imported data.
class PartValidation : public THWTest
{
protected:
    void SetUp() override
    {
        THWTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs without a
        // folder to write to.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("xml"));
    }

    // Imports a leaf part (type 30, interfaces 4 and 5) and a host part
    // (type 31) with the given body; the messages of the import.
    QStringList ImportHost(const QString& body)
    {
        QFile file(dir.path() + QStringLiteral("/xml/master.xml"));
        // Truncate matters because the cases reuse this file: a shorter body would otherwise leave
        // the tail of the previous document behind.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("<XML><INFO Version=\"1\">Test</INFO>"
                                  "<PART typeid=\"30\" name=\"Leaf\"><INTERFACE PortID=\"4\" Type=\"X\"/>"
                                  "<INTERFACE PortID=\"5\" Type=\"X\"/></PART>"
                                  "<PART typeid=\"31\" name=\"Host\"><FUNCTIONBLOCK/>%1</PART></XML>")
                       .arg(body)
                       .toUtf8());
        // Closing flushes the buffered text to disk before the importer opens the file by its
        // path.
        file.close();
        THWInfoDBImpl db;
        auto* root = dynamic_cast<THWInfoRoot*>(db.AddDataSet());
        TXMLImport import(root, dir.path());
        // A finding is a warning and not a failure, so the import has to return hisOk for the
        // faulty bodies too.
        EXPECT_EQ(import.Import(), hisOk);
        return ImportMessages(db);
    }

    QTemporaryDir dir;
};

TEST_F(PartValidation, TheFirstFindingOfAPartIsReported)
{
    struct TCase
    {
        const char* body;
        const char* finding; // after "XML Import Warning: Part/mode "Host"/"(default)" "; empty: none
    };
    // An OtherID of 0 addresses the host itself: port 3 in the first case exists on the host and
    // not on the leaf. In the double-use case both sub-parts name that port, the first claims it
    // and the finding carries id=2. A MapPortID of "2.4" reads as sub-part 2, interface 4, so it
    // collides once sub-part 2 connects its own port 4; "9.4" fails because there is no sub-part
    // 9.
    const TCase cases[] = {
        {"<INTERFACE PortID=\"3\" Type=\"X\"/><SUBPART ID=\"1\" type=\"30\" PortID=\"4\" OtherID=\"0\" "
         "OtherPortID=\"3\"/>",
         ""},
        {"<SUBPART ID=\"1\" type=\"30\" PortID=\"5\" OtherID=\"0\" OtherPortID=\"0\"/>",
         "has referenced an unknown part-interface-id(0) attributevalue, for subpart with id=1!"},
        {"<SUBPART ID=\"1\" type=\"30\" PortID=\"7\" OtherID=\"0\"/>",
         "has referenced an unknown interface-id(7) attributevalue, of subpart with id=1!"},
        {"<INTERFACE PortID=\"3\" Type=\"X\"/><SUBPART ID=\"1\" type=\"30\" PortID=\"4\" OtherID=\"0\" "
         "OtherPortID=\"3\"/>"
         "<SUBPART ID=\"2\" type=\"30\" PortID=\"5\" OtherID=\"0\" OtherPortID=\"3\"/>",
         "has defined double used connect \"other-portid\"(3) attributevalue, for subpart with id=2!"},
        {"<SUBPART ID=\"1\" type=\"30\"/><COMPONENT ID=\"1\" type=\"30\"/>",
         "subpart/componentID(1) is not unique!"},
        {"<SUBPART ID=\"1\" type=\"99\"/>", "use an undefined parttype-id(99) for subpart with id=1!"},
        {"<SUBPART ID=\"1\" type=\"30\" OtherID=\"2\"/>",
         "has defined any \"other\" or any \"B-\" attribute without a valid \"portid\" attributevalue, for "
         "subpart with id=1!"},
        {"<INTERFACE PortID=\"3\" Type=\"X\" MapPortID=\"2.4\"/>"
         "<SUBPART ID=\"2\" type=\"30\" PortID=\"4\" OtherID=\"0\" OtherPortID=\"3\"/>",
         "detected collision of mapport-definition(2.4) with a subpart-connect definition !"},
        {"<INTERFACE PortID=\"3\" Type=\"X\" MapPortID=\"9.4\"/>",
         "has referenced an unknown subpart-id(9) for interface with id=3!"},
        {"<AUTOCONNECT key=\"ABC\" terms=\"1\"/>",
         "invalid value of \"master\" interface-id(ABC) used for an autoconnection.!"},
        {"<INTERFACE PortID=\"3\" Type=\"X\"/><AUTOCONNECT key=\"3\" terms=\"8\"/>",
         "has no \"autoconnect\" interface-id(8) used for an autoconnection.!"},
        // A leading zero is no octal prefix: "010" is the master interface 10, "08" is 8.
        {"<INTERFACE PortID=\"10\" Type=\"X\"/><INTERFACE PortID=\"3\" Type=\"X\"/>"
         "<AUTOCONNECT key=\"010\" terms=\"3\"/>",
         ""},
        {"<INTERFACE PortID=\"8\" Type=\"X\"/><INTERFACE PortID=\"3\" Type=\"X\"/>"
         "<AUTOCONNECT key=\"08\" terms=\"3\"/>",
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.body);
        const QStringList messages = ImportHost(QString::fromLatin1(c.body));
        // An empty finding demands an import without messages of whatever kind, so a stray warning
        // from another stage fails the case as well.
        if (!*c.finding) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
            continue;
        }
        // front() on an empty list is undefined, so a missing message ends the whole test here and
        // the later cases don't run.
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.front().toStdString(),
                  "XML Import Warning: Part/mode \"Host\"/\"(default)\" " + std::string(c.finding));
        // The check stops at its first finding.
        EXPECT_FALSE(messages.size() > 1 &&
                     messages.at(1).startsWith(QStringLiteral("XML Import Warning: Part/mode")));
    }
}

} // namespace
