// Classes whose property set comes from an XML class definition: building
// and rebuilding the set with conditions, bit fields, handlers and array
// groups, and streaming it group by group.

#include "FilterTestObjects.h"

#include "BlockFilterBase.h"
#include "BlockFilterRefSystem.h"
#include "BlockFilterXML.h"
#include "DataCoreRevision.h"
#include "TraceRecorder.h"
#include "IQuorXMLDefinitionProvider.h"
#include "IQuorProperty.h"
#include "GlobalDefBuffer.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"
#include "QuorNativeTypeDef.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "QuorVarStringDef.h"
#include "QuorXMLDefdData.h"
#include "QuorXMLDefined.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QDomDocument>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace filtertest;

namespace {

using PD = TQuorPropertyData;

// Any code other than VT_UI1 and VT_UI2 falls through to the four-byte definition. The three
// definitions are function statics, so the raw pointer AddGroup stores in each TXMLPropDef stays
// valid for every provider and object the tests build.
TBaseQuorDataTypeDef* Native(quint16 code)
{
    static TQuorNativeTypeDef u8(PD::VT_UI1, 0, 255, nullptr);
    static TQuorNativeTypeDef u16(PD::VT_UI2, 0, 65535, nullptr);
    static TQuorNativeTypeDef u32(PD::VT_UI4, 0, -1, nullptr);
    return code == PD::VT_UI1 ? &u8 : code == PD::VT_UI2 ? static_cast<TBaseQuorDataTypeDef*>(&u16) : &u32;
}

// One row of a property table. The rows are filled by position, so the field order is part of the
// format: {"MUTE", VT_UI1, 5, 1, "", "FLAGS", 1, 0} means unique ID 5, index 1, no condition, and
// one bit at offset 0 of FLAGS. A new field belongs at the end, with a default.
struct TDef
{
    const char* name;
    quint16 type;
    quint32 uid;
    quint16 index;
    // Text handed to the carrier's EvaluateXMLCondition, of the form "MODE=1". Empty text is put
    // to the carrier as well, which answers with emptyConditionHolds.
    const char* condition = "";
    // Name of the property that holds the bits when this one is a bit field. Size and offset then
    // count bits from the lowest one: size 1 at offset 2 set to 1 reads as 4 in the storage
    // property.
    const char* storage = "";
    quint32 size = 0;
    quint32 offset = 0;
    quint32 flags = 0;
    // The three handler texts reach ExecuteXMLHandler with the event numbers the tests expect in
    // the record: 3 after init, 2 after a change, 1 before a change.
    const char* afterInit = "";
    const char* afterChange = "";
    const char* beforeChange = "";
};

// Turns the rows into a group owned by the class definition. An array group is passed without
// rows: its elements are made later from elemClass, a type name known to the class broker, and are
// named after elemName.
void AddGroup(TXMLClassDef& cls, quint32 id, const char* name, quint32 options,
              std::initializer_list<TDef> defs, const char* elemClass = "", const char* elemName = "")
{
    auto group = std::make_unique<TXMLPropGroup>();
    group->ID = id;
    group->Name = QString::fromLatin1(name);
    group->Options = options;
    group->ElemClass = QString::fromLatin1(elemClass);
    group->ElemName = QString::fromLatin1(elemName);
    for (const TDef& d : defs) {
        auto def = std::make_unique<TXMLPropDef>();
        def->Name = QString::fromLatin1(d.name);
        // The definition only points at the type; the static in Native keeps it alive.
        def->DataType = Native(d.type);
        def->UniqueID = d.uid;
        def->Index = d.index;
        def->Condition = QString::fromLatin1(d.condition);
        def->Storage = QString::fromLatin1(d.storage);
        def->Size = d.size;
        def->Offset = d.offset;
        def->Flags = d.flags;
        def->AfterInit = QString::fromLatin1(d.afterInit);
        def->AfterChange = QString::fromLatin1(d.afterChange);
        def->BeforeChange = QString::fromLatin1(d.beforeChange);
        group->Props.push_back(std::move(def));
    }
    // The ID is the key, so a second call with the same ID replaces the first group and destroys
    // its definitions. Pointers taken from FindXMLGroup or kept by an object would then dangle, so
    // classes are completed before objects are made from them.
    cls.Groups[id] = std::move(group);
}

// The definitions of the tests, as the hardware database would hand them out.
class TProvider final : public IQuorXMLDefinitionProvider
{
public:
    TProvider()
    {
        TGlobalDefBuffer& d = defs;
        // Class names are stored in upper case because that is the form a carrier's name is
        // brought to: an object made with "hw.channel" finds this entry.
        TXMLClassDef& channel = d[QStringLiteral("HW.CHANNEL")];
        AddGroup(channel, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}, {"GAIN", PD::VT_UI2, 2, 1}});
        AddGroup(channel, 2, "HEAD", 0, {{"TYPE", PD::VT_UI1, 10, 0, "", "", 0, 0, 0x01}});
        // Unique ID and index are independent: LEVEL has ID 3 and stands last. MUTE is bit 0 and
        // PHASE bit 1 of FLAGS, so both set give FLAGS the value 3. LEVEL alone depends on MODE
        // and is left out of a new object, where MODE is 0.
        AddGroup(channel, 3, "EXTRA", 0,
                 {{"FLAGS", PD::VT_UI1, 4, 0},
                  {"MUTE", PD::VT_UI1, 5, 1, "", "FLAGS", 1, 0},
                  {"PHASE", PD::VT_UI1, 6, 2, "", "FLAGS", 1, 1},
                  {"LEVEL", PD::VT_UI1, 3, 3, "MODE=1"}});
        // The element type XTUINT16 is registered by the fixture's SetUp and has to be there
        // before elements are made. A new object has no elements, so no SLOT name shows up in its
        // set.
        AddGroup(channel, 5, "SLOTS", TXMLPropGroup::xpgArray, {}, "XTUINT16", "SLOT");
        // SECRET is an ordinary member of the set in memory, but its group is skipped when
        // streaming, so an object read back holds 0 there.
        AddGroup(channel, 7, "HIDDEN", TXMLPropGroup::xpgNotStreamed, {{"SECRET", PD::VT_UI4, 7, 0}});

