// The editors that the main window opens from its View menu in windows of their own, over the
// start project made from the seed database: each opens as a user opens it, edits the project
// through its controllers, and the window's undo command takes the edit back. The screenshots
// are for people to look at.
#include "ProjectViewsFixture.h"

#include "TEditControllerTalkback.h"
#include "TEditorHostForm.h"
#include "TTalkbackMatrixFrm.h"
#include "TUndoButton.h"
#include "TUnitEditFrm.h"
#include "TConsoleEditFrm.h"
#include "TProjectMessagesFrm.h"
#include "TEditControllerMessages.h"
#include "ExtraData.h"
#include "QuorResultInfo.h"
#include "UIDAuto.h"
#include "BOBaseVector.h"
#include "KRProject.h"
#include "TTreeFrm.h"
#include "TCtrlKRProjectTree.h"
#include "IObjectTag.h"
#include "IObjectTag.h"
#include "ObjectTagManager.h"
#include "TTagEditFrm.h"
#include "TWizardFrm.h"
#include "TWizKRHardwareFrm.h"
#include "WizardData.h"
#include "IWizardConfigHelper.h"
#include "TWizKRIOConfigFrm.h"
#include "TWizKRMonitoringFrm.h"
#include "TIOConfigFrm.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TSubFrameManager.h"
#include "TFrameRegistry.h"
#include "IOChannel.h"
#include "TEditControllerObjGroups.h"
#include "IKRProject.h"
#include "TEditControllerConsoleUnit.h"
#include "TEditControllerConsoles.h"
#include "TQuorConsoleEditCtrlr.h"
#include "TCECFilterIntchgCons.h"
#include "TCECFilterCompat.h"
#include "TEditControllerKRIOUnit.h"
#include "TQuorUnitEditController.h"
#include "BUnitItemIdent.h"
#include "IIOUnit.h"
#include "TPaintCmd.h"
#include "TQuorUnitPainter.h"
#include "TQuorBaseControlRenderer.h"
#include "TUECFilterCompat.h"
#include "IOUnit.h"
#include "ListObject.h"
#include "IHWInfoDB.h"
#include "HWInfoDB.h"
#include "TCtrlHWPartsTree.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TVSTVisualizer.h"
#include "TQuorDragMimeData.h"
#include "KeyPageProbes.h"
#include "TQuorEdit_EncoderFunctions.h"
#include "TEditControllerFEFunctionSet.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"
#include "IKey.h"
#include "IQuorPropertyManager.h"
#include <QRadioButton>
#include "TQuorEditCtrlDragObject.h"

#include "TQuorAudioLink.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorPdfPrintTarget.h"

#include "TQuorGrid.h"

#include "BaseDevice.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QDropEvent>
#include <QPushButton>
#include <QScreen>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>

#include <functional>
#include <set>
#include <optional>
#include <utility>

namespace {

// The editors' browser rows as shown (hidden rows left out), depth-first.
QStringList ShownPartsOf(TUnitEditFrm* frame)
{
    QStringList rows;
    TVSTTreeModel* model = frame->PartsTree->Model();
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (frame->PartsTree->isRowHidden(row, parent))
                continue;
            const QModelIndex index = model->index(row, 0, parent);
            rows << index.data().toString();
            walk(index);
        }
    };
    walk(QModelIndex());
    return rows;
}

// The browser's entry of the caption, selected as a click selects it.
bool SelectPartIn(TUnitEditFrm* frame, const char* caption)
{
    TCtrlHWPartsTree* parts = frame->PartsBrowser();
    const uint32_t count = parts->GetObjectCount(nullptr, true, false);
    for (uint32_t i = 0; i < count; ++i)
        if (Bo_ns::IQuorEditObject* object = parts->GetObject(nullptr, i);
            object && object->GetName() == QLatin1StringView(caption)) {
            parts->ClearSelection(false);
            parts->SelectByIndex(i);
            QApplication::processEvents();
            return true;
        }
    return false;
}

bool PainterShowsUnit(TUnitEditFrm* frame, quint16 number)
{
    for (const Krd_ns::TPaintCmd& command : frame->Painter()->MainStorage().Cmds)
        if (command.PortIdent.Unit == number)
            return true;
    return false;
}

// The painter draws on its render thread: wait, bounded, for a frame to reach the window.
void WaitForPainterOf(TUnitEditFrm* frame)
{
    auto* renderer = dynamic_cast<Basecontrol::TQuorBaseControlRenderer*>(frame->Painter()->GetRenderer());
    QElapsedTimer clock;
    clock.start();
    do {
        frame->Painter()->update();
        QApplication::processEvents();
        QThread::msleep(10);
    } while (renderer && renderer->FrontLayer().Bitmap.isNull() && clock.elapsed() < 5000);
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    TCtrlHWPartsTree* parts = frame->PartsBrowser();
    for (int tick = 0; tick < 20 && parts->IsRenderTimerActive(); ++tick)
        parts->RenderNextThumbnail();
}

class EditorHosts : public ProjectViewsFixture
{
protected:
    TEditorHostForm* Open(const char* action, const char* frameClass)
    {
        QAction* command = form->Action(QLatin1StringView(action));
        EXPECT_TRUE(command && command->isEnabled() && command->isVisible()) << action;
        if (command)
            command->trigger();
        TEditorHostForm* host = form->EditorHost(QLatin1StringView(frameClass));
        EXPECT_TRUE(host && host->isVisible()) << frameClass;
        return host;
    }
    static void Idle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The browser follows a new selection off the main thread: wait, bounded, for its result.
    static void WaitForBrowserOf(TUnitEditFrm* frame, Krd_ns::TQuorUnitEditController* uec)
    {
        ASSERT_NE(uec, nullptr);
        uec->GetCompatFilter()->WaitFor(5000);
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(5);
            Idle();
        }
        frame->PartsTree->expandAll();
        Idle();
    }
    // A press of the left button in the viewport, as the user's click starts.
    static void Press(QWidget* viewport, const QPoint& point)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), viewport->mapToGlobal(QPointF(point)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), viewport->mapToGlobal(QPointF(point)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    Krd_ns::IBaseDevice* Device() const { return app->GetSelectedDevice(); }
    void TearDown() override
    {
        ProjectViewsFixture::TearDown();
        for (const QMetaObject* registered : m_registered)
            TFrameRegistry::Unregister(*registered);
    }
    // The program's entry registers the guided set-up's pages; the main window alone does not.
    template <class Frame>
    void Register()
    {
        if (TFrameRegistry::IsRegistered(QLatin1StringView(Frame::staticMetaObject.className())))
            return;
        TFrameRegistry::Register<Frame>();
        m_registered.push_back(&Frame::staticMetaObject);
    }

private:
    std::vector<const QMetaObject*> m_registered;
};

// The editor's window, opened from the View menu by its command as the user opens it.
template <class Frame>
class HostOf : public EditorHosts
{
protected:
    void OpenFrom(const char* action)
    {
        host = Open(action, Frame::staticMetaObject.className());
        ASSERT_NE(host, nullptr);
        frame = qobject_cast<Frame*>(host->Frame());
        ASSERT_NE(frame, nullptr);
    }

    TEditorHostForm* host = nullptr;
    Frame* frame = nullptr;
};

// ---- the talkback matrix ---------------------------------------------------------------------------

class TalkbackHost : public HostOf<TTalkbackMatrixFrm>
{
protected:
    void SetUp() override
    {
        EditorHosts::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowTalkbackMatrix"));
        system = TTalkbackMatrixFrm::ActiveSystem();
        ASSERT_NE(system, nullptr);
    }
    // The matrix device as the user picks it in the settings' drop-down list.
    void ChooseMatrixDevice()
    {
        QComboBox* combo = frame->PanelSystem->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        const QString name = Device()->AsKRO()->GetLabelValue()->GetText();
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (combo->itemText(i).contains(name))
                index = i;
        ASSERT_GE(index, 0) << "no entry for " << name.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Idle();
        ASSERT_EQ(system->GetMatrixDevice(), Device());
    }
    // A click on a part of the cell (0 connection, 1 priority, 2 list) of the painted grid.
    void ClickCell(int source, int destination, int part)
    {
        Quor_ctrls::TQuorGrid* grid = frame->TalkbackGrid;
        QImage image(grid->viewport()->size(), QImage::Format_ARGB32);
        grid->viewport()->render(&image);
        const QRect cell = grid->CellRect(destination + 1, source + 1);
        ASSERT_FALSE(cell.isEmpty());
        const QPoint points[] = {QPoint(cell.left() + cell.width() / 6, cell.center().y()),
                                 QPoint(cell.right() - cell.width() / 3, cell.top() + cell.height() / 4),
                                 QPoint(cell.right() - cell.width() / 3, cell.bottom() - cell.height() / 4)};
        Press(grid->viewport(), points[part]);
        Idle();
    }
    Krd_ns::TTalkbackMatrix* Matrix() const { return system->GetTalkbackMatrix(); }
    quint32 Members() const { return Matrix()->GetMemberCount(); }

    Krd_ns::TTalkbackSystem* system = nullptr;
};

