// The server program's revision of the data core against the shared one.

#include "BVarString2.h"
#include "FilterTestObjects.h"
#include "BlockMsg.h"
#include "BOVector.h"
#include "BlockFilterBase.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "IQuorProperty.h"
#include "tacc.h"
#include "ListObject.h"
#include "PropertyTestObject.h"
#include "QuorMemoryStream.h"
#include "CharFilter.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "ttyp.h"
#include "DataCoreRevision.h"
#include "ValueTransfer.h"
#include "QuorData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Bo_ns;

namespace {

// Runs each test under the server revision. The revision is a program-wide setting, so a test can
// switch it halfway and see the same object behave differently.
class ServerRevision : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        SetDataCoreRevision(TDataCoreRevision::Server);
    }
    void TearDown() override
    {
        // A test may end in either revision. Setting the shared one here keeps the choice from
        // reaching tests of other fixtures.
        SetDataCoreRevision(TDataCoreRevision::Shared);
        DeinitQuorData();
    }
};

} // namespace

TEST_F(ServerRevision, BlockMessageShowsAndStreamsItsDetails)
{
    TBlockMsg message(nullptr);
    message.SetContext(QStringLiteral("Values"));
    message.SetIOState(1007);
    message.SetText(QStringLiteral("Wrong file ID."));
    EXPECT_EQ(message.GetText(),
              QStringLiteral("Values 1007 (Wrong file ID.)\n\nDetails:\n\n(no further information)"));
    message.SetDetails(QStringLiteral("expected TST"));
    EXPECT_EQ(message.GetText(), QStringLiteral("Values 1007 (Wrong file ID.)\n\nDetails:\n\nexpected TST"));
    // 300 characters go in and 255 are kept. The stored sizes compared below rely on that number.
    message.SetDetails(QString(300, u'd'));
    EXPECT_EQ(message.GetDetails().size(), 255);

    QVariant server;
    ASSERT_TRUE(message.ToVariant(server, nullptr));
    // The same message is shown and stored again under the other revision. Its details stay in the
    // object but no longer appear in the text or the stored form.
    SetDataCoreRevision(TDataCoreRevision::Shared);
    EXPECT_EQ(message.GetText(), QStringLiteral("Values 1007 (Wrong file ID.)"));
    QVariant shared;
    ASSERT_TRUE(message.ToVariant(shared, nullptr));
    // The additional string takes one byte for its count and 255 for its characters.
    EXPECT_EQ(server.toByteArray().size(), shared.toByteArray().size() + 1 + 255)
        << "one more string value at the end of the values";
    // Back to the server revision before reading, because the stored form to be read has the
    // details at its end.
    SetDataCoreRevision(TDataCoreRevision::Server);
    TBlockMsg back(nullptr);
    ASSERT_TRUE(back.FromVariant(server, nullptr));
    EXPECT_EQ(back.GetDetails(), QString(255, u'd'));
    EXPECT_EQ(back.GetIOState(), 1007);
}

// The server's status texts are longer than the shared revision's 100 characters; a text
// set in the shared revision keeps its limit.
TEST_F(ServerRevision, BlockMessageTextHoldsItsRevisionsLength)
{
    const QString long300(300, u't');
    TBlockMsg message(nullptr);
    message.SetText(long300);
    EXPECT_EQ(message.GetMsgText(), QString(255, u't'));
    QVariant stored;
    // The round trip shows that the longer text fits the stored form as well, not just the object.
    ASSERT_TRUE(message.ToVariant(stored, nullptr));
    TBlockMsg back(nullptr);
    ASSERT_TRUE(back.FromVariant(stored, nullptr));
    EXPECT_EQ(back.GetMsgText(), QString(255, u't'));

    SetDataCoreRevision(TDataCoreRevision::Shared);
    // The limit is applied when a text is set, so the same object now cuts the same 300 characters
    // at 100.
    message.SetText(long300);
    EXPECT_EQ(message.GetMsgText(), QString(100, u't'));
}

