#include "PropertyTestObject.h"

#include "HexNum.h"
#include "IQuorProperty.h"
#include "ListObject.h"
#include "QuorClass.h"
#include "QuorMProperty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace proptest;

namespace {

void addLocal(TQuorPropertyManager& m, const QString& name, ttyp* type, quint16 group = 0)
{
    TQuorPropertyInfoTypesEx d(name, type, tstorLocalStored(), taccDirect(), tpresDefault());
    m.CreateProperty(d, group, true);
}

// A class whose objects are numbers, as the property values of item-ID references are.
struct TNumberObject : IQuorClass, THexNum<unsigned short>
{
    explicit TNumberObject(unsigned short v) : IQuorClass(&EmptyClassID), THexNum<unsigned short>(v) {}
};

// A property that holds a value object supplied by its getter.
struct TValueSource
{
    PD value;
    PD written;
    bool Get(PD& v, const TQuorVarParam&) { v = value; return true; }
    bool Set(PD& v, const TQuorVarParam&) { written = v; return true; }
};

void addSourced(TQuorPropertyManager& m, const QString& name, TValueSource& source, ttyp* type)
{
    TQuorPropertyInfoTypesEx d(name, type, tstorLocal(),
                               tacc(taccfct::Bind(&source, &TValueSource::Get),
                                    taccfct::Bind(&source, &TValueSource::Set)),
                               tpresDefault());
    m.CreateProperty(d, 0, true);
}

// A property that runs a step when it is freed, as a value whose end asks its manager about names.
struct TWatchingProperty : TQuorMProperty
{
    TWatchingProperty(TQuorPropertyManager& manager, TQuorPropertyInfoTypesEx& description,
                      std::function<void()> atEnd)
        : TQuorMProperty(&manager, description), m_atEnd(std::move(atEnd))
    {
    }
    ~TWatchingProperty() override { m_atEnd(); }
    std::function<void()> m_atEnd;
};

void addWatcher(TQuorPropertyManager& m, const QString& name, std::function<void()> atEnd)
{
    TQuorPropertyInfoTypesEx d(name, ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault());
    m.AddProperty(new TWatchingProperty(m, d, std::move(atEnd)));
}

} // namespace

TEST(PropertyManager, DottedNamesAndInheritance)
{
    TTestObject parent;
    addLocal(parent, QStringLiteral("Shared"), ttypUInt16());
    parent.SetPropUInt16(QStringLiteral("Shared"), 300);

    TTestObject child(&parent, 1);
    EXPECT_EQ(child.GetParentManager(), &parent);
    addLocal(child, QStringLiteral("Plain"), ttypUInt8());

    TTestObject inner;
    addLocal(inner, QStringLiteral("Depth"), ttypUInt8());
    inner.SetPropUInt8(QStringLiteral("Depth"), 6);
    TValueSource holder;
    TQuorPropertyInfoTypesEx d(QStringLiteral("Inner"), ttypEditObjectDummy(), tstorLocal(),
                               tacc(taccfct::Bind(&holder, &TValueSource::Get), taccfct{}), tpresDefault());
    child.CreateProperty(d, 0, true);
    // The inner manager as an object value: a class that is a property manager.
    struct TInnerClass : IQuorClass, TQuorPropertyManager
    {
        TInnerClass() : IQuorClass(&EmptyClassID), TQuorPropertyManager(nullptr) {}
    } innerClass;
    addLocal(innerClass, QStringLiteral("Depth"), ttypUInt8());
    innerClass.SetPropUInt8(QStringLiteral("Depth"), 6);
    holder.value = PD(static_cast<IQuorClass*>(&innerClass));

    EXPECT_EQ(child.FindProperty(QStringLiteral("inner.depth"), true),
              innerClass.FindProperty(QStringLiteral("Depth"), false));
    EXPECT_EQ(child.GetPropUInt8(QStringLiteral("Inner.Depth")), 6);
    // The first part holds a plain value: the parent is asked for the whole name.
    EXPECT_EQ(child.FindProperty(QStringLiteral("Plain.Depth"), true), nullptr);
    EXPECT_EQ(child.FindProperty(QStringLiteral("Shared"), false), nullptr);
    EXPECT_NE(child.FindProperty(QStringLiteral("Shared"), true), nullptr);
    EXPECT_TRUE(child.HasProperty(QStringLiteral("shared"), true));

    // Readers search the ancestors, writers only the own set.
    EXPECT_EQ(child.GetPropUInt16(QStringLiteral("Shared")), 300);
    EXPECT_EQ(child.SetPropUInt16(QStringLiteral("Shared"), 5), -1);
    EXPECT_EQ(parent.GetPropUInt16(QStringLiteral("Shared")), 300);
}

