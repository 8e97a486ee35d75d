// A controller's actions on buttons and menu items: each kind of button shows and triggers the
// action, an image on the button becomes the action's, a speed button with an image shows no
// text, a menu item is replaced by the action keeping its check state and group, and nothing is
// bound without the binder, the action or the control.
#include "ControllerTestSupport.h"

#include "TECActionButtonBinder.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace ectest;

namespace {

// The pixmap is filled, so the icon is not null, while a default QIcon() is. The cases rely on
// that difference to tell whether an image moved to the action.
QIcon RedIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Each test gets a new controller whose one action, id 3 with the text "Copy", adds one to the
// counter when it is triggered. Id 99, used by the tests below, is never registered here.
class ActionBindingTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // The binder is reached through a free function, not through the controller, so it has to
        // be put in place for each test and taken away again in TearDown.
        TECActionButtonBinder::Install();
        c = std::make_unique<TTreeController>();
        c->root = &root;
        action = c->RegisterAction(3, "ECA_COPY", "Copy", [this](QObject*) { ++triggered; },
                                   QKeySequence("Ctrl+C"), "Edit");
    }
    void TearDown() override
    {
        // The controller goes first, while the binder and what the base fixture set up still
        // exist. Emptying the binder afterwards keeps it from leaking into the next test.
        c.reset();
        SetActionButtonBinder({});
        ControllerTest::TearDown();
    }
    std::unique_ptr<TTreeController> c;
    QAction* action = nullptr;
    int triggered = 0;
};

} // namespace

TEST_F(ActionBindingTest, EachButtonKindShowsAndTriggersTheAction)
{
    enum Kind { Tool, Push };
    struct Case {
        const char* name;
        Kind kind;
        bool speed;
        bool withIcon;
        // An empty string marks the cases where the text must be hidden. A push button is compared
        // with it directly, whereas a tool button is checked by its style.
        const char* shownText;
    };
    const Case cases[] = {
        {"tool button", Tool, false, false, "Copy"},
        {"tool button with image", Tool, false, true, "Copy"},
        {"speed tool button", Tool, true, false, "Copy"},
        {"speed tool button with image", Tool, true, true, ""},
        {"push button", Push, false, false, "Copy"},
        {"push button with image", Push, false, true, "Copy"},
        {"speed push button with image", Push, true, true, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The action is shared by all cases, and the one before leaves its image and the text
        // "Copy all" on it. Without this reset the icon check would see the previous button's
        // image.
        action->setIcon(QIcon());
        action->setEnabled(true);
        action->setText("Copy");
        triggered = 0;
        // The button dies at the end of each pass, so a click reaches the action through one
        // button only.
        std::unique_ptr<QAbstractButton> button;
        if (test.kind == Tool)
            button = std::make_unique<QToolButton>();
        else
            button = std::make_unique<QPushButton>("Old");
        // The image has to be on the button before the binding, because it is the binding that
        // hands it to the action.
        if (test.withIcon)
            button->setIcon(RedIcon());
        const bool bound = test.speed ? c->AssignActionToSpeedButton(3, button.get())
                                      : c->AssignActionToButton(3, button.get());
        ASSERT_TRUE(bound);
        button->show();
        // With an image, withIcon is true and the action's icon must not be null; without one, it
        // must still be null.
        EXPECT_EQ(action->icon().isNull(), !test.withIcon);
        if (test.kind == Tool) {
            auto* tool = static_cast<QToolButton*>(button.get());
            EXPECT_EQ(tool->defaultAction(), action);
            // A tool button carries the action's text; a speed button with an image hides it.
            EXPECT_EQ(tool->text(), "Copy");
            // This tests the first character: for "" it is the terminating zero, so only the speed
            // tool button with an image gets here.
            if (!*test.shownText) {
                EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly);
            }
        } else {
            // The button started with "Old", so both "Copy" and the empty text show that the
            // binding replaced it.
            EXPECT_EQ(button->text(), QString(test.shownText));
        }
        QTest::mouseClick(button.get(), Qt::LeftButton);
        EXPECT_EQ(triggered, 1);
        // The button follows the action afterwards.
        action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled());
        // The counter staying at 1 shows that the disabled button swallows the click.
        QTest::mouseClick(button.get(), Qt::LeftButton);
        EXPECT_EQ(triggered, 1);
        action->setEnabled(true);
        action->setText("Copy all");
        // Only the speed push button with an image is left out. The speed tool button is included,
        // since its style hides the text but text() still returns it.
        if (test.kind == Tool || *test.shownText) {
            EXPECT_EQ(button->text(), "Copy all");
        }
    }
}

