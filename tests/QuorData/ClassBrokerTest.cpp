/*
 * Drives the broker that GetQuorClassBroker hands out, which maps class IDs to creation functions
 * and type names to definitions. The tests share it when they run in one process, so whatever a
 * test registers is still there for the next one. The fixture takes out only testID; a test that
 * registers another ID removes it itself, while type names and aliases stay. The later tests
 * follow the class info record of a created object and who owns it, and the last one ends and
 * restarts the data core.
 */
#include "BVarString2.h"
#include "QuorVarStringDef.h"
#include "Exception.h"
#include "Password.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorEditObjectDummy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Bo_ns;

namespace {

// These two IDs agree in the first field, 0x11110001, and differ in all the others. The broker
// takes them for the same class, while a comparison of whole IDs must tell them apart.
const TQuorClassID testID{0x11110001, 0x0001, 0x0001, 1, 2, 3, 4, 5, 6, 7, 8};
const TQuorClassID sameFirstField{0x11110001, 0x9999, 0x9999, 9, 9, 9, 9, 9, 9, 9, 9};

// Leaves the class info argument untouched, so the record checks in these tests concern what the
// broker and the object do with it, not this function.
IQuorClass *createDummy(IBlockObject *parent, TQuorClassInfo *&)
{
    return new TQuorEditObjectDummy(parent);
}

// Runs the call and hands back the message of a platform::Exception. A call that raises nothing
// gives a null string, so comparing with an expected text also proves that the call failed. Other
// exception types pass through to the test framework.
QString failureText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::Exception &e) {
        return e.Message();
    }
    return QString();
}

// TearDown runs after tests that never registered testID or have already taken it out, so
// UnregisterClass has to accept an ID it does not hold. As matching goes by the first field, it
// also clears an entry made under sameFirstField.
class ClassBroker : public ::testing::Test
{
protected:
    void SetUp() override { InitQuorData(); }
    void TearDown() override { GetQuorClassBroker()->UnregisterClass(&testID); }
};

} // namespace

// The class IDs and names as the data core's table gives them.
TEST_F(ClassBroker, BuiltInClassesAreRegisteredAndCreatedByID)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    struct Case
    {
        const char *id;
        const char *name;
    } cases[] = {{"{6460D5DC-1094-4C7A-9995-30929CB81510}", "Bo_ns::TObjectTag"},
                 {"{35570782-17B5-4531-A944-F64903816322}", "Bo_ns::TObjectGroup"},
                 {"{710645F4-780E-40BD-B0AC-A88A982115E2}", "Bo_ns::TBVarString2"},
                 {"{49EBDD21-83EE-4943-A86A-5E2E6F8562A7}", "Bo_ns::TItemIDProvider"},
                 {"{E44B3784-321E-4405-990B-C29DA2D65C20}", "Bo_ns::TBlockMsg"},
                 {"{C7AF67BA-1FBE-4920-ACDC-4F76515647BA}", "Bo_ns::TUID"},
                 {"{05234141-C277-4DD7-AE4C-AC43CCC95EEE}", "Bo_ns::TQuorEditObjectDummy"},
                 {"{B92B523D-043B-45B1-9407-BC5A02656FDE}", "Bo_ns::TUIDAuto"},
                 {"{885DBAE8-8A24-4FDB-8849-CDAE080C2FEF}", "Bo_ns::TQuorResultInfo"},
                 {"{36A96391-D43F-4125-96E4-D11F4776BF88}", "Bo_ns::THexUintIDs"},
                 {"{F8C51269-02CF-4A9D-BB87-06A0BDC14B02}", "Bo_ns::TBlockStream"},
                 {"{7E8ED85C-ADD7-429A-B7AF-F2B4C82F7A72}", "Bo_ns::TPassword"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TQuorClassID id(QString::fromLatin1(c.id));
        // Stops here on a missing class, since CreateObject raises an exception for an ID that is
        // not registered.
        ASSERT_TRUE(broker->IsRegistered(&id));
        EXPECT_STREQ(broker->GetClassName(&id), c.name);
        TQuorClassInfo *info = nullptr;
        std::unique_ptr<IQuorClass> object(broker->CreateObject(&id, nullptr, info));
        ASSERT_NE(object, nullptr);
        // Every byte of the class's own ID, not only the field the registry matches on.
        EXPECT_EQ(ClassIDText(object->GetClassInfo()->GetClassID()), QString::fromLatin1(c.id));
    }
}

