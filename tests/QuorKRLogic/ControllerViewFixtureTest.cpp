// The controller-view fixture itself, on the project tree: an action run by id shows in the
// view's cells and gives the newest undo step its caption; a message shown while a controller
// works is recorded with its text and answered from the scripted answers.
#include "ControllerViewFixture.h"

#include "TCtrlKRProjectTree.h"

#include "TQuorInfoFormatter.h"

#include "IBaseDevice.h"

using namespace krlogictest;
using namespace Krd_ns;

// Every helper of both view forms compiles, used here or not.
template class krlogictest::ControllerViewFixture<TVTFilterableStringTree>;
template class krlogictest::ControllerViewFixture<Quor_ctrls::TQuorGrid>;

namespace {

using ProjectTreeFixture = ControllerViewFixture<>;

TEST_F(ProjectTreeFixture, ActionByIdShowsInTheCellsAndNamesTheUndoStep)
{
    Open<TCtrlKRProjectTree>(active->AsKRO()->AsBO());
    EXPECT_EQ(LastUndoCaption(), QString());
    ASSERT_TRUE(Run(TCtrlKRProjectTree::kActionAddNet));
    EXPECT_TRUE(LastUndoCaption().startsWith(QStringLiteral("Add 61/NH"))) << UndoSteps().toStdString();
    view.expandAll();
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 0), active->AsKRO()->GetDisplayName());
    auto* device = dynamic_cast<IBaseDevice*>(active->GetAllDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    const QStringList below = Column(0, view.model()->index(0, 0));
    EXPECT_TRUE(below.filter(device->AsKRO()->GetDisplayName()).size() == 1) << below.join('|').toStdString();
}

TEST_F(ProjectTreeFixture, MessagesAreRecordedAndAnsweredInOrder)
{
    answers = {7, 6};
    EXPECT_EQ(Quorinfo_ns::QuorInfo().ShowMessageById(0x61020023u, QStringLiteral("YN")), 7);
    EXPECT_EQ(Quorinfo_ns::QuorInfo().ShowMessageById(0x21020025u, QStringLiteral("O")), 6);
    // No answer left: the third is answered 0, as a closed dialog.
    EXPECT_EQ(Quorinfo_ns::QuorInfo().ShowMessageById(0x21020025u, QStringLiteral("O")), 0);
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{0x61020023u, 0x21020025u, 0x21020025u}));
}

} // namespace
