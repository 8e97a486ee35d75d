// The project's font types.
#include "FontInfo.h"
#include "ProjectFixture.h"

#include "ItemIDProvider.h"
#include "ListObject.h"

using namespace krtest;

namespace {

// Inserts fonts at the end of a new project's font list and checks the IDs they receive, their
// type name and the one search property they offer. It then deletes a font and inserts another,
// which must get the freed ID.
class FontInfo : public ProjectTest
{
};

} // namespace

TEST_F(FontInfo, NewFontsTakeTheNextFontTypeID)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec* fonts = project.GetGlobalData()->GetFonts();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->GetID(), 15u);
    auto* first = dynamic_cast<TFontInfo*>(fonts->InsertNew(Bo_ns::BO_END_POS));
    auto* second = dynamic_cast<TFontInfo*>(fonts->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetItemIDProvider()->GetID(), first->GetID());
    EXPECT_GE(first->GetID(), 1u);
    EXPECT_NE(second->GetID(), first->GetID());
    EXPECT_EQ(first->GetTypeName(), QStringLiteral("Font Type"));
    TObjectsList search;
    ASSERT_TRUE(first->GetSearchProperties(search));
    ASSERT_EQ(search.Size(), 1);
    EXPECT_EQ(search.begin()->Caption(), QStringLiteral("Label"));

    // Deleting a font gives its ID back.
    const quint32 id = second->GetID();
    fonts->Delete(second);
    // The ID was copied into id before the delete, so the comparison below doesn't touch second
    // once it has left the list.
    auto* third = dynamic_cast<TFontInfo*>(fonts->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetID(), id);
}