TEST_F(ClassBroker, RegistrationFailuresRaiseTheirTexts)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    // Has to succeed first: the next registration is refused only because this entry already holds
    // the first field 0x11110001.
    broker->RegisterClass(&testID, &createDummy, "Test::First");
    EXPECT_EQ(failureText([&] { broker->RegisterClass(&sameFirstField, &createDummy, "Test::Second"); }),
              "\n\nQuorClass 'Test::Second' (or class with same GUID) is already registered!\n\n");
    EXPECT_EQ(failureText([&] { broker->RegisterClass(&EmptyClassID, &createDummy, "Test::Empty"); }),
              "\n\nQuorClass 'Test::Empty' is registered with EMPTY-classID!\n\n");
    // A first field not used elsewhere in this test, so the missing creation function is the only
    // reason left to refuse it.
    const TQuorClassID other{0x22220002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(failureText([&] { broker->RegisterClass(&other, nullptr, "Test::NoCreate"); }),
              "\n\nQuorClass 'Test::NoCreate' provides no Create() function!\n\n");
    // Leading zeros and distinct bytes show padding and order in the text: 0x0A0B0C0D keeps its
    // first 0, 0x9A and 0xBC form the fourth group, and the last six bytes form the fifth.
    const TQuorClassID unknown{0x0A0B0C0D, 0x1234, 0x5678, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x02, 0x03, 0x04};
    TQuorClassInfo *info = nullptr;
    EXPECT_EQ(failureText([&] { broker->CreateObject(&unknown, nullptr, info); }),
              "\n\nQuorClass type '{0A0B0C0D-1234-5678-9ABC-DEF001020304}' was never registered!\n\n");
    // The registry matches on the first field only.
    EXPECT_TRUE(broker->IsRegistered(&sameFirstField));
}

namespace {
// Makes another type than createDummy, so a dynamic_cast on the result tells which of the two
// functions the broker called.
IQuorClass *createPassword(IBlockObject *, TQuorClassInfo *&)
{
    return new TPassword();
}
} // namespace