        TXMLClassDef& other = d[QStringLiteral("HW.OTHER")];
        // BASE and HEAD repeat the IDs and indexes of HW.CHANNEL, so MODE, GAIN and TYPE mean the
        // same in both classes. LEVEL has the same name, type and group as there but ID 13 instead
        // of 3, which makes it a different definition.
        AddGroup(other, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}, {"GAIN", PD::VT_UI2, 2, 1}});
        AddGroup(other, 2, "HEAD", 0, {{"TYPE", PD::VT_UI1, 10, 0, "", "", 0, 0, 0x01}});
        AddGroup(other, 3, "EXTRA", 0, {{"LEVEL", PD::VT_UI1, 13, 0}});
        AddGroup(other, 4, "COLORS", 0, {{"COLOR", PD::VT_UI4, 14, 0}});

        // LEVEL's before-change handler switches MODE off, which drops LEVEL itself.
        TXMLClassDef& drop = d[QStringLiteral("HW.DROP")];
        AddGroup(drop, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}});
        AddGroup(drop, 3, "EXTRA", 0,
                 {{"LEVEL", PD::VT_UI1, 3, 0, "MODE=1", "", 0, 0, 0, "", "", "SET MODE=0"}});

        // Without the HEAD group: choosing it by TYPE drops TYPE itself.
        TXMLClassDef& bare = d[QStringLiteral("HW.BARE")];
        AddGroup(bare, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}, {"GAIN", PD::VT_UI2, 2, 1}});

        // No condition anywhere: every rebuild comes to the same set.
        TXMLClassDef& plain = d[QStringLiteral("HW.PLAIN")];
        AddGroup(plain, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}});
        AddGroup(plain, 3, "EXTRA", 0, {{"A", PD::VT_UI1, 20, 0}, {"B", PD::VT_UI2, 21, 1}});

        // MUTE's bits live in FLAGS, which exists only while MODE is 1; NOFLAGS keeps MUTE's
        // group and has no group for FLAGS.
        TXMLClassDef& fields = d[QStringLiteral("HW.FIELDS")];
        AddGroup(fields, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}});
        AddGroup(fields, 3, "EXTRA", 0, {{"FLAGS", PD::VT_UI1, 4, 0, "MODE=1"}});
        // MUTE has no condition of its own and sits in another group than its storage, so only the
        // presence of FLAGS decides whether it can exist. Its single bit at offset 2 counts as 4
        // in FLAGS.
        AddGroup(fields, 4, "BITS", 0, {{"MUTE", PD::VT_UI1, 5, 0, "", "FLAGS", 1, 2}});
        TXMLClassDef& noFlags = d[QStringLiteral("HW.NOFLAGS")];
        AddGroup(noFlags, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}});
        AddGroup(noFlags, 4, "BITS", 0, {{"MUTE", PD::VT_UI1, 5, 0, "", "FLAGS", 1, 2}});

        // Group 1 would share its block ID with the carrier's own "Values" block.
        TXMLClassDef& clash = d[QStringLiteral("HW.CLASH")];
        AddGroup(clash, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}});
        AddGroup(clash, 1, "HEAD", 0, {{"TYPE", PD::VT_UI1, 10, 0}});
        AddGroup(clash, 3, "EXTRA", 0, {{"LEVEL", PD::VT_UI1, 3, 0}});
    }
    // Hands out the provider's own buffer, not a copy. Carriers and tests point into it, so a
    // provider has to outlive the objects made with it; tests with their own provider declare it
    // first.
    TGlobalDefBuffer* GetXMLClassCache() override { return &defs; }
    IXMLClass* GetXMLClass(const QString&) override { return nullptr; }
    // Adds nothing and reports the size the list already had, or 0 without a list. These tests get
    // their definitions from the cache alone, so the queries around this one give neutral answers
    // too.
    int ListXMLClassItems(const QString&, const QString&, TObjectsList* list) override { return list ? list->Size() : 0; }
    quint32 GetXMLClassValue(const QString&, const QString&) override { return 0; }
    QString GetXMLClassText(const QString&, const QString& frame) override { return frame; }
    // Public so that a test can add classes of its own before it makes an object, and can compare
    // the definition an object uses with the stored one by address.
    TGlobalDefBuffer defs;
};

// A data class carrying an XML-defined part. Its class is chosen by TYPE
// (0 channel, 1 other) once that property exists.
class TXMLObject : public TBlockObject, public TQuorPropertyManager, public TQuorXMLDefined
{
public:
    // The set is built in this constructor's body because building it calls back into the
    // overrides below. By now the virtual calls reach this class, and m_provider, handled and
    // emptyConditionHolds have their values; in a base constructor neither would hold. Overrides
    // of a class derived from this one are not reached yet.
    TXMLObject(TProvider* provider, const QString& className)
        : TBlockObject(nullptr, 1), TQuorPropertyManager(nullptr), m_provider(provider)
    {
        // Group 0 first: the conditions of the other groups read its values.
        GetXMLDefdData()->SetClassDefName(provider, className);
        InitXMLProperties(false);
        // MODE exists by now and is 0, so this pass leaves out a property with the condition
        // "MODE=1", such as LEVEL of HW.CHANNEL.
        InitXMLProperties(true);
    }

    IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return m_provider; }
    // Understands "NAME=number" only. For "MODE=1" the parts are MODE and 1, and the condition
    // holds if MODE exists and reads 1. A property that is not there makes it false without being
    // read, and so does text with no or several equals signs. A right side that is no number
    // counts as 0.
    bool EvaluateXMLCondition(const QString& condition) override
    {
        if (condition.isEmpty())
            return emptyConditionHolds;
        const QStringList parts = condition.split(u'=');
        return parts.size() == 2 && HasProperty(parts[0], true) &&
               GetPropUInt32(parts[0]) == parts[1].toUInt();
    }
    IQuorPropertyManager* GetXMLPropertyManager() override { return this; }
    quint64 GetXMLContext() override { return 0; }
    // Records every handler; runs the texts "SET name=value".
    bool ExecuteXMLHandler(IQuorProperty* property, int event, const QString& text, const PD&,
                           const PD&) override
    {
        // Recorded as name:event:text, for example "LEVEL:1:SET MODE=0". The entry is made before
        // the text is run, so handlers set off by that text are listed after it. The property is
        // not touched again afterwards, as running the text may take it out of the set.
        handled << QStringLiteral("%1:%2:%3").arg(property->GetName()).arg(event).arg(text);
        if (text.startsWith(QStringLiteral("SET "))) {
            // For "SET MODE=0" the first four characters are cut and the rest splits into MODE and
            // 0. The assignment is a full property change with its own events and rebuild, nested
            // in the change that called the handler. Values are cut to eight bits, so 256 would be
            // stored as 0.
            const QStringList parts = text.mid(4).split(u'=');
            SetPropUInt8(parts[0], quint8(parts[1].toUInt()));
        }
        return true;
    }
    // Has to name the ID that DoIOObject gives its "Values" block. A group of the definition with
    // that ID is refused, since the two blocks could not be told apart in a stream.
    bool IsXMLCarrierBlockID(quint32 blockID) override { return blockID == 1; }
    // Called when the class has to be chosen anew. TYPE 0 gives HW.CHANNEL, 1 gives HW.OTHER, and
    // qMin maps every larger value to the last entry, HW.BARE. A set without TYPE offers no
    // choice, so the base class decides.
    void ReloadXMLClass() override
    {
        static const QString byType[] = {QStringLiteral("HW.CHANNEL"), QStringLiteral("HW.OTHER"),
                                         QStringLiteral("HW.BARE")};
        if (HasProperty(QStringLiteral("TYPE"), true))
            SetXMLClassName(byType[qMin<int>(GetPropUInt8(QStringLiteral("TYPE")), 2)]);
        else
            TQuorXMLDefined::ReloadXMLClass();
    }

    // Streams the Values block first, with the carrier's number and group 0, then the other groups
    // as blocks of their own. The order matters on reading: MODE has to be known before the EXTRA
    // block arrives, because LEVEL is made only once MODE reads 1.
    qint16 DoIOObject(TBlockFilter* f) override
    {
        // A pointer of its own for the Values block; f has to stay the filter of the object
        // itself, since the group blocks that follow are streamed through it.
        TBlockFilter* values = f;
        BeginIOBlock(values, u"Values", 1, 0, 0, false);
        values->DoIOUInt32(u"Number", number);
        // Null when the class name has no definition. The block then carries the number alone and
        // the object still streams.
        if (const TXMLPropGroup* base = FindXMLGroup(0))
            DoIOXMLPropertyGroup(values, *base, false);
        EndIOBlock(values);
        return DoIOXMLProperties(f, this);
    }

    // Sorted, so that comparisons do not depend on the order in which rebuilds add properties.
    // Expected lists have to be written alphabetically.
    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < GetPropertyCount(); ++i)
            names << GetPropertyAt(i)->GetName();
        names.sort();
        return names;
    }

    // A value of the carrier itself. It shares the Values block with group 0 and shows that the
    // XML-defined part does not disturb ordinary streaming.
    quint32 number = 0;
    QStringList handled;
    // The answer to an empty condition. Tests switch it between two changes to see that a rebuild
    // asks the carrier again instead of taking the condition as true.
    bool emptyConditionHolds = true;

private:
    TProvider* m_provider;
};

class XMLDefined : public DataCoreTest
{
protected:
    void SetUp() override
    {
        DataCoreTest::SetUp();
        TQuorClassBroker* broker = GetQuorClassBroker();
        // The broker keeps its types from one test to the next, while SetUp runs for each test, so
        // the type is registered only the first time.
        if (!broker->GetDataTypeDef(QStringLiteral("XTUINT16")))
            broker->RegisterDataTypeDef(QStringLiteral("XTUINT16"),
                                        new TQuorNativeTypeDef(PD::VT_UI2, 0, 65535, nullptr));
    }
    // Made anew with the fixture for each test and destroyed after the locals of the test body, so
    // it outlives the objects built from it.
    TProvider provider;
};

