/*
 * Checks what the constructor of a project sets up by itself: title, project ID and a single
 * visible history entry.
 */
#include "ProjectFixture.h"

#include "GlobalData.h"

using namespace krtest;

TEST_F(ProjectTest, NewProjectHasTitleIDAndHistory)
{
    // Set before the project is built, since the constructor uses the draws: 0, 1, 2 and 24 count
    // from A and give ABCY.
    draws = {0, 1, 2, 24};
    TKRProject project(nullptr, 2, nullptr);
    EXPECT_EQ(project.GetPropertyText(QStringLiteral("Title"), nullptr, QString()), QStringLiteral("New Project"));
    EXPECT_EQ(project.GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()), QStringLiteral("ABCY"));
    ASSERT_EQ(project.GetHistoryVector().GetCount(), 1u);
    EXPECT_EQ(project.GetHistoryVector().GetItem(0)->GetMessage(), QStringLiteral("Created a new project"));
    EXPECT_FALSE(project.GetHistoryVector().GetItem(0)->IsHidden());
}
