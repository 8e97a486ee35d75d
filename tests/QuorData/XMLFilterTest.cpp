// The XML block format: document layout, number and text forms, reading of
// hand-written documents, failures, and refusal of document type declarations.

#include "FilterTestObjects.h"

#include "BlockFilterCache.h"
#include "BlockFilterXML.h"
#include "BlockMsg.h"
#include "DataCoreRevision.h"
#include "QuorTestPaths.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

// Each test builds a block object, passes it through TXMLFilter over a memory stream or a file,
// and compares the resulting text, the object read back or the returned state. WriteXML and
// ReadXML set up a fresh filter and stream per call, so nothing carries over from one call to the
// next except the process-wide filter cache, default locale and data core revision. Parse, At and
// ChildNames look at the output through Qt's own XML parser, so that layout checks do not depend
// on the filter's reader. Tests that change process-wide settings have to restore them before they
// end.
class XMLFilter : public DataCoreTest
{
};

// The bytes come back whatever the state is, so callers that need a complete document check the
// state first. The filter gets no version data, hence the null last argument.
TWriteResult WriteXML(IBlockObject* object, quint32 flags = 0, const char16_t* fileID = u"TST",
                      bool stylesheet = false)
{
    TQuorMemoryStream stream(8192);
    TXMLFilter filter(&stream, flags, nullptr);
    filter.SetStylesheet(stylesheet);
    const qint16 state = filter.Write(fileID, object);
    return {state, stream.ToByteArray()};
}

qint16 ReadXML(const QByteArray& bytes, IBlockObject* object, quint32 flags = 0,
               const char16_t* fileID = u"TST", QString* messages = nullptr)
{
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    // Writing leaves the stream position behind the last byte, so without this seek the filter
    // would start at the end and find no document.
    stream.seek(0);
    TXMLFilter filter(&stream, flags, nullptr);
    const qint16 state = filter.Read(fileID, object);
    // Messages are fetched after the read and before the filter goes out of scope. They are added
    // for failed reads too, which lets a test print them along with an unexpected state.
    if (messages)
        filter.AppendMessagesText(*messages);
    return state;
}

QDomDocument Parse(const QByteArray& bytes)
{
    QDomDocument doc;
    // This check does not end the test: a document that cannot be parsed is reported here, and the
    // lookups that follow then find null elements and empty texts.
    EXPECT_TRUE(doc.setContent(bytes));
    return doc;
}

// The element at a path of element names below the document element.
QDomElement At(const QDomDocument& doc, const QStringList& path)
{
    QDomElement e = doc.documentElement();
    for (const QString& name : path)
        e = e.firstChildElement(name);
    return e;
}

// Names are listed in document order with repeats kept, so comparing the list checks the order and
// number of child elements at once. Text between the elements is passed over.
QStringList ChildNames(const QDomElement& e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

// One value of each integer width, a bool and a double.
struct TNumbers : TBlockObject
{
    TNumbers() : TBlockObject(nullptr, 0) {}
    quint8 u8 = 0;
    qint8 i8 = 0;
    quint16 u16 = 0;
    qint16 i16 = 0;
    char16_t ch = 0;
    quint32 u32 = 0;
    qint32 i32 = 0;
    qint64 i64 = 0;
    double d = 0;
    bool b = false;
    // The same calls serve writing and reading, and their order is the order of the elements in
    // the document. Only the state of the last call is returned; the others are dropped here
    // because the filter itself keeps track of earlier failures, as MissingPartsOfADocument shows.
    qint16 DoIOObject(TBlockFilter* f) override
    {
        f->DoIOUInt8(u"U8", u8);
        f->DoIOInt8(u"I8", i8);
        f->DoIOUInt16(u"U16", u16);
        f->DoIOInt16(u"I16", i16);
        f->DoIOWChar(u"Ch", ch);
        f->DoIOUInt32(u"U32", u32);
        f->DoIOInt32(u"I32", i32);
        f->DoIOInt64(u"I64", i64);
        f->DoIODouble(u"D", d);
        return f->DoIOBool(u"B", b);
    }
};

// A document of one "TST" block around the given value elements, without header.
QByteArray Document(const QString& values)
{
    // No encoding is declared, so a parser takes the bytes as UTF-8, which is what toUtf8
    // supplies. The block element must be called like the file ID passed to ReadXML, whose default
    // is TST, and the read needs bffNoStreamHeader because there is no FileID element.
    return QStringLiteral("<?xml version=\"1.0\"?><QUOR><TST><BlockInfo><ID>0x00000000</ID>"
                          "<BlockOption>0x00000000</BlockOption></BlockInfo>%1</TST></QUOR>")
        .arg(values)
        .toUtf8();
}

} // namespace

TEST_F(XMLFilter, KindAndName)
{
    TQuorMemoryStream stream;
    TXMLFilter filter(&stream, 0, nullptr);
    // The kind number and the name are spelled out as literals, so a change to either is noticed
    // here.
    EXPECT_EQ(filter.GetFilterKind(), 6u);
    EXPECT_EQ(filter.GetFilterName(), QStringLiteral("TXMLFilter"));
}