TEST_F(TalkbackHost, TheViewMenuOpensTheProjectsMatrixWithItsSettings)
{
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Talkback Matrix"));
    EXPECT_EQ(frame->Controller()->GetContext(), Matrix()->GetMembers()->GetBlockObject());
    // A selected member's sources are picked in the matrix device's sources: not before it is set.
    frame->btnAdd->click();
    Idle();
    ASSERT_EQ(Members(), 1u);
    frame->Controller()->SelectByIndex(1);
    host->UpdateActions();
    EXPECT_FALSE(frame->btnSelectSource->isEnabled());
    ChooseMatrixDevice();
    frame->Controller()->SelectByIndex(1);
    host->UpdateActions();
    EXPECT_TRUE(frame->btnSelectSource->isEnabled());
    EXPECT_TRUE(frame->SourceLink->isEnabled());
    EXPECT_EQ(frame->btnAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(frame->btnListUnassigned->text(), QStringLiteral("List not assigned Destinations"));
}

TEST_F(TalkbackHost, AddedMembersAndAConnectionAreUndoneStepByStep)
{
    ChooseMatrixDevice();
    frame->btnAdd->click();
    frame->btnAdd->click();
    Idle();
    ASSERT_EQ(Members(), 2u);
    EXPECT_EQ(frame->TalkbackGrid->RowCount(), 3);
    EXPECT_EQ(frame->TalkbackGrid->ColCount(), 3);
    // The left third of the cell (source 1, destination 2) connects them.
    ClickCell(0, 1, 0);
    EXPECT_EQ(Matrix()->GetEntry(0, 1) & 0x3F, 1);
    host->UndoButton()->UpdateState();
    EXPECT_EQ(host->UndoButton()->text(), QStringLiteral("Undo: Switch Talkback Connection"));
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(Matrix()->GetEntry(0, 1) & 0x3F, 0);
    EXPECT_EQ(Members(), 2u);
    // The grid shows the matrix as it is again, and the member steps come back one by one.
    EXPECT_EQ(frame->TalkbackGrid->RowCount(), 3);
    host->UndoButton()->click();
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(Members(), 0u);
}

TEST_F(TalkbackHost, HidingTheWindowLetsGoOfTheProject)
{
    host->CloseButton()->click();
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(frame->Controller()->GetEditMode(), cmOff);
    // A new project: the window opens on its matrix.
    form->FileNewExecute();
    host = Open("ShowTalkbackMatrix", "TTalkbackMatrixFrm");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(frame->Controller()->GetContext(), TTalkbackMatrixFrm::ActiveSystem()->GetTalkbackMatrix()->GetMembers()->GetBlockObject());
}

// The matrix's headers as the user reads them: a name or caption that its cell cannot hold whole
// is shown shortened and whole as the cell's tip; the settings' labels are not covered by their
// fields.
TEST_F(TalkbackHost, HeadersThatTheirCellsCannotHoldAreShortenedAndWholeInTheTip)
{
    ChooseMatrixDevice();
    for (int i = 0; i < 3; ++i)
        frame->btnAdd->click();
    Idle();
    ASSERT_EQ(Members(), 3u);
    Matrix()->GetMember(1)->GetLabelValue()->SetText(QStringLiteral("Booth"));
    frame->Controller()->UpdateObjectsList();
    host->show();
    Idle();
    Quor_ctrls::TQuorGrid* grid = frame->TalkbackGrid;
    const QFontMetrics metrics(grid->font());
    std::vector<std::pair<int, int>> headers{{0, 0}};
    for (int c = 1; c < grid->ColCount(); ++c)
        headers.push_back({c, 0});
    for (int r = 1; r < grid->RowCount(); ++r)
        headers.push_back({0, r});
    for (const auto& [column, row] : headers) {
        QString text;
        grid->GetCellText(column, row, text);
        SCOPED_TRACE(text.toStdString());
        ASSERT_FALSE(text.isEmpty());
        const QRect cell = grid->CellRect(column, row);
        ASSERT_FALSE(cell.isEmpty());
        const bool fits = metrics.horizontalAdvance(text) <= cell.width() - 4;
        QHelpEvent tip(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &tip);
        Idle();
        // A tip of a cell before may still be fading out: a cell whose text fits takes no tip.
        EXPECT_EQ(tip.isAccepted(), !fits);
        if (!fits) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), text);
        }
        QToolTip::hideText();
        Idle();
    }
    // The caption of the corner cell is longer than its column: it is one of the tips.
    QString corner;
    grid->GetCellText(0, 0, corner);
    EXPECT_GT(metrics.horizontalAdvance(corner), grid->ColWidth(0) - 4);

    // Each setting's label ends before its field begins.
    int labelled = 0;
    for (QLabel* label : frame->PanelSystem->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        for (QWidget* field : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (field == label || !field->isVisible() || !(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)))
                continue;
            SCOPED_TRACE(label->text().toStdString());
            ++labelled;
            EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()), field->x());
        }
    }
    EXPECT_GE(labelled, 4);
}

TEST_F(TalkbackHost, Screenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    ChooseMatrixDevice();
    // The last member keeps its default name, which its column cannot hold.
    for (int i = 0; i < 5; ++i)
        frame->btnAdd->click();
    Idle();
    const char* names[] = {"Studio 1", "Studio 2", "Booth", "Producer"};
    for (quint32 i = 0; i < 4; ++i)
        Matrix()->GetMember(i)->GetLabelValue()->SetText(QLatin1String(names[i]));
    frame->Controller()->UpdateObjectsList();
    ClickCell(0, 1, 0);
    ClickCell(1, 0, 0);
    ClickCell(2, 3, 0);
    ClickCell(2, 3, 2);
    host->UpdateActions();
    Save(host, "editor-host-talkback.png");
}

} // namespace

namespace {

// ---- the graphical IO unit editor --------------------------------------------------------------------

// The console of the start project: its third fader module place is free.
constexpr quint16 kFreeFaderPlace = 102;

class UnitEditorHost : public HostOf<TUnitEditFrm>
{
protected:
    void SetUp() override
    {
        EditorHosts::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowUnitEditor"));
    }
    QStringList Units() const
    {
        QStringList units;
        for (int i = 0; i < frame->UnitCombo->count(); ++i)
            units << frame->UnitCombo->itemText(i);
        return units;
    }
    Krd_ns::IIOUnit* Unit(const char* name) const
    {
        for (Krd_ns::IIOUnit* unit : Device()->GetIOUnits())
            if (unit->GetUnitName() == QLatin1StringView(name))
                return unit;
        ADD_FAILURE() << "no unit " << name;
        return nullptr;
    }
    // The unit as the user chooses it in the drop-down list.
    void Choose(const char* name)
    {
        const int index = Units().indexOf(QLatin1StringView(name));
        ASSERT_GE(index, 0) << name;
        frame->UnitCombo->setCurrentIndex(index);
        emit frame->UnitCombo->activated(index);
        Idle();
    }
    // What a click on the unit's port (0: the unit) in the painter selects; the browser is
    // filtered off the main thread: wait, bounded, for its result.
    void SelectInPainter(Krd_ns::IIOUnit* unit, quint16 port)
    {
        ASSERT_NE(unit, nullptr);
        const quint16 number = quint16(unit->AsKRO()->AsBO()->GetID());
        const auto device = quint8(Device()->AsKRO()->AsBO()->GetID());
        ASSERT_TRUE(frame->Painter()->SetSelectedUnitPort(Krd_ns::TUnitItemIdent(device, number, port)));
        ASSERT_EQ(Selected().first, number);
        WaitForBrowser();
    }
    // The unit edit controller's selection: unit and port.
    std::pair<quint16, quint16> Selected() const
    {
        Krd_ns::TQuorUnitEditController* uec = frame->UnitController()->GetUnitEditController(false);
        EXPECT_NE(uec, nullptr);
        if (!uec || !uec->GetSelectedIdent())
            return {};
        return {uec->GetSelectedIdent()->GetUnit(), uec->GetSelectedIdent()->GetPort()};
    }
    void WaitForBrowser() { WaitForBrowserOf(frame, frame->UnitController()->GetUnitEditController(false)); }
    QStringList ShownParts() const { return ShownPartsOf(frame); }
    bool SelectPart(const char* caption) { return SelectPartIn(frame, caption); }
    bool PainterShows(Krd_ns::IIOUnit* unit) const
    {
        return PainterShowsUnit(frame, unit ? quint16(unit->AsKRO()->AsBO()->GetID()) : 0);
    }
    void WaitForPainter() { WaitForPainterOf(frame); }
    // Where the painter draws the diagram point (tenths of a millimetre) of the shown unit, in
    // the painter's client pixels.
    QPoint Drawn(QPointF diagram) const
    {
        Krd_ns::TQuorUnitPainter* painter = frame->Painter();
        const float scale = painter->GetScreenScale() * painter->GetZoom();
        const QPoint origin = painter->GetOrigin();
        return QPoint(int((diagram.x() + origin.x()) * scale), int((diagram.y() + origin.y()) * scale));
    }
    // The middle of a place of the unit as drawn: the place's own paint command of the unit's view.
    QPointF PlaceMiddle(Krd_ns::IIOUnit* unit, quint16 place) const
    {
        const quint16 number = quint16(unit->AsKRO()->AsBO()->GetID());
        for (const Krd_ns::TPaintCmd& command : frame->Painter()->MainStorage().Cmds)
            if (command.PortIdent.Unit == number && command.PortIdent.Item == place &&
                command.Type == Krd_ns::TPaintCmd::pcSens)
                return QPointF(command.X1 + command.X2 / 2, command.Y1 + command.Y2 / 2);
        ADD_FAILURE() << "no place " << place;
        return {};
    }
    // The user's click in the painter, once it has drawn the unit and with it its hit areas.
    void ClickInPainter(QPoint point)
    {
        WaitForPainter();
        ASSERT_FALSE(frame->Painter()->CellActions().empty());
        Press(frame->Painter(), point);
        Idle();
    }
    // The user's click on the console's free place, once the parts that fit it reach the browser;
    // where the click went, in the painter's client pixels.
    QPoint ClickTheFreePlace()
    {
        Choose("Console");
        Krd_ns::IIOUnit* console = Unit("Console");
        EXPECT_NE(console, nullptr);
        if (!console)
            return {};
        const QPoint place = Drawn(PlaceMiddle(console, kFreeFaderPlace));
        ClickInPainter(place);
        WaitForBrowser();
        return place;
    }
    // The host's Undo of a module mounted on the free place: the device has the units of before,
    // the place is free, and the painter shows the console with its own two modules again.
    void UndoTheModuleOnTheFreePlace(size_t unitsBefore)
    {
        host->UndoButton()->click();
        Idle();
        EXPECT_EQ(Device()->GetIOUnits().size(), unitsBefore);
        EXPECT_EQ(Unit("Console")->GetConnectedUnit(kFreeFaderPlace), nullptr);
        EXPECT_TRUE(PainterShows(Unit("Console")));
        EXPECT_TRUE(PainterShows(Unit("Faders 2")));
    }
    // The user's drag of a browser row: the press on the row, then the browser's drag start.
    TQuorEditCtrlDragObject* StartBrowserDrag(const char* caption)
    {
        QModelIndex row;
        TVSTTreeModel* model = frame->PartsTree->Model();
        std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
            for (int i = 0; i < model->rowCount(parent) && !row.isValid(); ++i) {
                const QModelIndex index = model->index(i, 0, parent);
                if (index.data().toString() == QLatin1StringView(caption))
                    row = index;
                find(index);
            }
        };
        find(QModelIndex());
        EXPECT_TRUE(row.isValid()) << caption;
        if (!row.isValid())
            return nullptr;
        const QPoint press = frame->PartsTree->visualRect(row).center();
        QWidget* rows = frame->PartsTree->viewport();
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), rows->mapToGlobal(QPointF(press)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &down);
        TVSTVisualizer* browser = Browser();
        EXPECT_NE(browser, nullptr);
        TQuorEditCtrlDragObject* drag = browser ? browser->TreeStartDrag() : nullptr;
        EXPECT_NE(drag, nullptr);
        return drag;
    }
    TVSTVisualizer* Browser() const { return dynamic_cast<TVSTVisualizer*>(frame->PartsBrowser()->GetVisualizer()); }
    void BrowserDragEnded(QObject* target)
    {
        if (TVSTVisualizer* browser = Browser())
            browser->TreeDragEnded(target);
    }
    // The drag entering the painter at the point and moving there: whether the painter takes it.
    bool DragOver(QPoint point, QMimeData& data)
    {
        Krd_ns::TQuorUnitPainter* painter = frame->Painter();
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(painter, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(painter, &move);
        return move.isAccepted();
    }
    // The drop at the point, then the end of the browser's drag, as the drag's run ends it.
    void Drop(QPoint point, QMimeData& data)
    {
        QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame->Painter(), &drop);
        BrowserDragEnded(frame->Painter());
        Idle();
    }

};