TEST(PropertyManager, CreatePropertiesTwiceKeepsOnePerName)
{
    TTestObject o;
    o.DeclareStandardSet();
    o.DeclareStandardSet();
    EXPECT_EQ(o.CountProperties(quint16(0)), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        IQuorProperty* p = o.GetGroupProperty(unsigned(i), quint16(IQuorPropertyManager::pgFixed));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetOrder(), i);
    }
    // A same-named description of another kind is refused.
    TQuorPropertyInfoTypesEx clash(QStringLiteral("LEVEL"), ttypInt32(), tstorLocal(), taccDirect(), tpresDefault());
    EXPECT_EQ(o.CreateProperty(clash, FIXED_PROP_GROUP), nullptr);
}

TEST(PropertyManager, NamesAreTakenTrimmedAndADescriptionWithBlanksFindsItsProperty)
{
    TTestObject m;
    TQuorPropertyInfoTypesEx padded(QStringLiteral("  Gain\t"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                    tpresDefault());
    EXPECT_EQ(padded.Name, QStringLiteral("Gain"));
    IQuorProperty* gain = m.CreateProperty(padded, 0, true);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetName(), QStringLiteral("Gain"));
    EXPECT_EQ(m.FindProperty(QStringLiteral("GAIN"), false), gain);
    // A name given blanks after it was taken is trimmed again for the look-up: one property per name.
    TQuorPropertyInfoTypesEx again(QStringLiteral("Gain"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                   tpresDefault());
    again.Name = QStringLiteral(" gain ");
    EXPECT_EQ(m.CreateProperty(again, 0, true), gain);
    TQuorPropertyInfoTypesEx other(QStringLiteral("Gain Trim"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                   tpresDefault());
    IQuorProperty* trim = m.CreateProperty(other, 0, true);
    ASSERT_NE(trim, nullptr);
    EXPECT_NE(trim, gain);
    EXPECT_EQ(m.GetPropertyCount(), 2);
}

TEST(PropertyManager, GroupsCountsAndViews)
{
    TTestObject o;
    EXPECT_EQ(o.GetGroupID(QString()), 0xFFFF);
    TQuorPropertyInfoTypesEx lost(QStringLiteral("Lost"), ttypUInt8(), tstorLocal(), taccDirect(), tpresDefault());
    EXPECT_EQ(o.CreateProperty(lost, QStringLiteral("Never entered")), nullptr);

    EXPECT_EQ(o.SetGroupID(QStringLiteral("Big"), 7), 7);
    EXPECT_EQ(o.SetGroupID(QStringLiteral("Small"), 8), 8);
    // A group larger than 64 entries is served whole, in order.
    const int big = 70;
    for (int i = 0; i < big; ++i) {
        TQuorPropertyInfoTypesEx d(QStringLiteral("B%1").arg(i), ttypUInt8(), tstorLocal(), taccDirect(), tpresDefault());
        o.CreateProperty(d, QStringLiteral("Big"))->SetOrder(qint16(big - 1 - i));
    }
    addLocal(o, QStringLiteral("S0"), ttypUInt8(), 8);
    EXPECT_EQ(o.CountProperties(QStringLiteral("Big")), big);
    EXPECT_EQ(o.CountProperties(quint16(8)), 1);
    EXPECT_EQ(o.CountProperties(quint16(0)), big + 1);
    for (int i = 0; i < big; ++i) {
        IQuorProperty* p = o.GetGroupProperty(unsigned(i), QStringLiteral("Big"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetName(), QStringLiteral("B%1").arg(big - 1 - i));
    }
    EXPECT_EQ(o.GetGroupProperty(unsigned(big), QStringLiteral("Big")), nullptr);
    // Reordering re-sorts the view.
    o.FindProperty(QStringLiteral("B0"), false)->SetOrder(-2); // 0xFFFE as unsigned: last
    EXPECT_EQ(o.GetGroupProperty(unsigned(big - 1), QStringLiteral("Big"))->GetName(), QStringLiteral("B0"));

    TObjectsList list(nullptr, QStringLiteral("group"));
    o.ListGroupProperties(list, QStringLiteral("Small"));
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("S0"));

    EXPECT_TRUE(o.RemoveGroup(QStringLiteral("Big")));
    EXPECT_FALSE(o.RemoveGroup(QStringLiteral("Big")));
    EXPECT_EQ(o.CountProperties(quint16(0)), 1);
    EXPECT_EQ(o.GetGroupID(QStringLiteral("Big")), 0xFFFF);
}

TEST(PropertyManager, AGroupOfEqualOrdersKeepsTheOrderItsPropertiesWereMadeIn)
{
    // The binary formats stream a group in this order and carry no names: a larger group of
    // unnumbered properties must not come out shuffled by the sort.
    TTestObject o;
    EXPECT_EQ(o.SetGroupID(QStringLiteral("Values"), 1), 1);
    const int count = 40;
    for (int i = 0; i < count; ++i) {
        TQuorPropertyInfoTypesEx d(QStringLiteral("V%1").arg(i), ttypUInt8(), tstorLocal(), taccDirect(),
                                   tpresDefault());
        ASSERT_NE(o.CreateProperty(d, QStringLiteral("Values")), nullptr);
    }
    for (int i = 0; i < count; ++i) {
        IQuorProperty* p = o.GetGroupProperty(unsigned(i), QStringLiteral("Values"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetName(), QStringLiteral("V%1").arg(i));
    }
}

TEST(PropertyManager, CopyValuesAndTexts)
{
    TTestObject source;
    addLocal(source, QStringLiteral("A"), ttypUInt8());
    addLocal(source, QStringLiteral("Flag"), ttypBool());
    source.SetPropUInt8(QStringLiteral("A"), 3);
    source.SetPropBool(QStringLiteral("Flag"), true);

    TTestObject target;
    addLocal(target, QStringLiteral("A"), ttypUInt8());
    addLocal(target, QStringLiteral("Only"), ttypUInt8());
    target.SetPropUInt8(QStringLiteral("Only"), 9);
    EXPECT_EQ(target.CopyValuesFrom(&source), 2);
    EXPECT_EQ(target.GetPropUInt8(QStringLiteral("A")), 3);
    EXPECT_EQ(target.GetPropUInt8(QStringLiteral("Only")), 0); // the source lacks it: int 0

    TObjectsList names(nullptr, QStringLiteral("names"));
    names.Add(TListObject(0, QStringLiteral("A")));
    source.SetPropUInt8(QStringLiteral("A"), 4);
    EXPECT_EQ(target.CopyValuesFrom(&source, names, false), 1);
    EXPECT_EQ(target.GetPropUInt8(QStringLiteral("A")), 4);
    names.Add(TListObject(0, QStringLiteral("Only")));
    EXPECT_EQ(target.CopyValuesFrom(&source, names, true), -1);
    EXPECT_EQ(target.CopyValuesFrom(&source, TObjectsList(), true), 1);

    EXPECT_EQ(source.GetValuesText(), QStringLiteral("VT_UI1 A = 4\n;VT_BOOL Flag = 1\n;"));
}

TEST(PropertyManager, ListsRecursivelyWithPrefix)
{
    TTestObject o;
    o.DeclareStandardSet();
    o.FindProperty(QStringLiteral("Level"), false)->SetTag(77);
    TObjectsList list(nullptr, QStringLiteral("all"));
    list.Add(TListObject(0, QStringLiteral("stale")));
    o.ListProperties(list, true, QString());
    ASSERT_EQ(list.Size(), 6);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("Level"));
    EXPECT_EQ(list[0].GetValue(), 0);  // order
    EXPECT_EQ(list[0].GetData(), 77u); // tag
    EXPECT_EQ(list[5].Caption(), QStringLiteral("Hold"));
    EXPECT_EQ(list[5].GetObject<IQuorProperty>(), o.FindProperty(QStringLiteral("Hold"), false));
}

TEST(PropertyManager, MoveAndDeleteProperties)
{
    TTestObject from;
    TTestObject to;
    addLocal(from, QStringLiteral("A"), ttypUInt8());
    addLocal(from, QStringLiteral("B"), ttypUInt8());
    IQuorProperty* a = from.FindProperty(QStringLiteral("A"), false);
    EXPECT_EQ(MoveProperty(&to, a, FIXED_PROP_GROUP), a);
    EXPECT_EQ(a->GetOwner(), &to);
    EXPECT_EQ(from.FindProperty(QStringLiteral("A"), false), nullptr);
    EXPECT_EQ(to.FindProperty(QStringLiteral("a"), false), a);
    EXPECT_TRUE(from.DeleteProperty(QStringLiteral("B")));
    EXPECT_FALSE(from.DeleteProperty(QStringLiteral("B")));
    EXPECT_EQ(from.CountProperties(quint16(0)), 0);
    EXPECT_EQ(DumpProperties(nullptr, false), QStringLiteral("!!! INVALID property manager!!!"));
    EXPECT_EQ(DumpProperties(&to, false), QStringLiteral("A(0)"));
    EXPECT_TRUE(DumpProperties(&to, true).startsWith(QStringLiteral("HashOrderd properties(1) all-hash(0x")));
}

namespace {

// A property that, when it goes, notes its name and what its manager still lists at that moment.
struct TNotedProperty : TQuorMProperty
{
    TNotedProperty(IQuorPropertyManager* owner, TQuorPropertyInfoTypesEx& description, QStringList& log)
        : TQuorMProperty(owner, description), log(log)
    {
    }
    ~TNotedProperty() override
    {
        IQuorPropertyManager* manager = GetOwner();
        QString entry = GetName() + QStringLiteral(" left=%1").arg(manager->GetPropertyCount());
        if (manager->FindProperty(GetName(), false))
            entry += QStringLiteral(" still-listed");
        if (!next.isEmpty()) {
            IQuorProperty* found = manager->FindProperty(next, false);
            entry += found && found->GetName() == next ? QStringLiteral(" next-found") : QStringLiteral(" next-lost");
        }
        log << entry;
    }
    QStringList& log;
    QString next;
};

TNotedProperty* addNoted(TQuorPropertyManager& m, const QString& name, QStringList& log)
{
    TQuorPropertyInfoTypesEx d(name, ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault());
    auto* property = new TNotedProperty(&m, d, log);
    m.InsertProperty(0, property);
    return property;
}

} // namespace

// A manager going frees its own properties in the order they were added, each one unlisted before it
// goes while the others can still be found by name; one moved away is left to its new manager.
TEST(PropertyManager, ClosingFreesOwnPropertiesInTheirOrderEachUnlistedFirst)
{
    QStringList log;
    auto keeper = std::make_unique<TTestObject>();
    {
        auto object = std::make_unique<TTestObject>();
        // Past the few a scan serves, so that look-ups go through the hash of names.
        constexpr int Count = 20;
        std::vector<TNotedProperty*> made;
        for (int i = 0; i < Count; ++i)
            made.push_back(addNoted(*object, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), log));
        ASSERT_NE(object->FindProperty(QStringLiteral("P19"), false), nullptr);
        // P05 moves to the keeper: the closing object must not free it.
        ASSERT_EQ(MoveProperty(keeper.get(), made[5], FIXED_PROP_GROUP), made[5]);
        for (int i = 0; i + 1 < Count; ++i)
            if (i != 5)
                made[size_t(i)]->next = made[size_t(i + 1 == 5 ? 6 : i + 1)]->GetName();
        object.reset();
    }
    QStringList expected;
    int left = 18;
    for (int i = 0; i < 20; ++i) {
        if (i == 5)
            continue;
        QString entry = QStringLiteral("P%1 left=%2").arg(i, 2, 10, QLatin1Char('0')).arg(left--);
        if (i < 19)
            entry += QStringLiteral(" next-found");
        expected << entry;
    }
    EXPECT_EQ(log, expected);
    log.clear();
    EXPECT_EQ(keeper->FindProperty(QStringLiteral("P05"), false), keeper->GetPropertyAt(0));
    keeper.reset();
    EXPECT_EQ(log, QStringList{QStringLiteral("P05 left=0")});
}

// A manager of many properties finds them through a hash of their names: the answers stay those of
// a scan in the order they were added, whatever came and went since the first look-up.
TEST(PropertyManager, ManyPropertiesAreFoundByNameAsAScanFindsThem)
{
    TTestObject o;
    for (int i = 0; i < 24; ++i)
        addLocal(o, QStringLiteral("Level%1").arg(i), ttypUInt8());
    IQuorProperty* first = o.FindProperty(QStringLiteral("LEVEL7"), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), QStringLiteral("Level7"));
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level"), false), nullptr);
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level70"), false), nullptr);

    // Added after the first look-up: found; a second of the same name: the first still answers.
    addLocal(o, QStringLiteral("Gain"), ttypUInt8());
    EXPECT_NE(o.FindProperty(QStringLiteral("gain"), false), nullptr);
    TQuorPropertyInfoTypesEx twin(QStringLiteral("level7"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                  tpresDefault());
    IQuorProperty* second = o.CreateProperty(twin, 0, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level7"), false), first);
    // The first gone, the second answers; the removed one is never handed out again.
    EXPECT_TRUE(o.DeleteProperty(first));
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level7"), false), second);
    EXPECT_TRUE(o.DeleteProperty(QStringLiteral("LEVEL7")));
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level7"), false), nullptr);
    EXPECT_NE(o.FindProperty(QStringLiteral("Level8"), false), nullptr);

    // A name outside ASCII: the Kelvin sign folds to a plain k, so "kelvin" finds it.
    addLocal(o, QString(QChar(0x212A)) + QStringLiteral("elvin"), ttypUInt8());
    IQuorProperty* kelvin = o.FindProperty(QStringLiteral("kelvin"), false);
    ASSERT_NE(kelvin, nullptr);
    EXPECT_EQ(kelvin->GetName().front(), QChar(0x212A));
    EXPECT_NE(o.FindProperty(QStringLiteral("level23"), false), nullptr);
}

// Names are matched with the case of their letters folded, through the name index of a manager
// of many properties and by a scan in one of few: a name of any length is found in any case, the
// characters next to the letters, which have no case, are not folded, and letters beyond ASCII
// are folded too.
TEST(PropertyManager, ANameOfAnyLengthIsFoundInAnyCaseThroughTheIndexOrAScan)
{
    const QString characters = QStringLiteral("aZ@[`{09_mQz");
    for (int count : {5, 13}) {
        SCOPED_TRACE(count);
        TTestObject o;
        QStringList names;
        for (int length = 14 - count; length <= 13; ++length) {
            QString name;
            for (int i = 0; i < length; ++i)
                name += characters[(i * 7 + length) % characters.size()];
            names << name;
            addLocal(o, name, ttypUInt8());
        }
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            IQuorProperty* property = o.FindProperty(name, false);
            ASSERT_NE(property, nullptr);
            EXPECT_EQ(property->GetName(), name);
            EXPECT_EQ(o.FindProperty(name.toUpper(), false), property);
            EXPECT_EQ(o.FindProperty(name.toLower(), false), property);
            // '@' and '`', '[' and '{' lie 0x20 apart as the cases do, but are different characters.
            QString other = name;
            other.replace(u'@', u'\x01').replace(u'`', u'@').replace(u'\x01', u'`');
            other.replace(u'[', u'\x01').replace(u'{', u'[').replace(u'\x01', u'{');
            if (other != name) {
                EXPECT_EQ(o.FindProperty(other, false), nullptr) << other.toStdString();
            }
        }
    }
    TTestObject o;
    addLocal(o, QStringLiteral("Ärger"), ttypUInt8());
    addLocal(o, QStringLiteral("Pegel"), ttypUInt8());
    IQuorProperty* accented = o.FindProperty(QStringLiteral("Ärger"), false);
    ASSERT_NE(accented, nullptr);
    EXPECT_EQ(o.FindProperty(QStringLiteral("äRGER"), false), accented);
    EXPECT_EQ(o.FindProperty(QStringLiteral("Arger"), false), nullptr);
    EXPECT_EQ(o.FindProperty(QStringLiteral("pEGEL"), false)->GetName(), QStringLiteral("Pegel"));
}

// A look-up through a memo answers what a look-up without one answers at that moment, whatever was
// added, deleted or moved since the memo was filled, and on whichever manager it is used.
TEST(PropertyManager, RememberedLookUpsFollowTheListOfProperties)
{
    using TMemo = TQuorPropertyManager::TOwnPropertyMemo;
    TTestObject o;
    TTestObject other;
    for (int i = 0; i < 12; ++i)
        addLocal(o, QStringLiteral("Level%1").arg(i), ttypUInt8());
    addLocal(other, QStringLiteral("Level3"), ttypUInt8());

    TMemo memo;
    IQuorProperty* first = o.FindProperty(QStringLiteral("Level3"), memo);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level3"), memo), first);
    // The same memo on another manager, and a copy of a filled one: that manager's own property.
    EXPECT_EQ(other.FindProperty(QStringLiteral("Level3"), memo), other.FindProperty(QStringLiteral("Level3"), false));
    TMemo copied = memo;
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level3"), copied), first);
    TMemo copiedToOther = copied;
    EXPECT_EQ(other.FindProperty(QStringLiteral("Level3"), copiedToOther),
              other.FindProperty(QStringLiteral("Level3"), false));

    // A second of the name, then the first deleted: the second answers, the deleted one never again.
    TQuorPropertyInfoTypesEx twin(QStringLiteral("LEVEL3"), ttypUInt8(), tstorLocalStored(), taccDirect(),
                                  tpresDefault());
    IQuorProperty* second = o.CreateProperty(twin, 0, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level3"), memo), first);
    EXPECT_TRUE(o.DeleteProperty(first));
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level3"), memo), second);
    // Moved to another manager: gone from this one.
    EXPECT_EQ(MoveProperty(&other, second, FIXED_PROP_GROUP), second);
    EXPECT_EQ(o.FindProperty(QStringLiteral("Level3"), memo), nullptr);
    // Missing when remembered, added later: found.
    TMemo later;
    EXPECT_EQ(o.FindProperty(QStringLiteral("Gain"), later), nullptr);
    addLocal(o, QStringLiteral("Gain"), ttypUInt8());
    IQuorProperty* gain = o.FindProperty(QStringLiteral("Gain"), later);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain, o.FindProperty(QStringLiteral("gain"), false));
}

// The list's version also moves when a group is entered, renumbered or removed (what a group
// holds is then another set), and stays when a group is given the ID it has.
TEST(PropertyManager, ListVersionFollowsTheGroupsAsWellAsTheProperties)
{
    TTestObject o;
    quint64 version = o.GetListVersion();
    const auto moved = [&] {
        const quint64 now = o.GetListVersion();
        const bool changed = now != version;
        version = now;
        return changed;
    };
    const struct
    {
        const char* step;
        std::function<void()> act;
        bool moves;
    } steps[] = {
        {"entered", [&] { o.SetGroupID(QStringLiteral("Extra"), 3); }, true},
        {"the same ID again", [&] { o.SetGroupID(QStringLiteral("Extra"), 3); }, false},
        {"renumbered", [&] { o.SetGroupID(QStringLiteral("Extra"), 4); }, true},
        {"looked up", [&] { EXPECT_EQ(o.GetGroupID(QStringLiteral("Extra")), 4); }, false},
        {"removed", [&] { EXPECT_TRUE(o.RemoveGroup(QStringLiteral("Extra"))); }, true},
        {"removed when missing", [&] { EXPECT_FALSE(o.RemoveGroup(QStringLiteral("Extra"))); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(moved(), step.moves);
    }
}

// While a manager frees its properties (in the order they were added), a look-up through a memo,
// filled before or during the teardown, answers what a look-up without one answers at that moment.
TEST(PropertyManager, RememberedLookUpsWhileTheManagerIsDestroyedFindOnlyThePropertiesLeft)
{
    using TMemo = TQuorPropertyManager::TOwnPropertyMemo;
    struct TAnswer
    {
        const char* what;
        IQuorProperty* remembered;
        IQuorProperty* plain;
        IQuorProperty* expected;
    };
    std::vector<TAnswer> answers;
    TMemo memo2, memo6, memo9, during;
    IQuorProperty* level6 = nullptr;
    IQuorProperty* level9 = nullptr;
    {
        // Made before the object: its destructor runs the watchers that ask.
        TQuorPropertyManager* manager = nullptr;
        const auto ask = [&](const char* what, const char* name, TMemo& memo, IQuorProperty* expected) {
            const QString text = QString::fromLatin1(name);
            IQuorProperty* remembered = manager->FindProperty(text, memo);
            answers.push_back({what, remembered, manager->FindProperty(text, false), expected});
        };
        TTestObject o;
        manager = &o;
        for (int i = 0; i < 5; ++i)
            addLocal(o, QStringLiteral("Level%1").arg(i), ttypUInt8());
        addWatcher(o, QStringLiteral("WatcherA"), [&] {
            ask("freed before", "Level2", memo2, nullptr);
            ask("listed still", "Level6", memo6, level6);
            ask("filled while freeing", "Level6", during, level6);
        });
        for (int i = 5; i < 8; ++i)
            addLocal(o, QStringLiteral("Level%1").arg(i), ttypUInt8());
        addWatcher(o, QStringLiteral("WatcherB"), [&] {
            ask("filled while freeing, freed since", "Level6", during, nullptr);
            ask("listed to the end", "Level9", memo9, level9);
        });
        for (int i = 8; i < 10; ++i)
            addLocal(o, QStringLiteral("Level%1").arg(i), ttypUInt8());
        ASSERT_NE(o.FindProperty(QStringLiteral("Level2"), memo2), nullptr);
        level6 = o.FindProperty(QStringLiteral("Level6"), memo6);
        level9 = o.FindProperty(QStringLiteral("Level9"), memo9);
        ASSERT_NE(level6, nullptr);
        ASSERT_NE(level9, nullptr);
    }
    ASSERT_EQ(answers.size(), 5u);
    for (const TAnswer& answer : answers) {
        SCOPED_TRACE(answer.what);
        EXPECT_EQ(answer.remembered, answer.plain);
        EXPECT_EQ(answer.remembered, answer.expected);
    }
}

TEST(TypedPropertyAccess, MissingPropertyReadsTheUndefinedValue)
{
    TTestObject o;
    const char16_t* name = u"Nowhere";
    EXPECT_EQ(o.GetPropValue<unsigned char>(name), 255);
    EXPECT_EQ(o.GetPropValue<char>(name), char(-1));
    EXPECT_EQ(o.GetPropValue<unsigned short>(name), 65535);
    EXPECT_EQ(o.GetPropValue<short>(name), -1);
    EXPECT_EQ(o.GetPropValue<int>(name), 2147483647);
    EXPECT_EQ(o.GetPropValue<unsigned int>(name), 2147483647u);
    EXPECT_TRUE(o.GetPropValue<bool>(name));
    EXPECT_EQ(o.GetPropValue<IQuorClass*>(name), nullptr);
    const double d = o.GetPropValue<double>(name);
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    EXPECT_EQ(bits, 0x000000007FFFFFFFull);
    EXPECT_EQ(o.SetPropValue<int>(name, 1), -1);
}

TEST(TypedPropertyAccess, NumberRuleReadsLowBytes)
{
    TTestObject o;
    TValueSource three, minusOne, number;
    three.value = PD(int(300));
    minusOne.value = PD(int(-1));
    TNumberObject hex(300);
    number.value = PD(static_cast<IQuorClass*>(&hex));
    addSourced(o, QStringLiteral("Three"), three, ttypInt32());
    addSourced(o, QStringLiteral("MinusOne"), minusOne, ttypInt32());
    addSourced(o, QStringLiteral("Number"), number, ttypEditObjectDummy());
    EXPECT_EQ(o.GetPropValue<unsigned char>(u"Three"), 44);
    EXPECT_EQ(o.GetPropValue<unsigned short>(u"Three"), 300);
    EXPECT_EQ(o.GetPropValue<unsigned short>(u"MinusOne"), 65535);
    EXPECT_EQ(o.GetPropValue<short>(u"MinusOne"), -1);
    EXPECT_EQ(o.GetPropValue<unsigned char>(u"Number"), 44);
    EXPECT_EQ(o.GetPropValue<IQuorClass*>(u"Number"), &hex);
}

TEST(TypedPropertyAccess, WritersHandOverTypedValues)
{
    TTestObject o;
    TValueSource sink;
    addSourced(o, QStringLiteral("Sink"), sink, ttypEditObjectDummy());
    struct Case {
        const char* name;
        std::function<int()> write;
        quint16 type;
        quint32 low;
    } cases[] = {
        {"unsigned char", [&] { return o.SetPropValue<unsigned char>(u"Sink", 200); }, PD::VT_UI1, 200},
        // Signed values keep their sign when read as 32 bits.
        {"signed char", [&] { return o.SetPropValue<char>(u"Sink", char(-1)); }, PD::VT_I1, 0xFFFFFFFF},
        {"unsigned short", [&] { return o.SetPropValue<unsigned short>(u"Sink", 60000); }, PD::VT_UI2, 60000},
        {"short", [&] { return o.SetPropValue<short>(u"Sink", -2); }, PD::VT_I2, 0xFFFFFFFE},
        {"unsigned int", [&] { return o.SetPropValue<unsigned int>(u"Sink", 7u); }, PD::VT_UI4, 7},
        {"int", [&] { return o.SetPropValue<int>(u"Sink", -7); }, PD::VT_I4, 0xFFFFFFF9},
        {"bool", [&] { return o.SetPropValue<bool>(u"Sink", true); }, PD::VT_BOOL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write(), 1);
        EXPECT_EQ(sink.written.GetType(), c.type);
        EXPECT_EQ((unsigned int)(sink.written), c.low);
    }
    EXPECT_EQ(o.SetPropValue<double>(u"Sink", 2.5), 1);
    EXPECT_EQ(sink.written.GetType(), PD::VT_R8);
    EXPECT_EQ(double(sink.written), 2.5);

    std::u16string text = u"Studio";
    EXPECT_EQ(o.SetPropValue<const char16_t*>(u"Sink", text.c_str()), 1);
    text = u"changed";
    EXPECT_EQ(sink.written.GetType(), PD::VT_LPWSTR);
    EXPECT_EQ(sink.written.AsText(), QStringLiteral("Studio"));
}

namespace {

// A selectable data object: edit object and property manager.
struct TSelectable : TTestObject, TQuorEditObject
{
    QString GetName() const override { return QStringLiteral("sel"); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject*) override {}
};

} // namespace

TEST(PropertyManager, CommonPropertiesOfASelection)
{
    TSelectable a, b, c;
    for (TSelectable* s : {&a, &b, &c})
        s->DeclareStandardSet();
    addLocal(a, QStringLiteral("OnlyA"), ttypUInt8());
    addLocal(b, QStringLiteral("OnlyB"), ttypUInt8());
    // Same name, another type: not common.
    addLocal(a, QStringLiteral("Trim"), ttypUInt8());
    addLocal(b, QStringLiteral("Trim"), ttypInt16());

    TObjectsList none;
    TObjectsList result;
    EXPECT_EQ(GetCommonProperties(none, result), 0u);

    TObjectsList one;
    one.Add(TListObject(static_cast<IQuorEditObject*>(&a)));
    EXPECT_EQ(GetCommonProperties(one, result), a.GetPropertiesHash(1));
    EXPECT_EQ(result.Size(), 8);

    TObjectsList three;
    for (TSelectable* s : {&a, &b, &c})
        three.Add(TListObject(static_cast<IQuorEditObject*>(s)));
    TObjectsList common;
    const quint32 key = GetCommonProperties(three, common);
    QStringList names;
    for (const TListObject& e : common)
        names << e.Caption();
    names.sort();
    EXPECT_EQ(names, QStringList({"Gain", "Hold", "Label", "Level", "Mode", "Mute"}));
    EXPECT_NE(key, 0u);
    // The key depends on the common set only, not on which objects share it.
    TObjectsList again;
    TSelectable d;
    d.DeclareStandardSet();
    TObjectsList pair;
    pair.Add(TListObject(static_cast<IQuorEditObject*>(&c)));
    pair.Add(TListObject(static_cast<IQuorEditObject*>(&d)));
    EXPECT_EQ(GetCommonProperties(pair, again), key);
}

TEST(PropertyManager, ListsPropertiesOfOneClass)
{
    TTestObject o;
    o.DeclareStandardSet();
    TQuorPropertyInfoTypesEx d(QStringLiteral("Name"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault());
    o.CreateProperty(d, 0, true);
    TObjectsList list;
    EXPECT_EQ(ListPropertiesOfClass(&o, list, nullptr), 7);
    EXPECT_EQ(ListPropertiesOfClass(&o, list, &TBVarString2::ClassID), 2); // Label and Name
    EXPECT_EQ(list[0].Caption(), QStringLiteral("Label"));
    EXPECT_EQ(list[1].Caption(), QStringLiteral("Name"));
    EXPECT_EQ(ListPropertiesOfClass(nullptr, list, nullptr), 0);
}

TEST(PropertyManager, SameBorrowingArrayTwiceRenumbersOrders)
{
    TTestObject o;
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("A"), ttypUInt8(), tstorLocal(), taccDirect(), tpresDefault()},
        {QStringLiteral("B"), ttypBool(), tstorLocal(), taccDirect(), tpresDefault()},
    };
    o.CreateProperties(set, 2, FIXED_PROP_GROUP);
    o.FindProperty(QStringLiteral("A"), false)->SetOrder(9);
    o.FindProperty(QStringLiteral("B"), false)->SetOrder(8);
    o.CreateProperties(set, 2, FIXED_PROP_GROUP);
    EXPECT_EQ(o.CountProperties(quint16(0)), 2);
    EXPECT_EQ(o.FindProperty(QStringLiteral("A"), false)->GetOrder(), 0);
    EXPECT_EQ(o.FindProperty(QStringLiteral("B"), false)->GetOrder(), 1);
}