TEST_F(XMLFilter, TreeRoundTripsWithAndWithoutHeader)
{
    // The casts give both list entries one type, which a braced list in a range-for needs.
    for (quint32 flags : {quint16(0), quint16(bffNoStreamHeader)}) {
        SCOPED_TRACE(flags);
        TTestTree tree(nullptr, 1);
        tree.Fill(1000);
        // The text mixes markup characters, both kinds of quotes, the end mark of a CDATA section
        // and non-ASCII letters, so a gap in the escaping would change the text or break the
        // document.
        tree.name.SetText(QStringLiteral("<a & b> \"q\" 'x' `grave` ]]> Süd €"));
        // Both writes give the header the same write time, so that the bytes compare in any second.
        const TWriteResult w = WriteXML(&tree, flags | bffKeepWriteTime);
        ASSERT_EQ(w.state, iosOk);

        // The target starts with ID 0 and altered contents, so the ID 1 and the values expected
        // below can only come from the document.
        TTestTree back(nullptr, 0);
        Dirty(back);
        QString messages;
        EXPECT_EQ(ReadXML(w.bytes, &back, flags, u"TST", &messages), iosOk) << messages.toStdString();
        ExpectSameTree(back, tree);
        EXPECT_EQ(back.GetID(), 1u);
        // Only the low byte is compared; the option 0x02 has to come from the block's BlockInfo,
        // and higher bits are left open.
        EXPECT_EQ(back.packed.GetBlockOptions() & 0xFF, 0x02u);

        // Writing the object just read must give the same bytes again, which also covers details
        // that the tree comparison may not look at.
        EXPECT_EQ(WriteXML(&back, flags | bffKeepWriteTime).bytes, w.bytes);
    }
    // A mask of zero means that no cached filter is still in use after the nested blocks of four
    // writes and two reads. The inner parentheses keep the macro from splitting its argument at
    // the comma of the template list.
    EXPECT_EQ((TBlockFilterCache<TXMLFilter, 64>::Instance()->UsedMask()), 0u);
}

TEST_F(XMLFilter, DocumentLayout)
{
    TTestTree tree(nullptr, 0x1234);
    tree.Fill(3);
    const TWriteResult w = WriteXML(&tree);
    ASSERT_EQ(w.state, iosOk);
    // UTF-16 with its byte-order mark and declaration.
    ASSERT_GE(w.bytes.size(), 2);
    EXPECT_EQ(w.bytes.left(2), QByteArray("\xFF\xFE", 2));
    // The two mark bytes FF FE stand for little-endian UTF-16. They are cut off before decoding so
    // that the text begins directly with the XML declaration.
    const QString text = QStringDecoder(QStringDecoder::Utf16LE).decode(w.bytes.mid(2));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")))
        << text.left(60).toStdString();

    const QDomDocument doc = Parse(w.bytes);
    EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("QUOR"));
    // With flags 0 the five header elements come before the block, and the block's element is
    // named after the file ID, not after the object's class.
    EXPECT_EQ(ChildNames(doc.documentElement()),
              (QStringList{"FileID", "FileVersion", "WriteTime", "LowestSoftwareVersion",
                           "LowestFirmwareVersion", "TST"}));
    EXPECT_EQ(At(doc, {"FileID"}).text(), QStringLiteral("TST"));
    const QDomElement root = At(doc, {"TST"});
    EXPECT_EQ(ChildNames(root),
              (QStringList{"BlockInfo", "Number", "Signed", "Name", "WideName", "Code", "Leaf", "Leaves",
                           "EmptyWritten", "Packed", "Blob", "Numbers", "Set"}));
    EXPECT_EQ(ChildNames(root.firstChildElement("BlockInfo")), (QStringList{"ID", "BlockOption"}));
    EXPECT_EQ(At(doc, {"TST", "BlockInfo", "ID"}).text(), QStringLiteral("0x00001234"));
    EXPECT_EQ(At(doc, {"TST", "Packed", "BlockInfo", "BlockOption"}).text(), QStringLiteral("0x00000002"));
    // An empty vector visited with ID 0 has only its BlockInfo; with an ID it is left out.
    EXPECT_EQ(ChildNames(At(doc, {"TST", "EmptyWritten"})), QStringList{"BlockInfo"});
    // A vector is a block of its own: its BlockInfo comes first, followed by one child element per
    // entry, all with the same name.
    EXPECT_EQ(ChildNames(At(doc, {"TST", "Leaves"})), (QStringList{"BlockInfo", "Leaf", "Leaf", "Leaf"}));
    EXPECT_EQ(ChildNames(At(doc, {"TST", "Numbers"})), (QStringList{"BlockInfo", "N", "N", "N"}));
    EXPECT_EQ(At(doc, {"TST", "Leaves", "Leaf", "BlockInfo", "ID"}).text(), QStringLiteral("0x0000000a"));
    EXPECT_EQ(At(doc, {"TST", "Leaf", "B"}).text(), QStringLiteral("true"));
    EXPECT_EQ(At(doc, {"TST", "Blob", "StreamSize"}).text(), QStringLiteral("0x00000003"));
    // Stream bytes are written as two upper-case hex digits each, without separators: 3, 10 and 17
    // give 030A11, six characters for a StreamSize of 3.
    EXPECT_EQ(At(doc, {"TST", "Blob", "Stream"}).text(), QStringLiteral("030A11"));
}

