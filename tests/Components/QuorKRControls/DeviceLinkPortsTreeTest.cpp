// The link-source picker over a seed-database project with two numbered devices, each with a MADI
// unit, an interlink unit and a unit that carries no links: the ports tree's levels, records and
// filter read through its view, and the picker frame's buttons and direction choice.
#include "TEditControllerDeviceLinkPortsTree.h"
#include "TQuorPortsFrm.h"

#include "DeviceLinksFixture.h"

#include "TCtrlPortNodeData.h"

#include "TQuorRadioGroup.h"

#include "AudioID.h"
#include "DeviceLink.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "KRProject.h"

#include "BOBaseVector.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Krd_ns;
using Bo_ns::IQuorEditObject;
using TData = TDeviceLinkPortsTreeData;
using TTree = TEditControllerDeviceLinkPortsTree;

// The program's factory for this kind, recording what the picker gives back and in which order.
class TRecordingFactory : public TKRCtrlFactory
{
public:
    // The controller's type ID is read before the base class takes the controller, since it may no
    // longer exist afterwards. A null controller is recorded as "release 0".
    bool ReleaseController(IQuorEC_Container* container, IQuorEditController* made) override
    {
        TQuorEditControllerBase* self = made ? made->GetSelf() : nullptr;
        calls.push_back("release " + std::to_string(self ? self->GetControllerTypeID() : 0));
        return TKRCtrlFactory::ReleaseController(container, made);
    }
    IQuorEC_Container* CreateContainer(QObject* owner) override
    {
        calls.push_back("create container");
        return TKRCtrlFactory::CreateContainer(owner);
    }
    void DeleteContainer(IQuorEC_Container* container) override
    {
        calls.push_back("delete container");
        TKRCtrlFactory::DeleteContainer(container);
    }
    // Names of the calls in the order they came in. It also collects the calls made while a frame
    // is set up, so a test interested in the end of the frame clears it first.
    std::vector<std::string> calls;

protected:
    // Replaces the construction of one kind; any other kind is left to the program's factory.
    TQuorEditControllerBase* ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                 TQuorEditCtrlBaseInit* init) override
    {
        if (kind == kCtrlKindDeviceLinkPortsTree)
            return new TTree(container, init);
        return TKRCtrlFactory::ConstructController(container, kind, init);
    }
};

class DeviceLinkPortsTree : public krlogictest::DeviceLinksFixture
{
protected:
    // The order in which the units are added gives their rows under the device: MADI is row 0 and
    // interlink is row 1. The row paths throughout the tests rely on it.
    void SetUp() override
    {
        DeviceLinksFixture::SetUp();
        // A fatal failure in the base class returns from its own SetUp only. Without this check
        // the code below would go on with devices that may not have been created.
        if (HasFatalFailure())
            return;
        studioMADI = AddSeedUnit(studio, 5, "PT_SEED_MADI_UNIT", QStringLiteral("Studio MADI"));
        studioInterlink =
            AddSeedUnit(studio, 6, "PT_SEED_INTERLINK_UNIT", QStringLiteral("Studio Interlink"));
        remoteMADI = AddSeedUnit(remote, 5, "PT_SEED_MADI_UNIT", QStringLiteral("Remote MADI"));
        remoteInterlink =
            AddSeedUnit(remote, 6, "PT_SEED_INTERLINK_UNIT", QStringLiteral("Remote Interlink"));
        // The unit that carries no links. It exists so that its absence from the tree can be
        // checked.
        remoteBox = AddSeedUnit(remote, 7, "PT_SEED_GPIO_BOX", QStringLiteral("Remote GPIO"));
        ASSERT_TRUE(studioMADI && studioInterlink && remoteMADI && remoteInterlink && remoteBox);
        app.controllerFactory = &pickerFactory;
    }
    void TearDown() override
    {
        // The application holds the bare address of a member of this fixture, so it is taken back
        // before the base class tears down the rest.
        app.controllerFactory = nullptr;
        DeviceLinksFixture::TearDown();
    }

    // The audio ID of the unit's first channel in the given direction. It identifies a port in
    // these tests: links are built from it, and the tree's port records are expected to carry the
    // same value.
    static quint32 PortValue(TIOUnit* unit, bool output)
    {
        return FirstChannel(unit, output)->GetAudioID(0).GetValue();
    }
    // A link from the source unit's outputs to the target unit's inputs, as the links editor adds it.
    bool Link(TIOUnit* source, TIOUnit* target, qint32 type)
    {
        // Without a template the result is false and the link list is not touched. The template
        // stays owned here and is destroyed on return.
        auto link = Template(PortValue(source, true), PortValue(target, false), type);
        return link && links->AddLink(link.get());
    }