TEST_F(ServerRevision, ByteLimitsOfStrings)
{
    struct Case { const char *name; quint16 maxLength; quint32 options; bool utf16; int limit; };
    // A UTF-8 character can take 4 bytes, so 10 characters need 40, unless the length already
    // counts bytes. The product is capped by what the size count can hold: 20000 * 4 = 80000
    // becomes 0xFFFF with vsoBigSize, and 100 * 4 = 400 becomes 255 without it. UTF-16 takes 2
    // bytes per unit, hence 200.
    const Case cases[] = {
        {"UTF-8 counted in characters", 10, vsoUTF8, false, 40},
        {"UTF-8 counted in bytes", 10, vsoUTF8 | vsoUTF8ByteLimit, false, 10},
        {"big UTF-8", 20000, vsoUTF8 | vsoBigSize, false, 0xFFFF},
        {"small UTF-8", 100, vsoUTF8, false, 255},
        {"8-bit", 100, 0, false, 100},
        {"UTF-16", 100, vsoBigSize, true, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBVarString2 value(nullptr, c.maxLength, QString(), c.options);
        EXPECT_EQ(value.GetByteLimit(c.utf16), c.limit);
    }
}

TEST_F(ServerRevision, UTF8TextsLoseWholeCharactersOnly)
{
    // The text has three characters but four bytes, 1 + 2 + 1, since the middle one takes two.
    const QString text = QStringLiteral("a\u00E4b");
    TBVarString2 three(text, 3, vsoUTF8 | vsoUTF8ByteLimit);
    EXPECT_EQ(three.GetText(), QStringLiteral("a\u00E4"));
    // Two bytes would end in the middle of the second character, so it is dropped whole and one
    // byte stays unused.
    TBVarString2 two(text, 2, vsoUTF8 | vsoUTF8ByteLimit);
    EXPECT_EQ(two.GetText(), QStringLiteral("a"));
    TBVarString2 characters(text, 3, vsoUTF8);
    EXPECT_EQ(characters.GetText(), text);

    QString fitted = QStringLiteral("\u20AC\u20AC\u20AC");
    // The arguments are a limit in characters and one in bytes, with -1 for none. Each character
    // here takes 3 bytes, so 7 bytes hold two of them. The result tells whether the text was
    // shortened.
    EXPECT_TRUE(TBVarString2::FitUtf8(fitted, -1, 7));
    EXPECT_EQ(fitted, QStringLiteral("\u20AC\u20AC"));
    // Two characters already fit a limit of two, so nothing is cut and the result is false.
    EXPECT_FALSE(TBVarString2::FitUtf8(fitted, 2, -1));

    SetDataCoreRevision(TDataCoreRevision::Shared);
    TBVarString2 shared(text, 2, vsoUTF8 | vsoUTF8ByteLimit);
    EXPECT_EQ(shared.GetText(), QStringLiteral("a\u00E4")) << "the shared core counts characters";
}

// A stream's UTF-8 text longer than the limits keeps its first whole characters
// within them, however far the count reaches.
TEST_F(ServerRevision, ReadUTF8TextsKeepTheirFirstWholeCharacters)
{
    // The first four characters take 1, 2, 3 and 4 bytes, so a cut at a wrong place would split
    // one of them. The long tail takes the text far beyond the limits used below.
    const QString stored = QString::fromUtf16(u"a\u00E4\u20AC\U0001F600") + QString(3000, u'b');
    TBVarString2 source(nullptr, 60000, stored, vsoUTF8 | vsoBigSize);
    const QByteArray bytes = ValueTransfer::Write(source, false);
    // Four bytes hold the first two characters, 1 + 2. The third needs 3 more and would end at 6,
    // so reading keeps 3 bytes.
    TBVarString2 bytesLimited(nullptr, 4, QString(), vsoUTF8 | vsoUTF8ByteLimit | vsoBigSize);
    ASSERT_TRUE(ValueTransfer::Read(bytesLimited, bytes, false));
    EXPECT_EQ(bytesLimited.CopyText(), QString::fromUtf16(u"a\u00E4"));
    // With a limit of three characters the third one fits as well, although the text then has 6
    // bytes.
    TBVarString2 charactersLimited(nullptr, 3, QString(), vsoUTF8 | vsoBigSize);
    ASSERT_TRUE(ValueTransfer::Read(charactersLimited, bytes, false));
    EXPECT_EQ(charactersLimited.CopyText(), QString::fromUtf16(u"a\u00E4\u20AC"));
}

TEST_F(ServerRevision, ClonesKeepEveryOption)
{
    TBVarString2 value(nullptr, 40, QStringLiteral("Label"), vsoNotifyOnChange | vsoIsObjectLabel | vsoUTF8);
    std::unique_ptr<IQuorClass> clone(value.Clone());
    auto *copy = dynamic_cast<TBVarString2 *>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), QStringLiteral("Label"));
    // 40 characters of up to 4 bytes make 160, which shows that both the length and vsoUTF8
    // reached the clone.
    EXPECT_EQ(copy->GetByteLimit(false), 160);
    EXPECT_EQ(copy->GetOptions() & (vsoNotifyOnChange | vsoIsObjectLabel), vsoNotifyOnChange | vsoIsObjectLabel);

    // The value itself still has both options. It is the cloning under the shared revision that
    // leaves them out.
    SetDataCoreRevision(TDataCoreRevision::Shared);
    std::unique_ptr<IQuorClass> sharedClone(value.Clone());
    auto *sharedCopy = dynamic_cast<TBVarString2 *>(sharedClone.get());
    ASSERT_NE(sharedCopy, nullptr);
    EXPECT_EQ(sharedCopy->GetOptions() & (vsoNotifyOnChange | vsoIsObjectLabel), 0u);
}