TEST_F(XMLFilter, NumberTexts)
{
    TNumbers n;
    n.u8 = 0xAB;
    n.i8 = -1;
    n.u16 = 0x1234;
    n.i16 = -2;
    n.ch = u'A';
    n.u32 = 0x1234;
    n.i32 = -1;
    n.i64 = 1;
    n.d = 1.5;
    n.b = false;
    const QDomDocument doc = Parse(WriteXML(&n, bffNoStreamHeader).bytes);
    struct Case
    {
        const char* element;
        const char* text;
    };
    // Integers are written as their bit pattern in lower-case hex, padded to the full width of the
    // type. A negative value therefore appears as its two's complement: -1 in 8 bits is 0xff, -2
    // in 16 bits is 0xfffe. The character 'A' is written as its 16-bit code 0x0041.
    const Case cases[] = {
        {"U8", "0xab"},   {"I8", "0xff"},        {"U16", "0x1234"},     {"I16", "0xfffe"},
        {"Ch", "0x0041"}, {"U32", "0x00001234"}, {"I32", "0xffffffff"}, {"I64", "0x0000000000000001"},
        {"D", "1.5"},     {"B", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(At(doc, {"TST", c.element}).text(), QString::fromLatin1(c.text));
    }
}

TEST_F(XMLFilter, DoublesUseTheCFormWhateverTheLocale)
{
    const QLocale before;
    // German uses a decimal comma, so a writer that followed the default locale would give
    // -1234,5678. The default applies to the whole process and is put back before the comparison,
    // so that neither the reads below nor other tests run with it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TNumbers n;
    n.d = -1234.5678;
    const QDomDocument doc = Parse(WriteXML(&n, bffNoStreamHeader).bytes);
    QLocale::setDefault(before);
    EXPECT_EQ(At(doc, {"TST", "D"}).text(), QStringLiteral("-1234.5678"));

    struct Case
    {
        const char* text;
        double want;
    };
    // Reading accepts a comma as decimal separator and ignores blanks around the number. A text
    // that is no number, or an empty one, leaves the value as it was, here the 7.0 set before each
    // read.
    const Case cases[] = {{"2.25", 2.25}, {"2,25", 2.25}, {" -1e3 ", -1000.0}, {"abc", 7.0}, {"", 7.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TNumbers r;
        r.d = 7.0;
        // The state is not checked: the document holds one of the ten values TNumbers asks for, so
        // the read reports missing values in every case.
        ReadXML(Document(QStringLiteral("<D>%1</D>").arg(QLatin1String(c.text))), &r, bffNoStreamHeader);
        EXPECT_EQ(r.d, c.want);
    }
}

TEST_F(XMLFilter, IntegerAndBoolTextsRead)
{
    struct Case
    {
        const char* text;
        quint8 u8;   // read into an 8-bit value that held 7
        quint32 u32; // read into a 32-bit value that held 7
    };
    // The prefixes 0x, 0X, $ and x mark hex digits. A number too wide for its target keeps the low
    // bits: 0x1ff is 511 and leaves 0xFF in 8 bits, and -1 becomes all ones in either width. Texts
    // with trailing letters, without digits or beyond the 64-bit range store nothing, so the
    // earlier 7 stays.
    const Case cases[] = {
        {"255", 255, 255},
        {"0xff", 255, 255},
        {"0XFF", 255, 255},
        {"$ff", 255, 255},
        {"xFf", 255, 255},
        {"  12", 12, 12},
        {"-1", 255, 0xFFFFFFFF},
        {"+3", 3, 3},
        {"0x1ff", 0xFF, 0x1FF},
        {"abc", 7, 7},
        {"12abc", 7, 7},
        {"", 7, 7},
        {"0x", 7, 7},
        {"99999999999999999999", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TNumbers r;
        r.u8 = 7;
        r.u32 = 7;
        const QString t = QString::fromLatin1(c.text);
        // Both %1 marks are replaced by the same text, so one document tests the 8-bit and the
        // 32-bit read together.
        ReadXML(Document(QStringLiteral("<U8>%1</U8><U32>%1</U32>").arg(t)), &r, bffNoStreamHeader);
        EXPECT_EQ(r.u8, c.u8);
        EXPECT_EQ(r.u32, c.u32);
    }
    struct BoolCase
    {
        const char* text;
        bool want;
    };
    // Only the exact text "true" reads as true. Unlike bad number texts, any other text listed
    // here stores false and does not keep the earlier value.
    const BoolCase bools[] = {
        {"true", true}, {"True", false}, {"1", false}, {"TRUE", false}, {"false", false}};
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.text);
        TNumbers r;
        // Starting from the opposite value proves that the read stored something; a bool left
        // alone would fail the comparison.
        r.b = !c.want;
        ReadXML(Document(QStringLiteral("<B>%1</B>").arg(QLatin1String(c.text))), &r, bffNoStreamHeader);
        EXPECT_EQ(r.b, c.want);
    }
}

TEST_F(XMLFilter, HandWrittenDocumentReadsIntoTheExpectedTree)
{
    QFile file(QStringLiteral(QUOR_FIXTURES_DIR "/xml/tree.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TTestTree back(nullptr);
    Dirty(back);
    QString messages;
    // Flags are 0, so this document is read with its stream header. The messages are printed when
    // the state is not the expected one.
    ASSERT_EQ(ReadXML(file.readAll(), &back, 0, u"TST", &messages), iosOk) << messages.toStdString();

    EXPECT_EQ(back.GetID(), 7u);
    EXPECT_EQ(back.number, 0xCAFEF00Du);
    EXPECT_EQ(back.signedWord, -1234);
    EXPECT_EQ(back.name.GetText(), QStringLiteral("Mixer <Süd> & `Nord`"));
    EXPECT_EQ(back.wideName.GetText(), QStringLiteral("Längerer Name"));
    EXPECT_EQ(back.code.GetText(), QStringLiteral("HWI"));
    // One leaf serves as the holder of expected values and is refilled before each comparison. Its
    // ID plays no part in them; the IDs of the vector's entries are checked on their own.
    TTestLeaf leaf(nullptr);
    leaf.Set(1, 2, 3, -4, 0.25, true);
    EXPECT_TRUE(back.leaf.SameValues(leaf));
    // The size check ends the test on a mismatch, because the lines after it index the vector.
    ASSERT_EQ(back.leaves.Size(), 2u);
    EXPECT_EQ(back.leaves[0]->GetID(), 10u);
    EXPECT_EQ(back.leaves[1]->GetID(), 20u);
    leaf.Set(2, 200, 2000, -2, 0.25, false);
    EXPECT_TRUE(back.leaves[1]->SameValues(leaf));
    EXPECT_EQ(back.emptyWritten.Size(), 0u);
    EXPECT_EQ(back.emptySkipped.Size(), 0u);
    leaf.Set(9, 99, 999, 9999, -9.5, true);
    EXPECT_TRUE(back.packed.SameValues(leaf));
    EXPECT_EQ(back.blob.GetStream()->ToByteArray(), QByteArray::fromHex("deadbeef"));
    ASSERT_EQ(back.numbers.Size(), 3u);
    EXPECT_EQ(back.numbers[1], 0xFFFFFFFFu);
    EXPECT_EQ(back.set.Members(), (std::set<quint32>{3, 7}));
}

TEST_F(XMLFilter, TextsAreEscapedAndKeptWhole)
{
    struct Case
    {
        const char* name;
        QString text;
        QString back;
    };
    // The expected text equals the written one except in the last case, where characters 0x01 and
    // 0x1F each come back as a question mark. The replacement is one for one, so the length of the
    // text stays the same.
    const Case cases[] = {
        {"markup", QStringLiteral("<b>&amp;</b> \"x\" 'y'"), QStringLiteral("<b>&amp;</b> \"x\" 'y'")},
        {"grave and non-Latin", QStringLiteral("`Ω` 名前"), QStringLiteral("`Ω` 名前")},
        {"only blanks", QStringLiteral("   "), QStringLiteral("   ")},
        {"outer blanks", QStringLiteral("  a  "), QStringLiteral("  a  ")},
        {"line breaks", QStringLiteral("a\nb\tc"), QStringLiteral("a\nb\tc")},
        // XML cannot carry most control characters, not even escaped.
        {"control characters", QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0x1F),
         QStringLiteral("a?b?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestTree tree(nullptr);
        tree.name.SetText(c.text);
        const TWriteResult w = WriteXML(&tree);
        ASSERT_EQ(w.state, iosOk);
        TTestTree back(nullptr);
        EXPECT_EQ(ReadXML(w.bytes, &back), iosOk);
        EXPECT_EQ(back.name.GetText(), c.back);
    }
}

TEST_F(XMLFilter, StreamsAreWrittenWhole)
{
    TTestBytes blob(nullptr, 1);
    QByteArray bytes(1000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    blob.bytes.write(bytes);
    const TWriteResult w = WriteXML(&blob, bffNoStreamHeader);
    ASSERT_EQ(w.state, iosOk);
    const QDomDocument doc = Parse(w.bytes);
    // 1000 bytes are 0x3e8, and two hex digits per byte make 2000 characters of text, with no line
    // breaks or blanks among them.
    EXPECT_EQ(At(doc, {"TST", "BytesSize"}).text(), QStringLiteral("0x000003e8"));
    EXPECT_EQ(At(doc, {"TST", "Bytes"}).text().size(), 2000);
    TTestBytes back(nullptr);
    EXPECT_EQ(ReadXML(w.bytes, &back, bffNoStreamHeader), iosOk);
    EXPECT_EQ(back.bytes.ToByteArray(), bytes);
}

TEST_F(XMLFilter, BlockNamesKeepLettersAndDigitsAndInlineBlocksHaveNoElement)
{
    struct TInline : TBlockObject
    {
        // Option 0x01 makes the leaf inline: its values go straight into the parent's element. The
        // option is set in the constructor so that the object used for reading has it as well.
        TInline() : TBlockObject(nullptr, 0) { inner.SetBlockOptions(0x01); }
        TTestLeaf inner{this, 3};
        TTestLeaf plain{this, 4};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &inner;
            f->DoIONamedBO(u"&Groups", p, 3);
            p = &plain;
            return f->DoIONamedBO(u"Pl-ain 2", p, 4);
        }
    } obj;
    obj.inner.Set(1, 2, 3, 4, 5, true);
    obj.plain.Set(6, 7, 8, 9, 10, false);
    const TWriteResult w = WriteXML(&obj, bffNoStreamHeader);
    ASSERT_EQ(w.state, iosOk);
    const QDomDocument doc = Parse(w.bytes);
    // The leaf under "&Groups" leaves no element and no BlockInfo of its own, only its six values.
    // The block called "Pl-ain 2" keeps its element, with the hyphen and the blank dropped from
    // the name.
    EXPECT_EQ(ChildNames(At(doc, {"TST"})),
              (QStringList{"BlockInfo", "U8", "U16", "U32", "I64", "D", "B", "Plain2"}));

    // The parent's list of children does not mark the six values as inline, so the reading object
    // must bring the same option with it to find them there.
    TInline back;
    EXPECT_EQ(ReadXML(w.bytes, &back, bffNoStreamHeader), iosOk);
    EXPECT_TRUE(back.inner.SameValues(obj.inner));
    EXPECT_TRUE(back.plain.SameValues(obj.plain));
}

TEST_F(XMLFilter, StylesheetInstructionPrecedesTheRoot)
{
    TTestLeaf leaf(nullptr);
    const QDomDocument doc = Parse(WriteXML(&leaf, bffNoStreamHeader, u"TST", true).bytes);
    QDomNode n = doc.firstChild();
    // Qt may present the XML declaration as a processing instruction with target "xml", so that
    // one is skipped. If no other instruction exists, the loop ends on a null node and the
    // assertion below stops the test.
    while (!n.isNull() && !(n.isProcessingInstruction() && n.toProcessingInstruction().target() != "xml"))
        n = n.nextSibling();
    ASSERT_TRUE(n.isProcessingInstruction());
    EXPECT_EQ(n.toProcessingInstruction().target(), QStringLiteral("xml-stylesheet"));
    EXPECT_EQ(n.toProcessingInstruction().data(),
              QStringLiteral("type=\"text/xsl\" href=\"qdpsimple.xslt\""));
    // Nothing may stand between the instruction and the root element.
    EXPECT_TRUE(n.nextSibling().isElement());
}

TEST_F(XMLFilter, WrongFileIDReadsNothing)
{
    TTestLeaf leaf(nullptr);
    FillFixtureLeaf(leaf);
    const TWriteResult w = WriteXML(&leaf, 0, u"XP5");
    TTestLeaf back(nullptr);
    EXPECT_EQ(ReadXML(w.bytes, &back, 0, u"HWI"), iosWrongFileID);
    EXPECT_EQ(back.u32, 0u);
    // The same bytes and the same object are read again with the right file ID. Its success shows
    // that the ID alone caused the refusal and that the failed attempt did no lasting harm to the
    // object.
    EXPECT_EQ(ReadXML(w.bytes, &back, 0, u"XP5"), iosOk);
    EXPECT_EQ(back.u32, 0x789ABCDEu);
}

TEST_F(XMLFilter, MissingPartsOfADocument)
{
    // A value missing: the value is kept, state 100, later blocks are cleared,
    // later values are still read.
    {
        TTestTree back(nullptr);
        back.number = 5;
        back.leaf.Set(1, 1, 1, 1, 1, true);
        QString messages;
        const qint16 state =
            ReadXML(Document(QStringLiteral("<Signed>0x0001</Signed><Leaf><BlockInfo><ID>1</ID>"
                                            "<BlockOption>0</BlockOption></BlockInfo><U8>3</U8>"
                                            "</Leaf><Code>X</Code>")),
                    &back, bffNoStreamHeader, u"TST", &messages);
        EXPECT_EQ(state, iosBlockTooShort);
        EXPECT_EQ(back.number, 5u);
        EXPECT_EQ(back.signedWord, 1);
        // The document holds 3 and the object held 1, so a 0 shows that the leaf was cleared,
        // neither read nor left alone.
        EXPECT_EQ(back.leaf.u8, 0);
        EXPECT_EQ(back.code.GetText(), QStringLiteral("X"));
        EXPECT_TRUE(messages.contains(QStringLiteral("TST:Number"))) << messages.toStdString();
    }
    // A block without BlockInfo is not read and its object is cleared.
    {
        struct TOne : TBlockObject
        {
            TOne() : TBlockObject(nullptr, 0) {}
            TTestLeaf leaf{this, 1};
            quint32 after = 0;
            qint16 DoIOObject(TBlockFilter* f) override
            {
                IBlockObject* p = &leaf;
                f->DoIONamedBO(u"Leaf", p, 0);
                // This last call succeeds, yet the read as a whole is expected to return
                // iosBlockTooShort. The state of the failed leaf must therefore survive inside the
                // filter although DoIOObject drops it.
                return f->DoIOUInt32(u"After", after);
            }
        } back;
        back.leaf.Set(1, 1, 1, 1, 1, true);
        // After follows the rejected leaf, so the 9 expected below shows that reading goes on with
        // the next element of the parent.
        const qint16 state = ReadXML(Document(QStringLiteral("<Leaf><U8>3</U8></Leaf><After>9</After>")),
                                     &back, bffNoStreamHeader);
        EXPECT_EQ(state, iosBlockTooShort);
        EXPECT_EQ(back.leaf.u8, 0);
        EXPECT_EQ(back.leaf.b, false);
        EXPECT_EQ(back.after, 9u);
    }
}

TEST_F(XMLFilter, VectorEndsAtItsLastElementWithoutMessage)
{
    TTestTree tree(nullptr);
    tree.Fill(0);
    const TWriteResult w = WriteXML(&tree, bffNoStreamHeader);
    TTestTree back(nullptr);
    QString messages;
    EXPECT_EQ(ReadXML(w.bytes, &back, bffNoStreamHeader, u"TST", &messages), iosOk);
    // The reader learns the size of a vector by running out of elements. That end state is part of
    // normal reading and must not reach the user as a message.
    EXPECT_FALSE(messages.contains(GetIOStateText(iosEndOfList))) << messages.toStdString();
    EXPECT_EQ(back.leaves.Size(), 3u);
    EXPECT_TRUE(back.packed.SameValues(tree.packed)); // read after the vector
}

TEST_F(XMLFilter, RefusesDocumentTypeDeclarationsAndBrokenDocuments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds a well-formed number, so an entity that was resolved would give the leaf
        // the value 0x42 and fail the check for 0 below.
        f.write("0x00000042");
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The second document refers to no file and is refused all the same, since the declaration
    // itself is the reason. In the third, the value stands before the mismatched end tag and still
    // must not reach the object.
    const Case cases[] = {
        {"external entity",
         QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE QUOR [<!ENTITY x SYSTEM \"file://%1\">]>"
                        "<QUOR><TST><BlockInfo><ID>0</ID><BlockOption>0</BlockOption></BlockInfo>"
                        "<U32>&x;</U32></TST></QUOR>")
             .arg(secret)
             .toUtf8()},
        {"internal entities",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE QUOR [<!ENTITY a \"0x00000042\">]>"
                    "<QUOR><TST><BlockInfo><ID>0</ID><BlockOption>0</BlockOption></BlockInfo>"
                    "<U32>&a;</U32></TST></QUOR>")},
        {"not well-formed", Document(QStringLiteral("<U32>0x42</U33>"))},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestLeaf back(nullptr);
        // Any state from iosError upwards is accepted; which one it is stays open.
        EXPECT_GE(ReadXML(c.bytes, &back, bffNoStreamHeader), iosError);
        EXPECT_EQ(back.u32, 0u);
    }
}

TEST_F(XMLFilter, NestingBeyondTheCacheFailsInOrder)
{
    // A chain of 40 blocks fits into the cache of 64 filters, while the chain of 100 further down
    // does not and has to end in an error state.
    TTestChain shallow(nullptr, 40);
    shallow.value = 1;
    const TWriteResult ok = WriteXML(&shallow, bffNoStreamHeader);
    EXPECT_EQ(ok.state, iosOk);
    TTestChain back(nullptr, 40);
    EXPECT_EQ(ReadXML(ok.bytes, &back, bffNoStreamHeader), iosOk);
    EXPECT_EQ(back.value, 1u);

    TTestChain deep(nullptr, 100);
    EXPECT_GE(WriteXML(&deep, bffNoStreamHeader).state, iosError);
    // The failed write must hand back every cached filter it had taken on its way down, or later
    // tests would find fewer of them.
    EXPECT_EQ((TBlockFilterCache<TXMLFilter, 64>::Instance()->UsedMask()), 0u);
}

TEST_F(XMLFilter, FileWrittenAndReadByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tree.xml"));
    TTestTree tree(nullptr, 3);
    tree.Fill(10);
    {
        TXMLFilter writer(path, 0, nullptr);
        ASSERT_EQ(writer.Write(u"XP5", &tree), iosOk);
    }
    TTestTree back(nullptr);
    TXMLFilter reader(path, 0, nullptr);
    ASSERT_EQ(reader.Read(u"XP5", &back), iosOk);
    ExpectSameTree(back, tree);

    TXMLFilter missing(dir.filePath(QStringLiteral("none.xml")), 0, nullptr);
    // A path without a file is reported by the state of Read; constructing the filter gives no
    // state to check.
    EXPECT_GE(missing.Read(u"XP5", &back), iosError);
}

TEST_F(XMLFilter, ProjectValueVectorsCarryTheirTextForms)
{
    // The value vectors of the project data, as their owners build them.
    struct TVectors : TBlockObject
    {
        TVectors() : TBlockObject(nullptr, 0) {}
        TBVVector<TIBString<unsigned short, 16>> interfaceNames{this, 13, u"InterfaceNames", 0};
        TBVVector<TIBString<unsigned int, 16>> encBusName{this, 27, u"EncBusName", 0};
        TBVVector<TIBString<unsigned int, 32>> locationName{this, 14, u"LocationName", 0};
        TBVVector<THexNum<unsigned short>> dspChannel{this, 11, u"DSPChannel", 0};
        // The leading ampersand of these names does not appear in the element names, as the paths
        // used below show.
        qint16 DoIOObject(TBlockFilter* f) override
        {
            IBlockObject* p = &interfaceNames;
            f->DoIONamedBO(u"&InterfaceNames", p, 13);
            p = &encBusName;
            f->DoIONamedBO(u"&EncBusName", p, 27);
            p = &locationName;
            f->DoIONamedBO(u"&LocationName", p, 14);
            p = &dspChannel;
            return f->DoIONamedBO(u"&DSPChannel", p, 11);
        }
    } v;
    v.interfaceNames.Insert(BO_END_POS, TIBString<unsigned short, 16>(0xAB, QStringLiteral("MADI <1>")));
    v.interfaceNames.Insert(BO_END_POS,
                            TIBString<unsigned short, 16>(2, QStringLiteral("A 20 characters text")));
    v.encBusName.Insert(BO_END_POS, TIBString<unsigned int, 16>(0xAB, QStringLiteral("Bus")));
    // The index 0x10000 needs more than 16 bits and shows that this vector's index is kept in
    // full.
    v.locationName.Insert(BO_END_POS, TIBString<unsigned int, 32>(0x10000, QStringLiteral("Studio 1")));
    v.dspChannel.Insert(BO_END_POS, THexNum<unsigned short>(0x0102));
    // The class name combines the type of the entries with the name given to the constructor. The
    // type is spelled in a fixed form, without a blank after the comma.
    EXPECT_EQ(v.interfaceNames.GetClassName(),
              QStringLiteral("TBVVector<Bo_ns::TIBString<unsigned short,16>/InterfaceNames>"));
    EXPECT_EQ(v.dspChannel.GetClassName(),
              QStringLiteral("TBVVector<Bo_ns::THexNum<unsigned short>/DSPChannel>"));

    const TWriteResult w = WriteXML(&v, bffNoStreamHeader);
    ASSERT_EQ(w.state, iosOk);
    const QDomDocument doc = Parse(w.bytes);
    struct Case
    {
        const char* vector;
        const char* element;
        QStringList texts;
    };
    // An entry's text is its index in upper-case hex, a blank and then the string. The index is
    // padded to its type's width: four digits for unsigned short, eight for unsigned int. A
    // THexNum has the number alone.
    const Case cases[] = {
        {"InterfaceNames", "InterfaceNames", {"0x00AB MADI <1>", "0x0002 A 20 characters "}},
        {"EncBusName", "EncBusName", {"0x000000AB Bus"}},
        {"LocationName", "LocationName", {"0x00010000 Studio 1"}},
        {"DSPChannel", "DSPChannel", {"0x0102"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vector);
        const QDomElement vector = At(doc, {"TST", c.vector});
        QStringList texts;
        // Going by element name skips the vector's BlockInfo and collects the entries only, in
        // their order. The entries have the same name as the vector that holds them.
        for (QDomElement e = vector.firstChildElement(QString::fromLatin1(c.element)); !e.isNull();
             e = e.nextSiblingElement(QString::fromLatin1(c.element)))
            texts << e.text();
        EXPECT_EQ(texts, c.texts);
    }

    TVectors back;
    EXPECT_EQ(ReadXML(w.bytes, &back, bffNoStreamHeader), iosOk);
    ASSERT_EQ(back.interfaceNames.Size(), 2u);
    EXPECT_EQ(back.interfaceNames[0].GetIndex(), 0xABu);
    EXPECT_EQ(back.interfaceNames[0].CopyText(), QStringLiteral("MADI <1>"));
    // The final blank belongs to the text and must survive both the write and the split of the
    // entry into index and string.
    EXPECT_EQ(back.interfaceNames[1].CopyText(), QStringLiteral("A 20 characters "));
    ASSERT_EQ(back.locationName.Size(), 1u);
    EXPECT_EQ(back.locationName[0].GetIndex(), 0x10000u);
    ASSERT_EQ(back.dspChannel.Size(), 1u);
    EXPECT_EQ(back.dspChannel[0].GetValue(), 0x0102);
}

TEST_F(XMLFilter, DamagedDocumentsFailWithoutCrashing)
{
    struct Case
    {
        const char* name;
        const char* xml;
        qint16 atLeast;
    };
    // These documents are all well-formed, so the parser accepts them and the failure has to come
    // from missing or unusable contents. Their state is a lower bound: iosBlockTooShort or
    // anything more severe passes.
    const Case cases[] = {
        {"root only", "<QUOR/>", iosBlockTooShort},
        {"block without BlockInfo", "<QUOR><TST/></QUOR>", iosBlockTooShort},
        {"empty BlockInfo", "<QUOR><TST><BlockInfo/></TST></QUOR>", iosBlockTooShort},
        {"garbage numbers",
         "<QUOR><TST><BlockInfo><ID>zz</ID><BlockOption>-</BlockOption></BlockInfo><Number>1e99</Number>"
         "<Leaves><BlockInfo><ID>2</ID><BlockOption>0</BlockOption></BlockInfo><Leaf>text</Leaf></Leaves>"
         "</TST></QUOR>",
         iosBlockTooShort},
        {"stray elements only",
         "<QUOR><TST><BlockInfo><ID>1</ID><BlockOption>0</BlockOption></BlockInfo>"
         "<Unknown><Deeper/></Unknown></TST></QUOR>",
         iosBlockTooShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestTree back(nullptr);
        const qint16 state = ReadXML(QByteArray(c.xml), &back, bffNoStreamHeader);
        EXPECT_GE(state, c.atLeast);
        // The Leaf element in the garbage case holds mere text and no BlockInfo, so no entry may
        // remain in the vector for it.
        EXPECT_EQ(back.leaves.Size(), 0u);
    }
    EXPECT_EQ((TBlockFilterCache<TXMLFilter, 64>::Instance()->UsedMask()), 0u);
}

TEST_F(XMLFilter, DoublesKeepEveryBit)
{
    // The 15-digit text where it reads back exactly, else the shortest longer one.
    struct Case
    {
        double value;
        const char* text;
    };
    // One third needs 16 digits, because its 15-digit text reads back as a neighbouring value, and
    // 0.1 + 0.2 needs 17. The smallest positive double keeps its 15-digit text, as that already
    // reads back exactly, although 5e-324 would be shorter.
    const Case cases[] = {
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-2.0, "-2"},
        {1e100, "1e+100"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.0 / 3.0, "0.6666666666666666"},
        {5e-324, "4.94065645841247e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TXMLFilter::DoubleText(c.value).toStdString(), c.text);
    }

    // A tree of such values compares equal after a trip through XML.
    TTestTree tree(nullptr, 1);
    tree.Fill(0);
    for (quint32 i = 0; i < 300; ++i) {
        // InsertNew returns a more general type, so the cast is needed to reach the leaf's double;
        // the vector's entries are TTestLeaf objects.
        auto* e = static_cast<TTestLeaf*>(tree.leaves.InsertNew(BO_END_POS));
        e->SetID(i + 1, sidNormal);
        // Odd entries are thirds, even ones tiny negative fractions, so many values need more than
        // 15 digits and some need an exponent.
        e->d = i % 2 ? i / 3.0 : -1e-7 * i / 7.0;
    }
    const TWriteResult w = WriteXML(&tree);
    ASSERT_EQ(w.state, iosOk);
    TTestTree back(nullptr);
    ASSERT_EQ(ReadXML(w.bytes, &back), iosOk);
    ASSERT_EQ(back.leaves.Size(), tree.leaves.Size());
    for (quint32 i = 0; i < tree.leaves.Size(); ++i) {
        SCOPED_TRACE(i);
        // This is an exact comparison without tolerance, so a difference in the last bit of a
        // value fails.
        EXPECT_EQ(back.leaves[i]->d, tree.leaves[i]->d);
    }
}

TEST_F(XMLFilter, StreamHeaderNumbersAreUpperCaseAndReadInEitherCase)
{
    TBlockFilterVersion version;
    version.FileVersion = 0x0A0B0C0D;
    version.LowestSoftwareVersion = 0x0A0B0C0D;
    version.LowestFirmwareVersion = 0xABCDEF;
    TTestLeaf leaf(nullptr, 0xAB);
    TQuorMemoryStream stream(8192);
    // The flag makes the header carry the time set on the next line, not the moment of writing, so
    // its text can be compared.
    TXMLFilter writer(&stream, bffKeepWriteTime, &version);
    writer.SetWriteTime(0xDEADBEEF);
    ASSERT_EQ(writer.Write(u"TST", &leaf), iosOk);
    const QDomDocument doc = Parse(stream.ToByteArray());
    EXPECT_EQ(At(doc, {"FileVersion"}).text(), QStringLiteral("0x0A0B0C0D"));
    EXPECT_EQ(At(doc, {"WriteTime"}).text(), QStringLiteral("0xDEADBEEF"));
    // The header pads to eight digits as the blocks do: 0xABCDEF is written as 0x00ABCDEF.
    EXPECT_EQ(At(doc, {"LowestFirmwareVersion"}).text(), QStringLiteral("0x00ABCDEF"));
    // The numbers of the blocks keep their lower-case form.
    EXPECT_EQ(At(doc, {"TST", "BlockInfo", "ID"}).text(), QStringLiteral("0x000000ab"));

    for (const char* text : {"0x0A0B0C0D", "0x0a0b0c0d"}) {
        SCOPED_TRACE(text);
        const QByteArray bytes = QStringLiteral(
                                     "<QUOR><FileID>TST</FileID><FileVersion>%1</FileVersion>"
                                     "<WriteTime>0x00000001</WriteTime><LowestSoftwareVersion>0x00000000"
                                     "</LowestSoftwareVersion><LowestFirmwareVersion>0x00000000"
                                     "</LowestFirmwareVersion><TST><BlockInfo><ID>0x00000001</ID><BlockOption>"
                                     "0x00000000</BlockOption></BlockInfo></TST></QUOR>")
                                     .arg(QLatin1String(text))
                                     .toUtf8();
        TQuorMemoryStream in(8192);
        in.write(bytes);
        in.seek(0);
        TXMLFilter reader(&in, 0, &version);
        TTestLeaf back(nullptr);
        // The block in this document has no values for the leaf, so a state below iosError is
        // accepted and iosOk is not demanded. What counts is the header's version number, which
        // must come out the same from both spellings.
        EXPECT_LT(reader.Read(u"TST", &back), iosError);
        EXPECT_EQ(reader.GetVersion().ReadFileVersion, 0x0A0B0C0Du);
    }
}

TEST_F(XMLFilter, MessagesNameOnlyTheValueBeingRead)
{
    // The "Leaf" block lacks its BlockInfo: the message's context names the
    // block, not the value read before it.
    const QByteArray bytes =
        Document(QStringLiteral("<Number>0x00000001</Number><Signed>0x0002</Signed><Name>n</Name>"
                                "<WideName>w</WideName><Code>c</Code><Leaf><U8>0x01</U8></Leaf>"));
    // The filter is set up here without ReadXML because the message list belongs to it and is
    // needed after the read.
    TQuorMemoryStream in(8192);
    in.write(bytes);
    in.seek(0);
    TXMLFilter reader(&in, bffNoStreamHeader, nullptr);
    TTestTree back(nullptr);
    EXPECT_GE(reader.Read(u"TST", &back), iosWarning);
    QStringList contexts;
    TBlockMsgs* list = reader.GetMessages();
    for (quint32 i = 0; i < list->Size(); ++i)
        contexts << (*list)[i]->GetContext();
    // The test must end here if there are no messages, since first() needs a non-empty list.
    ASSERT_FALSE(contexts.isEmpty());
    EXPECT_EQ(contexts.first(), QStringLiteral(":TST:Leaf:")) << contexts.join(u'|').toStdString();
    // Code is the last value read before the block fails, so its name would turn up in a context
    // that was not reset.
    for (const QString& c : contexts)
        EXPECT_FALSE(c.contains(QStringLiteral("Code"))) << c.toStdString();
}

// The server program's XML filter: its state numbers, and texts a reader can take back.
TEST_F(XMLFilter, ServerRevisionNumbersItsStatesAndWritesReadableTexts)
{
    // The revision is a process-wide setting. The destructor of the local object sets it back to
    // Shared on every way out, including the early return of a failed ASSERT.
    SetDataCoreRevision(TDataCoreRevision::Server);
    struct Restore
    {
        ~Restore() { SetDataCoreRevision(TDataCoreRevision::Shared); }
    } restore;

    TTestLeaf leaf(nullptr);
    FillFixtureLeaf(leaf);
    const TWriteResult w = WriteXML(&leaf, 0, u"XP5");
    TTestLeaf back(nullptr);
    QString messages;
    // The number is written out because the server revision has its own value for a wrong file ID,
    // and its messages show that number with the text.
    EXPECT_EQ(ReadXML(w.bytes, &back, 0, u"HWI", &messages), 1007);
    EXPECT_TRUE(messages.contains(QStringLiteral("1007 (Wrong file ID.)"))) << messages.toStdString();

    TTestTree tree(nullptr);
    QString missing;
    // A missing value keeps state 100 in this revision too; what the next check adds is the
    // wording of the message.
    EXPECT_EQ(ReadXML(Document(QStringLiteral("<Signed>0x0001</Signed>")), &tree, bffNoStreamHeader, u"TST",
                      &missing),
              iosBlockTooShort);
    EXPECT_TRUE(missing.contains(QStringLiteral("100 (Block too short or name of value not found.)")))
        << missing.toStdString();

    // Our XML writer would put a control character into the document as it stands, and no reader
    // takes such a document back; the server's texts are cleaned like the shared core's.
    TTestTree texts(nullptr);
    texts.name.SetText(QStringLiteral("a") + QChar(1) + QStringLiteral("b"));
    const TWriteResult written = WriteXML(&texts);
    ASSERT_EQ(written.state, iosOk);
    TTestTree textsBack(nullptr);
    EXPECT_EQ(ReadXML(written.bytes, &textsBack), iosOk);
    EXPECT_EQ(textsBack.name.GetText(), QStringLiteral("a?b"));
}