// Writes without a stream header, under the name OBJ; ReadXML uses the same option and name. The
// result is checked with EXPECT and not ASSERT because ASSERT returns without a value, which a
// function returning bytes does not allow. States below iosError count as success.
QByteArray WriteXML(IBlockObject* object)
{
    TQuorMemoryStream stream;
    TXMLFilter filter(&stream, bffNoStreamHeader, nullptr);
    EXPECT_LT(filter.Write(u"OBJ", object), iosError);
    return stream.ToByteArray();
}

// Hands back the filter's state instead of checking it, so that the calling test decides whether a
// failure ends it.
qint16 ReadXML(const QByteArray& bytes, IBlockObject* object)
{
    TQuorMemoryStream stream;
    stream.write(bytes);
    TXMLFilter filter(&stream, bffNoStreamHeader, nullptr);
    return filter.Read(u"OBJ", object);
}

// The formats a carrier is streamed in: -1 XML, else the binary kinds of MakeFilter.
constexpr int kFormats[] = {-1, 0, 1, 2};

QByteArray WriteIn(int format, IBlockObject* object)
{
    if (format < 0)
        return WriteXML(object);
    const TWriteResult written = WriteWith(format, bffNoStreamHeader, object, u"OBJ");
    EXPECT_LT(written.state, iosError);
    return written.bytes;
}

qint16 ReadIn(int format, const QByteArray& bytes, IBlockObject* object)
{
    return format < 0 ? ReadXML(bytes, object) : ReadWith(format, bffNoStreamHeader, bytes, object, u"OBJ");
}

} // namespace

TEST_F(XMLDefined, BuildsGroupsByConditionAndCachesTheResults)
{
    TXMLObject o(&provider, QStringLiteral("hw.channel"));
    EXPECT_EQ(o.GetXMLClassName(false), QStringLiteral("HW.CHANNEL"));
    // SECRET is listed although its group is not streamed. LEVEL is absent because MODE is 0, and
    // there are no SLOT names because the array starts empty.
    EXPECT_EQ(o.Names(), (QStringList{"FLAGS", "GAIN", "MODE", "MUTE", "PHASE", "SECRET", "TYPE"}));
    TQuorXMLDefdData* data = o.GetXMLDefdData();
    EXPECT_TRUE(data->IsExcluded(3)); // LEVEL: MODE is 0
    EXPECT_TRUE(data->IsIncluded(4));
    EXPECT_FALSE(data->IsIncluded(1)); // group 0 never enters the cache
    IQuorProperty* flags = o.FindProperty(QStringLiteral("FLAGS"), false);
    ASSERT_NE(flags, nullptr);
    // The tag is the unique ID of the definition, and the order further down is its index: PHASE
    // has ID 6 but order 2.
    EXPECT_EQ(flags->GetTag(), 4u);
    EXPECT_EQ(flags->GetFlags() & 0x02, 0x02); // holds bit fields
    EXPECT_EQ(o.FindProperty(QStringLiteral("PHASE"), false)->GetOrder(), 2);
    EXPECT_EQ(o.GetGroupID(QStringLiteral("EXTRA")), 3);

    // A change of any XML-defined property evaluates the conditions again.
    o.SetPropUInt16(QStringLiteral("GAIN"), 500);
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("MODE"), 1), 1);
    EXPECT_TRUE(o.HasProperty(QStringLiteral("LEVEL"), false));
    EXPECT_FALSE(data->IsExcluded(3));
    o.SetPropUInt8(QStringLiteral("LEVEL"), 9);
    // Takes LEVEL out together with its value 9. GAIN belongs to group 0 and keeps its 500 through
    // the rebuilds of both MODE changes.
    o.SetPropUInt8(QStringLiteral("MODE"), 0);
    EXPECT_FALSE(o.HasProperty(QStringLiteral("LEVEL"), false));
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("GAIN")), 500);
}

// A set without conditions is rebuilt on every change and every value read like any other, and
// each rebuild brings back what was taken from the set since the one before, leaves out what was
// excluded, and asks the carrier again whether an empty condition holds.
TEST_F(XMLDefined, EveryRebuildOfASetWithoutConditionsMendsWhatChangedSinceTheLastOne)
{
    TXMLObject o(&provider, QStringLiteral("hw.plain"));
    const QStringList all{"A", "B", "MODE"};
    EXPECT_EQ(o.Names(), all);
    o.SetPropUInt8(QStringLiteral("A"), 3);
    o.SetPropUInt16(QStringLiteral("B"), 700);
    EXPECT_EQ(o.Names(), all);

    // Taken out between two changes: the second change makes it again, with its default.
    ASSERT_TRUE(o.DeleteProperty(QStringLiteral("B")));
    o.SetPropUInt8(QStringLiteral("MODE"), 1);
    EXPECT_EQ(o.Names(), all);
    // B is a new property with the default 0, not the old one with 700. A still holds 3, so the
    // rebuild made only what was lacking and left the rest alone.
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("B")), 0);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("A")), 3);

    // Taken out before a read: reading MODE makes it again, and its own value is read into it.
    o.SetPropUInt16(QStringLiteral("B"), 700);
    for (const int format : kFormats) {
        SCOPED_TRACE(format);
        // The bytes are taken while B still holds 700. Reading them back restores that value, so
        // each format starts from the same state as the one before it.
        const QByteArray bytes = WriteIn(format, &o);
        ASSERT_TRUE(o.DeleteProperty(QStringLiteral("B")));
        ASSERT_LT(ReadIn(format, bytes, &o), iosError);
        EXPECT_EQ(o.Names(), all);
        EXPECT_EQ(o.GetPropUInt16(QStringLiteral("B")), 700);
    }

    // Excluded without a change of the set: the next pass over the groups drops it.
    o.GetXMLDefdData()->AddExcluded(20);
    o.InitXMLProperties(true);
    EXPECT_EQ(o.Names(), (QStringList{"B", "MODE"}));
    o.SetPropUInt8(QStringLiteral("MODE"), 0);
    EXPECT_EQ(o.Names(), all);

    // The carrier answers otherwise for the empty condition: the next change drops group 3.
    o.emptyConditionHolds = false;
    o.SetPropUInt8(QStringLiteral("MODE"), 1);
    // MODE has an empty condition too and still stays: the change takes nothing out of group 0.
    EXPECT_EQ(o.Names(), QStringList{"MODE"});
    o.emptyConditionHolds = true;
    o.SetPropUInt8(QStringLiteral("MODE"), 0);
    EXPECT_EQ(o.Names(), all);
}

// The cache answers for every ID entered, in whatever order and however often, the two lists
// apart, and for no other ID; clearing empties both.
TEST_F(XMLDefined, ConditionCacheHoldsEveryIDEnteredInAnyOrder)
{
    TXMLObject o(&provider, QStringLiteral("hw.channel"));
    TQuorXMLDefdData* data = o.GetXMLDefdData();
    // Building the object has already filled the lists, with ID 3 excluded and ID 4 included, for
    // instance. They have to be empty for the table below to hold.
    data->ClearConditionCache();
    // Unordered, with 7 and 40 entered twice and both ends of the range, 0 and 0xFFFFFFFF. In the
    // second list 0x80000000 has the top bit set, so a lookup that compared the IDs as signed
    // numbers would sort it before 3.
    const quint32 included[] = {40, 7, 0xFFFFFFFFu, 7, 0, 12, 40, 9};
    const quint32 excluded[] = {8, 3, 8, 0x80000000u};
    for (quint32 id : included)
        data->AddIncluded(id);
    for (quint32 id : excluded)
        data->AddExcluded(id);
    // Besides every ID entered, the table asks for neighbours that were not: 10 lies between 9 and
    // 12, 41 follows 40, and 0xFFFFFFFE precedes the largest entry. A search that stopped at the
    // nearest entry would answer wrongly for these.
    const struct Case
    {
        quint32 id;
        bool included;
        bool excluded;
    } cases[] = {
        {0, true, false},  {7, true, false},  {9, true, false},           {12, true, false},
        {40, true, false}, {0xFFFFFFFFu, true, false}, {3, false, true},  {8, false, true},
        {0x80000000u, false, true}, {1, false, false}, {10, false, false}, {41, false, false},
        {0xFFFFFFFEu, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(data->IsIncluded(c.id), c.included);
        EXPECT_EQ(data->IsExcluded(c.id), c.excluded);
    }
    data->ClearConditionCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(data->IsIncluded(c.id));
        EXPECT_FALSE(data->IsExcluded(c.id));
    }
}