TEST_F(UnitEditorHost, TheViewMenuOpensTheSelectedDevicesUnitsAndThePainterShowsTheChosenOne)
{
    EXPECT_EQ(host->windowTitle(), QStringLiteral("IO Unit Editor"));
    QStringList names;
    for (Krd_ns::IIOUnit* unit : Device()->GetIOUnits())
        names << unit->GetUnitName();
    EXPECT_EQ(Units(), names);
    Choose("Console");
    EXPECT_TRUE(PainterShows(Unit("Console")));
    Choose("Faders 1");
    EXPECT_TRUE(PainterShows(Unit("Faders 1")));
    EXPECT_FALSE(PainterShows(Unit("Console")));
}

// The start project's console holds its two fader modules on its first two places: its view
// draws them there, and the free third place stays a sensitive area to drop a module on.
TEST_F(UnitEditorHost, TheConsoleDrawsTheFaderModulesMountedOnItsPlaces)
{
    Choose("Console");
    Krd_ns::IIOUnit* console = Unit("Console");
    ASSERT_NE(console, nullptr);
    for (const char* name : {"Faders 1", "Faders 2"}) {
        SCOPED_TRACE(name);
        Krd_ns::IIOUnit* module = Unit(name);
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(PainterShows(module));
        EXPECT_EQ(console->GetSubUnitAtPort(console->GetPortOf(module)), module);
    }
    bool freePlace = false;
    for (const Krd_ns::TPaintCmd& command : frame->Painter()->MainStorage().Cmds)
        freePlace = freePlace || (command.PortIdent.Unit == quint16(console->AsKRO()->AsBO()->GetID()) &&
                                  command.PortIdent.Item == kFreeFaderPlace);
    EXPECT_TRUE(freePlace);
}

// However the user came to a unit (first, after another, back again), the painter that fits its
// view shows the whole unit.
TEST_F(UnitEditorHost, AChosenUnitIsFittedWholeIntoThePainter)
{
    const std::vector<std::vector<const char*>> orders = {
        {"Console"},
        {"Faders 1", "Console"},
        {"Console", "Faders 1"},
        {"Console", "Faders 1", "Console"},
    };
    Krd_ns::TQuorUnitPainter* painter = frame->Painter();
    for (const auto& order : orders) {
        std::string path;
        for (const char* name : order) {
            Choose(name);
            path += std::string(path.empty() ? "" : " > ") + name;
        }
        SCOPED_TRACE(path);
        Krd_ns::IIOUnit* shown = Unit(order.back());
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(PainterShows(shown));
        EXPECT_TRUE(painter->GetFitToView());
        const QRect drawn = painter->GetViewPaintRect();
        const QRect client(0, 0, painter->GetVisibleWidth(), painter->GetVisibleHeight());
        ASSERT_FALSE(client.isEmpty());
        // Whole: nothing of the unit lies outside what the painter shows, and no scroll bar.
        EXPECT_TRUE(client.adjusted(-1, -1, 1, 1).contains(drawn))
            << "drawn " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height()
            << " in " << client.width() << "x" << client.height();
        EXPECT_FALSE(painter->GetScrollHNeeded());
        EXPECT_FALSE(painter->GetScrollVNeeded());
        // Fitted: the unit fills the painter in one direction.
        EXPECT_TRUE(std::abs(drawn.width() - client.width()) <= 2 || std::abs(drawn.height() - client.height()) <= 2)
            << drawn.width() << "x" << drawn.height() << " in " << client.width() << "x" << client.height();
    }
}

// A unit keeps the view the user left it with: one he zoomed comes back at his zoom, one left
// fitted comes back fitted, also after the window was closed and opened again, and the units
// shown after it are fitted still.
TEST_F(UnitEditorHost, AUnitComesBackAsItWasLeftAndAFittedOneIsFittedAgainOnReopening)
{
    Krd_ns::TQuorUnitPainter* painter = frame->Painter();
    const auto fitted = [painter] {
        const QRect drawn = painter->GetViewPaintRect();
        const QRect client(0, 0, painter->GetVisibleWidth(), painter->GetVisibleHeight());
        return !client.isEmpty() && client.adjusted(-1, -1, 1, 1).contains(drawn) &&
               (std::abs(drawn.width() - client.width()) <= 2 || std::abs(drawn.height() - client.height()) <= 2);
    };
    Choose("Console");
    WaitForPainter();
    ASSERT_TRUE(painter->GetFitToView());
    ASSERT_TRUE(fitted());
    host->CloseButton()->click();
    Idle();
    host = Open("ShowUnitEditor", "TUnitEditFrm");
    ASSERT_NE(host, nullptr);
    Choose("Console");
    WaitForPainter();
    EXPECT_TRUE(painter->GetFitToView());
    EXPECT_TRUE(fitted()) << painter->GetVisibleWidth() << "x" << painter->GetVisibleHeight();
    Choose("Faders 1");
    WaitForPainter();
    EXPECT_TRUE(painter->GetFitToView());
    EXPECT_TRUE(fitted());
    Choose("Console");
    WaitForPainter();

    // The user's own zoom switches the fitting off and comes back with the unit.
    const float zoom = painter->GetZoom() * 1.5f;
    painter->SetZoom(zoom);
    Idle();
    EXPECT_FALSE(painter->GetFitToView());
    Choose("Faders 1");
    Choose("Console");
    WaitForPainter();
    EXPECT_FLOAT_EQ(painter->GetZoom(), zoom);
    EXPECT_FALSE(painter->GetFitToView());
}

TEST_F(UnitEditorHost, APlaceSelectedInThePainterLeavesTheConnectablePartsInTheBrowser)
{
    Choose("Console");
    SelectInPainter(Unit("Console"), kFreeFaderPlace);
    EXPECT_EQ(ShownParts(), (QStringList{QStringLiteral("Modules"), QStringLiteral("Wizard Fader Module")}));
    // Once a module sits on that place, the console takes nothing more.
    ASSERT_TRUE(SelectPart("Wizard Fader Module"));
    ASSERT_TRUE(frame->AddSelectedPart());
    Choose("Console");
    SelectInPainter(Unit("Console"), 0);
    EXPECT_TRUE(ShownParts().isEmpty()) << ShownParts().join(u',').toStdString();
}

TEST_F(UnitEditorHost, AddPartMountsTheModuleOnTheSelectedPlaceAndUndoTakesItBack)
{
    Choose("Console");
    Krd_ns::IIOUnit* console = Unit("Console");
    SelectInPainter(console, kFreeFaderPlace);
    ASSERT_TRUE(SelectPart("Wizard Fader Module"));
    const size_t before = Device()->GetIOUnits().size();
    EXPECT_TRUE(frame->btnAddPart->isEnabled());
    frame->btnAddPart->click();
    Idle();
    ASSERT_EQ(Device()->GetIOUnits().size(), before + 1);
    Krd_ns::IIOUnit* mounted = console->GetConnectedUnit(kFreeFaderPlace);
    ASSERT_NE(mounted, nullptr);
    // The new module is selected at its own port that holds the console.
    Krd_ns::TQuorUnitEditController* uec = frame->UnitController()->GetUnitEditController(false);
    ASSERT_NE(uec, nullptr);
    EXPECT_EQ(uec->GetSelectedIdent()->GetUnit(), quint16(mounted->AsKRO()->AsBO()->GetID()));
    EXPECT_EQ(uec->GetSelectedIdent()->GetPort(), quint16(mounted->GetPortOf(console)));
    EXPECT_NE(uec->GetSelectedIdent()->GetPort(), 0);
    // The console now holds it on that place and draws it there.
    EXPECT_EQ(console->GetSubUnitAtPort(kFreeFaderPlace), mounted);
    Choose("Console");
    EXPECT_TRUE(PainterShows(mounted));
    host->UpdateActions();
    EXPECT_EQ(host->UndoButton()->text(), QStringLiteral("Undo: Add Part Wizard Fader Module"));
    UndoTheModuleOnTheFreePlace(before);
}

// What the user's click on the drawn console selects: the console on its edge, a free place as
// that place of the console, a mounted module as the module.
TEST_F(UnitEditorHost, AClickInThePainterSelectsWhatIsDrawnUnderTheMouse)
{
    Choose("Console");
    Krd_ns::IIOUnit* console = Unit("Console");
    Krd_ns::IIOUnit* module = Unit("Faders 1");
    ASSERT_TRUE(console && module);
    const quint16 consoleNumber = quint16(console->AsKRO()->AsBO()->GetID());
    const quint16 moduleNumber = quint16(module->AsKRO()->AsBO()->GetID());
    const quint16 modulePlace = quint16(console->GetPortOf(module));
    ASSERT_NE(modulePlace, kFreeFaderPlace);
    const struct
    {
        const char* name;
        QPointF at;
        quint16 unit;
        std::optional<quint16> port;
    } cases[] = {
        {"the console's edge above its places", QPointF(1880, 130), consoleNumber, quint16(0)},
        {"the free place", PlaceMiddle(console, kFreeFaderPlace), consoleNumber, kFreeFaderPlace},
        {"the mounted module", PlaceMiddle(console, modulePlace), moduleNumber, std::nullopt},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ClickInPainter(Drawn(tc.at));
        EXPECT_EQ(Selected().first, tc.unit);
        if (tc.port) {
            EXPECT_EQ(Selected().second, *tc.port);
        }
    }
}