    // The tree on the fixture's view over the project, with the filter set before it is filled.
    TTree* OpenTree(const std::function<void(TData&)>& filter = {})
    {
        auto* tree = Open<TTree>(nullptr);
        if (filter)
            filter(tree->GetTreeData());
        // Setting the context is what fills the tree. The link tests therefore add their links
        // before they call OpenTree.
        tree->SetContext(active->AsKRO()->AsBO(), true, nullptr);
        return tree;
    }
    // The rows the view shows, as paths of captions ("Studio/Studio MADI/MADIsub out").
    QStringList Shown(const QModelIndex& parent = {}, const QString& path = {})
    {
        // The view applies the filter after the refresh, from the event loop.
        if (!parent.isValid())
            QCoreApplication::processEvents();
        // Collects the rows depth first, a parent before its children. A hidden row is skipped
        // together with everything below it, whatever the state of those rows.
        QStringList shown;
        for (int row = 0; row < RowCount(parent); ++row) {
            if (view.isRowHidden(row, parent))
                continue;
            // The first level gets no leading slash, so the number of slashes in a path equals the
            // depth of its row.
            const QString here =
                path.isEmpty() ? Cell(row, 0, parent) : path + QLatin1Char('/') + Cell(row, 0, parent);
            shown << here;
            shown << Shown(view.model()->index(row, 0, parent), here);
        }
        return shown;
    }
    static QStringList PortsOf(const QStringList& paths)
    {
        QStringList ports;
        // A port lies on the third level: "Studio/Studio MADI/MADIsub out" has two slashes, while
        // the unit above it has one. This holds as long as no caption contains a slash itself.
        for (const QString& path : paths)
            if (path.count(QLatin1Char('/')) == 2)
                ports << path;
        return ports;
    }
    // The record at the path of row numbers (all rows, hidden or not).
    static IQuorEditObject* ObjectAt(TTree* tree, const std::vector<uint32_t>& rows)
    {
        // Follows the records and not the view, which is how filtered nodes can be reached. The
        // first number picks from the root list and each later one a child of the object found so
        // far. Once a step finds nothing the result stays null, and an empty path gives null too.
        IQuorEditObject* object = nullptr;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == 0) {
                Bo_ns::TObjectsList* root = tree->GetRootObjectList();
                object = root && rows[0] < uint32_t(root->Size()) ? (*root)[int(rows[0])].GetEditObject()
                                                                  : nullptr;
            } else {
                object = object ? tree->GetObject(object, rows[i]) : nullptr;
            }
        }
        return object;
    }
    // For example, {1, 0, 1} is the second device, its first unit and that unit's second port: the
    // input of the remote MADI unit.
    static TCtrlPortNodeData* Node(TTree* tree, const std::vector<uint32_t>& rows)
    {
        return TTree::PortNodeOf(ObjectAt(tree, rows));
    }

    TRecordingFactory pickerFactory;
    // Set in SetUp and not owned by the fixture; the units belong to their devices.
    TIOUnit* studioMADI = nullptr;
    TIOUnit* studioInterlink = nullptr;
    TIOUnit* remoteMADI = nullptr;
    TIOUnit* remoteInterlink = nullptr;
    TIOUnit* remoteBox = nullptr;
};

// ---- the tree ------------------------------------------------------------------------------------