TEST_F(XMLDefined, BitFieldsLiveInTheirStorageProperty)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    // PHASE is bit 1 and adds 2, MUTE is bit 0 and adds 1, which makes FLAGS 3. Clearing MUTE must
    // change its own bit only, so 2 remains.
    o.SetPropUInt8(QStringLiteral("PHASE"), 1);
    o.SetPropUInt8(QStringLiteral("MUTE"), 1);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("FLAGS")), 3);
    o.SetPropUInt8(QStringLiteral("MUTE"), 0);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("FLAGS")), 2);
}

// A bit field whose storage property leaves the set, by its condition or with its group, would
// read and write the freed value: it leaves too, and comes back over the storage made again.
TEST_F(XMLDefined, BitFieldLeavesWithItsStoragePropertyAndComesBackWithIt)
{
    const QString mode = QStringLiteral("MODE"), flags = QStringLiteral("FLAGS"), mute = QStringLiteral("MUTE");
    TXMLObject o(&provider, QStringLiteral("HW.FIELDS"));
    // MODE is 0, so FLAGS is left out, and MUTE with it, although MUTE's own condition is empty.
    EXPECT_FALSE(o.HasProperty(mute, false));
    o.SetPropUInt8(mode, 1);
    ASSERT_TRUE(o.HasProperty(mute, false));
    o.SetPropUInt8(mute, 1);
    EXPECT_EQ(o.GetPropUInt8(flags), 4);

    o.SetPropUInt8(mode, 0);
    EXPECT_FALSE(o.HasProperty(flags, false));
    EXPECT_FALSE(o.HasProperty(mute, false));
    for (const int format : kFormats) {
        SCOPED_TRACE(format);
        const QByteArray bytes = WriteIn(format, &o);
        // The reader starts with MODE 0 and gets 0 from the stream, so neither FLAGS nor MUTE may
        // appear while the groups are read.
        TXMLObject back(&provider, QStringLiteral("HW.FIELDS"));
        EXPECT_LT(ReadIn(format, bytes, &back), iosError);
        EXPECT_FALSE(back.HasProperty(mute, false));
    }

    o.SetPropUInt8(mode, 1);
    ASSERT_TRUE(o.HasProperty(mute, false));
    // Clears the storage first, so that the 4 read next can only come from MUTE writing into the
    // FLAGS made just now.
    o.SetPropUInt8(flags, 0);
    o.SetPropUInt8(mute, 1);
    EXPECT_EQ(o.GetPropUInt8(flags), 4);
    EXPECT_EQ(o.GetPropUInt8(mute), 1);

    // The class change removes FLAGS' group and keeps MUTE's.
    o.SetXMLClassName(QStringLiteral("HW.NOFLAGS"));
    EXPECT_FALSE(o.HasProperty(flags, false));
    EXPECT_FALSE(o.HasProperty(mute, false));
    EXPECT_EQ(o.Names(), (QStringList{"MODE"}));
}

TEST_F(XMLDefined, BitFieldsThatDoNotFitAreRefused)
{
    struct Case
    {
        const char* name;
        quint16 storageType;
        quint32 size;
        quint32 offset;
        bool made;
    };
    // A field is made when it is at least one bit wide and offset plus size does not exceed the
    // bits of its storage. 5 + 3 = 8 just fits a byte, 6 + 3 = 9 does not, and 0 + 32 fills a
    // four-byte word exactly.
    const Case cases[] = {
        {"inside a byte", PD::VT_UI1, 3, 5, true},       {"whole byte", PD::VT_UI1, 8, 0, true},
        {"past the byte", PD::VT_UI1, 3, 6, false},      {"offset beyond", PD::VT_UI1, 1, 8, false},
        {"offset far beyond", PD::VT_UI4, 1, 40, false}, {"no width", PD::VT_UI2, 0, 0, false},
        {"top of a word", PD::VT_UI4, 32, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case defines HW.BITS afresh. The provider is declared before the object, so it is
        // destroyed after it.
        TProvider own;
        TXMLClassDef& cls = own.defs[QStringLiteral("HW.BITS")];
        AddGroup(cls, 0, "BASE", 0,
                 {{"WORD", c.storageType, 1, 0}, {"FIELD", PD::VT_UI1, 2, 1, "", "WORD", c.size, c.offset}});
        TXMLObject o(&own, QStringLiteral("HW.BITS"));
        // Refusing the field does not touch its storage property, which is in the set in every
        // case.
        EXPECT_TRUE(o.HasProperty(QStringLiteral("WORD"), false));
        EXPECT_EQ(o.HasProperty(QStringLiteral("FIELD"), false), c.made);
    }
}

TEST_F(XMLDefined, RebuildKeepsValuesOfPropertiesMadeAgain)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    // LEVEL exists in HW.CHANNEL only while MODE is 1, so this has to come before its value is
    // set.
    o.SetPropUInt8(QStringLiteral("MODE"), 1);
    o.SetPropUInt8(QStringLiteral("LEVEL"), 42);
    o.SetPropUInt16(QStringLiteral("GAIN"), 7);
    // The other class has a LEVEL of another definition in an equal group:
    // the old one goes to the scratch manager, the new one takes its value.
    EXPECT_TRUE(o.SetXMLClassName(QStringLiteral("HW.OTHER")));
    EXPECT_EQ(o.Names(), (QStringList{"COLOR", "GAIN", "LEVEL", "MODE", "TYPE"}));
    EXPECT_EQ(o.FindProperty(QStringLiteral("LEVEL"), false)->GetTag(), 13u);
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("LEVEL")), 42);
    EXPECT_EQ(o.GetPropUInt16(QStringLiteral("GAIN")), 7);
    EXPECT_EQ(o.GetGroupID(QStringLiteral("SLOTS")), IQuorPropertyManager::pgNoGroup);
}

TEST_F(XMLDefined, ClassWithoutDefinitionDropsTheOldGroups)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    std::vector<QString> warnings;
    // The sink holds a reference to the local vector, so it is taken away again right after the
    // call it observes; a trace arriving after the test would otherwise write into a dead vector.
    internal::SetTraceSink([&](quint32 id, const QString& text) {
        if (id == bmWarning)
            warnings.push_back(text);
    });
    // The change succeeds although no definition exists for the name. The lack shows only in the
    // warning and in the null definition.
    EXPECT_TRUE(o.SetXMLClassName(QStringLiteral("hw.unknown")));
    internal::SetTraceSink({});
    EXPECT_EQ(o.GetXMLClassDef(), nullptr);
    EXPECT_EQ(o.Names(), QStringList()); // every group of the old definition, group 0 too
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), QStringLiteral("No XML class definition for 'HW.UNKNOWN'"));
    EXPECT_EQ(o.FindXMLGroup(3), nullptr);
    // Without a definition there is no group 5, which is answered like a group that is no array:
    // with -1 and no elements.
    EXPECT_EQ(o.CreateXMLArrayElements(5, 2), -1);
}