// The place chosen with the mouse is where "Add Part" mounts the module.
TEST_F(UnitEditorHost, AddPartMountsTheModuleOnThePlaceClickedInThePainter)
{
    Choose("Console");
    Krd_ns::IIOUnit* console = Unit("Console");
    ASSERT_NE(console, nullptr);
    ClickInPainter(Drawn(PlaceMiddle(console, kFreeFaderPlace)));
    ASSERT_EQ(Selected(), std::make_pair(quint16(console->AsKRO()->AsBO()->GetID()), kFreeFaderPlace));
    WaitForBrowser();
    ASSERT_TRUE(SelectPart("Wizard Fader Module"));
    ASSERT_TRUE(frame->btnAddPart->isEnabled());
    frame->btnAddPart->click();
    Idle();
    Krd_ns::IIOUnit* mounted = console->GetSubUnitAtPort(kFreeFaderPlace);
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(console->GetConnectedUnit(kFreeFaderPlace), mounted);
    // The result: the new module at its own port that holds the console.
    EXPECT_EQ(Selected(), std::make_pair(quint16(mounted->AsKRO()->AsBO()->GetID()),
                                         quint16(mounted->GetPortOf(console))));
}

// A module dragged out of the browser over the free place, as the user drags it: while the mouse
// is over the place, the place is the painter's drop destination, not the console around it.
TEST_F(UnitEditorHost, AModuleDraggedFromTheBrowserOverTheFreePlaceHasThePlaceAsItsDestination)
{
    const QPoint place = ClickTheFreePlace();
    Krd_ns::IIOUnit* console = Unit("Console");
    ASSERT_NE(console, nullptr);
    TQuorEditCtrlDragObject* drag = nullptr;
    ASSERT_NO_FATAL_FAILURE(drag = StartBrowserDrag("Wizard Fader Module"));
    TQuorDragMimeData data(drag);
    Krd_ns::TQuorUnitPainter* painter = frame->Painter();
    DragOver(place, data);
    EXPECT_EQ(painter->GetDestDraggedID().Unit, quint16(console->AsKRO()->AsBO()->GetID()));
    EXPECT_EQ(painter->GetDestDraggedID().Item, kFreeFaderPlace);
    QDragLeaveEvent leave;
    QApplication::sendEvent(painter, &leave);
    BrowserDragEnded(nullptr);
}

// The whole drop, as the user makes it: the module dropped on the free place is mounted there,
// and one undo takes it away again.
TEST_F(UnitEditorHost, AModuleDroppedFromTheBrowserOnTheFreePlaceIsMountedThereAndUndoTakesItBack)
{
    const QPoint place = ClickTheFreePlace();
    Krd_ns::IIOUnit* console = Unit("Console");
    ASSERT_NE(console, nullptr);
    const size_t before = Device()->GetIOUnits().size();
    TQuorEditCtrlDragObject* drag = nullptr;
    ASSERT_NO_FATAL_FAILURE(drag = StartBrowserDrag("Wizard Fader Module"));
    TQuorDragMimeData data(drag);
    EXPECT_TRUE(DragOver(place, data));
    Drop(place, data);
    ASSERT_EQ(Device()->GetIOUnits().size(), before + 1);
    Krd_ns::IIOUnit* mounted = console->GetSubUnitAtPort(kFreeFaderPlace);
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(console->GetConnectedUnit(kFreeFaderPlace), mounted);
    WaitForPainter();
    EXPECT_TRUE(PainterShows(mounted));
    host->UpdateActions();
    EXPECT_TRUE(host->UndoButton()->text().startsWith(QStringLiteral("Undo: Add + Connect IOUnit")))
        << host->UndoButton()->text().toStdString();
    UndoTheModuleOnTheFreePlace(before);
}

// Where the module does not fit, the drag is refused, and a drop there adds nothing and leaves
// no undo step.
TEST_F(UnitEditorHost, AModuleDroppedWhereItDoesNotFitIsRefusedAndAddsNothing)
{
    Choose("Console");
    Krd_ns::IIOUnit* console = Unit("Console");
    Krd_ns::IIOUnit* module = Unit("Faders 1");
    ASSERT_TRUE(console && module);
    const struct
    {
        const char* name;
        QPointF at;
    } cases[] = {
        {"the console's edge above its places", QPointF(1880, 130)},
        {"the body of a mounted module", PlaceMiddle(console, quint16(console->GetPortOf(module)))},
    };
    // The browser lists the module while the free place is selected.
    ClickInPainter(Drawn(PlaceMiddle(console, kFreeFaderPlace)));
    WaitForBrowser();
    const size_t before = Device()->GetIOUnits().size();
    host->UpdateActions();
    const QString undo = host->UndoButton()->text();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TQuorEditCtrlDragObject* drag = nullptr;
        ASSERT_NO_FATAL_FAILURE(drag = StartBrowserDrag("Wizard Fader Module"));
        TQuorDragMimeData data(drag);
        const QPoint at = Drawn(tc.at);
        EXPECT_FALSE(DragOver(at, data));
        Drop(at, data);
        EXPECT_EQ(Device()->GetIOUnits().size(), before);
        EXPECT_EQ(Unit("Console")->GetConnectedUnit(kFreeFaderPlace), nullptr);
        host->UpdateActions();
        EXPECT_EQ(host->UndoButton()->text(), undo);
        Choose("Console");
        WaitForPainter();
    }
}

// An undo writes the device's unit list back as units of their own. The guided set-up's unit
// table, which the set-up's page beside the editor reads as the editors wake up, finds them
// again instead of reaching into those that went, and the refill leaves no undo step.
TEST_F(UnitEditorHost, AnUndoOfAddPartLeavesTheSetUpReadingTheDevicesUnits)
{
    Register<TWizardFrm>();
    Register<TWizKRHardwareFrm>();
    ASSERT_TRUE(form->ShowFrame(Device()->AsKRO()->AsBO()));
    auto* wizard = qobject_cast<TWizardFrm*>(form->GetActiveFrame());
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(qobject_cast<TWizKRHardwareFrm*>(wizard->GetSubFrameManager()->CurrentPage()), nullptr);
    auto* data = dynamic_cast<Krd_ns::TWizardData*>(Device()->GetWizardData());
    Krd_ns::IWizardConfigHelper* helper = Device()->GetWizardConfigHelper();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(helper->GetConsoleUnit(), Unit("Console"));
    const quint8 pgm = data->GetPGMMode();

    Choose("Console");
    SelectInPainter(Unit("Console"), kFreeFaderPlace);
    ASSERT_TRUE(SelectPart("Wizard Fader Module"));
    frame->btnAddPart->click();
    Idle();
    host->UpdateActions();
    ASSERT_EQ(host->UndoButton()->text(), QStringLiteral("Undo: Add Part Wizard Fader Module"));
    host->UndoButton()->click();
    Idle();

    EXPECT_FALSE(data->HasStaleUnitTable());
    const struct
    {
        const char* what;
        Krd_ns::IIOUnit* found;
        const char* unit;
    } table[] = {
        {"console", helper->GetConsoleUnit(), "Console"},
        {"first fader module", helper->GetFirstFaderModule(), "Faders 1"},
        {"unit at the console's label", data->GetCoreUnitAtLabel(QStringLiteral("ModFader_1")), "Console"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.found, Unit(row.unit));
    }
    EXPECT_EQ(data->GetPGMMode(), pgm);
    host->UndoButton()->UpdateState();
    EXPECT_EQ(host->UndoButton()->text(), QStringLiteral("Undo: (not available)"));
}

// A unit whose part has no drawing (the core of the start project's device) leaves the painter
// empty: it says so instead of standing black, and a unit with a drawing shows no such note.
TEST_F(UnitEditorHost, AUnitWithoutADrawingIsToldInThePainter)
{
    // The lightest pixel of the painter as it paints itself.
    const auto lightest = [this] {
        WaitForPainter();
        Idle();
        const QImage shot = frame->Painter()->grab().toImage();
        int most = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                most = std::max(most, qGray(shot.pixel(x, y)));
        return most;
    };
    Choose("Core");
    ASSERT_FALSE(PainterShows(Unit("Core")));
    EXPECT_TRUE(frame->Painter()->ShowsUnitWithoutDrawing());
    // The painter's background is black: the note is the light text on it.
    EXPECT_GT(lightest(), 200);
    Choose("Console");
    ASSERT_TRUE(PainterShows(Unit("Console")));
    EXPECT_FALSE(frame->Painter()->ShowsUnitWithoutDrawing());
}

// A key of the shown fader module selected in the painter is edited on the page below the browser;
// a key with a set of encoder functions shows its list there, and the bus row chosen in it the
// functions a user can give that bus.
class UnitEditorKeyPage : public UnitEditorHost
{
protected:
    // The key of the unit shown in the painter selected there, as a click on its cap selects it;
    // the key it stands for.
    Krd_ns::IKey* SelectKey(Krd_ns::IIOUnit* unit, quint16 number)
    {
        const quint16 unitNumber = quint16(unit->AsKRO()->AsBO()->GetID());
        WaitForPainter();
        for (Krd_ns::TPaintCmd& command : frame->Painter()->MainStorage().Cmds)
            if (command.Type == Krd_ns::TPaintCmd::pcKey && command.PortIdent.Unit == unitNumber &&
                command.PortIdent.Item == number) {
                EXPECT_TRUE(frame->Painter()->DoSelect(&command, true));
                Idle();
                return KeyOf(unit, number);
            }
        ADD_FAILURE() << "no key " << number << " drawn";
        return nullptr;
    }
    static Krd_ns::IKey* KeyOf(Krd_ns::IIOUnit* unit, quint16 number)
    {
        auto* own = dynamic_cast<Krd_ns::TIOUnit*>(unit);
        return own ? own->GetKey(number) : nullptr;
    }
    template <class E> E* OnKeyPage() const
    {
        return keypagetest::ShownEditor<E>(frame->KeyPage() ? frame->KeyPage()->GetCurrentFrame() : nullptr);
    }
    static int EntriesOf(Krd_ns::IKey* key)
    {
        Bo_ns::TObjectsList entries(nullptr, QStringLiteral("entries"));
        key->AsKRO()->AsPropertyManager()->ListGroupProperties(entries, QStringLiteral("data"));
        return entries.Size();
    }
    // The fader module with its first key made an encoder function set, that key selected and the
    // third bus chosen in the list of its page.
    TQuorEdit_EncoderFunctions* EncoderSetKeyOnThePage(Krd_ns::IKey*& key)
    {
        Choose("Faders 1");
        Krd_ns::IIOUnit* module = Unit("Faders 1");
        key = module ? SelectKey(module, 1) : nullptr;
        if (!key) {
            ADD_FAILURE() << "the module has no key 1";
            return nullptr;
        }
        // The key's function changed behind the editor: the page shows it when the key is
        // selected again.
        EXPECT_TRUE(key->SetFunction(0x8250));
        SelectKey(module, 2);
        EXPECT_EQ(SelectKey(module, 1), key);
        Idle();
        auto* sets = OnKeyPage<TQuorEdit_EncoderFunctions>();
        if (sets && sets->GetLinkedController()) {
            sets->GetLinkedController()->SelectByIndex(2);
            Idle();
        }
        return sets;
    }
};

