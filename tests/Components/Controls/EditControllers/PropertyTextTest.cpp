/*
 * Checks which property values have a text. Strings do; a number, an unknown name or a null object
 * gives an empty one. The data layer is initialised before the test object is built and ended
 * after the last check.
 */
#include "PropertyText.h"

#include "PropertyTestObject.h"
#include "QuorData.h"

#include <gtest/gtest.h>

using namespace proptest;

TEST(PropertyText, PropertyTextIsTheTextOfStringAndObjectValuesOnly)
{
    InitQuorData();
    TTestObject object;
    object.DeclareStandardSet();
    ASSERT_TRUE(object.SetPropertyValue("Label", PD(QStringLiteral("Desk 1"))));
    // Level holds 7, yet its text must be empty and not "7".
    ASSERT_TRUE(object.SetPropertyValue("Level", PD(quint8(7))));
    struct Case
    {
        const char *name;
        bool typed;
        const char *text;
    };
    const Case cases[] = {
        {"Label", false, "Desk 1"}, {"Label", true, "Desk 1"}, {"Level", false, ""},
        {"Level", true, ""},        {"Nothing", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPropertyText(&object, c.name, c.typed), c.text);
    }
    EXPECT_EQ(GetPropertyText(nullptr, "Label", false), "");
    DeinitQuorData();
}