TEST_F(XMLDefined, EveryNameGivenSelectsItsOwnClassAlsoAfterTheNameWasReadOver)
{
    TXMLObject o(&provider, QStringLiteral("hw.channel"));
    // A second object of another class. Its definition is checked after each step, since switching
    // the first object must not affect it.
    TXMLObject second(&provider, QStringLiteral("HW.OTHER"));
    TQuorXMLDefdData* data = o.GetXMLDefdData();
    // Taken by address: the object is expected to use the provider's stored definition itself.
    const TXMLClassDef* channel = &provider.defs[QStringLiteral("HW.CHANNEL")];
    const TXMLClassDef* other = &provider.defs[QStringLiteral("HW.OTHER")];
    const struct Step
    {
        const char* name;
        bool loaded; // a new name whose definition was found
        const char* held;
        const TXMLClassDef* definition;
    } steps[] = {
        {"hw.channel", false, "HW.CHANNEL", channel}, {"Hw.Other", true, "HW.OTHER", other},
        {"HW.OTHER", false, "HW.OTHER", other},       {"hw.channel", true, "HW.CHANNEL", channel},
        {"hw.unknown", false, "HW.UNKNOWN", nullptr}, {"hw.unknown", false, "HW.UNKNOWN", nullptr},
        {"Hw.Other", true, "HW.OTHER", other},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(data->SetClassDefName(&provider, QString::fromLatin1(step.name)), step.loaded);
        EXPECT_EQ(data->GetClassDefName(), QLatin1String(step.held));
        EXPECT_EQ(data->GetClassDef(), step.definition);
        EXPECT_EQ(second.GetXMLDefdData()->GetClassDef(), other);
    }
    // The data block read over the name: the name asked for last selects its class again.
    TXMLObject source(&provider, QStringLiteral("HW.CHANNEL"));
    // The last name asked for was "Hw.Other", and reading puts HW.CHANNEL over it. If the next
    // call compared only with the last name asked for, it would take "Hw.Other" as unchanged and
    // leave the object with the class that was read.
    ASSERT_LT(ReadXML(WriteXML(source.GetXMLDefdData()), data), iosError);
    EXPECT_EQ(data->GetClassDefName(), QStringLiteral("HW.CHANNEL"));
    EXPECT_TRUE(data->SetClassDefName(&provider, QStringLiteral("Hw.Other")));
    EXPECT_EQ(data->GetClassDefName(), QStringLiteral("HW.OTHER"));
    EXPECT_EQ(data->GetClassDef(), other);
}

TEST_F(XMLDefined, ClassNames)
{
    struct Case
    {
        const char* name;
        const char* full;
        const char* plain;
    };
    // The full form is the name in upper case. The plain form drops everything up to the first dot
    // only, so "a.b.c" becomes B.C, and a name without a dot stays whole. None of these names
    // needs a definition to be held.
    const Case cases[] = {
        {"hw.module", "HW.MODULE", "MODULE"}, {"MODULE", "MODULE", "MODULE"}, {"a.b.c", "A.B.C", "B.C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLObject o(&provider, QString::fromLatin1(c.name));
        EXPECT_EQ(o.GetXMLClassName(false), QString::fromLatin1(c.full));
        EXPECT_EQ(o.GetXMLClassName(true), QString::fromLatin1(c.plain));
    }
}

TEST_F(XMLDefined, HandlersRunOnInitAndChange)
{
    TProvider own;
    TXMLClassDef& cls = own.defs[QStringLiteral("HW.H")];
    AddGroup(cls, 0, "BASE", 0,
             {{"A", PD::VT_UI1, 1, 0, "", "", 0, 0, 0, "A=5", "B=A"}, {"B", PD::VT_UI1, 2, 1}});
    TXMLObject o(&own, QStringLiteral("HW.H"));
    // The init handler has run by the time the constructor returns. Its text lacks the "SET "
    // prefix, so it is recorded and changes no value.
    EXPECT_EQ(o.handled, QStringList{"A:3:A=5"});
    o.SetPropUInt8(QStringLiteral("A"), 2);
    EXPECT_EQ(o.handled, (QStringList{"A:3:A=5", "A:2:B=A"}));
    o.SetPropUInt8(QStringLiteral("B"), 2); // no texts: nothing to run
    EXPECT_EQ(o.handled.size(), 2);
}

TEST_F(XMLDefined, ArrayElements)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    EXPECT_EQ(o.GetXMLGroupElemName(5), QStringLiteral("SLOT"));
    EXPECT_EQ(o.GetXMLGroupElemName(3), QString());
    // Returns the number of elements, which are SLOT0 and SLOT1.
    EXPECT_EQ(o.CreateXMLArrayElements(5, 2), 2);
    EXPECT_EQ(o.CreateXMLArrayElements(3, 2), -1); // no array group
    // An empty name lets the group choose: the element name followed by the next number, here
    // SLOT2 after SLOT0 and SLOT1.
    IQuorProperty* added = o.AddXMLArrayElement(5, QString());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), QStringLiteral("SLOT2"));
    EXPECT_EQ(added->GetOrder(), 2);
    EXPECT_EQ(o.CountProperties(QStringLiteral("SLOTS")), 3);
    EXPECT_TRUE(o.DeleteXMLArrayElement(5, QStringLiteral("SLOT0")));
    // FLAGS exists, but in a group that is no array, so it must not be removable this way.
    EXPECT_FALSE(o.DeleteXMLArrayElement(3, QStringLiteral("FLAGS")));
    EXPECT_EQ(o.CountProperties(QStringLiteral("SLOTS")), 2);
}

TEST_F(XMLDefined, StreamsGroupByGroupAndReadsBack)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    // Each value differs from its default, so a property that was skipped on the way shows up in
    // the comparison. SECRET gets 99 for the opposite reason: it must not arrive.
    o.number = 77;
    o.SetPropUInt8(QStringLiteral("MODE"), 1);
    o.SetPropUInt16(QStringLiteral("GAIN"), 0x1234);
    o.SetPropUInt8(QStringLiteral("LEVEL"), 7);
    o.SetPropUInt8(QStringLiteral("PHASE"), 1);
    o.SetPropUInt32(QStringLiteral("SECRET"), 99);
    o.CreateXMLArrayElements(5, 3);
    for (int i = 0; i < 3; ++i)
        o.SetPropUInt16(QStringLiteral("SLOT%1").arg(i), quint16(100 + i));

    const QByteArray bytes = WriteXML(&o);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    const QDomElement root = doc.documentElement().firstChildElement(QStringLiteral("OBJ"));
    QStringList blocks;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        blocks << e.tagName();
    // Group 7 is not streamed; each streamed group is a block with its ID.
    EXPECT_EQ(blocks, (QStringList{"BlockInfo", "Values", "HEAD", "EXTRA", "SLOTS"}));
    const QDomElement extra = root.firstChildElement(QStringLiteral("EXTRA"));
    EXPECT_EQ(
        extra.firstChildElement(QStringLiteral("BlockInfo")).firstChildElement(QStringLiteral("ID")).text(),
        QStringLiteral("0x00000003"));
    // XML shows values in hex at the width of their type: two digits for the one-byte LEVEL, four
    // for the two-byte GAIN, which stands in the Values block with the rest of group 0.
    EXPECT_EQ(extra.firstChildElement(QStringLiteral("LEVEL")).text(), QStringLiteral("0x07"));
    EXPECT_EQ(
        root.firstChildElement(QStringLiteral("Values")).firstChildElement(QStringLiteral("GAIN")).text(),
        QStringLiteral("0x1234"));

    for (const int format : kFormats) {
        SCOPED_TRACE(format);
        TXMLObject back(&provider, QStringLiteral("HW.CHANNEL"));
        EXPECT_LT(ReadIn(format, WriteIn(format, &o), &back), iosError);
        EXPECT_EQ(back.number, 77u);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("MODE")), 1);
        EXPECT_EQ(back.GetPropUInt16(QStringLiteral("GAIN")), 0x1234);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("LEVEL")), 7); // made when MODE was read
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("PHASE")), 1);
        // PHASE is bit 1 of FLAGS, so its value 1 travels as a 2 in the storage property.
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("FLAGS")), 2);
        EXPECT_EQ(back.GetPropUInt32(QStringLiteral("SECRET")), 0u);
        // Three element values: three elements; the fourth made for the next read is gone again.
        EXPECT_EQ(back.CountProperties(QStringLiteral("SLOTS")), 3);
        EXPECT_EQ(back.GetPropUInt16(QStringLiteral("SLOT2")), 102);
        EXPECT_FALSE(back.HasProperty(QStringLiteral("SLOT3"), false));
    }
}