TEST_F(ServerRevision, PredefinedNumberAndAddressTexts)
{
    struct Case { const char *name; ttyp *type; const char *text; int maxLength; const char *valid; };
    const Case cases[] = {
        {"four digits", ttypString4Numbers(), "", 4, "0123"},
        {"address", ttypStringIPAddress(), "0.0.0.0", 15, "10.0.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The broker receives a heap copy of the type's class info instead of the type's own. The
        // preset text, the maximum length and the filter of the new value are then checked against
        // the type.
        TQuorClassInfo *info = new TQuorClassInfo(*c.type->ClassInfo);
        std::unique_ptr<IQuorClass> object(GetQuorClassBroker()->CreateObject(&TBVarString2::ClassID, nullptr, info));
        auto *value = dynamic_cast<TBVarString2 *>(object.get());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetText(), QString::fromLatin1(c.text));
        EXPECT_EQ(value->GetMaxLength(), c.maxLength);
        ASSERT_NE(value->GetCharFilter(), nullptr);
        EXPECT_EQ(value->GetCharFilter()->GetName(), QStringLiteral("CharsNumbers"));
        EXPECT_TRUE(value->GetCharFilter()->IsValidText(QString::fromLatin1(c.valid), cfuTyping));
        EXPECT_FALSE(value->GetCharFilter()->IsValidText(QStringLiteral("1a"), cfuTyping));
    }
    EXPECT_FALSE(CharsNumbers->IsValidChar(u'.', cfuTyping));
}

namespace {

// Records the filter's current value name each time its "Hold" getter runs.
class TNamedVisit : public proptest::TTestObject
{
public:
    TNamedVisit() { DeclareStandardSet(); }
    // The name is noted before and after the properties are visited, so the test can show that it
    // is set during a visit and cleared afterwards. The filter must be stored first, because the
    // getter's handler reads it while DoIOProperties runs.
    qint16 DoIOObject(TBlockFilter* f) override
    {
        filter = dynamic_cast<TBlockFilterBase*>(f);
        if (filter)
            before = filter->GetCurrentValueName();
        const qint16 state = f->DoIOProperties(this);
        if (filter)
            after = filter->GetCurrentValueName();
        return state;
    }
    TBlockFilterBase* filter = nullptr;
    // The start text differs from an empty name, so a run that never gets here cannot pass for one
    // that found no name.
    QString before = QStringLiteral("unset");
    QString after = QStringLiteral("unset");
};

// The least a block object needs: it stores nothing of its own and reports state 0. The list and
// option tests need just its ID and its option words.
class TLeafElement : public TBlockObject
{
public:
    explicit TLeafElement(IBlockObject* parent) : TBlockObject(parent) {}
    qint16 DoIOObject(TBlockFilter*) override { return 0; }
};

} // namespace

