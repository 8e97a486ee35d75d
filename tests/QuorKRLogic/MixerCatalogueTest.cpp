// The catalogue of the mixer-side controllers: each kind makes its class through the factory,
// the class reports that kind back (the clipboard re-creates controllers by it) and names its
// elements as the undo captions and placeholders show them.
#include "ControllerViewFixture.h"

#include "KRControllerKinds.h"
#include "TKRCtrlFactory.h"

#include <cstdio>

using namespace krlogictest;

namespace {

using MixerCatalogue = ControllerViewFixture<>;

// Each kind makes a round trip: the factory turns the number into a controller, and the controller
// must report the same number, its class name and its element name. A new kind is covered by
// adding a row to the table.
TEST_F(MixerCatalogue, EachKindMakesItsClassWithItsElementName)
{
    // The element name does not identify a kind: both channel snapshot kinds use "Ch Snapshot
    // Type", so the class name and the kind are compared too.
    const struct
    {
        uint32_t kind;
        const char* className;
        const char* elementName;
    } cases[] = {
        {kCtrlKindFaderChs, "TEditControllerFaderChs", "Fader Channel"},
        {kCtrlKindInputPool, "TEditControllerInputPool", "Input Pool"},
        {kCtrlKindVMixers, "TEditControllerVMixers", "Virtual Mixer"},
        {kCtrlKindMixing, "TEditControllerMixing", "Bus"},
        {kCtrlKindTalkback, "TEditControllerTalkback", "Talkback"},
        {kCtrlKindChAssFCh, "TEditControllerChAssFCh", "Ch Assignment Source"},
        {kCtrlKindChAssFader, "TEditControllerChAssFader", "Ch Assignment Dest"},
        {kCtrlKindPGMRules, "TEditControllerPGMRules", "PGM Routing Rule"},
        {kCtrlKindTimer, "TEditControllerTimer", "Timer"},
        {kCtrlKindMixerRestriction, "TEditControllerMixerRestriction", "Element"},
        {kCtrlKindChSnap, "TEditControllerChSnap", "Ch Snapshot Type"},
        {kCtrlKindChSnapPos, "TEditControllerChSnapPos", "Ch Snapshot Type"},
        {kCtrlKindMxSnap, "TEditControllerMxSnap", "Mx Snapshot"},
        {kCtrlKindChMapping, "TEditControllerChMapping", "Channel Mapping"},
        {kCtrlKindDevice, "TEditControllerDevice", "Device"},
        {kCtrlKindDeviceLinks, "TEditControllerDeviceLinks", "Device Link"},
    };
    for (const auto& c : cases) {
        char kindText[16];
        // The kind as eight hex digits names the failing row in the test output. With the prefix
        // and the closing zero it takes 11 of the 16 characters.
        std::snprintf(kindText, sizeof kindText, "0x%08X", c.kind);
        SCOPED_TRACE(kindText);
        TQuorEditCtrlBaseInit init;
        // The controllers are made for the fixture's view, so each is released before the next one
        // is made for it.
        init.Control = &view;
        IQuorEditController* made = factory.CreateController(&container, c.kind, &init);
        ASSERT_NE(made, nullptr);
        TQuorEditControllerBase* controller = made->GetSelf();
        EXPECT_EQ(controller->GetClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(controller->GetControllerTypeID(), c.kind);
        EXPECT_EQ(controller->GetElementName(), QString::fromLatin1(c.elementName));
        // Released through the same container it was created with; neither made nor controller may
        // be used after this.
        EXPECT_TRUE(factory.ReleaseController(&container, made));
    }
}

// The snapshot and rule lists: the actions each registers, in menu order, and the ids it supports.
TEST_F(MixerCatalogue, SnapshotAndRuleListsRegisterTheirActionsAndSupportTheirSets)
{
    // The order is part of the check, as the vectors are compared element by element: the ids run
    // 1, 7, 5, 3, 4 and not by number.
    const std::vector<TRegisteredAction> listActions{
        {1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), QString()},
        {7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), QString()},
        {5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
        {3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
        {4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")},
    };
    // Registered actions and supported ids are separate lists and neither follows from the other.
    // The timer kind registers no action and still supports four ids, while an id can be
    // registered without being supported.
    const struct
    {
        uint32_t kind;
        std::vector<TRegisteredAction> actions;
        TQuorECActionSet supported;
    } cases[] = {
        {kCtrlKindPGMRules, listActions, {1, 3, 4, 5, 7, 8, 50, 51, 52, 58, 59}},
        {kCtrlKindTimer, {}, {8, 51, 58, 59}},
        {kCtrlKindMixerRestriction, {}, {8, 51, 52, 58, 59}},
        // Cut is offered but not supported: it stays disabled.
        {kCtrlKindChSnap, listActions, {1, 3, 4, 7, 8, 50, 51, 52, 53, 58, 59, 201}},
        {kCtrlKindChSnapPos, {}, {8, 51, 52, 58, 59}},
        {kCtrlKindMxSnap, {}, {8, 51, 52, 58, 59, 201, 226}},
        {kCtrlKindChMapping, {}, {8, 51, 58, 59}},
    };
    for (const auto& c : cases) {
        char kindText[16];
        std::snprintf(kindText, sizeof kindText, "0x%08X", c.kind);
        SCOPED_TRACE(kindText);
        TQuorEditCtrlBaseInit init;
        init.Control = &view;
        IQuorEditController* made = factory.CreateController(&container, c.kind, &init);
        ASSERT_NE(made, nullptr);
        TQuorEditControllerBase* controller = made->GetSelf();
        std::vector<TRegisteredAction> actions;
        // Qt returns the children in the order they were added to their parent, which gives the
        // order of registration. Searching direct children only keeps out actions nested deeper.
        // The portable form of the shortcut reads "Ctrl+X" on every platform, where the native
        // form would vary.
        for (QAction* action : controller->GetActionList()->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            actions.push_back({action->data().toInt(), action->objectName(), action->text(),
                               action->shortcut().toString(QKeySequence::PortableText)});
        EXPECT_EQ(actions, c.actions);
        // Compared as a whole set, so an id too many fails just as a missing one does.
        EXPECT_EQ(controller->SupportedActions(), c.supported);
        EXPECT_TRUE(factory.ReleaseController(&container, made));
    }
}

// An unknown kind must give a null pointer and not some default controller. The upper number lies
// one above 0x01120082, the kind of the Lua trigger table.
TEST_F(MixerCatalogue, KindsOutsideTheRangeMakeNothing)
{
    for (uint32_t kind : {0x01120002u, 0x01120083u}) {
        TQuorEditCtrlBaseInit init;
        // With nothing made there is nothing to release. EXPECT lets the second number be tried
        // even if the first one fails.
        EXPECT_EQ(factory.CreateController(&container, kind, &init), nullptr) << std::hex << kind;
    }
}

} // namespace