// A walk hands the stored properties of every group to a filter that uses them; a filter that
// has no use for them gets none, unless the trace that names each one is wanted.
TEST_F(XMLDefined, PropertiesGoOnlyToAFilterThatUsesThemOrWhileTraced)
{
    // A writing pass that notes the name of each property handed to it and stores nothing. Only
    // the filter kind differs between the two variants, so any difference in what is visited comes
    // from that.
    class TRecordingPass final : public TBlockFilterBase
    {
    public:
        // Of the reference pass's kind, or a pass of its own.
        explicit TRecordingPass(bool ignores) : TBlockFilterBase(static_cast<QIODevice*>(nullptr), 0, nullptr)
        {
            m_mode = bfmWrite;
            m_filterKind = ignores ? bfkRefSystem : bfkPass;
        }
        qint16 Write(TBFName, IBlockObject* object) override { return object->DoIOObject(this); }
        qint16 DoIOProperty(IQuorProperty* property) override
        {
            visited << property->GetName();
            return m_ioState;
        }
        void BeginSubBlock(TBlockFilter*& sub, TBFName, quint32&, quint32&, bool, qint32, bool) override
        {
            // Makes the pass its own sub-filter, so properties from nested blocks are collected in
            // the same list, in the order of the walk.
            sub = this;
        }
        qint32 EndSubBlock(TBlockFilter*& sub, quint32) override { return EndPassSubBlock(sub); }
        QStringList visited;
    };

    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    o.SetPropUInt8(QStringLiteral("MODE"), 1);
    // The base group from the carrier's values block, then the streamed groups in ID order;
    // bit fields travel in their storage property.
    const QStringList stored{"MODE", "GAIN", "TYPE", "FLAGS", "LEVEL"};
    for (const bool ignores : {false, true}) {
        for (const bool traced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ignores " << ignores << " traced " << traced);
            // Tracing lasts as long as the recorder exists. The optional lets one turn run with it
            // and the next without, and ends it with the turn.
            std::optional<TraceRecorder> trace;
            if (traced)
                trace.emplace();
            TRecordingPass pass(ignores);
            pass.Write(u"OBJ", &o);
            // Of the four combinations only one visits nothing: a pass that ignores properties
            // while no trace runs. The other three get all five names.
            EXPECT_EQ(pass.visited, ignores && !traced ? QStringList() : stored);
            if (traced) {
                int named = 0;
                for (const auto& line : trace->lines)
                    named += line.second.startsWith(QStringLiteral("XMLDEFINED Write Property(")) ? 1 : 0;
                EXPECT_EQ(named, stored.size());
            }
        }
    }
}

// The reference pass answers for a property list as a loop over it would, each property
// answering the pass's state: the state once there is a property, else 0.
TEST_F(XMLDefined, ReferencePassAnswersForPropertiesAsItsLoopWould)
{
    TXMLObject withProperties(&provider, QStringLiteral("HW.CHANNEL"));
    // HW.NONE has no definition, so this is a property manager with an empty set, a different case
    // from having no manager at all.
    TXMLObject without(&provider, QStringLiteral("HW.NONE"));
    ASSERT_GT(withProperties.GetPropertyCount(), 0);
    ASSERT_EQ(without.GetPropertyCount(), 0);
    struct TCase
    {
        IQuorPropertyManager* owner;
        qint16 state;
        qint16 answer;
    };
    // An earlier failure in the pass is reported only when there is a property to report it: with
    // iosValidationFailed set, a null manager and an empty one still answer iosOk, and only the
    // filled one answers with the failure.
    const TCase cases[] = {
        {nullptr, iosOk, iosOk},           {&without, iosOk, iosOk},
        {&withProperties, iosOk, iosOk},   {nullptr, iosValidationFailed, iosOk},
        {&without, iosValidationFailed, iosOk},
        {&withProperties, iosValidationFailed, iosValidationFailed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "properties " << (c.owner ? c.owner->GetPropertyCount() : -1)
                                        << " state " << c.state);
        TBlockFilterRefSystem pass(0x10, 1);
        EXPECT_TRUE(TBlockFilterRefSystem::IgnoresProperties(&pass));
        if (c.state != iosOk)
            pass.SetIOState(c.state);
        EXPECT_EQ(pass.DoIOProperties(c.owner), c.answer);
        // The qualified name bypasses the override and runs the general implementation on the same
        // pass. Both have to agree in every case, or skipping the properties would change the
        // outcome of a walk.
        EXPECT_EQ(pass.TBlockFilterBase::DoIOProperties(c.owner), c.answer);
    }
}

// A compressed object's groups are looked for in its inflated content, which
// starts with the first child block and has no header of its own.
TEST_F(XMLDefined, GroupsOfACompressedObjectReadBack)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    // Option 0x02 makes the object's block compressed. It is set before writing; the objects read
    // into are left with their default options.
    o.SetBlockOptions(0x02);
    o.number = 5;
    o.SetPropUInt8(QStringLiteral("MODE"), 1);
    o.SetPropUInt8(QStringLiteral("LEVEL"), 9);
    o.SetPropUInt8(QStringLiteral("PHASE"), 1);
    // Only the binary kinds are tried here, not the XML entry of kFormats.
    for (const int format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = WriteIn(format, &o);
        TXMLObject back(&provider, QStringLiteral("HW.CHANNEL"));
        EXPECT_LT(ReadIn(format, bytes, &back), iosError);
        EXPECT_EQ(back.number, 5u);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("MODE")), 1);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("LEVEL")), 9);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("PHASE")), 1);
    }
}

TEST_F(XMLDefined, ReadingAClassChangeRebuildsAndReadsTheRemainingGroups)
{
    TXMLObject other(&provider, QStringLiteral("HW.OTHER"));
    // Agrees with the class the object already has. The value matters for the reader, which starts
    // as HW.CHANNEL and switches when it reads TYPE 1.
    other.SetPropUInt8(QStringLiteral("TYPE"), 1);
    EXPECT_EQ(other.GetXMLClassName(false), QStringLiteral("HW.OTHER"));
    other.SetPropUInt32(QStringLiteral("COLOR"), 0xABCDEF);
    other.SetPropUInt8(QStringLiteral("LEVEL"), 5);
    for (const int format : kFormats) {
        SCOPED_TRACE(format);
        TXMLObject back(&provider, QStringLiteral("HW.CHANNEL"));
        EXPECT_LT(ReadIn(format, WriteIn(format, &other), &back), iosError);
        // The blocks come in ID order, so HEAD with TYPE precedes EXTRA and COLORS. The switch to
        // HW.OTHER is therefore done before LEVEL and COLOR are read, and COLOR, unknown to
        // HW.CHANNEL, finds its property.
        EXPECT_EQ(back.GetXMLClassName(false), QStringLiteral("HW.OTHER"));
        EXPECT_EQ(back.GetPropUInt32(QStringLiteral("COLOR")), 0xABCDEFu);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("LEVEL")), 5);
        EXPECT_FALSE(back.HasProperty(QStringLiteral("FLAGS"), false));
    }
}