TEST_F(ServerRevision, FilterNamesThePropertyItVisits)
{
    TNamedVisit object;
    QStringList seen;
    // Runs inside the getter, when the filter is in the middle of the property. It falls back to
    // an empty name if there is no filter to ask.
    object.onGetHold = [&] { seen << (object.filter ? object.filter->GetCurrentValueName() : QString()); };
    TQuorMemoryStream stream;
    ASSERT_TRUE(object.ToBinaryStream(&stream, false, nullptr));
    EXPECT_EQ(object.before, QString());
    EXPECT_EQ(object.after, QString());
    // Without this stop, first() would be called on an empty list if the getter had not run.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral("Hold"));

    SetDataCoreRevision(TDataCoreRevision::Shared);
    // Entries of the server run would otherwise come first and be taken for those of the shared
    // one.
    seen.clear();
    TQuorMemoryStream shared;
    ASSERT_TRUE(object.ToBinaryStream(&shared, false, nullptr));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QString()) << "the shared core names nothing";
}

namespace {

// A text value that notes the filter's current value name when a read hands it its text.
class TNotingText : public TBVarString2
{
public:
    TNotingText() : TBVarString2(nullptr, 40, QStringLiteral("x")) {}
    // Notes a name only once a filter has been set. A text set directly, outside a read or write,
    // therefore leaves no entry.
    bool SetText(const QString &text) override
    {
        if (filter)
            seen << filter->GetCurrentValueName();
        return TBVarString2::SetText(text);
    }
    TBlockFilterBase *filter = nullptr;
    QStringList seen;
};

// Two values, each followed by a look at the name: a text value and a plain number.
class TTwoValues : public TBlockObject
{
public:
    TTwoValues() : TBlockObject(nullptr) {}
    // The same code serves reading and writing. The filter is passed to the text before DoIOValue,
    // because a read calls SetText from within that call. The looks after each value show whether
    // its name was cleared again.
    qint16 DoIOObject(TBlockFilter *f) override
    {
        text.filter = dynamic_cast<TBlockFilterBase *>(f);
        f->DoIOValue(u"Caption", &text, nullptr);
        if (text.filter)
            afterValues << text.filter->GetCurrentValueName();
        f->DoIOUInt32(u"Count", count);
        if (text.filter)
            afterValues << text.filter->GetCurrentValueName();
        return f->GetIOState();
    }
    TNotingText text;
    // The writing object sends this 7, and the reading one must end up with it.
    quint32 count = 7;
    QStringList afterValues;
};

} // namespace