TEST_F(UnitEditorKeyPage, AKeyWithEncoderFunctionsShowsItsBusesAndAChosenFunctionIsKept)
{
    Krd_ns::IKey* key = nullptr;
    TQuorEdit_EncoderFunctions* sets = EncoderSetKeyOnThePage(key);
    ASSERT_NE(sets, nullptr) << "the key page shows no encoder function list";
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(frame->KeysController()->GetSelectedObject(), dynamic_cast<Bo_ns::IQuorEditObject*>(key));
    ASSERT_NE(sets->GetList(), nullptr);
    EXPECT_TRUE(sets->GetList()->isVisibleTo(frame));
    EXPECT_EQ(sets->GetList()->model()->rowCount(), TEditControllerFEFunctionSet::kBusCount);
    QRadioButton* eq = keypagetest::ShownChoice(sets, QStringLiteral("EQ"));
    ASSERT_NE(eq, nullptr) << "no functions below the list for the chosen bus";
    EXPECT_EQ(EntriesOf(key), 0);

    eq->click();
    Idle();
    EXPECT_EQ(EntriesOf(key), 1);
    EXPECT_EQ(sets->GetList()->model()->index(2, 2).data().toString(), QStringLiteral("EQ #1"));
    // The bus's EQ number is offered below the functions, inside the room the page gives them.
    QLabel* number = nullptr;
    for (QLabel* label : sets->GetHostPanel()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("EQ number:") && label->isVisibleTo(sets->GetHostPanel()))
            number = label;
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(sets->GetHostPanel()->rect().contains(
        QRect(number->mapTo(sets->GetHostPanel(), QPoint(0, 0)), number->size())));
    // The key holds the bus's entry with the function chosen.
    Bo_ns::TObjectsList entries(nullptr, QStringLiteral("entries"));
    Bo_ns::IQuorPropertyManager* properties = key->AsKRO()->AsPropertyManager();
    properties->ListGroupProperties(entries, QStringLiteral("data"));
    ASSERT_EQ(entries.Size(), 1);
    EXPECT_EQ(properties->GetPropUInt8(entries[0].Caption() + QStringLiteral(".EncBusIdx")), 3);
    EXPECT_EQ(properties->GetPropUInt8(entries[0].Caption() + QStringLiteral(".function")), 1);
}

TEST_F(UnitEditorKeyPage, ScreenshotOfAnEncoderSetKey)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    host->resize(1400, 900);
    Krd_ns::IKey* key = nullptr;
    TQuorEdit_EncoderFunctions* sets = EncoderSetKeyOnThePage(key);
    ASSERT_NE(sets, nullptr);
    QRadioButton* eq = keypagetest::ShownChoice(sets, QStringLiteral("EQ"));
    ASSERT_NE(eq, nullptr);
    eq->click();
    Idle();
    WaitForPainter();
    host->UpdateActions();
    Save(host, "editor-host-encoder-set-key.png");
}

TEST_F(UnitEditorHost, Screenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    Choose("Console");
    SelectInPainter(Unit("Console"), kFreeFaderPlace);
    ASSERT_TRUE(SelectPart("Wizard Fader Module"));
    WaitForPainter();
    host->UpdateActions();
    Save(host, "editor-host-unit-editor.png");
    Choose("Core");
    WaitForPainter();
    Save(host, "editor-host-unit-editor-core.png");
}

} // namespace

namespace {

// ---- the console editor --------------------------------------------------------------------------------

class ConsoleEditorHost : public HostOf<TConsoleEditFrm>
{
protected:
    void SetUp() override
    {
        EditorHosts::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowConsoleEditor"));
    }
    // An undo writes the device's units back as new objects: the editor works on a console of the
    // device, never on one that went (compared as addresses, never read).
    bool EditsAUnitOfTheDevice() const
    {
        const std::vector<Krd_ns::IIOUnit*> units = Device()->GetIOUnits();
        Krd_ns::IIOUnit* edited = frame->ConsoleController()->GetConsoleEditController()->GetConsoleUnit();
        return std::find(units.begin(), units.end(), edited) != units.end();
    }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    QStringList Rows()
    {
        QStringList rows;
        TEditControllerConsoleUnit* console = frame->ConsoleController();
        const uint32_t count = console->GetObjectCount(nullptr, true, false);
        for (uint32_t i = 0; i < count; ++i)
            if (Bo_ns::IQuorEditObject* object = console->GetObject(nullptr, i))
                rows << console->GetCellText(object, 0);
        return rows;
    }

    QStringList ShownParts() const { return ShownPartsOf(frame); }
    bool SelectPart(const char* caption) { return SelectPartIn(frame, caption); }
    void Choose(QComboBox* combo, const char* text)
    {
        const int index = Items(combo).indexOf(QLatin1StringView(text));
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Idle();
    }
    // The console editor's searches run off the main thread: wait, bounded, for them.
    void WaitForFilters()
    {
        if (Krd_ns::TQuorConsoleEditCtrlr* editor = frame->ConsoleController()->GetConsoleEditController()) {
            editor->GetIntchgConsFilter()->WaitFor(5000);
            editor->GetCompatFilter()->WaitFor(5000);
        }
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(5);
            Idle();
        }
    }
    // A row of the console list as the user picks it; the browser follows off the main thread.
    void SelectRow(int row)
    {
        ASSERT_GE(row, 0);
        TEditControllerConsoleUnit* console = frame->ConsoleController();
        console->ClearSelection(false);
        console->SelectByIndex(uint32_t(row));
        ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    }
    void WaitForBrowser() { WaitForBrowserOf(frame, frame->ConsoleController()->GetUnitEditController(false)); }
    // What the editor shows of its chosen console: the console list's choice, the controllers'
    // console, the painted units and the browser's parts.
    struct Shown
    {
        QString chosen;
        QString selected;
        QString firstRow;
        bool painted = false;
        QStringList parts;
    };
    Shown Showing()
    {
        Shown shown;
        shown.chosen = frame->ConsoleCombo->currentText();
        Bo_ns::IQuorEditObject* selected = frame->ConsolesController()->GetSelectedObject();
        shown.selected = selected ? selected->GetName() : QString();
        shown.firstRow = Rows().value(0);
        Krd_ns::IIOUnit* unit = frame->ConsoleController()->GetConsoleEditController()->GetConsoleUnit();
        shown.painted = unit && EditsAUnitOfTheDevice() && PainterShowsUnit(frame, quint16(unit->AsKRO()->AsBO()->GetID()));
        shown.parts = ShownParts();
        return shown;
    }

};

TEST_F(ConsoleEditorHost, TheViewMenuOpensTheMixersConsolesWithTheirGroups)
{
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Console Editor"));
    EXPECT_EQ(Items(frame->ConsoleCombo), QStringList{QStringLiteral("Console")});
    EXPECT_EQ(Rows().value(0), QStringLiteral("Console"));
    EXPECT_TRUE(PainterShowsUnit(frame, quint16(frame->ConsoleController()->GetSelectedIOUnit()->AsKRO()->AsBO()->GetID())));
    // The console groups of the database whose desks take the modules mounted on the console's
    // places 100 and 101, once the search for interchangeable consoles is through: no seed desk
    // has such places, and the group without a group is always offered.
    EXPECT_EQ(Items(frame->GroupCombo), QStringList{QStringLiteral("No console group")});
    EXPECT_EQ(frame->btnAddConsole->text(), QStringLiteral("Add Console"));
}

TEST_F(ConsoleEditorHost, AnAddedConsoleTakesAModuleOnItsPlaceAndUndoTakesBothBack)
{
    const size_t units = Device()->GetIOUnits().size();
    frame->btnAddConsole->click();
    Idle();
    ASSERT_EQ(Items(frame->ConsoleCombo), (QStringList{QStringLiteral("Console"), QStringLiteral("Console 2")}));
    EXPECT_EQ(frame->ConsoleCombo->currentIndex(), 1);
    ASSERT_EQ(Rows(), (QStringList{QStringLiteral("Console 2"), QStringLiteral("Mount 1"), QStringLiteral("Mount 2"),
                                   QStringLiteral("Mount 3")}));
    const size_t withConsole = Device()->GetIOUnits().size();
    EXPECT_GT(withConsole, units);
    // The first place, chosen in the list, leaves the modules that mount there in the browser,
    // and no IO box.
    SelectRow(1);
    const QStringList shown = ShownParts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Seed Fader Module")) &&
                shown.contains(QStringLiteral("Seed Painter Module")))
        << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Wizard Multi-IO 16"))) << shown.join(u',').toStdString();
    ASSERT_TRUE(SelectPart("Seed Fader Module"));
    ASSERT_TRUE(frame->AddSelectedPart());
    Idle();
    EXPECT_GT(Device()->GetIOUnits().size(), withConsole);
    // The module sits on the first place with its keys, displays and encoders.
    const QStringList rows = Rows();
    EXPECT_EQ(rows.value(1), QStringLiteral("Faders-1")) << rows.join(u',').toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("Mount 1")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Mount 2")) && rows.contains(QStringLiteral("Mount 3")));
    host->UpdateActions();
    EXPECT_EQ(host->UndoButton()->text(), QStringLiteral("Undo: Add Part Seed Fader Module"));
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(Device()->GetIOUnits().size(), withConsole);
    EXPECT_TRUE(EditsAUnitOfTheDevice());
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Console 2"), QStringLiteral("Mount 1"), QStringLiteral("Mount 2"),
                                   QStringLiteral("Mount 3")}));
    host->UpdateActions();
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(Device()->GetIOUnits().size(), units);
    EXPECT_EQ(Items(frame->ConsoleCombo), QStringList{QStringLiteral("Console")});
}

// The undo of an added console leaves the editor on the console it showed before: chosen in the
// list, painted, and its parts in the browser, nothing of the console that went.
TEST_F(ConsoleEditorHost, TheUndoOfAnAddedConsoleShowsTheConsoleChosenBefore)
{
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    const Shown before = Showing();
    ASSERT_EQ(before.chosen, QStringLiteral("Console"));
    ASSERT_TRUE(before.painted);
    frame->btnAddConsole->click();
    WaitForFilters();
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    ASSERT_EQ(frame->ConsoleCombo->currentText(), QStringLiteral("Console 2"));
    host->UpdateActions();
    host->UndoButton()->click();
    WaitForFilters();
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    const Shown after = Showing();
    EXPECT_EQ(after.chosen, before.chosen);
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_EQ(after.firstRow, before.firstRow);
    EXPECT_TRUE(after.painted);
    // The placeholder took every module; the console's free place takes the wizard's module only.
    EXPECT_EQ(after.parts.join(u','), QStringLiteral("Modules,Wizard Fader Module"));
}

