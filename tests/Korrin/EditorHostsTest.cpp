// The editors that the main window opens from its View menu in windows of their own, over the
// start project made from the seed database: each opens as a user opens it, edits the project
// through its controllers, and the window's undo command takes the edit back. The screenshots
// are for people to look at.
#include "ProjectViewsFixture.h"

#include "TEditControllerTalkback.h"
#include "TEditorHostForm.h"
#include "TTalkbackMatrixFrm.h"
#include "TUndoButton.h"

#include "TQuorAudioLink.h"

#include "TQuorGrid.h"

#include "BaseDevice.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

namespace {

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
};

// ---- the talkback matrix ---------------------------------------------------------------------------

class TalkbackHost : public EditorHosts
{
protected:
    void SetUp() override
    {
        EditorHosts::SetUp();
        host = Open("ShowTalkbackMatrix", "TTalkbackMatrixFrm");
        ASSERT_NE(host, nullptr);
        frame = qobject_cast<TTalkbackMatrixFrm*>(host->Frame());
        ASSERT_NE(frame, nullptr);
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

    TEditorHostForm* host = nullptr;
    TTalkbackMatrixFrm* frame = nullptr;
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

TEST_F(TalkbackHost, Screenshot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    ChooseMatrixDevice();
    for (int i = 0; i < 4; ++i)
        frame->btnAdd->click();
    Idle();
    const char* names[] = {"Studio 1", "Studio 2", "Booth", "Producer"};
    for (quint32 i = 0; i < Members(); ++i)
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