// Objects are made by the registered ID's address and by any other of the same first field, and a
// class taken out by either is gone for both, until it is registered again.
TEST_F(ClassBroker, AClassIsFoundByAnyAddressOfItsIDUntilItIsTakenOut)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    broker->RegisterClass(&testID, &createDummy, "Test::First");
    // Equal in value but at another address, so a look-up that went by the pointer alone would
    // miss it.
    const TQuorClassID copy = testID;
    TQuorClassInfo *info = nullptr;
    for (const TQuorClassID *id : {&testID, &copy, &sameFirstField}) {
        std::unique_ptr<IQuorClass> made(broker->CreateObject(id, nullptr, info));
        EXPECT_NE(dynamic_cast<TQuorEditObjectDummy *>(made.get()), nullptr);
    }
    // Removes the entry made with testID through an ID that shares just its first field.
    broker->UnregisterClass(&sameFirstField);
    EXPECT_FALSE(broker->IsRegistered(&testID));
    for (const TQuorClassID *id : {&testID, &copy}) {
        // Both addresses created objects a moment ago, so an answer remembered from then would
        // show up here. The delete frees the object should a creation succeed after all.
        EXPECT_EQ(failureText([&] { delete broker->CreateObject(id, nullptr, info); }),
                  "\n\nQuorClass type '{11110001-0001-0001-0102-030405060708}' was never registered!\n\n");
    }
    // Registered again by the other address: the first one finds the new creation function.
    broker->RegisterClass(&copy, &createPassword, "Test::Again");
    for (const TQuorClassID *id : {&testID, &copy}) {
        std::unique_ptr<IQuorClass> made(broker->CreateObject(id, nullptr, info));
        EXPECT_NE(dynamic_cast<TPassword *>(made.get()), nullptr);
    }
    EXPECT_STREQ(broker->GetClassName(&testID), "Test::Again");
    broker->UnregisterClass(&copy);

    // A first field of 0 is an ID like any other, but for the empty one.
    const TQuorClassID zeroFirst{0, 0x0001, 0x0002, 1, 1, 1, 1, 1, 1, 1, 1};
    // Accepted although its first field is 0, because the other fields are set; EmptyClassID is
    // refused in the test above.
    broker->RegisterClass(&zeroFirst, &createPassword, "Test::Zero");
    const TQuorClassID zeroCopy = zeroFirst;
    std::unique_ptr<IQuorClass> made(broker->CreateObject(&zeroCopy, nullptr, info));
    EXPECT_NE(dynamic_cast<TPassword *>(made.get()), nullptr);
    // The fixture knows nothing of this ID, so the test has to take it out itself.
    broker->UnregisterClass(&zeroCopy);
    EXPECT_FALSE(broker->IsRegistered(&zeroFirst));
}

TEST_F(ClassBroker, ClassInfoSameAsComparesAllSixteenBytes)
{
    TQuorClassInfo a(&testID), b(&sameFirstField), c(&testID);
    // The broker would treat these two as one class; the records must not.
    EXPECT_FALSE(a.IsSameAs(b));
    EXPECT_TRUE(a.IsSameAs(c));
    TQuorClassInfo withParam(&testID, TQuorVarParam(TQuorPropertyData(1)));
    // The same class ID with one parameter against none: parameters count in the comparison too.
    EXPECT_FALSE(a.IsSameAs(withParam));
}

TEST_F(ClassBroker, TypeNamesIgnoreCaseAndFollowAliases)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    // Made with new and not deleted here, because the broker keeps the pointer after a successful
    // registration.
    auto *def = new TQuorVarStringDef(32, 0, nullptr);
    ASSERT_TRUE(broker->RegisterDataTypeDef("LabelText", def));
    // Can live on the stack because its registration is refused: the name differs from the first
    // only in case, and the broker must not hold on to it.
    TQuorVarStringDef second(16, 0, nullptr);
    EXPECT_FALSE(broker->RegisterDataTypeDef("LABELTEXT", &second));
    broker->RegisterTypeAlias("Name", "labeltext");
    // An alias of an alias, each step ignoring case: caption leads to NAME, that to labeltext, and
    // that to the definition registered as LabelText.
    broker->RegisterTypeAlias("Caption", "NAME");
    EXPECT_EQ(broker->GetDataTypeDef("labelTEXT"), def);
    EXPECT_EQ(broker->GetDataTypeDef("caption"), def);
    EXPECT_EQ(broker->GetDataTypeDef("missing"), nullptr);
    // A cycle of aliases ends the search instead of looping.
    broker->RegisterTypeAlias("LoopA", "LoopB");
    broker->RegisterTypeAlias("LoopB", "LoopA");
    EXPECT_EQ(broker->GetDataTypeDef("LoopA"), nullptr);
}

