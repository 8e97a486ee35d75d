/*
 * Tests result records and the vector that collects them: change detection, message formatting,
 * stored bytes, severity counts, display text and copying. The fixture fixes the clock, so time
 * stamps and stored bytes can be compared exactly. A record points at an object through a
 * reference that holds a path and may hold the object too. Setting an object provides both, while
 * reading a stream or adding a result for a value provides the path and leaves the object null.
 */
#include "BlockFilterBinary32.h"
#include "HexBytes.h"
#include "IValidateData.h"
#include "IdentFixture.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorResultInfo.h"
#include "UID.h"
#include "UIDAuto.h"

#include <gtest/gtest.h>

using namespace Bo_ns;
using identtest::TNode;
using identtest::TOwner;

namespace {
// A checked value owned by a given object.
class TOwnedValue : public IValidateData
{
public:
    explicit TOwnedValue(IBlockObject* owner) : m_owner(owner) {}
    int Validate() override { return vdValid; }
    int Fix(TQuorResultInfo*, int) override { return 0; }
    // Without an owner this reports failure and leaves the path untouched. With one, the owner
    // fills in its own path, which the AddResultInfo test expects to find in the new record.
    bool GetOwnerUID(TUID& path) override
    {
        if (!m_owner)
            return false;
        m_owner->GetUID(path);
        return true;
    }

private:
    IBlockObject* m_owner;
};

class ResultInfoTest : public identtest::IdentFixture
{
protected:
    void SetUp() override
    {
        // 1000000 is 0xF4240, which appears as the TimeStamp bytes 000f4240 in the stored form.
        TQuorResultInfo::SetClock([] { return time_t(1000000); });
        IdentFixture::SetUp();
    }
    void TearDown() override
    {
        IdentFixture::TearDown();
        // The clock belongs to the class and not to a record, so a fixed one left behind would
        // reach later tests in the same program.
        TQuorResultInfo::SetClock([] { return time(nullptr); });
    }
};
} // namespace

TEST_F(ResultInfoTest, NewRecordDefaults)
{
    TQuorResultInfo record(nullptr);
    EXPECT_EQ(record.GetSeverity(), 0);
    EXPECT_EQ(record.GetDataOpType(), -1);
    EXPECT_EQ(record.GetPropertyName(), QStringLiteral("<NO ResultPropName255>"));
    EXPECT_EQ(record.GetMessage(nullptr), QStringLiteral("EmptyResultMessage1024"));
    EXPECT_EQ(record.GetTimeStamp(), 1000000u);
    EXPECT_EQ(record.GetUIDAuto()->GetObject(), nullptr);
    // The name contains the low 32 bits of an address as eight hex digits. An object with several
    // bases can have a different address for each, so the cast selects the one that the name uses.
    const auto* edit = static_cast<const IQuorEditObject*>(&record);
    EXPECT_EQ(record.GetName(), QStringLiteral("ResultInfo(0x%1) EmptyResultMessage1024")
                                    .arg(quintptr(edit) & 0xFFFFFFFFu, 8, 16, QLatin1Char('0')));

    // The setter returns whether the value changed: -1 is already the default, 0 is new, and 0
    // again is not.
    EXPECT_FALSE(record.SetDataOpType(-1));
    EXPECT_TRUE(record.SetDataOpType(0));
    EXPECT_FALSE(record.SetDataOpType(0));
}

TEST_F(ResultInfoTest, PropertyNamesCompareWithoutLetterCase)
{
    TQuorResultInfo record(nullptr);
    EXPECT_TRUE(record.SetPropertyName(QStringLiteral("Gain")));
    // A name that differs in letter case alone counts as unchanged, so the first spelling stays.
    EXPECT_FALSE(record.SetPropertyName(QStringLiteral("GAIN")));
    EXPECT_EQ(record.GetPropertyName(), QStringLiteral("Gain"));
    EXPECT_TRUE(record.IsPropertyName(QStringLiteral("gain")));
    EXPECT_FALSE(record.IsPropertyName(QStringLiteral("Gains")));
}