// Asleep for an undo, the console controller's editor holds no unit: the undo writes them back as
// new objects. Woken, it edits the console of the device again.
TEST_F(ConsoleEditorHost, TheEditorLetsItsConsoleGoWhileTheControllerSleeps)
{
    frame->btnAddConsole->click();
    WaitForFilters();
    TEditControllerConsoleUnit* controller = frame->ConsoleController();
    Krd_ns::TQuorConsoleEditCtrlr* editor = controller->GetConsoleEditController();
    ASSERT_NE(editor->GetConsoleUnit(), nullptr);
    controller->Hibernate();
    EXPECT_EQ(editor->GetConsoleUnit(), nullptr);
    controller->WakeUp(nullptr);
    Idle();
    EXPECT_NE(editor->GetConsoleUnit(), nullptr);
    EXPECT_TRUE(EditsAUnitOfTheDevice());
}

TEST_F(ConsoleEditorHost, TheGroupAndSizeListsExchangeTheConsoleTypeStepByStep)
{
    frame->btnAddConsole->click();
    WaitForFilters();
    const auto type = [this] {
        Krd_ns::IIOUnit* console = frame->ConsoleController()->GetConsoleEditController()->GetConsoleUnit();
        return console ? console->GetPartType() : 0u;
    };
    const quint32 placeholder = type();
    ASSERT_NE(placeholder, 0u);
    // The placeholder takes the first desk of the chosen group at once.
    Choose(frame->GroupCombo, "Seed desks");
    WaitForFilters();
    ASSERT_EQ(Items(frame->TypeCombo), (QStringList{QStringLiteral("Seed Console, "), QStringLiteral("Seed Console Wide, ")}));
    const quint32 desk = type();
    EXPECT_NE(desk, placeholder);
    EXPECT_EQ(frame->TypeCombo->currentText(), QStringLiteral("Seed Console, "));
    // Another size of the group: the wide desk with its panel place.
    Choose(frame->TypeCombo, "Seed Console Wide, ");
    WaitForFilters();
    EXPECT_NE(type(), desk);
    EXPECT_TRUE(Rows().contains(QStringLiteral("Panel place"))) << Rows().join(u',').toStdString();
    host->UpdateActions();
    EXPECT_EQ(host->UndoButton()->text(), QStringLiteral("Undo: Change console type."));
    host->UndoButton()->click();
    Idle();
    ASSERT_TRUE(EditsAUnitOfTheDevice());
    EXPECT_EQ(type(), desk);
    host->UpdateActions();
    host->UndoButton()->click();
    Idle();
    ASSERT_TRUE(EditsAUnitOfTheDevice());
    EXPECT_EQ(type(), placeholder);
}

// A seed desk brings its two fader modules on its own places; saved and opened again, the desk
// still holds them there and paints them, and the device holds the same units as before.
TEST_F(ConsoleEditorHost, ASeedDeskKeepsItsOwnModulesAfterASaveAndAReopen)
{
    frame->btnAddConsole->click();
    WaitForFilters();
    Choose(frame->GroupCombo, "Seed desks");
    WaitForFilters();
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    const auto units = [this] {
        QStringList labels;
        for (Krd_ns::IIOUnit* unit : Device()->GetIOUnits())
            labels << QStringLiteral("%1 #%2").arg(unit->AsKRO()->GetLabelValue()->GetText()).arg(unit->AsKRO()->AsBO()->GetID());
        return labels.join(u',');
    };
    // The desk's own modules, as the painter shows them on the places.
    const auto own = [this] {
        QStringList shown;
        Krd_ns::IIOUnit* desk = frame->ConsoleController()->GetConsoleEditController()->GetConsoleUnit();
        for (Krd_ns::IIOUnit* unit : Device()->GetIOUnits())
            if (desk && unit != desk && unit->GetOwnerUnit() == desk &&
                PainterShowsUnit(frame, quint16(unit->AsKRO()->AsBO()->GetID())))
                shown << unit->AsKRO()->GetLabelValue()->GetText();
        return shown.join(u',');
    };
    WaitForPainterOf(frame);
    ASSERT_EQ(own(), QStringLiteral("Left,Right"));
    const QString before = units();
    const QString rows = Rows().join(u',');

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("desk.pmx"));
    form->FileDialogRunner = [path](TKRFileDialog& dialog) {
        dialog.FileName = path;
        return true;
    };
    ASSERT_TRUE(form->DoFileSaveAs());
    form->DoFileOpen(TKRMainForm::kKindPMX, path);
    ASSERT_EQ(manager->GetProjectName(), path);
    ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowConsoleEditor"));
    frame->ConsolesController()->SelectByIndex(1);
    WaitForFilters();
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    ASSERT_EQ(frame->ConsoleCombo->currentText(), QStringLiteral("Console 2"));
    WaitForPainterOf(frame);
    EXPECT_EQ(own(), QStringLiteral("Left,Right"));
    EXPECT_EQ(units(), before);
    EXPECT_EQ(Rows().join(u','), rows);
}

// The console's free place offers the modules that mount there, in a saved and opened project as
// in the new one, and "Add Part" takes the chosen one.
TEST_F(ConsoleEditorHost, AFreePlaceOffersItsModulesAlsoAfterAReopen)
{
    // The start console's third place, which nothing fills.
    const auto freePlace = [this] { return int(Rows().indexOf(QStringLiteral("Fader module 3"))); };
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    const int place = freePlace();
    ASSERT_GE(place, 0) << Rows().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(SelectRow(place));
    const QString offered = ShownParts().join(u',');
    ASSERT_TRUE(offered.contains(QStringLiteral("Wizard Fader Module"))) << offered.toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("places.pmx"));
    form->FileDialogRunner = [path](TKRFileDialog& dialog) {
        dialog.FileName = path;
        return true;
    };
    ASSERT_TRUE(form->DoFileSaveAs());
    form->DoFileOpen(TKRMainForm::kKindPMX, path);
    ASSERT_EQ(manager->GetProjectName(), path);
    ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowConsoleEditor"));
    WaitForFilters();
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    ASSERT_EQ(freePlace(), place) << Rows().join(u',').toStdString();
    ASSERT_NO_FATAL_FAILURE(SelectRow(place));
    EXPECT_EQ(ShownParts().join(u','), offered);
    ASSERT_TRUE(SelectPart("Wizard Fader Module"));
    host->UpdateActions();
    EXPECT_TRUE(frame->btnAddPart->isEnabled());
    const size_t units = Device()->GetIOUnits().size();
    ASSERT_TRUE(frame->AddSelectedPart());
    Idle();
    EXPECT_GT(Device()->GetIOUnits().size(), units);
}

// The module layouts of consoles that carry two kinds of fader module print one page a kind:
// the start console's strips, shown by their shared default unit, and a seed module added onto a
// second console; the two modules of one kind print once.
TEST_F(ConsoleEditorHost, TheModulesLayoutPrintsOnePageForEachKindOfModule)
{
    frame->btnAddConsole->click();
    Idle();
    SelectRow(1);
    ASSERT_TRUE(SelectPart("Seed Fader Module"));
    ASSERT_TRUE(frame->AddSelectedPart());
    Idle();
    const TPrintoutDef* layouts = nullptr;
    for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            if (leaf.Kind == TPrintoutDef::pkModuleLayouts)
                layouts = &leaf;
    ASSERT_NE(layouts, nullptr);
    QTemporaryDir dir;
    TQuorPdfPrintTarget printer(dir.path());
    TPrintout printout(&printer, app->GetActiveProject(), {Device()->AsKRO()->AsBO()}, {layouts});
    printout.Print();
    QStringList printed;
    std::set<quint32> kinds;
    for (const TPrintout::TPrintInfo& info : printout.ModuleInfos()) {
        printed << info.Unit->GetUnitName();
        kinds.insert(info.Unit->GetPartType());
        // Never a module that belongs to another unit's own drawing.
        EXPECT_EQ(info.Unit->GetLinkMarker(), 0u) << info.Unit->GetUnitName().toStdString();
    }
    EXPECT_EQ(printed.size(), 2) << printed.join(u',').toStdString();
    EXPECT_EQ(kinds.size(), 2u) << printed.join(u',').toStdString();
    // The fader strips of the start console print as the default unit that carries their keys.
    Krd_ns::IIOUnit* faders = nullptr;
    for (Krd_ns::IIOUnit* unit : Device()->GetIOUnits())
        if (unit->GetUnitName() == QStringLiteral("Faders 1"))
            faders = unit;
    ASSERT_NE(faders, nullptr);
    EXPECT_TRUE(printed.contains(faders->GetViewObject()->GetUnitName())) << printed.join(u',').toStdString();
    // One job a page orientation: the seed module is wider than high.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
}

TEST_F(ConsoleEditorHost, Screenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    frame->btnAddConsole->click();
    Idle();
    SelectRow(1);
    ASSERT_TRUE(SelectPart("Seed Fader Module"));
    ASSERT_TRUE(frame->AddSelectedPart());
    Idle();
    SelectRow(Rows().indexOf(QStringLiteral("Mount 2")));
    ASSERT_TRUE(SelectPart("Seed Fader Module"));
    ASSERT_TRUE(frame->AddSelectedPart());
    Idle();
    // The placeholder becomes a seed desk through the type lists.
    Choose(frame->GroupCombo, "Seed desks");
    WaitForFilters();
    Choose(frame->TypeCombo, "Seed Console, ");
    WaitForFilters();
    WaitForPainterOf(frame);
    host->UpdateActions();
    Save(host, "editor-host-console-editor.png");
}

// The editor after the undo of an added console, for people to compare with the opened one.
TEST_F(ConsoleEditorHost, ScreenshotAfterTheUndoOfAnAddedConsole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    frame->btnAddConsole->click();
    WaitForFilters();
    host->UpdateActions();
    host->UndoButton()->click();
    WaitForFilters();
    ASSERT_NO_FATAL_FAILURE(WaitForBrowser());
    ASSERT_EQ(frame->ConsoleCombo->currentText(), QStringLiteral("Console"));
    WaitForPainterOf(frame);
    host->UpdateActions();
    Save(host, "editor-host-console-editor-undone.png");
}

} // namespace