TEST_F(ClassBroker, TypeNamesBeyondPlainLettersTakeTheTextsOwnUpperCase)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    // The upper case of a sharp s is two letters: a plain-letter look-up alone would miss it.
    auto *sharp = new TQuorVarStringDef(8, 0, nullptr);
    ASSERT_TRUE(broker->RegisterDataTypeDef(QStringLiteral("Stra\u00DFe"), sharp));
    auto *accented = new TQuorVarStringDef(8, 0, nullptr);
    ASSERT_TRUE(broker->RegisterDataTypeDef(QStringLiteral("caf\u00E9"), accented));
    // The target is spelt with ss, so this alias reaches the definition only if both spellings end
    // in the same upper case, STRASSE.
    broker->RegisterTypeAlias(QStringLiteral("Road"), QStringLiteral("strasse"));
    struct Case
    {
        QString name;
        TBaseQuorDataTypeDef *found;
    } cases[] = {
        {QStringLiteral("STRASSE"), sharp},
        {QStringLiteral("strasse"), sharp},
        {QStringLiteral("stra\u00DFe"), sharp},
        {QStringLiteral("road"), sharp},
        {QStringLiteral("CAF\u00C9"), accented},
        {QStringLiteral("caf\u00E9"), accented},
        // Plain letters only: the accented name is not one with a plain e.
        {QStringLiteral("CAFE"), nullptr},
        {QStringLiteral("street"), nullptr},
        {QString(), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A name that is not found, the null string included, gives a null pointer and no
        // exception.
        EXPECT_EQ(broker->GetDataTypeDef(c.name), c.found);
    }
}

TEST_F(ClassBroker, ShareFlagLeavesTheCallersClassInfoAlive)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    // A local record: an object that deleted it would be freeing stack memory. The inner block
    // below destroys the object first, and the parameter is read afterwards to show that the
    // record survived.
    TQuorClassInfo info(&TBVarString2::ClassID, TQuorVarParam(TQuorPropertyData(QStringLiteral("x"))));
    TQuorClassInfo *pointer = &info;
    {
        std::unique_ptr<IQuorClass> object(broker->CreateObject(&TBVarString2::ClassID, nullptr, pointer, true));
        EXPECT_EQ(object->GetClassInfo(), &info);
        EXPECT_TRUE(info.HasFlags(TQuorClassInfo::cifShared));
    }
    EXPECT_EQ(info.GetParams()[0].AsText(), "x");

    // A record another object owns is copied, not taken.
    TBVarString2 owner(nullptr);
    TQuorClassInfo *owned = owner.GetClassInfo();
    std::unique_ptr<IQuorClass> copy(broker->CreateObject(&TBVarString2::ClassID, nullptr, owned, false));
    // Asks the owner for its record again, which also shows that the owner still has one of its
    // own.
    EXPECT_NE(copy->GetClassInfo(), owner.GetClassInfo());
}