TEST_F(ResultInfoTest, FormatterRunsOnceUntilAssign)
{
    TQuorResultInfo record(nullptr);
    record.SetMessage(2, QStringLiteral("first"));
    int calls = 0;
    // The formatter asks for the message with a null formatter and thus gets the plain text to
    // build on.
    const TResultInfoFormatter formatter = [&](QString& text, IQuorResultInfo* r) {
        ++calls;
        text = QStringLiteral("shown: ") + r->GetMessage(nullptr);
    };
    EXPECT_EQ(record.GetMessage(&formatter), QStringLiteral("shown: first"));
    // A new message does not discard the text already formatted, so the old one is still shown and
    // the count stays at 1. Assign does discard it, and the formatter runs a second time.
    record.SetMessage(2, QStringLiteral("second"));
    EXPECT_EQ(record.GetMessage(&formatter), QStringLiteral("shown: first"));
    EXPECT_EQ(calls, 1);

    TQuorResultInfo other(nullptr);
    other.SetMessage(3, QStringLiteral("third"));
    EXPECT_TRUE(record.Assign(&other));
    EXPECT_EQ(record.GetMessage(&formatter), QStringLiteral("shown: third"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(record.GetSeverity(), 3);
    EXPECT_FALSE(record.Assign(nullptr));
}

// A block starts with 12 bytes, the last four giving the size of what follows. The values take 4 +
// (2 + 5) + (1 + 4) + 4 + 4 = 24 = 0x18 bytes. The outer block holds both inner ones: 12 + 24 + 12
// + 4 = 52 = 0x34.
TEST_F(ResultInfoTest, StoredForm)
{
    // "Values" (ID 1): DataOpType, Message (2-byte count), PropertyName
    // (1-byte count), TimeStamp, Severity; then "&UID" (ID 2) with the path.
    const QByteArray bytes = Hex("00000000 00000000 00000034"
                                 "  00000001 00000000 00000018"
                                 "    00000010 0005 4669786564 04 4761696e 000f4240 00000002"
                                 "  00000002 00000000 00000004 0001 0002");
    TNode* a = root->Add(2);
    TQuorResultInfo record(nullptr);
    record.SetDataOpType(16);
    record.SetMessage(2, QStringLiteral("Fixed"));
    record.SetPropertyName(QStringLiteral("Gain"));
    record.GetReference().SetObject(a);

    TQuorMemoryStream stream(256, nullptr);
    stream.open(QIODevice::ReadWrite);
    TBinaryFilter32 writer(&stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(writer.Write(u"Result", &record), iosOk);
    EXPECT_EQ(stream.ToByteArray().toHex().toStdString(), bytes.toHex().toStdString());

    TQuorResultInfo read(nullptr);
    // Writer and reader share the stream, which stands at its end after the write.
    stream.seek(0);
    TBinaryFilter32 reader(&stream, bffNoStreamHeader, nullptr);
    EXPECT_EQ(reader.Read(u"Result", &read), iosOk);
    EXPECT_EQ(read.GetDataOpType(), 16);
    EXPECT_EQ(read.GetSeverity(), 2);
    EXPECT_EQ(read.GetMessage(nullptr), QStringLiteral("Fixed"));
    EXPECT_EQ(read.GetTimeStamp(), 1000000u);
    // The path comes from the last two stored numbers, 0001 and 0002.
    EXPECT_EQ(read.GetReference().GetPath().ToUIDString(), QStringLiteral("UID_1_2"));
    EXPECT_EQ(read.GetUIDAuto()->GetObject(), nullptr); // read, not resolved

    // Values only: no "&UID" block, and reading one leaves the reference.
    TQuorMemoryStream valuesOnly(256, nullptr);
    valuesOnly.open(QIODevice::ReadWrite);
    TBinaryFilter32 valuesWriter(&valuesOnly, quint16(bffNoStreamHeader | bffValuesOnly), nullptr);
    EXPECT_EQ(valuesWriter.Write(u"Result", &record), iosOk);
    // The outer header, the header of "Values" and its 24 bytes make 48. The full form has 64, as
    // its "&UID" block adds 12 + 4.
    EXPECT_EQ(valuesOnly.size(), 12 + 12 + 0x18);
}

TEST_F(ResultInfoTest, VectorTextsAndSeverityCounts)
{
    TQuorResultInfos results(nullptr, 0, u"Vector", 0);
    const quint8 severities[] = {0, 1, 2, 3, 3, 4, 5};
    for (quint8 severity : severities) {
        auto* record = dynamic_cast<TQuorResultInfo*>(results.InsertNew(BO_END_POS));
        record->SetMessage(severity, QStringLiteral("m"));
    }
    // Both bounds are included: 0 to 2 finds three records, and 3 to 3 finds the two with severity
    // 3. A range whose lowest exceeds its highest, such as 5 to 2, finds none.
    struct Case
    {
        quint8 lowest, highest;
        quint32 count;
    } cases[] = {{0, 2, 3}, {3, 3, 2}, {5, 2, 0}, {0, 255, 7}};
    for (const auto& c : cases) {
        // Converted because a quint8 would be printed as a character.
        SCOPED_TRACE(int(c.lowest));
        EXPECT_EQ(results.CountBySeverity(c.lowest, c.highest), c.count);
    }

    TQuorResultInfos one(nullptr, 0, u"Vector", 0);
    EXPECT_EQ(one.GetText(), QString());
    auto* record = dynamic_cast<TQuorResultInfo*>(one.InsertNew(BO_END_POS));
    TUID path;
    path.FromUIDString(QStringLiteral("UID_1_2"));
    record->SetUID(&path);
    record->SetPropertyName(QStringLiteral("Gain"));
    record->SetMessage(2, QStringLiteral("Fixed"));
    // The path is shown as padded numbers, and the text starts with a line break even for a single
    // record.
    EXPECT_EQ(one.GetText(), QStringLiteral("\n<    1     2 >/Gain - Fixed"));
}

TEST_F(ResultInfoTest, AddResultInfoPointsAtTheValuesOwner)
{
    TNode* a = root->Add(2);
    TOwnedValue value(a);
    TQuorResultInfos results(nullptr, 0, u"Vector", 0);
    IQuorResultInfo* record = AddResultInfo(&results, &value);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(results.Size(), 1u);
    // The new record has type 0, not the -1 of a record built directly.
    EXPECT_EQ(record->GetDataOpType(), 0);
    EXPECT_EQ(dynamic_cast<TUID*>(record->GetUIDAuto()->GetUID())->ToUIDString(), QStringLiteral("UID_1_2"));
    EXPECT_EQ(record->GetUIDAuto()->GetObject(), nullptr);
}

TEST_F(ResultInfoTest, FormattedTextNamesTheObject)
{
    TQuorResultInfo record(nullptr);
    record.SetPropertyName(QStringLiteral("Gain"));
    record.SetMessage(2, QStringLiteral("Fixed"));
    EXPECT_EQ(FormatResultInfoText(&record), QStringLiteral("<NO DataObject>.Gain - Fixed"));

    TOwner* owner = new TOwner(root.get(), 3);
    std::unique_ptr<TOwner> own(owner);
    // Items is a part of the owner, yet the text names the owner's class, the same as when the
    // reference points at the owner itself.
    record.GetReference().SetObject(&owner->Items);
    EXPECT_EQ(FormatResultInfoText(&record), QStringLiteral("TOwner.Gain - Fixed"));
    record.GetReference().SetObject(owner);
    EXPECT_EQ(FormatResultInfoText(&record), QStringLiteral("TOwner.Gain - Fixed"));
}

TEST_F(ResultInfoTest, AssignCopiesTheRecordAndTheViewersProperties)
{
    TNode* a = root->Add(2);
    TQuorResultInfo source(nullptr);
    source.SetMessage(4, QStringLiteral("Info"));
    source.SetPropertyName(QStringLiteral("Gain"));
    source.GetReference().SetObject(a);
    TQuorPropertyInfoTypesEx level(QStringLiteral("Level"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                   tpresDefault());
    // The property is added to this one record at run time. The copy is created without it, so
    // finding Level there shows that Assign brings over the property together with its value.
    source.CreateProperty(level, FIXED_PROP_GROUP);
    source.SetPropUInt8(QStringLiteral("Level"), 9);

    TQuorResultInfo copy(nullptr);
    ASSERT_TRUE(copy.Assign(&source));
    EXPECT_EQ(copy.GetMessage(nullptr), QStringLiteral("Info"));
    EXPECT_EQ(copy.GetSeverity(), 4);
    EXPECT_EQ(copy.GetPropertyName(), QStringLiteral("Gain"));
    EXPECT_EQ(copy.GetUIDAuto()->GetObject(), a); // the source was resolved
    EXPECT_EQ(copy.GetPropUInt8(QStringLiteral("Level")), 9);

    // Clone hands over a new object through a base pointer, so the test owns it and casts it back.
    std::unique_ptr<IQuorClass> clone(source.Clone());
    auto* cloned = dynamic_cast<TQuorResultInfo*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetMessage(nullptr), QStringLiteral("Info"));
}
