// The action parameters' native types and the controllers' list-entry class, as the application
// registers them at start-up.
#include "ControlTypes.h"

#include "TEcListObject.h"
#include "TQuorEditCtrlDragObject.h"

#include "BVarString2.h"
#include "IUID.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "QuorData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

using namespace Bo_ns;

namespace {

class ControlTypesTest : public ::testing::Test
{
protected:
    void SetUp() override { InitQuorData(); }
    void TearDown() override { UnregisterControlTypes(); }
};

TEST_F(ControlTypesTest, EveryNativeTypeHasItsNamedDescription)
{
    RegisterControlTypes();
    struct Case
    {
        std::type_index type;
        const char* name;
    } const cases[] = {
        {typeid(IQuorClass*), "QuorClassPtr"},   {typeid(const IQuorClass*), "QuorClassPtr"},
        {typeid(unsigned char), "Byte"},         {typeid(bool), "Bool"},
        {typeid(char), "Char"},                  {typeid(unsigned short), "Word"},
        {typeid(short), "Short"},                {typeid(unsigned int), "UInt"},
        {typeid(int), "Int"},                    {typeid(float), "Float"},
        {typeid(double), "Double"},              {typeid(QString), "String"},
        {typeid(const char16_t*), "String"},     {typeid(char16_t*), "String"},
        {typeid(IUID*), "UID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorPropertyInfoTypesEx* description = FindParamDesc(c.type);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->Name, QLatin1String(c.name));
    }
    EXPECT_EQ(FindParamDesc(typeid(long)), nullptr);
}

TEST_F(ControlTypesTest, NumbersBorrowTheSharedDescriptorsAndObjectsOwnTheirTypes)
{
    RegisterControlTypes();
    TQuorPropertyInfoTypesEx* number = FindParamDesc(typeid(int));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Type, ttypInt32());
    EXPECT_EQ(number->OwnerFlags, 0);
    EXPECT_EQ(FindParamDesc(typeid(bool))->Type, ttypBool());

    // A string is a large variable string of at most 32767 characters.
    TQuorPropertyInfoTypesEx* text = FindParamDesc(typeid(QString));
    ASSERT_TRUE(text->Type->IsObjectType());
    EXPECT_EQ(*text->Type->ClassInfo->GetClassID(), TBVarString2::ClassID);
    EXPECT_NE(text, FindParamDesc(typeid(char16_t*))); // each type has its own copy

    // A class pointer stores through a string value of its own until a parameter binds its object.
    TQuorPropertyInfoTypesEx* pointer = FindParamDesc(typeid(IQuorClass*));
    EXPECT_EQ(pointer->OwnerFlags & (TQuorPropertyInfoTypesEx::piOwnsType | TQuorPropertyInfoTypesEx::piOwnsStorage |
                                     TQuorPropertyInfoTypesEx::piOwnsAccess),
              TQuorPropertyInfoTypesEx::piOwnsType | TQuorPropertyInfoTypesEx::piOwnsStorage |
                  TQuorPropertyInfoTypesEx::piOwnsAccess);
    ASSERT_EQ(pointer->Storage->Kind, tstor::tsObject);
    EXPECT_NE(dynamic_cast<TBVarString2*>(pointer->Storage->Object), nullptr);
    EXPECT_EQ(pointer->Storage->Object, FindParamDesc(typeid(const IQuorClass*))->Storage->Object);
}

TEST_F(ControlTypesTest, ATypeKnownBeforeKeepsItsDescriptionThroughBothCalls)
{
    TQuorPropertyInfoTypesEx earlier(QStringLiteral("Counter"), ttypInt32(), tstorLocal(), taccDirect(),
                                     tpresDefault());
    ASSERT_TRUE(RegisterParamDesc(&earlier, typeid(int)));
    RegisterControlTypes();
    EXPECT_EQ(FindParamDesc(typeid(int)), &earlier);
    EXPECT_EQ(FindParamDesc(typeid(unsigned int))->Name, "UInt");
    UnregisterControlTypes();
    // Only what the registration added goes again.
    EXPECT_EQ(FindParamDesc(typeid(int)), &earlier);
    EXPECT_EQ(FindParamDesc(typeid(unsigned int)), nullptr);
    UnregisterParamDesc(typeid(int));
}

TEST_F(ControlTypesTest, ClassPointerParametersWorkAgainAfterARegistrationCycle)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RegisterControlTypes();
        TQuorEditCtrlDragObject params(nullptr, nullptr);
        EXPECT_TRUE(SetActionParam<IQuorClass*>(&params, "Provider", nullptr));
        EXPECT_EQ(GetActionParam<IQuorClass*>(&params, "Provider"), nullptr);
        EXPECT_TRUE(SetActionParam<QString>(&params, "LabelText", QStringLiteral("Mic 1")));
        EXPECT_EQ(GetActionParamStr(&params, "LabelText"), "Mic 1");
        UnregisterControlTypes();
        EXPECT_EQ(FindParamDesc(typeid(IQuorClass*)), nullptr);
    }
}

TEST_F(ControlTypesTest, TheListObjectClassMakesAnEmptyEntry)
{
    TQuorClassInfo* info = nullptr;
    const TQuorClassID id{0xA7019113, 0xD2E8, 0x46C6, 0x8A, 0xF0, 0x0F, 0x4F, 0x57, 0xE4, 0xD2, 0x00};
    RegisterControlTypes();
    std::unique_ptr<IQuorClass> made(GetQuorClassBroker()->CreateObject(&id, nullptr, info));
    auto* entry = dynamic_cast<Quor_ctrls::TEcListObject*>(made.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetEditObject(), nullptr);
    EXPECT_TRUE(entry->Caption().isEmpty());
    ASSERT_NE(entry->GetClassInfo(), nullptr);
    EXPECT_EQ(*entry->GetClassInfo()->GetClassID(), id);
    made.reset();
    UnregisterControlTypes();
    info = nullptr;
    EXPECT_ANY_THROW(made.reset(GetQuorClassBroker()->CreateObject(&id, nullptr, info)));
}

} // namespace
