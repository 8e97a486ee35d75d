#include "BString.h"
#include "BVarString2.h"
#include "CharFilter.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorDataTrace.h"
#include "QuorPropertySource.h"
#include "QuorVarStringDef.h"
#include "TestNode.h"
#include "TraceRecorder.h"
#include "ValueTransfer.h"

#include "TestQuorApp.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <QMap>

using namespace Bo_ns;
using ValueTransfer::Bytes;

namespace {

class MapSource final : public IQuorPropertySource
{
public:
    QMap<QString, QString> values;
    bool HasValue(const QString &name) const override { return values.contains(name); }
    bool GetBool(const QString &name) const override { return values.value(name, "1") != "0"; }
    qint32 GetInt(const QString &name) const override { return values.value(name, "1").toInt(); }
    QString GetText(const QString &name) const override { return values.value(name); }
    bool SetSubItemText(const QString &, const QString &) const override { return false; }
};

} // namespace

TEST(VarString2, CutsToTheMaximumLengthOrAtNul)
{
    TBVarString2 s(nullptr, 8, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(s.CopyText(), "ABCDEFGHIJ"); // constructors store the text as given
    EXPECT_EQ(s.GetText(), "ABCDEFGH");
    EXPECT_TRUE(s.SetText(QString::fromUtf16(u"AB\0CD", 5)));
    EXPECT_EQ(s.CopyText(), "AB");
    EXPECT_FALSE(s.SetText("AB"));
    EXPECT_EQ(s.GetTypeName(), "TBVarString2[8]");
}

TEST(VarString2, DefaultLayoutIsALengthByteAndWindows1252OrUtf16)
{
    TBVarString2 s(nullptr, 255, QStringLiteral("Mix"));
    EXPECT_EQ(ValueTransfer::Write(s, false), Bytes({3, 'M', 'i', 'x'}));
    EXPECT_EQ(ValueTransfer::Write(s, true), Bytes({6, 'M', 0, 'i', 0, 'x', 0}));

    TBVarString2 euro(nullptr, 255, QString::fromUtf16(u"\u20AC1"));
    EXPECT_EQ(ValueTransfer::Write(euro, false), Bytes({2, 0x80, '1'}));

    TBVarString2 back(nullptr);
    ASSERT_TRUE(ValueTransfer::Read(back, Bytes({2, 0x80, '1'}), false));
    EXPECT_EQ(back.CopyText(), QString::fromUtf16(u"\u20AC1"));
    ASSERT_TRUE(ValueTransfer::Read(back, Bytes({6, 'M', 0, 'i', 0, 'x', 0}), true));
    EXPECT_EQ(back.CopyText(), "Mix");
}

TEST(VarString2, Utf8OptionWritesUtf8AndCountsBytes)
{
    TBVarString2 s(nullptr, 255, QString::fromUtf16(u"\u00E9t\u00E9"), vsoUTF8);
    EXPECT_EQ(ValueTransfer::Write(s, false), Bytes({5, 0xC3, 0xA9, 't', 0xC3, 0xA9}));
    TBVarString2 back(nullptr, 255, QString(), vsoUTF8);
    ASSERT_TRUE(ValueTransfer::Read(back, Bytes({5, 0xC3, 0xA9, 't', 0xC3, 0xA9}), false));
    EXPECT_EQ(back.CopyText(), QString::fromUtf16(u"\u00E9t\u00E9"));
}

TEST(VarString2, BigSizeHasATwoByteBigEndianPrefix)
{
    TBVarString2 s(nullptr, 1000, QString(300, u'z'), vsoBigSize);
    const QByteArray narrow = ValueTransfer::Write(s, false);
    ASSERT_EQ(narrow.size(), 302);
    EXPECT_EQ(narrow.left(3), Bytes({0x01, 0x2C, 'z'}));
    const QByteArray wide = ValueTransfer::Write(s, true);
    ASSERT_EQ(wide.size(), 602);
    EXPECT_EQ(wide.left(2), Bytes({0x02, 0x58}));

    TBVarString2 back(nullptr, 1000, QString(), vsoBigSize);
    ASSERT_TRUE(ValueTransfer::Read(back, narrow, false));
    EXPECT_EQ(back.CopyText(), QString(300, u'z'));
    ASSERT_TRUE(ValueTransfer::Read(back, wide, true));
    EXPECT_EQ(back.CopyText(), QString(300, u'z'));
}

// A count above the maximum length leaves the first maximum-length characters,
// however many more the bytes hold: in each form, a multi-byte character just
// before the cut included, and a NUL behind the cut not cutting earlier.
TEST(VarString2, ReadsBeyondTheMaximumLengthKeepItsFirstCharacters)
{
    struct Case
    {
        const char *name;
        quint32 options;
        bool wide;
        QString stored;
        QString kept;
    };
    const QString utf8Stored = QString::fromUtf16(u"a\u00E4\u20AC\U0001F600bcd") + QString(300, u'x');
    const Case cases[] = {
        {"8-bit, big", vsoBigSize, false, QStringLiteral("abcdef") + QChar(0) + QString(400, u'y'),
         QStringLiteral("abcd")},
        {"8-bit, one-byte count", 0, false, QStringLiteral("abcdef") + QString(200, u'y'), QStringLiteral("abcd")},
        {"UTF-8, big", vsoBigSize | vsoUTF8, false, utf8Stored, QString::fromUtf16(u"a\u00E4\u20AC\U0001F600").left(4)},
        {"UTF-8, one-byte count", vsoUTF8, false, utf8Stored.left(60), QString::fromUtf16(u"a\u00E4\u20AC\U0001F600").left(4)},
        {"wide, big", vsoBigSize, true, QStringLiteral("ABCDEF") + QString(500, u'w'), QStringLiteral("ABCD")},
        {"wide, one-byte count", 0, true, QStringLiteral("ABCDEF") + QString(100, u'w'), QStringLiteral("ABCD")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBVarString2 source(nullptr, 60000, c.stored, c.options);
        const QByteArray bytes = ValueTransfer::Write(source, c.wide);
        TBVarString2 back(nullptr, 4, QString(), c.options);
        ASSERT_TRUE(ValueTransfer::Read(back, bytes, c.wide));
        EXPECT_EQ(back.CopyText(), c.kept);
    }
}

TEST(VarString2, FixedSizeFillsTheWholeField)
{
    TBVarString2 s(nullptr, 16, QStringLiteral("Mix"), vsoFixedSize);
    const QByteArray narrow = ValueTransfer::Write(s, false);
    EXPECT_EQ(narrow, Bytes({'M', 'i', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const QByteArray wide = ValueTransfer::Write(s, true);
    ASSERT_EQ(wide.size(), 32);
    EXPECT_EQ(wide.left(6), Bytes({'M', 0, 'i', 0, 'x', 0}));

    TBVarString2 back(nullptr, 16, QString(), vsoFixedSize);
    ASSERT_TRUE(ValueTransfer::Read(back, narrow, false));
    EXPECT_EQ(back.CopyText(), "Mix");
    ASSERT_TRUE(ValueTransfer::Read(back, wide, true));
    EXPECT_EQ(back.CopyText(), "Mix");

    // A field longer than the filter's buffer is carried in the value's own buffer.
    TBVarString2 huge(nullptr, 40000, QString(40000, u'q'), vsoFixedSize);
    const QByteArray hugeWide = ValueTransfer::Write(huge, true);
    ASSERT_EQ(hugeWide.size(), 80000);
    EXPECT_EQ(hugeWide.right(2), Bytes({'q', 0}));
}

TEST(VarString2, LengthPrefixNeverWrapsTextIsCutAtACharacterAndLogged)
{
    struct Case
    {
        const char *name;
        QString text;
        quint32 options;
        bool wide;
        int prefix;
    };
    const Case cases[] = {
        {"wide one-byte", QString(200, u'w'), 0, true, 254},
        {"utf8 one-byte", QString(200, QChar(0x00E9)), vsoUTF8, false, 254},
        {"1252 one-byte", QString(300, u'a'), 0, false, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TraceRecorder recorder;
        TBVarString2 s(nullptr, 400, c.text, c.options);
        const QByteArray out = ValueTransfer::Write(s, c.wide);
        EXPECT_EQ(quint8(out.at(0)), c.prefix);
        EXPECT_EQ(out.size(), 1 + c.prefix);
        EXPECT_EQ(recorder.lines.size(), 1);
        TBVarString2 back(nullptr, 400, QString(), c.options);
        ASSERT_TRUE(ValueTransfer::Read(back, out, c.wide));
        EXPECT_TRUE(c.text.startsWith(back.CopyText()));
    }
}

TEST(VarString2, CharacterFilterReplacesOnlyTheWrittenEightBitForm)
{
    TraceRecorder recorder;
    TBVarString2 s(nullptr, 255, QStringLiteral("Desk 1"), 0, CharsHostName);
    EXPECT_EQ(ValueTransfer::Write(s, false), Bytes({6, 'D', 'e', 's', 'k', '_', '1'}));
    EXPECT_EQ(s.CopyText(), "Desk 1");
    ASSERT_EQ(recorder.lines.size(), 1);
    EXPECT_EQ(recorder.lines[0].first, 0x2004u);
    EXPECT_EQ(recorder.lines[0].second, "Character Filter 'CharsHostName' applied to String(Desk_1), Original(Desk 1)");

    recorder.lines.clear();
    EXPECT_EQ(ValueTransfer::Write(s, true), Bytes({12, 'D', 0, 'e', 0, 's', 0, 'k', 0, ' ', 0, '1', 0}));
    EXPECT_TRUE(recorder.lines.isEmpty());
}

TEST(CharFilter, GlobalFiltersAndUsages)
{
    EXPECT_TRUE(CharsFWCompliant->IsValidChar(u'`', cfuTyping));
    EXPECT_FALSE(CharsFWCompliant->IsValidChar(u'`', cfuWriting));
    EXPECT_TRUE(CharsFWCompliant->IsValidChar(QChar(0x00E7), cfuWriting));
    EXPECT_FALSE(CharsFWCompliant->IsValidChar(QChar(0x20AC), cfuWriting));
    EXPECT_TRUE(CharsAllValid->IsValidText(QString::fromUtf16(u"\u20AC `"), 3));
    EXPECT_FALSE(CharsHexDigits->IsValidText("12G4", cfuTyping));
    EXPECT_EQ(CharsHexDigits->GetName(), "CharsHostName");
    EXPECT_EQ(CharsFWCompliant->GetName(), "CharsFWCompliant");
    QString text = "a b";
    EXPECT_TRUE(CharsHostName->FixText(text, u'_'));
    EXPECT_EQ(text, "a_b");
    EXPECT_FALSE(CharsHostName->FixText(text, u'_'));
}

TEST(VarString2, GetIntAndTryGetInt)
{
    TBVarString2 s(QStringLiteral("0x1F"), 255);
    EXPECT_EQ(s.GetInt(), 31);
    qint32 value = 0;
    EXPECT_TRUE(s.TryGetInt(value));
    EXPECT_EQ(value, 31);
    s.SetText("nope");
    EXPECT_EQ(s.GetInt(), NoIntValue);
    EXPECT_FALSE(s.TryGetInt(value));
}

TEST(VarString2, CloneKeepsLimitsAndStorageOptionsOnly)
{
    InitQuorData();
    TBVarString2 s(nullptr, 40, QStringLiteral("Label"),
                   vsoNotifyOnChange | vsoIsObjectLabel | vsoUTF8 | vsoBigSize, CharsHostName);
    std::unique_ptr<IQuorClass> clone(s.Clone());
    auto *copy = dynamic_cast<TBVarString2 *>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CopyText(), "Label");
    EXPECT_EQ(copy->GetMaxLength(), 40);
    EXPECT_EQ(copy->GetOptions(), quint32(vsoUTF8 | vsoBigSize));
    EXPECT_EQ(copy->GetCharFilter(), CharsHostName);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(*copy->GetClassInfo()->GetClassID(), TBVarString2::ClassID);
}

TEST(VarString2, DefineClassInfoTakesOptionsFromTheSourceOrTheDefinition)
{
    TQuorVarStringDef def(64, vsoFixedSize | vsoUTF8, CharsFWCompliant);
    MapSource source;
    source.values = {{"BigSize", "1"}, {"FixedSize", "0"}, {"MaxLength", "12"}, {"Value", "Hi"}};
    TQuorClassInfo info(&TBVarString2::ClassID);
    ASSERT_TRUE(TQuorVarStringDef::DefineClassInfo(&def, 0, &source, &info));
    ASSERT_EQ(info.GetParamCount(), 4);
    EXPECT_EQ(info.GetParams()[0].AsText(), "Hi");
    EXPECT_EQ(quint32(info.GetParams()[1]), 12u);
    // A false value in the source cannot clear what the definition sets.
    EXPECT_EQ(quint32(info.GetParams()[2]), quint32(vsoFixedSize | vsoBigSize | vsoUTF8));
    EXPECT_EQ(info.GetParams()[3].GetPointer(), CharsFWCompliant);

    TQuorClassInfo *infoPointer = &info;
    info.SetFlags(TQuorClassInfo::cifShared, true);
    TBVarString2 made(nullptr, infoPointer);
    EXPECT_EQ(made.CopyText(), "Hi");
    EXPECT_EQ(made.GetMaxLength(), 12);
    EXPECT_EQ(made.GetCharFilter(), CharsFWCompliant);

    TQuorClassInfo noSource(&TBVarString2::ClassID, TQuorVarParam(TQuorPropertyData(QStringLiteral("Kept"))));
    ASSERT_TRUE(TQuorVarStringDef::DefineClassInfo(&def, 0, nullptr, &noSource));
    EXPECT_EQ(noSource.GetParams()[0].AsText(), "Kept");
    EXPECT_EQ(quint32(noSource.GetParams()[1]), 64u);
    EXPECT_EQ(quint32(noSource.GetParams()[2]), quint32(vsoFixedSize | vsoUTF8));
}

namespace {
// An owner that is a registered class, as data objects are.
class LabelOwner : public Bo_ns_test::TestNode, public IQuorClass
{
public:
    LabelOwner() : TestNode(nullptr), IQuorClass(&EmptyClassID) {}
};
} // namespace

TEST(VarString2, ChangesAreAnnouncedToTheApplicationWhenAsked)
{
    InitQuorData();
    std::unique_ptr<TestQuorApp> app; // outlives the block objects: its stop ends the data core
    LabelOwner owner;
    TBVarString2 label(&owner, 255, QStringLiteral("Old"), vsoNotifyOnChange);
    TBVarString2 quiet(&owner, 255, QStringLiteral("Old"));
    label.SetText("Without application"); // nobody to tell, nothing happens
    EXPECT_EQ(uint32_t(Quorapp::WM_QUOR_PROJECTDATACHANGED), 1076u);

    app = std::make_unique<TestQuorApp>();
    QList<QPair<quintptr, intptr_t>> notices;
    app->SetOwnHandler([&](uint32_t msg, quintptr wParam, intptr_t lParam) -> intptr_t {
        if (msg == Quorapp::WM_QUOR_PROJECTDATACHANGED)
            notices.append({wParam, lParam});
        return 0;
    });
    EXPECT_FALSE(label.SetText("Without application"));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(label.SetText("New"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].first, 0u);
    EXPECT_EQ(notices[0].second, intptr_t(static_cast<IQuorClass *>(&owner)));
    label.Clear();
    label.Clear(); // an empty string that is cleared still announces it
    EXPECT_EQ(notices.size(), 3);
    quiet.SetText("Unannounced");
    EXPECT_EQ(notices.size(), 3);
}

TEST(VarString2, FormatStoresTheResultUncutAndUnannounced)
{
    TBVarString2 s(nullptr, 4, QString());
    s.Format(u"%s-%04d", QStringLiteral("Ch"), 7);
    EXPECT_EQ(s.CopyText(), "Ch-0007");
    EXPECT_EQ(s.GetText(), "Ch-0");
    TBString<8> fixed;
    fixed.Format(u"%u:%s", 12u, QStringLiteral("abcdefgh"));
    EXPECT_EQ(fixed.CopyText(), "12:abcdefgh");
}