TEST_F(XMLDefined, GroupWithTheIDOfACarrierBlockIsRefusedWhenTheDefinitionIsLoaded)
{
    // Has to exist before the object, since the definition is loaded, and the group refused,
    // inside the object's constructor.
    TraceRecorder recorder;
    TXMLObject o(&provider, QStringLiteral("HW.CLASH"));
    ASSERT_FALSE(recorder.lines.isEmpty());
    EXPECT_EQ(recorder.lines.front().second,
              QStringLiteral("XMLDefd: group 'HEAD' of 'HW.CLASH' has the ID 1 of a block of its carrier; the group "
                             "is left out"));
    // With the group left out there is no TYPE either, so ReloadXMLClass has nothing to choose by
    // and falls back to the base class.
    EXPECT_FALSE(o.HasProperty(QStringLiteral("TYPE"), false));
    EXPECT_EQ(o.FindXMLGroup(1), nullptr);
    o.number = 5;
    o.SetPropUInt8(QStringLiteral("MODE"), 2);
    o.SetPropUInt8(QStringLiteral("LEVEL"), 9);
    // The rest of the class streams and reads back in every format.
    for (const int format : kFormats) {
        SCOPED_TRACE(format);
        TXMLObject back(&provider, QStringLiteral("HW.CLASH"));
        EXPECT_LT(ReadIn(format, WriteIn(format, &o), &back), iosError);
        EXPECT_EQ(back.number, 5u);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("MODE")), 2);
        EXPECT_EQ(back.GetPropUInt8(QStringLiteral("LEVEL")), 9);
    }
    // Another class of the same object has nothing refused.
    o.SetXMLClassName(QStringLiteral("HW.CHANNEL"));
    // HW.CHANNEL has its HEAD under ID 2, which is free. The refusal belongs to the definition
    // that was loaded and must not stick to the object or to the name HEAD.
    EXPECT_NE(o.FindXMLGroup(2), nullptr);
    EXPECT_TRUE(o.HasProperty(QStringLiteral("TYPE"), false));
}

TEST_F(XMLDefined, BeforeChangeHandlerThatDropsItsOwnPropertyEndsTheChange)
{
    TXMLObject o(&provider, QStringLiteral("HW.DROP"));
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("MODE"), 1), 1);
    ASSERT_TRUE(o.HasProperty(QStringLiteral("LEVEL"), false));
    // The handler sets MODE to 0; the rebuild leaves LEVEL out while its own change runs.
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("LEVEL"), 4), 0);
    EXPECT_FALSE(o.HasProperty(QStringLiteral("LEVEL"), false));
    EXPECT_EQ(o.GetPropUInt8(QStringLiteral("MODE")), 0);
    EXPECT_TRUE(o.handled.contains(QStringLiteral("LEVEL:1:SET MODE=0")));
    // The set goes on working: LEVEL comes back with its condition.
    EXPECT_EQ(o.SetPropUInt8(QStringLiteral("MODE"), 1), 1);
    EXPECT_TRUE(o.HasProperty(QStringLiteral("LEVEL"), false));
}

TEST_F(XMLDefined, ReadValueThatDropsItsOwnPropertyEndsTheRead)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    o.SetPropUInt16(QStringLiteral("GAIN"), 321);
    // Stored without events, so the writer keeps its class.
    PD bare((unsigned char)2);
    bare.SetFlag(PD::pdNoEvents, true);
    ASSERT_EQ(o.SetPropertyValue(QStringLiteral("TYPE"), bare), 1);
    for (const int format : kFormats) {
        SCOPED_TRACE(format);
        TXMLObject back(&provider, QStringLiteral("HW.CHANNEL"));
        // Reading TYPE switches the class to one without TYPE while TYPE's read handler runs.
        EXPECT_LT(ReadIn(format, WriteIn(format, &o), &back), iosError);
        EXPECT_EQ(back.GetXMLClassName(false), QStringLiteral("HW.BARE"));
        EXPECT_FALSE(back.HasProperty(QStringLiteral("TYPE"), false));
        EXPECT_EQ(back.GetPropUInt16(QStringLiteral("GAIN")), 321);
    }
}

TEST_F(XMLDefined, DataBlockCarriesTheClassNameAndClearsTheCacheOnRead)
{
    TXMLObject o(&provider, QStringLiteral("HW.CHANNEL"));
    TQuorXMLDefdData* data = o.GetXMLDefdData();
    EXPECT_EQ(data->GetID(), 0xFFFFu);
    EXPECT_EQ(data->GetParent(), nullptr);
    const QByteArray bytes = WriteXML(data);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    EXPECT_EQ(doc.documentElement()
                  .firstChildElement(QStringLiteral("OBJ"))
                  .firstChildElement(QStringLiteral("Values"))
                  .firstChildElement(QStringLiteral("ClassDefName"))
                  .text(),
              QStringLiteral("HW.CHANNEL"));
    // Shows that the cache is filled before the read, so that the checks after it prove the
    // clearing. ID 4 was on the other list, and both have to be empty.
    ASSERT_TRUE(data->IsExcluded(3));
    EXPECT_LT(ReadXML(bytes, data), iosError);
    EXPECT_FALSE(data->IsExcluded(3));
    EXPECT_FALSE(data->IsIncluded(4));
    EXPECT_EQ(data->GetClassDefName(), QStringLiteral("HW.CHANNEL"));
    // The count covers the whole process, so it is 1 only if the objects of earlier tests have
    // released their data.
    EXPECT_EQ(TQuorXMLDefined::InstanceCount(), 1);
}

TEST_F(XMLDefined, DataBlockNamesTheClassOfAnXMLDefinedObjectHeldInAProperty)
{
    TXMLObject held(&provider, QStringLiteral("HW.OTHER"));
    // Adds an ordinary property, outside the XML definition, whose value refers to another object.
    // It can be created only after the base constructor has built the XML-defined set.
    struct THolder : TXMLObject
    {
        THolder(TProvider* p, IQuorClass* object) : TXMLObject(p, QStringLiteral("HW.CHANNEL"))
        {
            TQuorPropertyInfoTypesEx set[] = {
                {QStringLiteral("Held"), ttyp(&TBVarString2::ClassID, TQuorVarParam()), tstor(object),
                 taccDirect(), tpresDefault()},
            };
            CreateProperties(set, 1, FIXED_PROP_GROUP);
        }
        QString GetClassName() const override { return QStringLiteral("THolder"); }
    };
    // XML-defined and usable as a property value at once. Its class name differs from those around
    // it, so the text found later can only stem from this object.
    struct THeld : TXMLObject, IQuorClass
    {
        explicit THeld(TProvider* p)
            : TXMLObject(p, QStringLiteral("HW.OTHER")), IQuorClass(&TBVarString2::ClassID)
        {
        }
        QString GetClassName() const override { return QStringLiteral("TXMLHeld"); }
    } inner(&provider);
    // Declared after the object it refers to, so it is destroyed first.
    THolder holder(&provider, &inner);
    TQuorXMLDefdData* data = holder.GetXMLDefdData();
    const QByteArray bytes = WriteXML(data);
    // Writing as XML has stored the class name of the held object, so the argument "none" does not
    // come back.
    EXPECT_EQ(data->GetPropertyXMLClassType(QStringLiteral("none")), QStringLiteral("TXMLHeld"));
    EXPECT_TRUE(bytes.size() > 0);
    // Other filters leave the text alone.
    data->SetPropertyXMLClassType(QStringLiteral("kept"));
    TQuorMemoryStream stream;
    TBinaryFilter binary(&stream, bffNoStreamHeader, nullptr);
    binary.Write(u"OBJ", data);
    EXPECT_EQ(data->GetPropertyXMLClassType(QString()), QStringLiteral("kept"));
}

namespace {

// The properties of one database property definition, below a holder whose properties it
// inherits, as the hardware database keeps them.
class TDefinitionNode : public TBlockObject, public TQuorPropertyManager
{
public:
    // The parent is given to both bases: as the owner in the object tree and as the property
    // manager to inherit from. A property not found here is looked up in the parent, which lets a
    // test change a value through the holder alone.
    explicit TDefinitionNode(IBlockObject* parent) : TBlockObject(parent, 1), TQuorPropertyManager(parent) {}
    qint16 DoIOObject(TBlockFilter*) override { return 0; }