TEST_F(DeviceLinkPortsTree, AtFirstTheDevicesAndTheirLinkUnitsPassButNoPorts)
{
    // Opened without a filter function, so no flag is set and no port is offered.
    auto* tree = OpenTree();
    struct Case
    {
        const char* name;
        std::vector<uint32_t> rows;
        bool visible;
    };
    const Case cases[] = {
        {"device", {0}, true},
        {"second device", {1}, true},
        {"MADI unit", {0, 0}, true},
        {"interlink unit", {1, 1}, true},
        {"MADI output", {0, 0, 0}, false},
        {"MADI input", {1, 0, 1}, false},
        {"interlink input", {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Node(tree, c.rows), nullptr);
        // The question is put to the tree for one node at a time. Devices and units pass here by
        // themselves, although the view later shows none of them for want of a visible port.
        EXPECT_EQ(tree->IsObjectVisible(Node(tree, c.rows)), c.visible);
    }
    // All levels are listed; the unit without links has no node at all.
    EXPECT_EQ(Column(0), (QStringList{"Studio", "Remote"}));
    const QModelIndex remoteRow = view.model()->index(1, 0);
    EXPECT_EQ(Column(0, remoteRow), (QStringList{"Remote MADI", "Remote Interlink"}));
    EXPECT_EQ(Column(0, view.model()->index(0, 0, remoteRow)), (QStringList{"MADIsub out", "MADIsub in"}));
    EXPECT_EQ(Column(0, view.model()->index(1, 0, remoteRow)),
              (QStringList{"Interlink out", "Interlink in"}));
    // The view keeps a branch only while something below it passes: nothing is shown.
    EXPECT_EQ(Shown(), QStringList{});

    // The device the link is sought for is left out.
    tree->GetTreeData().OwnDevice = 10;
    // The remote device has number 10 and the studio 9, so only the second device is held back.
    // The field is changed on the open tree and the answer follows without a refill.
    EXPECT_TRUE(tree->IsObjectVisible(Node(tree, {0})));
    EXPECT_FALSE(tree->IsObjectVisible(Node(tree, {1})));
    // Its ports are left out even where its node is not asked about.
    tree->GetTreeData().Flags = TData::dlpfShowSources;
    // Both nodes are MADI outputs and differ only in their device, so the different answers must
    // come from the device number.
    EXPECT_FALSE(tree->IsObjectVisible(Node(tree, {1, 0, 0})));
    EXPECT_TRUE(tree->IsObjectVisible(Node(tree, {0, 0, 0})));
}

TEST_F(DeviceLinkPortsTree, EachLevelsRecordsCarryKindObjectAndAudioID)
{
    auto* tree = OpenTree();
    struct Case
    {
        const char* name;
        std::vector<uint32_t> rows;
        // Devices carry 100 and units 101, while a port carries the number of its link kind: 2 for
        // MADI and 3 for interlink. The filter compares that number with the kind of the reference
        // port.
        quint32 kind;
        // Ports have no object of their own; they are told apart by their audio ID.
        IQuorEditObject* object;
        quint32 audioID; // 0: only the device byte is checked
        // Devices and ports carry the device number in their audio ID. Unit nodes leave it at 0.
        quint32 device;
        const char* caption;
    };
    const Case cases[] = {
        {"device", {0}, 100, studio->AsKRO()->AsEditObject(), 0, 9, "Studio"},
        {"second device", {1}, 100, remote->AsKRO()->AsEditObject(), 0, 10, "Remote"},
        {"MADI unit", {0, 0}, 101, studioMADI->AsEditObject(), 0, 0, "Studio MADI"},
        {"interlink unit", {1, 1}, 101, remoteInterlink->AsEditObject(), 0, 0, "Remote Interlink"},
        {"MADI output", {0, 0, 0}, 2, nullptr, PortValue(studioMADI, true), 9, "MADIsub out"},
        {"MADI input", {0, 0, 1}, 2, nullptr, PortValue(studioMADI, false), 9, "MADIsub in"},
        {"interlink output", {1, 1, 0}, 3, nullptr, PortValue(remoteInterlink, true), 10, "Interlink out"},
        {"interlink input", {1, 1, 1}, 3, nullptr, PortValue(remoteInterlink, false), 10, "Interlink in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCtrlPortNodeData* node = Node(tree, c.rows);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Kind, c.kind);
        EXPECT_EQ(node->GetObject(), c.object);
        EXPECT_EQ(node->Caption, QLatin1String(c.caption));
        EXPECT_EQ(tree->GetCellText(node, 0), QLatin1String(c.caption));
        EXPECT_EQ(node->AudioID.GetDeviceID(), c.device);
        if (c.audioID != 0) {
            EXPECT_EQ(node->AudioID.GetValue(), c.audioID);
        }
    }
    EXPECT_EQ(tree->GetObject(Node(tree, {0, 0, 0}), 0), nullptr); // ports have no children
    // A null node is answered with a placeholder text.
    EXPECT_EQ(tree->GetCellText(nullptr, 0), QStringLiteral("<NO Link Data>"));
}

TEST_F(DeviceLinkPortsTree, TheFilterShowsFreeSourcesAndTheTargetsTheReferenceCanFeed)
{
    // The link that is made before the tree is opened, so that the filter meets a port already in
    // use.
    enum Links
    {
        None,
        StudioMADIToRemote,
        StudioInterlinkToRemote
    };
    struct Case
    {
        const char* name;
        quint32 flags;
        quint32 ownDevice;
        TIOUnit* reference;
        // Has to equal the kind of the inputs for targets to appear. 98 equals neither 2 nor 3, so
        // even with a valid reference unit no input is offered.
        quint32 referenceKind;
        Links linked;
        // The complete expected list in tree order; an additional port fails the case just as a
        // missing one does.
        QStringList ports;
    };
    const QString studioMADIOut = "Studio/Studio MADI/MADIsub out";
    const QString studioInterlinkOut = "Studio/Studio Interlink/Interlink out";
    const QString remoteMADIOut = "Remote/Remote MADI/MADIsub out";
    const QString remoteMADIIn = "Remote/Remote MADI/MADIsub in";
    const QString remoteInterlinkOut = "Remote/Remote Interlink/Interlink out";
    const QString remoteInterlinkIn = "Remote/Remote Interlink/Interlink in";
    const quint32 sources = TData::dlpfShowSources;
    const quint32 targets = TData::dlpfShowTargets;
    // The last case combines the rules. Own device 9 removes the studio's outputs, and both remote
    // outputs are free and stay. The remote interlink input would suit the reference but already
    // has a link ending at it, so two outputs are left.
    const Case cases[] = {
        {"no flags", 0, 0, studioMADI, 2, None, {}},
        {"every free output",
         sources,
         0,
         nullptr,
         98,
         None,
         {studioMADIOut, studioInterlinkOut, remoteMADIOut, remoteInterlinkOut}},
        {"an output that feeds a link is taken",
         sources,
         0,
         nullptr,
         98,
         StudioMADIToRemote,
         {studioInterlinkOut, remoteMADIOut, remoteInterlinkOut}},
        {"the own device's outputs are not offered",
         sources,
         9,
         nullptr,
         98,
         None,
         {remoteMADIOut, remoteInterlinkOut}},
        {"a flag in the byte's upper bits only",
         0x200 | sources,
         9,
         nullptr,
         98,
         None,
         {remoteMADIOut, remoteInterlinkOut}},
        {"the MADI input the studio's MADI output can feed", targets, 9, studioMADI, 2, None, {remoteMADIIn}},
        {"an input a link already ends at is taken", targets, 9, studioMADI, 2, StudioMADIToRemote, {}},
        {"the interlink input for the studio's interlink",
         targets,
         9,
         studioInterlink,
         3,
         None,
         {remoteInterlinkIn}},
        {"no reference, no targets", targets, 9, nullptr, 2, None, {}},
        {"a reference of another kind than the inputs", targets, 9, studioMADI, 98, None, {}},
        {"sources and targets",
         sources | targets,
         9,
         studioInterlink,
         3,
         StudioInterlinkToRemote,
         {remoteMADIOut, remoteInterlinkOut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.linked == StudioMADIToRemote) {
            ASSERT_TRUE(Link(studioMADI, remoteMADI, TDeviceLink::MADILink));
        } else if (c.linked == StudioInterlinkToRemote) {
            ASSERT_TRUE(Link(studioInterlink, remoteInterlink, TDeviceLink::InterlinkLink));
        }
        // The lambda may refer to the loop's case because OpenTree calls it at once and does not
        // keep it.
        OpenTree([&c](TData& data) {
            data.Flags = c.flags;
            data.OwnDevice = c.ownDevice;
            data.RefObject = c.reference;
            data.RefPortKind = c.referenceKind;
        });
        const QStringList shown = Shown();
        EXPECT_EQ(PortsOf(shown), c.ports);
        // A device or unit is shown only above a shown port.
        for (const QString& path : shown)
            EXPECT_TRUE(std::any_of(c.ports.begin(), c.ports.end(), [&path](const QString& port) {
                // A parent's path is the beginning of its port's path, and a port's path is the
                // beginning of itself. A device or unit left without an expected port would match
                // nothing.
                return port.startsWith(path);
            })) << path.toStdString();
        // The tree goes before the links change under it. Removing by one end is enough to drop a
        // link: the studio MADI unit covers the first kind used here and the remote interlink unit
        // the second. The check below makes sure that the next case starts with no links.
        controller.reset();
        links->RemoveUnitLinks(studioMADI);
        links->RemoveUnitLinks(remoteInterlink);
        ASSERT_EQ(links->Size(), 0u);
    }
}

TEST_F(DeviceLinkPortsTree, WithoutProjectTheTreeIsEmptyAndHidesEveryNode)
{
    auto* tree = OpenTree([](TData& data) { data.Flags = TData::dlpfShowSources; });
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(tree->GetTreeData().Project, static_cast<IKRProject*>(active));
    EXPECT_EQ(tree->GetTreeData().DeviceLinks, static_cast<IDeviceLinks*>(links));
    // A record kept from the filled tree.
    TCtrlPortNodeData port;
    // Built by hand and held by the test, so the same record can be asked about again after the
    // tree has dropped its own nodes.
    port.Kind = 2;
    port.AudioID.CopyAll(FirstChannel(remoteMADI, true)->GetAudioID(0));
    EXPECT_TRUE(tree->IsObjectVisible(&port));

    // A context that is no project (a device) drops project and links: nothing listed or shown.
    tree->SetContext(studio->AsKRO()->AsBO(), true, nullptr);
    EXPECT_EQ(tree->GetTreeData().Project, nullptr);
    EXPECT_EQ(tree->GetTreeData().DeviceLinks, nullptr);
    EXPECT_EQ(RowCount(), 0);
    // The record and the flags are the same as before; the missing project alone makes the answer
    // change. A null node is hidden as well.
    EXPECT_FALSE(tree->IsObjectVisible(&port));
    EXPECT_FALSE(tree->IsObjectVisible(nullptr));
    // The filter stays through the change of context.
    EXPECT_EQ(tree->GetTreeData().Flags, TData::dlpfShowSources);

    // Only a change of project or links counts as a change.
    tree->SetContext(active->AsKRO()->AsBO(), true, nullptr);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_FALSE(tree->InitContext(nullptr));
}

TEST_F(DeviceLinkPortsTree, TheActiveProjectIsTheDefaultContext)
{
    auto* tree = OpenTree();
    Bo_ns::IBlockObject* context = nullptr;
    EXPECT_TRUE(tree->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, active->AsKRO()->AsBO());
    app.project = nullptr;
    // The call succeeds even without an active project, so a caller has to look at the pointer and
    // not just at the result. The variable still held the project from the first call, which
    // proves that null is really written to it.
    EXPECT_TRUE(tree->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, nullptr);
}

TEST_F(DeviceLinkPortsTree, TheReferenceUnitIsForgottenWhenANoticeNamesItGoing)
{
    struct Case
    {
        const char* name;
        uint32_t msg;
        quintptr code;
        // Kept as an IKRObject pointer because its value travels through an integer parameter. A
        // TIOUnit pointer converted directly could hold another address than the one the tree
        // compares with.
        IKRObject* object;
        bool forgotten;
    };
    const uint32_t notice = TKRProject::WM_QUOR_PROJECTMESSAGE;
    // Message, code and object must all fit: the codes 5 and 10 count as the unit going, and only
    // when they name the reference itself. The remaining rows change one of the three at a time.
    const Case cases[] = {
        {"deleted", notice, 5, studioMADI, true},
        {"about to be deleted", notice, 10, studioMADI, true},
        {"another object deleted", notice, 5, remoteMADI, false},
        {"another change of it", notice, 6, studioMADI, false},
        {"a general change", notice, 0, studioMADI, false},
        {"another message", 1078, 5, studioMADI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, since a reference once forgotten would not come back for the
        // next one.
        auto* tree = OpenTree([this](TData& data) { data.RefObject = studioMADI; });
        // The result is 0 whether or not the notice concerned the reference.
        EXPECT_EQ(tree->HandleECMsg(c.msg, c.code, intptr_t(c.object)), 0);
        EXPECT_EQ(tree->GetTreeData().RefObject, c.forgotten ? nullptr : static_cast<IKRObject*>(studioMADI));
    }
}

TEST_F(DeviceLinkPortsTree, DeletingTheReferenceUnitLeavesATreeThatFillsAgain)
{
    auto* tree = OpenTree([this](TData& data) {
        data.Flags = TData::dlpfShowTargets;
        data.OwnDevice = 9;
        data.RefObject = studioMADI;
        data.RefPortKind = 2;
    });
    // The starting point: with the studio's MADI unit as reference, exactly one input can be fed.
    ASSERT_EQ(PortsOf(Shown()), QStringList{"Remote/Remote MADI/MADIsub in"});
    // The application hands the project's notices on to the windows registered for them.
    const uint32_t notice = TKRProject::WM_QUOR_PROJECTMESSAGE;
    // The open tree must be registered for the notice, and as its sole listener, or the deletion
    // below would not reach it.
    ASSERT_EQ(app.dispatching[notice], std::vector<platform::MsgTarget*>{tree->GetHandle()});
    // Passes the project's notices on to the registered windows while the deletion is running.
    // Other messages are not dispatched.
    app.onReceived = [this, notice](uint32_t msg, quintptr w, intptr_t l) {
        if (msg == notice)
            app.Dispatch(msg, w, l);
    };
    // This deletes the unit that studioMADI points to, so the pointer must not be used from here
    // on. The tree has to drop its own reference during the call, when the notice arrives.
    ASSERT_TRUE(studio->DeleteIOUnit(5));
    app.onReceived = {};
    EXPECT_EQ(tree->GetTreeData().RefObject, nullptr);
    // The refill runs without a reference, so no target can be offered and the list of ports
    // becomes empty. The device now lists its interlink unit alone.
    tree->UpdateObjectsList();
    EXPECT_EQ(PortsOf(Shown()), QStringList{});
    EXPECT_EQ(Column(0, view.model()->index(0, 0)), QStringList{"Studio Interlink"});
    // A tree that goes stops listening.
    controller.reset();
    // The registration has to end with the tree, or later notices would be dispatched to a handle
    // that no longer exists.
    EXPECT_TRUE(app.dispatching[notice].empty());
}

// ---- the picker frame ----------------------------------------------------------------------------

class PortsPicker : public DeviceLinkPortsTree
{
protected:
    void SetUp() override
    {
        // Has to come first: it installs the factory through which the frame obtains its tree on
        // construction.
        DeviceLinkPortsTree::SetUp();
        host = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The dialog is the parent and deletes the frame.
        frame = new TQuorPortsFrm(host.get());
        layout->addWidget(frame);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        host->setFont(font);
        host->resize(300, 420);
    }
    void TearDown() override
    {
        // The dialog goes while the factory is still installed, because the frame gives its
        // controller and container back through it.
        host.reset();
        DeviceLinkPortsTree::TearDown();
    }
    TTree* Tree() { return frame->GetController(); }
    // Shows the picker as its caller opens it, with the filter set first.
    void ShowPicker(const std::function<void(TData&)>& filter = {})
    {
        ASSERT_NE(Tree(), nullptr);
        if (filter)
            filter(Tree()->GetTreeData());
        // Showing the picker makes it list the active project, so a filter has to be in place by
        // now. The rows can be expanded only after that, and the filter is applied from the event
        // loop.
        host->show();
        frame->VST->expandAll();
        QCoreApplication::processEvents();
    }
    // Selects through the record and not through the view, so ports the filter hides can be chosen
    // too. Clearing first makes sure that the selection changes even if the same node was selected
    // before.
    void SelectNode(const std::vector<uint32_t>& rows)
    {
        TCtrlPortNodeData* node = Node(Tree(), rows);
        ASSERT_NE(node, nullptr);
        Tree()->ClearSelection(true);
        ASSERT_TRUE(Tree()->Select(node, true));
    }
    // Walks the view's model, in which hidden rows still count, so the numbers match those used
    // for Node. An empty list gives the invalid root index.
    QModelIndex Row(std::initializer_list<int> rows)
    {
        QModelIndex index;
        for (int row : rows)
            index = frame->VST->model()->index(row, 0, index);
        return index;
    }

    std::unique_ptr<QDialog> host;
    // Owned by the dialog, so it must not be used after host has been reset.
    TQuorPortsFrm* frame = nullptr;
};

TEST_F(PortsPicker, TheFrameMakesItsTreeThroughTheApplicationAndGivesItBack)
{
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Tree()->GetControllerTypeID(), 0x01120070u);
    EXPECT_EQ(frame->GetMode(), 0u);
    EXPECT_FALSE(frame->Select->isEnabled());
    // Asked relative to the frame because nothing is on screen yet; isVisible would be false for
    // any child at this point.
    EXPECT_FALSE(frame->PanelOptions->isVisibleTo(frame));
    EXPECT_EQ(frame->LinkDirection->title(), QStringLiteral("Link Direction"));
    EXPECT_EQ(frame->LinkDirection->itemText(0), QStringLiteral("Uni-directional"));
    EXPECT_EQ(frame->LinkDirection->itemText(1), QStringLiteral("Bi-directional"));
    EXPECT_EQ(frame->LinkDirection->currentIndex(), 0);
    EXPECT_EQ(frame->Select->text(), QStringLiteral("Select"));
    EXPECT_EQ(frame->Cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(frame->minimumSize(), QSize(242, 300));

    // Shown, it lists the active project.
    ShowPicker();
    EXPECT_EQ(frame->VST->model()->index(0, 0).data().toString(), QStringLiteral("Studio"));

    // Drops the calls made while the frame was set up, so what remains is how the frame gives
    // things back.
    pickerFactory.calls.clear();
    host.reset();
    // The controller must be released before its container is deleted. The ID is written in
    // decimal, so the first entry reads "release 17956976".
    EXPECT_EQ(pickerFactory.calls,
              (std::vector<std::string>{"release " + std::to_string(0x01120070), "delete container"}));
}

TEST_F(PortsPicker, WithoutAControllerFactoryTheFrameStaysEmpty)
{
    // The frame from SetUp goes while it can still return its tree; only then is the factory taken
    // away.
    host.reset();
    app.controllerFactory = nullptr;
    TQuorPortsFrm lone;
    EXPECT_EQ(lone.GetController(), nullptr);
    lone.show();
    // Called directly on a frame that has no tree: both handlers have to cope with the missing
    // controller and leave the frame as it is.
    lone.SelectClick();
    lone.VSTDblClick();
    EXPECT_FALSE(lone.Select->isEnabled());
    EXPECT_EQ(lone.VST->model()->rowCount(), 0);
}

TEST_F(PortsPicker, SelectIsOfferedForAPortThatIsNotLinkedBothWays)
{
    // The two MADI units are linked in both directions and the interlink units only from studio to
    // remote. That leaves one free direction at each interlink unit, which is what makes its ports
    // selectable.
    ASSERT_TRUE(Link(studioMADI, remoteMADI, TDeviceLink::MADILink));
    ASSERT_TRUE(Link(remoteMADI, studioMADI, TDeviceLink::MADILink));
    ASSERT_TRUE(Link(studioInterlink, remoteInterlink, TDeviceLink::InterlinkLink));
    ShowPicker();
    struct Case
    {
        const char* name;
        std::vector<uint32_t> rows;
        bool selectable;
    };
    const Case cases[] = {
        {"a device", {0}, false},
        {"a link unit", {0, 0}, false},
        {"an output linked both ways", {0, 0, 0}, false},
        {"an input linked both ways", {1, 0, 1}, false},
        {"an output that feeds a link, its input free", {0, 1, 0}, true},
        {"an input a link ends at, its output free", {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change starts from the other state.
        frame->Select->setEnabled(!c.selectable);
        IQuorEditObject* object = ObjectAt(Tree(), c.rows);
        Tree()->ClearSelection(true);
        // The selection is made on the tree directly, so the button has to follow the tree's own
        // change of selection and not a click in the view.
        ASSERT_TRUE(Tree()->Select(object, true));
        EXPECT_EQ(frame->Select->isEnabled(), c.selectable);
    }
    // No selection, nothing to select.
    Tree()->ClearSelection(true);
    EXPECT_FALSE(frame->Select->isEnabled());
    // Once the way back is gone, the studio's MADI output is offered.
    links->RemoveUnitLinks(remoteMADI);
    // Removing the links of the remote MADI unit took both directions away, so the forward one is
    // added again. The studio's output then feeds a link while its input is free.
    ASSERT_TRUE(Link(studioMADI, remoteMADI, TDeviceLink::MADILink));
    SelectNode({0, 0, 0});
    EXPECT_TRUE(frame->Select->isEnabled());
}

TEST_F(PortsPicker, TheLinkDirectionIsChosenOnlyInItsModeAndOtherwiseFallsBack)
{
    ShowPicker();
    struct Case
    {
        const char* name;
        quint32 mode;
        bool enabled;
        int index;
    };
    // The choice is open in mode 4 alone. In the other modes it is disabled and goes back to the
    // first entry, "Uni-directional".
    const Case cases[] = {
        {"default mode", 0, false, 0},
        {"direction mode", 4, true, 1},
        {"another mode", 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetMode(c.mode);
        // Button group and index are put into a state that the closed modes must undo. This
        // happens after SetMode, so it is the change of selection below that has to apply the
        // mode.
        frame->LinkDirection->setEnabled(!c.enabled);
        frame->LinkDirection->setCurrentIndex(1);
        SelectNode({1, 1, 0});
        EXPECT_EQ(frame->LinkDirection->isEnabled(), c.enabled);
        EXPECT_EQ(frame->LinkDirection->currentIndex(), c.index);
    }
}

TEST_F(PortsPicker, ConfirmingAPortAcceptsTheHostAndOtherNodesDoNothing)
{
    ShowPicker();
    struct Case
    {
        const char* name;
        std::vector<uint32_t> rows;
        bool doubleClick;
        bool accepted;
    };
    const Case cases[] = {
        {"a device by Select", {0}, false, false},
        {"a link unit by double-click", {1, 0}, true, false},
        {"a port by Select", {1, 0, 1}, false, true},
        {"a port by double-click", {0, 1, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted dialog is hidden and keeps its result, so both are put back before the next
        // case.
        host->setResult(0);
        host->show();
        IQuorEditObject* object = ObjectAt(Tree(), c.rows);
        Tree()->ClearSelection(true);
        ASSERT_TRUE(Tree()->Select(object, true));
        c.doubleClick ? frame->VSTDblClick() : frame->SelectClick();
        EXPECT_EQ(host->result(), c.accepted ? int(QDialog::Accepted) : 0);
        EXPECT_EQ(host->isVisible(), !c.accepted);
        // The chosen node is still the tree's selection for the caller to read.
        TCtrlPortNodeData* selected = TTree::PortNodeOf(Tree()->GetSelectedObject());
        ASSERT_NE(selected, nullptr);
        // Compared through the record's own IsSame and not by address.
        EXPECT_TRUE(selected->IsSame(object));
    }
}

TEST_F(PortsPicker, ADoubleClickOnAShownPortAndCancelWorkFromTheWidgets)
{
    // Needs a visible row to click on, so the outputs are switched on, unlike in the tests that
    // select through the records.
    ShowPicker([](TData& data) { data.Flags = TData::dlpfShowSources; });
    const QModelIndex port = Row({1, 1, 0}); // Remote Interlink's output
    ASSERT_TRUE(port.isValid());
    ASSERT_EQ(port.data().toString(), QStringLiteral("Interlink out"));
    // visualRect is given in viewport coordinates, so the mouse events are sent to the viewport
    // and not to the tree widget.
    const QPoint at = frame->VST->visualRect(port).center();
    // The single click selects the port; the double-click then confirms what is selected.
    QTest::mouseClick(frame->VST->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(frame->VST->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(host->result(), int(QDialog::Accepted));
    EXPECT_FALSE(host->isVisible());
    auto* node = TTree::PortNodeOf(Tree()->GetSelectedObject());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->AudioID.GetValue(), PortValue(remoteInterlink, true));

    host->setResult(0);
    host->show();
    QTest::mouseClick(frame->Cancel, Qt::LeftButton);
    // Rejected equals the 0 set above, so it is the hidden dialog that shows Cancel to have
    // worked.
    EXPECT_EQ(host->result(), int(QDialog::Rejected));
    EXPECT_FALSE(host->isVisible());
}

TEST_F(PortsPicker, ScreenshotOfThePickerWithTheProjectsPorts)
{
    // This link takes the studio's MADI output, which should therefore be absent from the picture.
    // The reference below is the studio's interlink, for which the remote interlink input is on
    // offer.
    ASSERT_TRUE(Link(studioMADI, remoteMADI, TDeviceLink::MADILink));
    ShowPicker([this](TData& data) {
        data.Flags = TData::dlpfShowSources | TData::dlpfShowTargets;
        data.RefObject = studioInterlink;
        data.RefPortKind = 3;
    });
    // The user picks the remote interlink's input.
    const QModelIndex port = Row({1, 1, 1});
    ASSERT_EQ(port.data().toString(), QStringLiteral("Interlink in"));
    QTest::mouseClick(frame->VST->viewport(), Qt::LeftButton, {}, frame->VST->visualRect(port).center());
    QCoreApplication::processEvents();
    // Checked before the grab, so that a saved picture shows the picker with its Select button
    // enabled.
    ASSERT_TRUE(frame->Select->isEnabled());
    const QImage picture = host->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("portsPicker.png"));
    ASSERT_TRUE(picture.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
