/*
 * Builds two item ID definitions over one schema and a native number type definition, then reads
 * each back through its getters. The getters must return the constructor arguments, while the
 * class ID text and the user-defined type code come from the definition class itself.
 */
#include "ItemIDConverter.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorItemIDBitsDef.h"
#include "QuorItemIDDef.h"
#include "QuorNativeTypeDef.h"
#include "QuorPropertyData.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

TEST(ItemIDTypeDefs, DefinitionsCarryTheirSchemaFilterAndCodes)
{
    TObjectIDSchema user(QStringLiteral("User"), 87, 32769, 33024, 0, QStringLiteral("(none)"), 65535,
                         iatNextFree, nullptr, TItemIDConverter::Word());
    TQuorItemIDDef def(&user, TNoFilter::Instance(), 1);
    EXPECT_EQ(ClassIDText(def.GetClassID()), QStringLiteral("{FEA1D340-09B7-44AC-9E39-FCA28534AE28}"));
    EXPECT_EQ(def.GetTypeCode(), TQuorPropertyData::VT_USERDEFINED);
    EXPECT_EQ(def.GetSchema(), &user);
    EXPECT_EQ(def.GetFilter(), TNoFilter::Instance());
    EXPECT_EQ(def.GetFlags(), 1);
    // Reached through the interface, AsTypeDef must give the address of the same object, not of a
    // copy.
    EXPECT_EQ(static_cast<IQuorItemIDDef&>(def).AsTypeDef(), &def);

    TQuorItemIDBitsDef bits(&user, TFilterNoDefault::Instance(), 0, 0);
    EXPECT_EQ(ClassIDText(bits.GetClassID()), QStringLiteral("{F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}"));
    EXPECT_EQ(bits.GetTypeCode(), TQuorPropertyData::VT_USERDEFINED);
    EXPECT_EQ(bits.GetBitBase(), 0u);

    // The limits are the full signed 8-bit range, so the negative minimum must come back with its
    // sign.
    TQuorNativeTypeDef native(TQuorPropertyData::VT_I1, -128, 127, TItemIDConverter::Byte());
    EXPECT_EQ(native.GetTypeCode(), 0x10);
    EXPECT_EQ(native.GetMinimum(), -128);
    EXPECT_EQ(native.GetMaximum(), 127);
    EXPECT_EQ(native.GetConverter(), TItemIDConverter::Byte());
}
