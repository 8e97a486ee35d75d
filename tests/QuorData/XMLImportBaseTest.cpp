// Imports over several XML files: include trees, cycles, the registry,
// include counts, error texts and states, refusal of document types and of
// names that lead out of the import folder.

#include "XMLImportBase.h"
#include "QuorData.h"
#include "QuorDataTrace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Bo_ns;

namespace {

// Stands in for the importer's callback: it hands out the import folder and keeps the error
// messages in order of arrival. The tests pass a base that ends in a slash, because the expected
// error texts append the file name directly to it.
class TCallback final : public IQuorXMLImportDocBaseCB
{
public:
    explicit TCallback(QString base) : base(std::move(base)) {}
    void OnImportError(const QString& message) override { errors << message; }
    QString GetXMLBasePath() override { return base; }
    QString base;
    QStringList errors;
};

// Each test gets its own temporary folder with an xml subfolder as the import folder, so files
// written next to xml lie outside it.
class XMLImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("xml")));
        // The sink is set through a free function and captures this fixture, so it must be taken
        // out again before the fixture is destroyed.
        internal::SetTraceSink([this](quint32 id, const QString& text) { traces.push_back({id, text}); });
    }
    // The empty sink drops the captured pointer; otherwise a later trace would be pushed into a
    // vector that no longer exists.
    void TearDown() override { internal::SetTraceSink({}); }

    // The file is closed when f goes out of scope, so the content is on disk before an import
    // reads it. A failing assertion leaves only this helper, and the calling test runs on with the
    // failure recorded.
    void Write(const QString& name, const QByteArray& content)
    {
        QFile f(dir.filePath(QStringLiteral("xml/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A file whose root element holds the given includes.
    void WriteWithIncludes(const QString& name, const QStringList& includes)
    {
        QByteArray body = "<?xml version=\"1.0\"?>\n<hwdb>\n";
        // The names go into the XML unescaped, so an include name must not contain an ampersand or
        // a less-than sign.
        for (const QString& include : includes)
            body += "  <include>" + include.toUtf8() + "</include>\n";
        body += "  <part name=\"" + name.toUtf8() + "\"/>\n</hwdb>\n";
        Write(name, body);
    }
    // Id and text must both match exactly. Neither the order nor the number of matching traces is
    // checked.
    bool Traced(quint32 id, const QString& text) const
    {
        for (const auto& [i, t] : traces)
            if (i == id && t == text)
                return true;
        return false;
    }

    QTemporaryDir dir;
    std::vector<std::pair<quint32, QString>> traces;
};

} // namespace

TEST_F(XMLImport, IncludeTreeLoadsEachFileOnceAndCountsIncludes)
{
    // master includes a and b; both include c; c includes nothing.
    WriteWithIncludes(QStringLiteral("master.xml"), {"a.xml", "b.xml"});
    WriteWithIncludes(QStringLiteral("a.xml"), {"c.xml"});
    // The upper-case spelling must lead to the document that a.xml has already registered as
    // c.xml. On a case-sensitive file system no file C.XML exists, so an exact-case lookup would
    // fail here.
    WriteWithIncludes(QStringLiteral("b.xml"), {"C.XML"});
    WriteWithIncludes(QStringLiteral("c.xml"), {});
    TCallback cb(dir.filePath(QStringLiteral("xml")) + u'/');
    TQuorXMLImportDocumentBase root;
    root.Init(QStringLiteral("master.xml"), nullptr, &cb);
    EXPECT_EQ(root.GetState(), 1);
    // 6 is the result of a complete preload, in which the includes below the root were handled
    // too.
    EXPECT_EQ(root.PreloadDocument(), 6);
    EXPECT_TRUE(cb.errors.isEmpty()) << cb.errors.join(u'\n').toStdString();

    EXPECT_EQ(root.CountDocuments(), 4);
    TQuorXMLImportDocumentBase* c = root.FindDocument(QStringLiteral("c.xml"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, root.FindDocument(QStringLiteral("C.xml")));
    EXPECT_EQ(c->GetFileName(), QStringLiteral("c.xml")); // as the first include wrote it
    EXPECT_EQ(c->GetState(), 3);
    // Each include is counted where it occurs, the second include of c again.
    EXPECT_EQ(root.FindDocument(QStringLiteral("a.xml"))->GetIncludeCount(), 1);
    EXPECT_EQ(root.FindDocument(QStringLiteral("b.xml"))->GetIncludeCount(), 1);
    // The total runs over the whole tree: master includes two files, and a and b include one each,
    // which gives 2 + 1 + 1 = 4.
    EXPECT_EQ(root.GetIncludeCount(), 4);
    EXPECT_EQ(root.CountIncludes(), 3); // a and b, and c below them once
    // The count starts at the document asked, so c finds only itself, although it shares a tree
    // with three others.
    EXPECT_EQ(c->CountDocuments(), 1);
    EXPECT_TRUE(Traced(0x104, QStringLiteral("ImportXML - added import document(c.xml)")));

    QDomElement element;
    // OpenDocument also finds the root by its own name, gives back the loaded state 3 and fills in
    // the root element.
    EXPECT_EQ(root.OpenDocument(QStringLiteral("master.xml"), element), 3);
    EXPECT_EQ(element.tagName(), QStringLiteral("hwdb"));
    EXPECT_EQ(root.OpenDocument(QStringLiteral("missing.xml"), element), 2);
}

// The root stands in the registry like an included file, so b's include of a.xml finds an existing
// document and the descent stops there.
TEST_F(XMLImport, IncludeCycleEnds)
{
    WriteWithIncludes(QStringLiteral("a.xml"), {"b.xml"});
    WriteWithIncludes(QStringLiteral("b.xml"), {"a.xml"});
    TCallback cb(dir.filePath(QStringLiteral("xml")) + u'/');
    TQuorXMLImportDocumentBase root;
    root.Init(QStringLiteral("a.xml"), nullptr, &cb);
    EXPECT_EQ(root.PreloadDocument(), 6);
    EXPECT_EQ(root.CountDocuments(), 2);
    TQuorXMLImportDocumentBase* b = root.FindDocument(QStringLiteral("b.xml"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsPreloaded());
    // b does not record a as an include: a already includes it.
    EXPECT_EQ(b->CountIncludes(), 0);
    // Only b is counted: a includes b, and b adds nothing of its own.
    EXPECT_EQ(root.CountIncludes(), 1);
}

TEST_F(XMLImport, MasterWithoutIncludes)
{
    WriteWithIncludes(QStringLiteral("master.xml"), {});
    TCallback cb(dir.filePath(QStringLiteral("xml")) + u'/');
    TQuorXMLImportDocumentBase root;
    root.Init(QStringLiteral("master.xml"), nullptr, &cb);
    EXPECT_EQ(root.PreloadDocument(), 6);
    EXPECT_EQ(root.CountDocuments(), 1);
    EXPECT_EQ(root.GetIncludeCount(), 0);

    // Unloading drops the tree and goes back to state 1, the one Init leaves, so the same document
    // can be loaded again without another Init.
    root.UnloadDocument();
    EXPECT_EQ(root.GetState(), 1);
    EXPECT_TRUE(root.GetDocumentElement().isNull());
    QDomDocument* document = nullptr;
    EXPECT_EQ(root.LoadDocument(&document), 3);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->documentElement().tagName(), QStringLiteral("hwdb"));

    // Clear goes further than unloading: the state becomes -1 and the link to the root is gone.
    root.Clear();
    EXPECT_EQ(root.GetState(), -1);
    EXPECT_EQ(root.GetRoot(), nullptr);
}

TEST_F(XMLImport, FailuresGiveTheirStatesAndTexts)
{
    const QString base = dir.filePath(QStringLiteral("xml")) + u'/';
    Write(QStringLiteral("empty-include.xml"), "<hwdb><include/></hwdb>");
    Write(QStringLiteral("broken.xml"), "<hwdb>\n  <part>\n</hwdb>\n");
    WriteWithIncludes(QStringLiteral("with-missing.xml"), {"nothere.xml"});
    // The result of the preload and the state of the root are kept apart because they can differ.
    // A root that parsed well stays at state 3 even when one of its includes makes the preload
    // return 2 or 4.
    struct Case
    {
        const char* name;
        QString file;
        qint32 preload;
        qint32 state;
        QString error; // start of the callback's text; empty: no callback
    };
    const Case cases[] = {
        {"empty include element", "empty-include.xml", 4, 3, QString()},
        {"missing master", "none.xml", 2, 2,
         QStringLiteral("ImportXML error: File not found: ") + base + "none.xml"},
        {"not well-formed", "broken.xml", 5, 5,
         QStringLiteral("ImportXML - failed to load file(") + base + "broken.xml), error("},
        {"missing include", "with-missing.xml", 2, 3,
         QStringLiteral("ImportXML error: File not found: ") + base + "nothere.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a trace left by an earlier case could satisfy the check for the current
        // one.
        traces.clear();
        TCallback cb(base);
        TQuorXMLImportDocumentBase root;
        root.Init(c.file, nullptr, &cb);
        EXPECT_EQ(root.PreloadDocument(), c.preload);
        EXPECT_EQ(root.GetState(), c.state);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(cb.errors.isEmpty());
        } else {
            // Exactly one message is expected, also for the missing include: the including
            // document must not report the failure a second time. The assertion is fatal because
            // the next lines index the first entry.
            ASSERT_EQ(cb.errors.size(), 1);
            // Only the start is compared, so the row for the broken file stops at "error(" and
            // does not depend on the parser's wording.
            EXPECT_TRUE(cb.errors[0].startsWith(c.error)) << cb.errors[0].toStdString();
            EXPECT_TRUE(Traced(0x2002, cb.errors[0]));
        }
    }
    EXPECT_FALSE(traces.empty());
    // The texts of the two preload failures.
    traces.clear();
    {
        TCallback cb(base);
        TQuorXMLImportDocumentBase root;
        root.Init(QStringLiteral("empty-include.xml"), nullptr, &cb);
        root.PreloadDocument();
        EXPECT_TRUE(Traced(0x102, QStringLiteral("ImportXML error: Got NO value from <include> element in "
                                                 "document(.\\xml\\empty-include.xml)")));
        TQuorXMLImportDocumentBase missing;
        missing.Init(QStringLiteral("none.xml"), nullptr, &cb);
        missing.PreloadDocument();
        EXPECT_TRUE(
            Traced(0x103, QStringLiteral("ImportXML error: Failed to preload document .\\xml\\none.xml")));
    }
}

TEST_F(XMLImport, ParseErrorNamesLineColumnAndSource)
{
    const QString base = dir.filePath(QStringLiteral("xml")) + u'/';
    Write(QStringLiteral("broken.xml"), "<hwdb>\n  <part>\n</hwdb>\n");
    TCallback cb(base);
    TQuorXMLImportDocumentBase root;
    root.Init(QStringLiteral("broken.xml"), nullptr, &cb);
    EXPECT_EQ(root.PreloadDocument(), 5);
    ASSERT_EQ(cb.errors.size(), 1);
    EXPECT_TRUE(cb.errors[0].contains(QStringLiteral(" line(3) column("))) << cb.errors[0].toStdString();
    EXPECT_TRUE(cb.errors[0].endsWith(QStringLiteral("\nerr-source:\n</hwdb>")))
        << cb.errors[0].toStdString();
}

TEST_F(XMLImport, RefusesDocumentTypesAndNamesOutsideTheFolder)
{
    const QString base = dir.filePath(QStringLiteral("xml")) + u'/';
    {
        // The inner scope closes the file before anything could read it. It lies beside the xml
        // folder, not in it.
        QFile secret(dir.filePath(QStringLiteral("secret.xml")));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("<secret>token</secret>");
    }
    Write(QStringLiteral("entity.xml"),
          QStringLiteral(
              "<?xml version=\"1.0\"?><!DOCTYPE hwdb [<!ENTITY x SYSTEM \"file://%1\">]><hwdb>&x;</hwdb>")
              .arg(dir.filePath(QStringLiteral("secret.xml")))
              .toUtf8());
    WriteWithIncludes(QStringLiteral("escape.xml"), {"../secret.xml"});
    WriteWithIncludes(QStringLiteral("absolute.xml"), {dir.filePath(QStringLiteral("secret.xml"))});
    // The folder sub is never created, so the expected 6 requires the dots to be resolved in the
    // name itself and not by walking the disk.
    WriteWithIncludes(QStringLiteral("inside.xml"), {"sub/../c.xml"});
    WriteWithIncludes(QStringLiteral("c.xml"), {});
    // The link's own name lies inside the import folder and only its target lies outside, so
    // looking at the name alone would not be enough to refuse it.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("secret.xml")),
                            dir.filePath(QStringLiteral("xml/link.xml"))));
    WriteWithIncludes(QStringLiteral("through-link.xml"), {"link.xml"});

    struct Case
    {
        const char* name;
        QString file;
        qint32 preload;
    };
    // A document type counts as a load failure, 5. A name that leads outside gives 2, the same
    // result as a file that does not exist.
    const Case cases[] = {
        {"document type", "entity.xml", 5},         {"parent folder", "escape.xml", 2},
        {"absolute name", "absolute.xml", 2},       {"link leading out", "through-link.xml", 2},
        {"dots that stay inside", "inside.xml", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCallback cb(base);
        TQuorXMLImportDocumentBase root;
        root.Init(c.file, nullptr, &cb);
        EXPECT_EQ(root.PreloadDocument(), c.preload);
        // Error texts can quote source lines, so the content of the outside file must not turn up
        // in them either.
        for (const QString& e : cb.errors)
            EXPECT_FALSE(e.contains(QStringLiteral("token")));
    }
}

TEST_F(XMLImport, ImporterDocumentsComeFromTheFactory)
{
    // An importer's own document class, made for every included file.
    struct TOwnDoc : TQuorXMLImportDocumentBase
    {
        int* loaded;
        explicit TOwnDoc(int* loaded) : loaded(loaded) {}
        // Registration decides which object stays. If the name is already taken, the new object is
        // deleted and the registered one returned, so a repeated include shares one document.
        // After a successful registration the test no longer deletes d itself.
        TQuorXMLImportDocumentBase* CreateDocument(const QString& fileName) override
        {
            auto* d = new TOwnDoc(loaded);
            if (!RegisterDocument(fileName, d)) {
                delete d;
                return FindDocument(fileName);
            }
            return d;
        }
        void OnDocumentLoaded() override { ++*loaded; }
    };
    WriteWithIncludes(QStringLiteral("master.xml"), {"a.xml", "b.xml"});
    WriteWithIncludes(QStringLiteral("a.xml"), {});
    WriteWithIncludes(QStringLiteral("b.xml"), {"a.xml"});
    int loaded = 0;
    TCallback cb(dir.filePath(QStringLiteral("xml")) + u'/');
    TOwnDoc root(&loaded);
    root.Init(QStringLiteral("master.xml"), nullptr, &cb);
    EXPECT_EQ(root.PreloadDocument(), 6);
    // Master, a and b are loaded once each; b's include of a.xml reuses the registered document
    // and does not call the hook again.
    EXPECT_EQ(loaded, 3);
    for (const auto& [key, document] : *root.GetRegistry())
        EXPECT_NE(dynamic_cast<TOwnDoc*>(document), nullptr) << key.toStdString();
}

// A file above the size cap is refused unread, and an attribute value above the length cap or
// more nodes than the node cap before the tree is built; the message names the cap. One at a cap
// still loads.
TEST_F(XMLImport, RefusesFilesAttributeValuesAndNodeCountsAboveTheirCaps)
{
    const QString base = dir.filePath(QStringLiteral("xml")) + u'/';
    const auto withAttribute = [](qsizetype length) {
        return "<?xml version=\"1.0\"?>\n<hwdb>\n  <part name=\"" + QByteArray(length, 'x') + "\"/>\n</hwdb>\n";
    };
    // The root and `count` lines of `line` below it.
    const auto repeated = [](const QByteArray& line, qint64 count) {
        QByteArray bytes = "<?xml version=\"1.0\"?>\n<hwdb>\n";
        // The extra 8 bytes are the closing hwdb tag with its line break.
        bytes.reserve(bytes.size() + line.size() * count + 8);
        for (qint64 i = 0; i < count; ++i)
            bytes += line;
        return bytes + "</hwdb>\n";
    };
    // 200 << 20 is 209715200 characters, above the attribute cap as well as the file cap. The
    // expected message names the file size, so that check has to come first.
    const QByteArray huge = withAttribute(200 << 20);
    Write(QStringLiteral("huge.xml"), huge);
    Write(QStringLiteral("long.xml"), withAttribute(TQuorXMLImportDocumentBase::MaxAttributeLength + 1));
    Write(QStringLiteral("at-cap.xml"), withAttribute(TQuorXMLImportDocumentBase::MaxAttributeLength));
    constexpr qint64 nodeCap = TQuorXMLImportDocumentBase::MaxNodeCount;
    // An element and its attribute are two nodes: the root and half the cap of these are one too many.
    Write(QStringLiteral("attributes.xml"), repeated("  <p a=\"1\"/>\n", nodeCap / 2));
    // Each line holds an element and a text, so with the root this makes 1 + 2 * 131072 = 262145
    // nodes, one above the cap.
    Write(QStringLiteral("texts.xml"), repeated("  <t>x</t>\n", nodeCap / 2));
    // Comments count as nodes too, although the message speaks only of elements, attributes and
    // texts. One node per line needs the full cap of lines to exceed it together with the root.
    Write(QStringLiteral("comments.xml"), repeated("  <!--c-->\n", nodeCap));
    // The white space between the elements is no node: the root and these fill the cap.
    Write(QStringLiteral("at-node-cap.xml"), repeated("  <p/>\n", nodeCap - 1));
    // The caps appear as digits in the expected texts, so changing a cap means changing these
    // strings too. The line is 2 + count, because two lines precede the repeated ones and the last
    // of them exceeds the cap. The column is where the parser stands when the surplus node is
    // counted: at the closing bracket for attributes and comments, and at the start of the closing
    // tag for a text.
    const auto overNodes = [&](const char* file, qint64 line, qint64 column, const char* source) {
        return QStringLiteral("ImportXML - failed to load file(%1%2), error(more than 262144 elements, attributes "
                              "and texts) err-code(0x00000002) line(%3) column(%4)\nerr-source:\n%5")
            .arg(base, QLatin1String(file))
            .arg(line)
            .arg(column)
            .arg(QLatin1String(source));
    };
    struct Case
    {
        const char* name;
        QString file;
        qint32 preload;
        QString error; // the callback's text; empty: none
    };
    // For the long attribute, the value of cap + 1 characters ends at column cap + 15, and the
    // quote, slash and bracket follow, which gives cap + 18. The quoted source is cut to 200
    // characters before its two leading spaces are trimmed, which leaves the 12 characters of the
    // tag and 186 of the value.
    const Case cases[] = {
        {"200 MB attribute", "huge.xml", 5,
         QStringLiteral("ImportXML error: File larger than 67108864 bytes: %1huge.xml (%2 bytes)")
             .arg(base)
             .arg(huge.size())},
        {"attribute above the cap", "long.xml", 5,
         QStringLiteral("ImportXML - failed to load file(%1long.xml), error(attribute value longer than 1048576 "
                        "characters) err-code(0x00000002) line(3) column(%2)\nerr-source:\n<part name=\"%3...")
             .arg(base)
             .arg(TQuorXMLImportDocumentBase::MaxAttributeLength + 18)
             .arg(QString(200 - 14, u'x'))},
        {"attribute at the cap", "at-cap.xml", 6, QString()},
        {"elements and attributes above the node cap", "attributes.xml", 5,
         overNodes("attributes.xml", 2 + nodeCap / 2, 12, "<p a=\"1\"/>")},
        {"texts above the node cap", "texts.xml", 5, overNodes("texts.xml", 2 + nodeCap / 2, 7, "<t>x</t>")},
        {"comments above the node cap", "comments.xml", 5, overNodes("comments.xml", 2 + nodeCap, 10, "<!--c-->")},
        {"elements at the node cap", "at-node-cap.xml", 6, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCallback cb(base);
        TQuorXMLImportDocumentBase root;
        root.Init(c.file, nullptr, &cb);
        EXPECT_EQ(root.PreloadDocument(), c.preload);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(cb.errors.isEmpty());
        } else {
            ASSERT_EQ(cb.errors.size(), 1);
            // The whole text is compared here, including line, column and quoted source. Standard
            // strings make a mismatch readable in the test output.
            EXPECT_EQ(cb.errors[0].toStdString(), c.error.toStdString());
        }
    }
}