namespace {

// ---- the project's messages ----------------------------------------------------------------------

class MessagesHost : public HostOf<TProjectMessagesFrm>
{
protected:
    void SetUp() override
    {
        EditorHosts::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowProjectMessages"));
        ASSERT_NE(frame->Controller(), nullptr);
    }
    Bo_ns::IBOBaseVector* Stored() const { return Project()->GetExtraData()->GetResultInfos()->GetObjectVector(); }
    // A stored warning about the object, as the data checks leave one.
    void AddStored(const QString& text, Bo_ns::IBlockObject* about)
    {
        auto* record = dynamic_cast<Bo_ns::TQuorResultInfo*>(Stored()->InsertNew(Bo_ns::BO_END_POS));
        ASSERT_NE(record, nullptr);
        record->SetMessage(3, text);
        record->SetDataOpType(2);
        record->GetUIDAuto()->SetObject(about);
    }
    QModelIndex Row(int row, int column) const { return frame->VSTMessages->model()->index(row, column); }

};

TEST_F(MessagesHost, ADoubleClickShowsTheMessagesObjectInTheTreeAndTheArchivedMessageComesBackWithUndo)
{
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Project Messages"));
    EXPECT_EQ(frame->Controller()->GetContext(), Project()->AsKRO()->AsBO());
    // The guided set-up's devices keep their messages to themselves: this one is about the project.
    Bo_ns::IBlockObject* about = Project()->AsKRO()->AsBO();
    AddStored(QStringLiteral("Check the wiring"), about);
    frame->Controller()->UpdateObjectsList();
    Idle();
    ASSERT_GE(frame->VSTMessages->model()->rowCount(), 1);
    EXPECT_FALSE(frame->VSTMessages->isRowHidden(0, QModelIndex()));
    EXPECT_TRUE(Row(0, 1).data().toString().endsWith(QStringLiteral(" - Check the wiring")))
        << Row(0, 1).data().toString().toStdString();
    EXPECT_EQ(frame->VSTMessages->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("To Archive"));

    // The tree shows the device first; the list's click (a double click) on the message brings the
    // project.
    form->GetTreeFrame()->Tree().UpdateObjectsList();
    form->GetTreeFrame()->SelectTreeObject(Device()->AsKRO()->AsBO());
    Idle();
    QWidget* viewport = frame->VSTMessages->viewport();
    const QPoint at = frame->VSTMessages->visualRect(Row(0, 1)).center();
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    Idle();
    EXPECT_EQ(app->GetProjectTreeSelection(true), about);

    // Checked and archived: it leaves the list for the history, and the undo brings it back.
    frame->Controller()->ClearSelection(true);
    ASSERT_TRUE(frame->Controller()->SelectByIndex(0));
    frame->Controller()->SetCheckState(2);
    host->UpdateActions();
    ASSERT_TRUE(frame->btnArchive->isEnabled());
    EXPECT_EQ(frame->btnArchive->text(), QStringLiteral("Move to Archive"));
    frame->btnArchive->click();
    Idle();
    EXPECT_EQ(Stored()->Size(), 0u);
    host->UpdateActions();
    EXPECT_FALSE(frame->btnArchive->isEnabled());
    host->UndoButton()->UpdateState();
    EXPECT_TRUE(host->UndoButton()->text().startsWith(QStringLiteral("Undo: Move message to archive")))
        << host->UndoButton()->text().toStdString();
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(Stored()->Size(), 1u);
}

TEST_F(MessagesHost, Screenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    AddStored(QStringLiteral("Check the wiring"), Project()->AsKRO()->AsBO());
    AddStored(QStringLiteral("Two lines:\nthe second one"), Project()->AsKRO()->AsBO());
    frame->Controller()->UpdateObjectsList();
    Idle();
    host->UpdateActions();
    Save(host, "editor-host-project-messages.png");
}

} // namespace


namespace {

// ---- the tag editor ------------------------------------------------------------------------------

class TagEditorHost : public HostOf<TTagEditFrm>
{
protected:
    void SetUp() override
    {
        EditorHosts::SetUp();
        Register<TWizardFrm>();
        Register<TWizKRMonitoringFrm>();
        Register<TWizKRIOConfigFrm>();
        ASSERT_NO_FATAL_FAILURE(OpenFrom("ShowTagEditor"));
        ASSERT_NE(frame->Controller(), nullptr);
    }
    // The guided set-up's "I/O Settings" page of the device, as the main window shows it, and in
    // its signal list the first channel of a unit, selected as a click selects it: the channel.
    Krd_ns::TIOChannel* SelectAChannelOnTheIOSettingsPage()
    {
        if (!form->ShowFrame(Device()->AsKRO()->AsBO()))
            return nullptr;
        auto* wizard = qobject_cast<TWizardFrm*>(form->GetActiveFrame());
        if (!wizard)
            return nullptr;
        wizard->WizardTabs->setCurrentIndex(2);
        Idle();
        auto* page = qobject_cast<TWizKRIOConfigFrm*>(wizard->GetSubFrameManager()->CurrentPage());
        io = page ? page->IOConfig : nullptr;
        if (!io)
            return nullptr;
        TQuorEditCtrlIOUnitBrowse* units = io->GetBrowseController();
        TQuorEditCtrlIOUnitSignals* list = io->GetSignalsController();
        const uint32_t count = units->GetObjectCount(nullptr, false, false);
        for (uint32_t unit = 0; unit < count; ++unit) {
            units->ClearSelection(true);
            units->SelectByIndex(unit);
            Idle();
            QAbstractItemModel* model = io->VST_CTRL_SIGNALS->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                auto* shown = dynamic_cast<TQuorEditCtrlIOUnitSignals::TSignalRow*>(list->GetObject(nullptr, uint32_t(row)));
                auto* channel = shown ? dynamic_cast<Krd_ns::TIOChannel*>(shown->Signal) : nullptr;
                if (!channel)
                    continue;
                io->VST_CTRL_SIGNALS->selectionModel()->select(
                    model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                Idle();
                return channel;
            }
        }
        return nullptr;
    }
    static bool Carries(Bo_ns::IQuorTaggableObject* object, quint32 group)
    {
        Bo_ns::IObjectTag* tag = object ? object->GetObjectTag(false) : nullptr;
        return tag && tag->HasGroup(group);
    }
    // Adds groups with the window's "Add" until it lists that many.
    void AddGroupsUpTo(uint32_t wanted)
    {
        TEditControllerObjGroups* groups = frame->Controller();
        while (groups->GetObjectCount(nullptr, false, false) < wanted) {
            const uint32_t count = groups->GetObjectCount(nullptr, false, false);
            host->UpdateActions();
            ASSERT_TRUE(frame->btnAdd->isEnabled());
            frame->btnAdd->click();
            Idle();
            ASSERT_EQ(groups->GetObjectCount(nullptr, false, false), count + 1);
        }
    }