// While the XML filter reads a value's element it names the value; the shared core names nothing.
TEST_F(ServerRevision, XMLFilterNamesTheValueItReads)
{
    struct Case
    {
        // The shared revision expects one empty name and not an empty list: SetText is still
        // called once, but there is no name to note.
        TDataCoreRevision revision;
        QStringList seen;
    } cases[] = {
        {TDataCoreRevision::Server, {QStringLiteral("Caption")}},
        {TDataCoreRevision::Shared, {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.revision == TDataCoreRevision::Server ? "server" : "shared");
        SetDataCoreRevision(c.revision);
        TTwoValues written;
        // No filter is set yet, so this call leaves no entry and the check that a write hands over
        // no text starts from an empty list.
        written.text.SetText(QStringLiteral("Desk 4"));
        TQuorMemoryStream stream;
        {
            // The inner scope ends the writer before the stream is rewound and read.
            TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
            ASSERT_EQ(writer.Write(u"TTV", &written), iosOk);
        }
        EXPECT_TRUE(written.text.seen.isEmpty()) << "a write hands no text";
        stream.seek(0);
        TTwoValues read;
        // Set to 0 so that the 7 found afterwards must come from the stream and not from the
        // member's initial value.
        read.count = 0;
        TXMLFilter reader(&stream, bffNoStreamHeader, nullptr);
        ASSERT_EQ(reader.Read(u"TTV", &read), iosOk);
        EXPECT_EQ(read.text.seen, c.seen);
        EXPECT_EQ(read.text.GetText(), QStringLiteral("Desk 4"));
        EXPECT_EQ(read.count, 7u);
        EXPECT_EQ(read.afterValues, (QStringList{QString(), QString()})) << "cleared after each value";
    }
}

// The server's XML filter reads a stream value's hex text with the server's reader: blanks are
// skipped and quoted runs are taken as they stand; the shared reader pairs the characters
// by position.
TEST_F(ServerRevision, XMLStreamValuesAreReadWithTheRevisionsHexReader)
{
    filtertest::TTestBytes written(nullptr);
    // The two bytes appear in the document as the hex text 4142, which the test then replaces.
    written.bytes.write(QByteArray("\x41\x42"));
    TQuorMemoryStream stream;
    {
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        ASSERT_EQ(writer.Write(u"TST", &written), iosOk);
    }
    // The document is UTF-16 text.
    const QByteArray written16 = stream.ToByteArray();
    // A UTF-16 unit takes two bytes, so the number of units is half the number of bytes.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(written16.constData()), written16.size() / 2);
    // If the written form were different, the replacement below would find nothing and the readers
    // would get an unchanged document.
    ASSERT_TRUE(text.contains(u">4142<")) << text.toStdString();
    text.replace(u">4142<"_qs, u">41 42 'xY'<"_qs);
    const QByteArray document(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The server's reader gets four bytes from 41 42 'xY': two from hex digits and two from the
    // quoted run. The shared one splits the ten characters into five pairs, in which a character
    // that is no hex digit counts as 0: 41, then blank and 4 as 04, then 2 and blank as 20, and
    // two zeros. The length 5 is given because the literal contains zero bytes, at which a plain
    // conversion would stop.
    struct Case
    {
        TDataCoreRevision revision;
        QByteArray bytes;
    } cases[] = {
        {TDataCoreRevision::Server, QByteArray("\x41\x42xy")},
        {TDataCoreRevision::Shared, QByteArray("\x41\x04\x20\x00\x00", 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.revision == TDataCoreRevision::Server ? "server" : "shared");
        SetDataCoreRevision(c.revision);
        TQuorMemoryStream source;
        source.write(document);
        source.seek(0);
        filtertest::TTestBytes read(nullptr);
        TXMLFilter reader(&source, bffNoStreamHeader, nullptr);
        // A state below iosError is accepted here, as the bytes read are what matters.
        ASSERT_LT(reader.Read(u"TST", &read), iosError);
        EXPECT_EQ(read.bytes.ToByteArray(), c.bytes);
    }
}

TEST_F(ServerRevision, FilteredListsKeepWhatThePredicateKeeps)
{
    // The elements get the IDs 10, 20, 30 and 40 at the indexes 0 to 3.
    TBOVector<TLeafElement, 0, 0> vector(nullptr, 0, u"Leaf", 0);
    for (quint32 i = 1; i <= 4; ++i)
        vector.InsertNew(BO_END_POS)->SetID(i * 10, sidNormal);
    TObjectsList none;
    vector.FillListFiltered(&none, [](IBlockObject*, quint32, void*) { return false; }, nullptr);
    EXPECT_EQ(none.Size(), 0);
    int calls = 0;
    TObjectsList odd;
    // The lambda captures nothing. Its counter comes in through the data pointer, which
    // FillListFiltered passes on unchanged.
    vector.FillListFiltered(&odd, [](IBlockObject*, quint32 index, void* data) {
        ++*static_cast<int*>(data);
        return index % 2 == 1;
    }, &calls);
    // The predicate is asked once per element, also for those it turns down.
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(odd.Size(), 2);
    // The indexes 1 and 3 are kept, which hold the IDs 20 and 40 in their original order.
    EXPECT_EQ(odd[0].GetValue(), 20);
    EXPECT_EQ(odd[1].GetValue(), 40);
    // A predicate that keeps everything must give the same list as FillList.
    TObjectsList all, filteredAll;
    vector.FillList(&all);
    vector.FillListFiltered(&filteredAll, [](IBlockObject*, quint32, void*) { return true; }, nullptr);
    ASSERT_EQ(filteredAll.Size(), all.Size());
    for (int i = 0; i < all.Size(); ++i)
        EXPECT_EQ(filteredAll[i].GetValue(), all[i].GetValue());
    // A null list must be accepted. There is nothing to compare, so it is enough that the call
    // returns.
    vector.FillListFiltered(nullptr, [](IBlockObject*, quint32, void*) { return true; }, nullptr);
}

// The server's table: each state under its server number with its text.
TEST_F(ServerRevision, StatesAreShownUnderTheServerNumbers)
{
    // Some states have a number but no text of their own and show the same words as the unknown
    // number 4711 below.
    struct Case { qint16 state; int number; const char* text; };
    const Case cases[] = {
        {iosOk, 0, "Ok"},
        {iosEndOfBlock, 1, "End of block reached."},
        {iosIDMismatch, 2, "(No error text.)"},
        {iosEndOfList, 3, "End of list reached"},
        {iosWarning, 99, "General warning."},
        {iosBlockTooShort, 100, "Block too short or name of value not found."},
        {iosBlockTooLong, 101, "Block too long, not all data read."},
        {iosWrongType, 102, "Value has not the expected type."},
        {iosValidationFailed, 103, "Data validation reports at least one incorrect item!"},
        {iosError, 999, "General Error."},
        {iosPreviewVersion, 1000, "The File was created with a different preview version and cannot be processed"},
        {iosSoftwareTooOld, 1001, "Software version is lower than needed for this file."},
        {iosFileTooOld, 1002, "File version is lower than needed for this software."},
        {iosOverlapsBlockEnd, 1003, "Element to be read overlaps end of block."},
        {iosBlockTooBig, 1004, "(No error text.)"},
        {iosBadBlockHeader, 1005, "(No error text.)"},
        {iosNoXMLText, 1006, "XML section contains no text for the value."},
        {iosWrongFileID, 1007, "Wrong file ID."},
        {iosCRCFailed, 1008, "CRC check failed."},
        {iosFileTooShort, 1009, "File shorter than block size."},
        {iosHWDBIncompatible, 1010, "Internal hardware database is not compatible with the file"},
        {iosHWDBDescriptionMissing, 1011, "Internal hardware database misses description for project data!"},
        {iosObjectRequired, 1012, "A block object instance is required!"},
        {iosUnsupportedObject, 1013, "The data stream contains an unsupported object."},
        {iosNestingTooDeep, 1014, "Blocks are nested deeper than allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ServerIOStateNumber(c.state), c.number);
        // ServerIOStateNumber gives the server's number directly, while IOStateNumber goes by the
        // current revision. They agree here because the server's is set. Under the shared one a
        // state's number is the state itself.
        EXPECT_EQ(IOStateNumber(c.state), c.number);
        EXPECT_EQ(GetServerIOStateText(c.number).toStdString(), c.text);
    }
    EXPECT_EQ(GetServerIOStateText(4711).toStdString(), "(No error text.)");
    SetDataCoreRevision(TDataCoreRevision::Shared);
    EXPECT_EQ(IOStateNumber(iosWrongFileID), iosWrongFileID);
}

namespace {

// Stream header "TST" with the given versions, then the 24-byte leaf of sibling ID 5 (32-bit form).
QByteArray HeaderAndLeaf(quint32 fileVersion, quint32 lowestSoftware)
{
    QByteArray bytes = QByteArray::fromHex("54535400");
    // Appends the highest byte first, so 0x01026304 becomes 01 02 63 04.
    auto put = [&bytes](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((v >> shift) & 0xFF));
    };
    put(fileVersion);
    put(0x5F5E1000);
    put(lowestSoftware);
    put(7);
    // The leaf's block header ends with its size, 0x18 = 24, which the values fill exactly: 1 + 2
    // + 4 + 8 + 8 + 1. A different size would make the read report a state of its own and hide the
    // one under test.
    return bytes + QByteArray::fromHex("00000005 00000000 00000018"
                                       "12 3456 789abcde fffffffffffffffe 3ff8000000000000 01");
}

// Takes what the tests need out of the filter, which ends together with ReadHeader.
struct THeaderRead
{
    qint16 result;
    qint16 worstNumber;
    QString text;
};

// Reads one leaf behind a stream header as a build with version "own" would. Unless the flags say
// otherwise the filter expects that header, and its versions decide whether the read is refused.
THeaderRead ReadHeader(quint32 own, quint32 fileVersion, quint32 lowestSoftware, quint32 flags)
{
    TBlockFilterVersion version;
    version.FileVersion = own;
    version.LowestSoftwareVersion = 0x01000000;
    // The file versions used by the tests are all above this, so none is refused for its age.
    version.LowestFileVersion = 0x01000000;
    TQuorMemoryStream stream;
    stream.write(HeaderAndLeaf(fileVersion, lowestSoftware));
    stream.seek(0);
    TBinaryFilter32 filter(&stream, flags, &version);
    filtertest::TTestLeaf leaf(nullptr);
    THeaderRead r;
    r.result = filter.Read(u"TST", &leaf);
    // The status message holds the worst state met, which need not be what Read returns. The cases
    // check both.
    TBlockMsg* worst = filter.GetStatusMsg();
    r.worstNumber = worst->GetIOState();
    r.text = worst->GetMsgText();
    return r;
}

} // namespace

TEST_F(ServerRevision, PreviewBuildsReadOnlyTheirOwnVersion)
{
    struct Case { const char* name; quint32 own, file, lowestSoftware, flags; qint16 number; };
    // The two preview versions differ in their third byte, 63 against 64. In the last case the
    // stream asks for software 0x02000000, above the build's 0x01026404, and comes from another
    // preview as well. Both refusals apply, and 1001 is the one reported.
    const Case cases[] = {
        {"same preview version", 0x01026304, 0x01026304, 0x01000000, 0, 0},
        {"other preview version", 0x01026404, 0x01026304, 0x01000000, 0, 1000},
        {"other preview version, accepted by flag", 0x01026404, 0x01026304, 0x01000000, bffOtherPreview, 0},
        {"release stream", 0x01026404, 0x01026204, 0x01000000, 0, 0},
        {"too new for this build and another preview", 0x01026404, 0x01026304, 0x02000000, 0, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const THeaderRead r = ReadHeader(c.own, c.file, c.lowestSoftware, c.flags);
        EXPECT_EQ(r.result, c.number);
        EXPECT_EQ(r.worstNumber, c.number);
    }
    const THeaderRead preview = ReadHeader(0x01026404, 0x01026304, 0x01000000, 0);
    EXPECT_EQ(preview.text.toStdString(),
              "The File was created with a different preview version and cannot be processed");

    SetDataCoreRevision(TDataCoreRevision::Shared);
    EXPECT_EQ(ReadHeader(0x01026404, 0x01026304, 0x01000000, 0).result, 0) << "only the server has previews";
    EXPECT_EQ(ReadHeader(0x01026404, 0x01026304, 0x02000000, 0).result, iosSoftwareTooOld);
}

TEST_F(ServerRevision, WorstStateRanksByTheServerNumbers)
{
    // A missing element (2) outranks the end of a block (1) in the server, not in the shared core.
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server);
        SetDataCoreRevision(server ? TDataCoreRevision::Server : TDataCoreRevision::Shared);
        // Each pass needs a new filter, because the worst state of the first pass would otherwise
        // still be held in the second.
        TQuorMemoryStream stream;
        TBinaryFilter32 filter(&stream, bffNoStreamHeader, nullptr);
        filter.SetIOState(iosEndOfBlock);
        // The filter keeps the worse of the states it is given. By the server's numbers 2 replaces
        // 1, while in the shared core the first state stays.
        filter.SetIOState(iosIDMismatch);
        EXPECT_EQ(filter.GetIOState(), server ? iosIDMismatch : iosEndOfBlock);
        filter.SetIOState(iosWrongFileID, QStringLiteral("expected TST"));
        TBlockMsg* worst = filter.GetStatusMsg();
        // One and the same state has the number 1007 in the server and 1006 in the shared core.
        // The details given with it are kept in the server alone.
        EXPECT_EQ(worst->GetIOState(), server ? 1007 : 1006);
        EXPECT_EQ(worst->GetDetails(), server ? QStringLiteral("expected TST") : QString());
    }
}

namespace {

class THandledLevel : public proptest::TTestObject
{
public:
    // Gives the object a single property whose change handler writes down its arguments. The
    // getter is left empty. The handler captures this, so it writes to the list of the object that
    // created it.
    THandledLevel()
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Level"), ttypUInt8(), tstorLocalStored(),
             tacc(TPropEventFn(),
                  [this](IQuorProperty* p, const TQuorPropertyData& value, const TQuorPropertyData& type, int reason) {
                      // One entry holds the property's name, whether a value came along (type 0
                      // means none), the type number and the reason.
                      calls << QStringLiteral("%1 %2 %3 %4")
                                   .arg(p->GetName())
                                   .arg(value.GetType() == 0 ? QStringLiteral("empty") : QStringLiteral("value"))
                                   .arg(quint32(type))
                                   .arg(reason);
                  }),
             tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
    qint16 DoIOObject(TBlockFilter* f) override { return f->DoIOProperties(this); }
    QStringList calls;
};

} // namespace

TEST_F(ServerRevision, ChangeHandlerHearsOfEachPropertyRead)
{
    THandledLevel source;
    TQuorMemoryStream stream;
    ASSERT_TRUE(source.ToBinaryStream(&stream, false, nullptr));
    // Entries with other reasons may be there already, so the check looks for reason 8, the one
    // expected of a read.
    EXPECT_FALSE(source.calls.join(u'|').contains(QStringLiteral(" 8"))) << "writing calls nothing";

    THandledLevel target;
    stream.seek(0);
    ASSERT_TRUE(target.FromBinaryStream(&stream, false, nullptr, 0));
    // The handler is told which property was read and its type, but gets an empty value.
    const QString expected = QStringLiteral("Level empty %1 8").arg(ttypUInt8()->Type);
    EXPECT_TRUE(target.calls.contains(expected)) << target.calls.join(u'|').toStdString();

    SetDataCoreRevision(TDataCoreRevision::Shared);
    THandledLevel shared;
    // The same bytes are read a second time, so the revision is what makes the difference.
    stream.seek(0);
    ASSERT_TRUE(shared.FromBinaryStream(&stream, false, nullptr, 0));
    EXPECT_FALSE(shared.calls.contains(expected)) << "the shared core never calls it from a filter";
}

TEST_F(ServerRevision, OptionWordsAreSixteenBitsWide)
{
    TLeafElement object(nullptr);
    object.SetOptions(0x1234);
    EXPECT_EQ(object.GetOptions(), 0x1234u);
    // Five hex digits go in and the lower 16 bits stay, so 0xABCDE becomes 0xBCDE.
    object.SetCreateOptions(0xABCDE);
    EXPECT_EQ(object.GetOptions(), 0xBCDEu);
    object.SetBlockOptions(0x0302);
    EXPECT_EQ(object.GetBlockOptions(), 0x0302u);
    EXPECT_EQ(object.GetChildrenSet(), object.GetChildren());
    SetDataCoreRevision(TDataCoreRevision::Shared);
    // The shared revision keeps 8 bits, so of 0x1234 the lower byte 0x34 is left.
    object.SetOptions(0x1234);
    EXPECT_EQ(object.GetOptions(), 0x34u);
}