// Every way an object comes by a record of its own: the record outlives the object it was copied
// from, carries the same class and parameters, and is freed with its object alone.
TEST_F(ClassBroker, ObjectsKeepRecordsOfTheirOwnApartFromTheirSources)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    const TQuorVarParam params(TQuorPropertyData(QStringLiteral("p")));
    auto original = std::make_unique<TBVarString2>(nullptr);
    original->SetClassInfo(&TBVarString2::ClassID, params);
    // After original.reset() this pointer serves for comparing addresses only and must not be
    // followed.
    TQuorClassInfo *ownedByOriginal = original->GetClassInfo();
    TQuorClassInfo *none = nullptr;

    // The order matters: the checks after the loop pick the entries by index, 0 for the copied
    // object, 1 for the borrowed record and 2 for no record.
    std::vector<std::pair<const char *, std::unique_ptr<IQuorClass>>> made;
    made.emplace_back("copied object", std::make_unique<TBVarString2>(*original));
    made.emplace_back("record of another object", std::unique_ptr<IQuorClass>(broker->CreateObject(
                                                      &TBVarString2::ClassID, nullptr, ownedByOriginal, false)));
    made.emplace_back("no record given", std::unique_ptr<IQuorClass>(
                                             broker->CreateObject(&TBVarString2::ClassID, nullptr, none, false)));
    // The object gets a record of its own, yet the caller's pointer stays null.
    EXPECT_EQ(none, nullptr);
    // Comes after all three objects are made, so their records existed beside the original's and
    // cannot have reused its address. Any record still tied to the original would now be gone when
    // the loop reads it.
    original.reset();
    for (auto &[name, object] : made) {
        SCOPED_TRACE(name);
        TQuorClassInfo *record = object->GetClassInfo();
        EXPECT_NE(record, ownedByOriginal);
        EXPECT_TRUE(record->HasFlags(TQuorClassInfo::cifOwned));
        EXPECT_FALSE(record->HasFlags(TQuorClassInfo::cifShared));
    }
    EXPECT_EQ(*made[0].second->GetClassInfo()->GetClassID(), TBVarString2::ClassID);
    EXPECT_EQ(made[0].second->GetClassInfo()->GetParams()[0].AsText(), "p");
    EXPECT_EQ(made[1].second->GetClassInfo()->GetParams()[0].AsText(), "p");
    EXPECT_EQ(*made[2].second->GetClassInfo()->GetClassID(), TBVarString2::ClassID);

    // A record nobody owns yet is taken over, and freed by the object that took it.
    auto *adopted = new TQuorClassInfo(&TBVarString2::ClassID, params);
    // A second pointer goes into the call, so adopted still names the record for the checks below.
    // The test does not delete it, since the taker owns it from here on.
    TQuorClassInfo *given = adopted;
    std::unique_ptr<IQuorClass> taker(broker->CreateObject(&TBVarString2::ClassID, nullptr, given, false));
    EXPECT_EQ(taker->GetClassInfo(), adopted);
    EXPECT_TRUE(adopted->HasFlags(TQuorClassInfo::cifOwned));

    // Two copies of one object change their records apart.
    TBVarString2 first(nullptr);
    TBVarString2 second(first);
    // Changes the copy only: it goes to one parameter while the first object stays at none.
    second.SetClassInfo(&TBVarString2::ClassID, params);
    EXPECT_EQ(first.GetClassInfo()->GetParamCount(), 0);
    EXPECT_EQ(second.GetClassInfo()->GetParamCount(), 1);
}

TEST_F(ClassBroker, DefineClassInfoRunsTheTypeDefinitionFunction)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    TQuorVarStringDef def(20, vsoBigSize, nullptr);
    TQuorClassInfo info(&TBVarString2::ClassID);
    EXPECT_TRUE(broker->DefineClassInfo(&def, 0, nullptr, &info));
    // The record started without parameters, so all four come from the definition function of the
    // string type.
    EXPECT_EQ(info.GetParamCount(), 4);
    TBaseQuorDataTypeDef unknown(&testID, 3);
    // Must run before testID is registered below, as the missing class is what makes the call
    // fail. Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(failureText([&] { broker->DefineClassInfo(&unknown, 0, nullptr, &info); }).isEmpty());
    broker->RegisterClass(&testID, &createDummy, "Test::First");
    // The same definition now succeeds, although the class was registered with a creation function
    // and a name only.
    EXPECT_TRUE(broker->DefineClassInfo(&unknown, 0, nullptr, &info));
}

TEST_F(ClassBroker, InitTwiceRegistersNothingNewAndDeinitDestroysTheBroker)
{
    TQuorClassBroker *broker = GetQuorClassBroker();
    InitQuorData();
    EXPECT_EQ(GetQuorClassBroker(), broker);
    DeinitQuorData();
    // Has to be asked before the next GetQuorClassBroker call, which would start the data core
    // again. From here on the old broker pointer is dead, and TearDown works on the fresh one.
    EXPECT_FALSE(IsQuorDataInitialised());
    // The next use starts the data core again, with the built-in classes.
    TQuorClassBroker *fresh = GetQuorClassBroker();
    EXPECT_TRUE(IsQuorDataInitialised());
    EXPECT_TRUE(fresh->IsRegistered(&TBVarString2::ClassID));
}