TEST_F(ActionBindingTest, NothingIsBoundWithoutBinderActionOrButton)
{
    QPushButton button("Old");
    QLabel label("Label");
    EXPECT_FALSE(c->AssignActionToButton(99, &button));
    EXPECT_FALSE(c->AssignActionToSpeedButton(99, &button));
    EXPECT_FALSE(c->AssignActionToButton(3, nullptr));
    EXPECT_FALSE(c->AssignActionToSpeedButton(3, nullptr));
    EXPECT_FALSE(c->AssignActionToButton(3, &label));
    EXPECT_FALSE(c->AssignActionToMenuItem(99, action));
    EXPECT_FALSE(c->AssignActionToMenuItem(3, nullptr));
    // From here the id and the button are both valid, so only the empty binder can be the cause of
    // the refusal.
    SetActionButtonBinder({});
    EXPECT_FALSE(c->AssignActionToButton(3, &button));
    EXPECT_FALSE(c->AssignActionToSpeedButton(3, &button));
    EXPECT_EQ(button.text(), "Old");
    // The click covers all the refused calls above: had one of them connected the button, the
    // counter would no longer be 0.
    button.click();
    EXPECT_EQ(triggered, 0);
}

TEST_F(ActionBindingTest, AMenuItemIsReplacedByTheActionKeepingItsCheckAndGroup)
{
    struct Case {
        const char* name;
        bool checkable;
        bool checked;
        bool grouped;
    };
    const Case cases[] = {
        {"plain item", false, false, false},
        {"checkable item", true, false, false},
        {"checked item in a group", true, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The action starts with the opposite of the item's setting, so the later check can't pass
        // by chance: for the plain item it starts checkable and must end up not checkable.
        action->setCheckable(!test.checkable);
        action->setChecked(false);
        action->setActionGroup(nullptr);
        QMenu menu, other;
        QActionGroup group(nullptr);
        QAction* before = menu.addAction("Before");
        QAction* item = menu.addAction("Item");
        QAction* after = menu.addAction("After");
        // The same item sits in two menus, and the replacement has to happen in both.
        other.addAction(item);
        item->setCheckable(test.checkable);
        item->setChecked(test.checked);
        if (test.grouped)
            item->setActionGroup(&group);
        ASSERT_TRUE(c->AssignActionToMenuItem(3, item));
        // The order matters as much as the content: the action must take the item's place between
        // its neighbours, not go to the end.
        EXPECT_EQ(menu.actions(), (QList<QAction*>{before, action, after}));
        EXPECT_EQ(other.actions(), QList<QAction*>{action});
        EXPECT_EQ(action->isCheckable(), test.checkable);
        EXPECT_EQ(action->isChecked(), test.checked);
        EXPECT_EQ(action->actionGroup(), test.grouped ? &group : nullptr);
        // The item must have left the group, or the group would hold both it and the action.
        EXPECT_EQ(item->actionGroup(), nullptr);
        action->trigger();
        EXPECT_GE(triggered, 1);
        triggered = 0;
        // The group is local to this pass, so the action leaves it before it is destroyed.
        action->setActionGroup(nullptr);
    }
}