    // Creates the property with its default only; a value is set in a second step by the caller.
    void Add(const QString& name, const ttyp& type)
    {
        TQuorPropertyInfoTypesEx description(name, type, *tstorLocalStored(), taccDirect(), tpresDefault());
        CreateProperty(description, 0, true);
    }
};

// A variable string of up to 20 characters whose definition carries the server's byte limit.
TBaseQuorDataTypeDef* TextType()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    // Registered once per process, so every call returns the same definition and equal types stay
    // comparable across tests.
    if (!broker->GetDataTypeDef(QStringLiteral("XTTEXT20")))
        broker->RegisterDataTypeDef(QStringLiteral("XTTEXT20"), new TQuorVarStringDef(20, vsoUTF8ByteLimit, nullptr));
    return broker->GetDataTypeDef(QStringLiteral("XTTEXT20"));
}

TBaseQuorDataTypeDef* LongTextType()
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (!broker->GetDataTypeDef(QStringLiteral("XTTEXT40")))
        broker->RegisterDataTypeDef(QStringLiteral("XTTEXT40"), new TQuorVarStringDef(40, 0, nullptr));
    return broker->GetDataTypeDef(QStringLiteral("XTTEXT40"));
}

// A string definition with its database properties, the default text given.
struct TStringDefinition
{
    // The holder has to be declared before the node, because members are built in order of
    // declaration and the node takes the holder as its parent. The definition then points at the
    // node inside this struct, so an instance must not be copied or moved; tests pass it by
    // reference.
    explicit TStringDefinition(const QString& text) : node(&holder)
    {
        node.Add(QStringLiteral("Value"), *ttypString4096());
        node.SetPropText(QStringLiteral("Value"), text);
        definition.Name = QStringLiteral("LABEL");
        definition.DataType = TextType();
        definition.PropertyManager = &node;
        definition.UniqueID = 40;
    }

    TDefinitionNode holder{nullptr};
    TDefinitionNode node;
    TXMLPropDef definition;
};

// Type code, default text, maximum length and options of a variable string type.
QList<QString> ParamsOf(const ttyp& type)
{
    QList<QString> params;
    if (!type.ClassInfo || type.ClassInfo->GetParamCount() != 4)
        return params;
    const TQuorVarParam& p = type.ClassInfo->GetParams();
    params << QString::number(type.Type) << p.Get(0).AsText() << QString::number((unsigned int)(p.Get(1)))
           << QString::number((unsigned int)(p.Get(2)));
    return params;
}

} // namespace

TEST_F(XMLDefined, StringTypeOfADefinitionFollowsEveryChangeOfWhatItIsResolvedFrom)
{
    using TChange = std::function<void(TStringDefinition&)>;
    struct Case
    {
        const char* name;
        // Some changes need a starting point of their own: a maximum length can be removed only if
        // it was there when the first type was made.
        TChange before; // ahead of the first type made
        TChange change; // between the first and the second
        bool differs;   // the second type is another than the first
    };
    const auto nothing = [](TStringDefinition&) {};
    const auto addMaxLength = [](TStringDefinition& d) {
        d.node.Add(QStringLiteral("MaxLength"), *ttypInt32());
        d.node.SetPropInt32(QStringLiteral("MaxLength"), 5);
    };
    const Case cases[] = {
        {"nothing changes", nothing, nothing, false},
        {"the default text changes", nothing,
         [](TStringDefinition& d) { d.node.SetPropText(QStringLiteral("Value"), QStringLiteral("Other")); }, true},
        {"a maximum length is added", nothing, addMaxLength, true},
        {"the maximum length goes again", addMaxLength,
         [](TStringDefinition& d) { d.node.DeleteProperty(QStringLiteral("MaxLength")); }, true},
        {"the holder gets an option", nothing,
         [](TStringDefinition& d) {
             // The option goes to the holder only, so the node's own properties stay as they were
             // and the change reaches the type purely by inheritance.
             d.holder.Add(QStringLiteral("FixedSize"), *ttypBool());
             d.holder.SetPropBool(QStringLiteral("FixedSize"), true);
         },
         true},
        {"the revision becomes the server's", nothing,
         [](TStringDefinition&) { SetDataCoreRevision(TDataCoreRevision::Server); }, true},
        {"another data type", nothing, [](TStringDefinition& d) { d.definition.DataType = LongTextType(); }, true},
        {"other database properties", nothing,
         [](TStringDefinition& d) {
             // The node loses its own default text and from then on inherits "Held" from the
             // holder, so the type changes although the same node is asked.
             d.holder.Add(QStringLiteral("Value"), *ttypString4096());
             d.holder.SetPropText(QStringLiteral("Value"), QStringLiteral("Held"));
             d.node.DeleteProperty(QStringLiteral("Value"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringDefinition d(QStringLiteral("Hello"));
        TTestLeaf owner(nullptr);
        c.before(d);
        const QList<QString> first = ParamsOf(d.definition.MakeType(&owner));
        ASSERT_EQ(first.size(), 4);
        // The type built directly from data type, owner and properties is the reference. MakeType
        // has to match it before and after the change, so a result kept from the first call would
        // be noticed whenever one of the inputs has changed.
        EXPECT_EQ(first, ParamsOf(ttyp(d.definition.DataType, &owner, d.definition.PropertyManager)));
        c.change(d);
        const ttyp second = d.definition.MakeType(&owner);
        EXPECT_EQ(ParamsOf(second), ParamsOf(ttyp(d.definition.DataType, &owner, d.definition.PropertyManager)));
        EXPECT_EQ(ParamsOf(second) != first, c.differs);
        // The revision is global state. Setting it back after each case keeps the server's rules
        // out of the following cases and tests.
        SetDataCoreRevision(TDataCoreRevision::Shared);
    }
}

TEST_F(XMLDefined, StringPropertiesOfObjectsOfOneDefinitionStayApart)
{
    // Declared ahead of the provider and the objects, because the label's definition points at the
    // node in here and has to be destroyed before it.
    TStringDefinition d(QStringLiteral("Hello"));
    TProvider own;
    TXMLClassDef& cls = own.defs[QStringLiteral("HW.TEXTS")];
    AddGroup(cls, 0, "BASE", 0, {{"MODE", PD::VT_UI1, 1, 0}});
    // Built by hand because AddGroup knows native number types only and sets no property manager,
    // which is where the default text comes from.
    auto label = std::make_unique<TXMLPropDef>();
    label->Name = d.definition.Name;
    label->DataType = d.definition.DataType;
    label->PropertyManager = d.definition.PropertyManager;
    label->UniqueID = 2;
    label->Index = 1;
    cls.Groups[0]->Props.push_back(std::move(label));
    const QString name = QStringLiteral("LABEL");

    // On the heap, so that each can be destroyed in the middle of the test while the others go on
    // being read.
    auto a = std::make_unique<TXMLObject>(&own, QStringLiteral("HW.TEXTS"));
    auto b = std::make_unique<TXMLObject>(&own, QStringLiteral("HW.TEXTS"));
    EXPECT_EQ(a->GetPropertyText(name, nullptr, QString()), QStringLiteral("Hello"));
    a->SetPropText(name, QStringLiteral("Mine"));
    EXPECT_EQ(b->GetPropertyText(name, nullptr, QString()), QStringLiteral("Hello"));
    // A longer text is cut to the definition's length in each.
    b->SetPropText(name, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(b->GetPropertyText(name, nullptr, QString()), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

    // A new default reaches the objects made after it, not those made before.
    d.node.SetPropText(QStringLiteral("Value"), QStringLiteral("Later"));
    TXMLObject c(&own, QStringLiteral("HW.TEXTS"));
    EXPECT_EQ(c.GetPropertyText(name, nullptr, QString()), QStringLiteral("Later"));
    // Destroying one object must leave the texts of the others intact, which would fail if they
    // shared a type or a value owned by the first.
    a.reset();
    EXPECT_EQ(b->GetPropertyText(name, nullptr, QString()), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    b.reset();
    EXPECT_EQ(c.GetPropertyText(name, nullptr, QString()), QStringLiteral("Later"));
}
