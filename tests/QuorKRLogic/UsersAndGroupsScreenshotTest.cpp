// The users and authorisation groups of a seed project in two tree views side by side: the group
// list with its check boxes follows the selected user. Saved as a picture under an X server.
#include "ControllerViewFixture.h"

#include "TEditControllerAuthGroup.h"
#include "TEditControllerUser.h"

#include "Administration.h"
#include "AuthGroup.h"
#include "DeviceUser.h"
#include "GlobalData.h"

#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IQuorPropertyManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QWidget>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Fills a user list and a group list from a seed project, links them and checks that the group
// check boxes follow the selected user. The fixture's view shows the users; a local tree with its
// own controller shows the groups. The checks run on any machine, and the window is built and
// saved only where a picture can be taken.
class UsersAndGroupsView : public ControllerViewFixture<>
{
};

TEST_F(UsersAndGroupsView, Screenshot)
{
    TAdministration* admin = dynamic_cast<TGlobalData*>(active->GetGlobalData())->GetAdministration();
    ASSERT_NE(admin, nullptr);
    admin->InitAuthGroupLabels();
    SetColumns({QStringLiteral("No"), QStringLiteral("User")});
    TEditControllerUser* users = Open<TEditControllerUser>(admin->GetDeviceUsers()->GetBlockObject());
    const QStringList names{QStringLiteral("Morning host"), QStringLiteral("Producer"), QStringLiteral("Technician")};
    for (int i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(Run(1));
        admin->GetDeviceUsers()->GetKRObject(uint32_t(i))->GetLabelValue()->SetText(names[i]);
    }
    // Group bits are addressed by item ID, so a list index is translated first.
    const auto groupID = [admin](uint32_t index) {
        auto* group = dynamic_cast<IAuthGroup*>(admin->GetAuthGroups()->GetByIndex(index));
        return group->AsItemIDProviding()->GetItemIDProvider()->GetID();
    };
    // The producer belongs to groups 1 and 3 only.
    auto* producer = admin->GetDeviceUsers()->GetKRObject(1);
    auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(
        producer->AsPropertyManager()->GetPropObject(QStringLiteral("AuthGroup"), true));
    ASSERT_NE(bits, nullptr);
    // A new user starts in all groups, so they are cleared before the two wanted bits are set.
    for (uint32_t i = 0; i < admin->GetAuthGroups()->Size(); ++i)
        bits->ClearBit(groupID(i));
    bits->SetBit(groupID(1));
    bits->SetBit(groupID(3));
    users->UpdateObjectsList();
    SelectRows({1});

    // Declared before the controller that uses it, so it is destroyed after it.
    TVTFilterableStringTree groupsView;
    groupsView.setFont(view.font());
    groupsView.Model()->SetColumns({QStringLiteral("No"), QStringLiteral("Group")});
    TQuorEditCtrlBaseInit init;
    init.Control = &groupsView;
    TEditControllerAuthGroup groups(&container, &init);
    TQuorECOptions options = *groups.GetOptions();
    options.insert(TEditControllerAuthGroup::kOptionCheckBoxes);
    groups.SetOptions(options);
    groups.Initialize();
    groups.SetEditMode(cmEdit);
    // From here the group list reads its check states from the users selected in the other list.
    groups.SetContextController(users);
    groups.SetContext(TEditControllerAuthGroup::GroupsOf(active), true, nullptr);
    groups.UpdateObjectsList();

    // The producer in row 1 is in group 1, shown as 2 (ticked), and not in group 2, shown as 0.
    EXPECT_EQ(groups.GetCheckState(admin->GetAuthGroups()->GetKRObject(1)->AsEditObject(), 0), 2);
    EXPECT_EQ(groups.GetCheckState(admin->GetAuthGroups()->GetKRObject(2)->AsEditObject(), 0), 0);
    EXPECT_EQ(groupsView.model()->index(1, 1).data().toString(), QStringLiteral("Access group 1"));

    if (!CanTakePicture())
        return;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Adding a view to the layout makes the window its parent.
    layout->addWidget(&view);
    layout->addWidget(&groupsView);
    window.resize(640, 320);
    window.show();
    QCoreApplication::processEvents();
    // The views show the controllers' selections: the producer, and no group.
    SelectRows({1});
    users->UpdateGUI(true);
    groups.ClearSelection(true);
    groups.UpdateGUI(true);
    // Lets pending updates and painting run before the window is grabbed.
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("users_and_groups.png"));
    EXPECT_TRUE(window.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    // The views belong to the test, not to the window.
    view.setParent(nullptr);
    // A window deletes its children when destroyed. This tree is a local object and the other a
    // fixture member, so both must be detached before `window` goes out of scope.
    groupsView.setParent(nullptr);
}

} // namespace