    TIOConfigFrm* io = nullptr;
};

TEST_F(TagEditorHost, TagsTheChannelSelectedOnTheIOSettingsPageAndTheUndoTakesTheGroupBack)
{
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Tag Editor"));
    TEditControllerObjGroups* groups = frame->Controller();
    auto* manager = dynamic_cast<Bo_ns::TObjectTagManager*>(Project()->GetTagStore());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(groups->GetContext(), static_cast<Bo_ns::IBlockObject*>(&manager->GetGroupVector()));
    EXPECT_EQ(frame->btnAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(frame->btnColor->text(), QStringLiteral("Color..."));
    // The seed project's first group by its name, beside its check box.
    Idle();
    ASSERT_GE(frame->VSTGroups->model()->rowCount(), 1);
    EXPECT_EQ(frame->VSTGroups->model()->index(0, 1).data().toString(), QStringLiteral("Speakers"));
    // Before another editor told its selection the window follows the project tree, whose device
    // carries no tag: the note says so.
    EXPECT_EQ(frame->SelectionSource(), app->GetProjectTree());
    form->GetTreeFrame()->Tree().UpdateObjectsList();
    form->GetTreeFrame()->SelectTreeObject(Device()->AsKRO()->AsBO());
    Idle();
    EXPECT_FALSE(groups->HasTaggedObjects());
    EXPECT_FALSE(frame->LabelNote->isHidden());
    EXPECT_EQ(frame->LabelNote->text(), QStringLiteral("Tagging not supported"));

    Krd_ns::TIOChannel* channel = SelectAChannelOnTheIOSettingsPage();
    ASSERT_NE(channel, nullptr) << "no channel on the I/O Settings page";
    EXPECT_EQ(frame->SelectionSource(), io->GetSignalsController());
    ASSERT_TRUE(groups->HasSingleTaggedObject());
    EXPECT_EQ(groups->GetTaggedObjects().front(), static_cast<Bo_ns::IQuorTaggableObject*>(channel));
    EXPECT_TRUE(frame->LabelNote->isHidden());

    // A group of the user's, then its check box as its click reaches the controller.
    AddGroupsUpTo(groups->GetObjectCount(nullptr, false, false) + 1);
    const uint32_t last = groups->GetObjectCount(nullptr, false, false) - 1;
    Bo_ns::IQuorEditObject* row = groups->GetObject(nullptr, last);
    auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(row);
    ASSERT_NE(group, nullptr);
    const quint32 id = group->GetBlockObject()->GetID();
    groups->ClearSelection(true);
    ASSERT_TRUE(groups->SelectByIndex(last));
    EXPECT_EQ(groups->GetCheckState(row, 0), 0);
    groups->SetCheckState(2);
    EXPECT_TRUE(Carries(channel, id));
    EXPECT_EQ(groups->GetCheckState(row, 0), 2);
    host->UndoButton()->UpdateState();
    EXPECT_TRUE(host->UndoButton()->text().startsWith(QStringLiteral("Undo: Add Tag")))
        << host->UndoButton()->text().toStdString();
    const int rows = frame->VSTGroups->model()->rowCount();
    host->UndoButton()->click();
    Idle();
    EXPECT_FALSE(Carries(channel, id));
    // Nothing the user chose is lost by the undo: the page's list shows the same channel selected,
    // and the window tags it again, its group unticked.
    TQuorEditCtrlIOUnitSignals* list = io->GetSignalsController();
    ASSERT_EQ(list->GetSelectedCount(), 1u);
    auto* shown = dynamic_cast<TQuorEditCtrlIOUnitSignals::TSignalRow*>(list->GetSelectedObject());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(dynamic_cast<Krd_ns::TIOChannel*>(shown->Signal), channel);
    EXPECT_EQ(io->VST_CTRL_SIGNALS->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(frame->SelectionSource(), list);
    ASSERT_TRUE(groups->HasSingleTaggedObject());
    EXPECT_EQ(groups->GetTaggedObjects().front(), static_cast<Bo_ns::IQuorTaggableObject*>(channel));
    EXPECT_TRUE(frame->LabelNote->isHidden());
    EXPECT_EQ(frame->VSTGroups->model()->rowCount(), rows);
    row = groups->GetObject(nullptr, last);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(dynamic_cast<Bo_ns::IObjectGroup*>(row)->GetBlockObject()->GetID(), id);
    EXPECT_EQ(groups->GetCheckState(row, 0), 0);

    // The page goes when another one is shown, and its list with it: nothing is left tagged.
    auto* wizard = qobject_cast<TWizardFrm*>(form->GetActiveFrame());
    ASSERT_NE(wizard, nullptr);
    wizard->WizardTabs->setCurrentIndex(3);
    Idle();
    EXPECT_FALSE(groups->HasTaggedObjects());
    EXPECT_FALSE(frame->LabelNote->isHidden());

    // Closed, the window follows nothing.
    host->CloseButton()->click();
    EXPECT_EQ(frame->SelectionSource(), nullptr);
}

TEST_F(TagEditorHost, AnUndoLeavesTheWindowWithTheViewTheUserWentToLast)
{
    // From the channel on the I/O Settings page the user went on to the project tree: the window
    // follows the tree, whose device carries no tag.
    ASSERT_NE(SelectAChannelOnTheIOSettingsPage(), nullptr);
    TEditControllerObjGroups* groups = frame->Controller();
    ASSERT_TRUE(groups->HasTaggedObjects());
    TQuorEditControllerBase* tree = app->GetProjectTree();
    app->GetHandle()->send(QUOR_WM_EC_FOCUSED_OBJECT, quintptr(tree), intptr_t(Device()->AsKRO()->AsBO()));
    Idle();
    ASSERT_EQ(frame->SelectionSource(), tree);
    EXPECT_FALSE(groups->HasTaggedObjects());

    // A group added and taken back: the page's lists sleep and wake and tell their selections
    // again, the signal list its channel among them, but the window stays with the tree.
    const uint32_t count = groups->GetObjectCount(nullptr, false, false);
    AddGroupsUpTo(count + 1);
    host->UndoButton()->UpdateState();
    EXPECT_TRUE(host->UndoButton()->text().startsWith(QStringLiteral("Undo: Add")))
        << host->UndoButton()->text().toStdString();
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(groups->GetObjectCount(nullptr, false, false), count);
    EXPECT_EQ(io->GetSignalsController()->GetSelectedCount(), 1u);
    EXPECT_EQ(frame->SelectionSource(), tree);
    EXPECT_FALSE(groups->HasTaggedObjects());
    EXPECT_FALSE(frame->LabelNote->isHidden());
}

// A tag the user adds is named where it is added: the name field takes the keys at once, Return
// gives the tag the typed name and adds nothing, and the undo takes the name back.
TEST_F(TagEditorHost, ANewTagIsNamedInItsFieldAndReturnAddsNothing)
{
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    TEditControllerObjGroups* groups = frame->Controller();
    const uint32_t count = groups->GetObjectCount(nullptr, false, false);
    QTest::mouseClick(frame->btnAdd, Qt::LeftButton);
    Idle();
    ASSERT_EQ(groups->GetObjectCount(nullptr, false, false), count + 1);
    ASSERT_EQ(groups->GetSelectedCount(), 1u);
    auto* added = dynamic_cast<Bo_ns::IObjectGroup*>(groups->GetSelectedObject());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(dynamic_cast<Bo_ns::IObjectGroup*>(groups->GetObject(nullptr, count)), added);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->objectName(), QStringLiteral("edName"));
    QTest::keyClicks(keys, "Producers");
    QTest::keyClick(keys, Qt::Key_Return);
    Idle();
    EXPECT_EQ(groups->GetObjectCount(nullptr, false, false), count + 1);
    EXPECT_EQ(added->GetEditObject()->GetName(), QStringLiteral("Producers"));
    EXPECT_EQ(frame->VSTGroups->model()->index(int(count), 1).data().toString(), QStringLiteral("Producers"));

    // Another tag selected shows its own name; an unnamed one shows none.
    groups->ClearSelection(true);
    ASSERT_TRUE(groups->SelectByIndex(0));
    Idle();
    auto* edit = qobject_cast<QLineEdit*>(keys);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("Speakers"));
    EXPECT_TRUE(edit->isEnabled());
    groups->ClearSelection(true);
    Idle();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->isEnabled());

    host->UndoButton()->UpdateState();
    EXPECT_TRUE(host->UndoButton()->text().startsWith(QStringLiteral("Undo: Rename")))
        << host->UndoButton()->text().toStdString();
    host->UndoButton()->click();
    Idle();
    EXPECT_EQ(groups->GetObjectCount(nullptr, false, false), count + 1);
    auto* back = dynamic_cast<Bo_ns::IObjectGroup*>(groups->GetObject(nullptr, count));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetEditObject()->GetName(), back->GetEditObject()->GetDisplayName());
}

TEST_F(TagEditorHost, Screenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    ASSERT_NE(SelectAChannelOnTheIOSettingsPage(), nullptr);
    TEditControllerObjGroups* groups = frame->Controller();
    groups->ClearSelection(true);
    ASSERT_TRUE(groups->SelectByIndex(1));
    groups->SetCheckState(2);
    Idle();
    // A tag added and named as the user names it, then ticked.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    QTest::mouseClick(frame->btnAdd, Qt::LeftButton);
    Idle();
    QTest::keyClicks(frame->edName, "Producers");
    QTest::keyClick(frame->edName, Qt::Key_Return);
    Idle();
    groups->SetCheckState(2);
    Idle();
    host->UpdateActions();
    Save(host, "editor-host-tag-editor.png");
}

} // namespace

namespace {

// Esc in any View editor's window closes it, whichever of its controls has the keys: the painters
// of the IO unit and console editors kept the key to themselves, so that only those two stayed.
TEST_F(EditorHosts, EscClosesEveryViewEditorFromItsMainControl)
{
    const struct
    {
        const char* action;
        const char* frameClass;
    } editors[] = {
        {"ShowUnitEditor", "TUnitEditFrm"},       {"ShowConsoleEditor", "TConsoleEditFrm"},
        {"ShowTalkbackMatrix", "TTalkbackMatrixFrm"}, {"ShowTagEditor", "TTagEditFrm"},
        {"ShowProjectMessages", "TProjectMessagesFrm"},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.action);
        TEditorHostForm* host = Open(e.action, e.frameClass);
        ASSERT_NE(host, nullptr);
        Idle();
        // The painter where the editor has one, else the first control that takes the keys.
        QWidget* keys = nullptr;
        if (auto* unitEditor = qobject_cast<TUnitEditFrm*>(host->Frame()))
            keys = unitEditor->Painter();
        else
            for (QWidget* w : host->Frame()->findChildren<QWidget*>())
                if (!keys && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(host) && !qobject_cast<QAbstractButton*>(w))
                    keys = w;
        ASSERT_NE(keys, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(keys, &press);
        Idle();
        EXPECT_FALSE(host->isVisible()) << keys->metaObject()->className();
    }
}

} // namespace

namespace {

// Return in a View editor's list presses none of the window's buttons: the window has no default
// action, and its first button (an Add or the Undo) would add an element or take an edit back.
TEST_F(EditorHosts, ReturnInAViewEditorsListPressesNoButton)
{
    // The editor's window, active as the user's window is, and the list that takes Return.
    const auto pressReturn = [this](const char* action, const char* frameClass, auto list) {
        TEditorHostForm* host = Open(action, frameClass);
        ASSERT_NE(host, nullptr);
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        QWidget* keys = list(host);
        ASSERT_NE(keys, nullptr);
        keys->setFocus();
        Idle();
        QTest::keyClick(keys, Qt::Key_Return);
        Idle();
        EXPECT_TRUE(host->isVisible());
    };
    {
        SCOPED_TRACE("tag editor: the undo of the added tag is the window's first button");
        TTagEditFrm* frame = nullptr;
        uint32_t count = 0;
        pressReturn("ShowTagEditor", "TTagEditFrm", [&](TEditorHostForm* host) -> QWidget* {
            frame = qobject_cast<TTagEditFrm*>(host->Frame());
            if (!frame)
                return nullptr;
            QTest::mouseClick(frame->btnAdd, Qt::LeftButton);
            Idle();
            count = frame->Controller()->GetObjectCount(nullptr, false, false);
            host->UpdateActions();
            EXPECT_TRUE(host->UndoButton()->isEnabled());
            return frame->VSTGroups;
        });
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Controller()->GetObjectCount(nullptr, false, false), count);
    }
    {
        SCOPED_TRACE("talkback matrix: Add is the window's first button");
        TTalkbackMatrixFrm* frame = nullptr;
        int rows = 0;
        pressReturn("ShowTalkbackMatrix", "TTalkbackMatrixFrm", [&](TEditorHostForm* host) -> QWidget* {
            frame = qobject_cast<TTalkbackMatrixFrm*>(host->Frame());
            rows = frame ? frame->TalkbackGrid->RowCount() : 0;
            return frame ? frame->TalkbackGrid : nullptr;
        });
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->TalkbackGrid->RowCount(), rows);
    }
}

} // namespace

namespace {

// A View editor opens, before it has a place of its own, at its own size over the main window and
// wholly on the screen, not at a fixed point of the desktop.
TEST_F(EditorHosts, AnEditorOpensOverTheMainWindowOnTheScreen)
{
    form->setGeometry(300, 200, 800, 500);
    form->show();
    Idle();
    TEditorHostForm* host = Open("ShowTagEditor", "TTagEditFrm");
    ASSERT_NE(host, nullptr);
    Idle();
    EXPECT_EQ(host->size(), QSize(TEditorHostForm::kDefaultClientWidth, TEditorHostForm::kDefaultClientHeight));
    const QRect screen = host->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(host->pos())) << host->x() << "," << host->y();
    if (screen.width() >= host->width() && screen.height() >= host->height()) {
        EXPECT_TRUE(screen.contains(host->geometry())) << host->x() << "," << host->y();
    }
    // Over the main window: as near its centre as the screen lets it be.
    const QPoint wanted = form->frameGeometry().center() - QPoint(host->width() / 2, host->height() / 2);
    // A few pixels either way: the frame the platform adds is not known before the window shows.
    EXPECT_NEAR(host->x(), std::clamp(wanted.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - host->width())), 4);
    EXPECT_NEAR(host->y(), std::clamp(wanted.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - host->height())), 4);
}

} // namespace
