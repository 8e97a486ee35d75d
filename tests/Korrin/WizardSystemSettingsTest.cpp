// The set-up wizard's "System Settings" page on a seed network device: the groups each wizard
// mode shows, the sample rate, the sync source list and what choosing in it stores and marks, the
// programme key mode, the sending of logic control, the main view's status rows and the peak
// meter options, and a screenshot.
#include "WizardHostFixture.h"

#include "TEditControllerWizard.h"
#include "TQuorComboBox.h"
#include "TVTFilterableStringTree.h"
#include "TWizKRSysSettingsFrm.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorDragMimeData.h"

#include "DSPFrame.h"
#include "ITFTControl.h"
#include "ITFTScheme.h"
#include "TFTRect.h"
#include "ITFTView.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "KRProjectManager.h"

#include "BVarString2.h"
#include "IUndoManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

class WizardSystemSettings : public WizardHostFixture
{
protected:
    static constexpr int kSettingsTab = 1;

    void SetUp() override
    {
        WizardHostFixture::SetUp();
        TFrameRegistry::Register<TWizKRSysSettingsFrm>();
        host = ShowHost();
        ASSERT_TRUE(host);
    }
    void TearDown() override
    {
        if (page && page->GetWizardController())
            page->GetWizardController()->SetOnBeginElementAction({});
        TFrameRegistry::Unregister(TWizKRSysSettingsFrm::staticMetaObject);
        WizardHostFixture::TearDown();
    }
    TWizKRSysSettingsFrm* ShowPage()
    {
        ShowTab(host, 0);
        page = qobject_cast<TWizKRSysSettingsFrm*>(ShowTab(host, kSettingsTab));
        return page;
    }
    quint8 WizardMode() { return device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizMode")); }
    // Network devices of the project that send logic control information.
    void AddSendingDevices(int count)
    {
        Krd_ns::TKRProjectManager* manager = form->GetKR5App()->GetProjManager();
        for (int i = 0; i < count; ++i) {
            Krd_ns::IBaseDevice* sender = manager->AddDevice(7, device->AsKRO()->GetProject());
            ASSERT_NE(sender, nullptr);
            sender->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), true);
        }
        // The selected device stays the one the host shows.
        ASSERT_EQ(form->GetKR5App()->GetSelectedDevice(), static_cast<Krd_ns::IBaseDevice*>(device));
    }
    void SetMode(quint8 mode) { device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizMode"), mode); }
    Bo_ns::IQuorPropertyManager* Frame() { return device->GetDSPFrame()->GetKRObject()->AsPropertyManager(); }
    // The property changes the page asks of the wizard controller from now on.
    void CountWrites()
    {
        page->GetWizardController()->SetOnBeginElementAction(
            [this](TQuorEditControllerBase*, TQuorEditControllerAction action, TQuorEditCtrlDragObject*) {
                if (action == 58)
                    ++writes;
                return true;
            });
    }
    int writes = 0;
    static void Choose(QComboBox* list, int index)
    {
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static void Type(QWidget* edit, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(edit, &press);
    }

    // The seed's main views 1 and 32; view 1 with the status controls its terms name (1 and 2),
    // control 2 a button, not a status text.
    void MakeMainViews()
    {
        Krd_ns::ITFTScheme* scheme = device->GetTFTScheme();
        ASSERT_NE(scheme, nullptr);
        for (quint32 id : {1u, 32u}) {
            Krd_ns::ITFTView* view = nullptr;
            for (quint32 i = 0; i < device->GetTFTViewCount() && !view; ++i)
                if (device->GetTFTView(i)->GetID() == id)
                    view = dynamic_cast<Krd_ns::ITFTView*>(device->GetTFTView(i));
            if (!view) {
                view = scheme->AddView();
                ASSERT_NE(view, nullptr);
                view->AsKRO()->AsBO()->SetID(id, 0);
            }
            views.push_back(view);
        }
        status = AddControl(views[0], Krd_ns::TET_TRANSPARENT, 1, 0);
        button = AddControl(views[0], Krd_ns::TET_BUTTON, 2, 20);
        status->AsKRO()->GetLabelValue()->SetText(QStringLiteral("ON AIR"));
        status->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("BACKCOLOR.__color_idx"), 2);
    }
    Krd_ns::ITFTControl* AddControl(Krd_ns::ITFTView* view, quint16 type, quint32 id, qint32 top)
    {
        Krd_ns::ITFTControl* control = view->AddControl(type, Krd_ns::TTFTRect{0, top, 20, top + 10}, nullptr);
        EXPECT_NE(control, nullptr);
        if (control)
            control->AsKRO()->AsBO()->SetID(id, 0);
        return control;
    }
    static quint32 Logic1(Krd_ns::ITFTControl* control)
    {
        auto* id = dynamic_cast<Krd_ns::TLogicID*>(
            control->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("logic1"), true));
        return id ? id->GetValue() : 0;
    }
    QString Cell(int row, int column)
    {
        return page->VSTTFTStates->Model()->index(row, column).data().toString();
    }
    // An in-place edit of a status cell, ended as the user ends it.
    template <class TEditor> TEditor* BeginEdit(int row, int column)
    {
        const QModelIndex index = page->VSTTFTStates->Model()->index(row, column);
        page->VSTTFTStates->setCurrentIndex(index);
        page->VSTTFTStates->edit(index);
        auto* editor = page->VSTTFTStates->viewport()->findChild<TEditor*>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    TWizardFrm* host = nullptr;
    TWizKRSysSettingsFrm* page = nullptr;
    std::vector<Krd_ns::ITFTView*> views;
    Krd_ns::ITFTControl* status = nullptr;
    Krd_ns::ITFTControl* button = nullptr;
};

} // namespace

// Modes 3 and 7 show the synchronisation and the categories only; other modes every group, with
// the sync source list left empty.
TEST_F(WizardSystemSettings, TheModeChoosesTheGroups)
{
    const struct
    {
        quint8 Mode;
        bool All;
    } cases[] = {{3, false}, {7, false}, {1, true}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        SetMode(c.Mode);
        ASSERT_TRUE(ShowPage());
        EXPECT_FALSE(page->ExtOptionsPanel->isHidden());
        EXPECT_FALSE(page->Panel7->isHidden());
        for (QWidget* group : {static_cast<QWidget*>(page->Panel1), static_cast<QWidget*>(page->Panel2),
                               static_cast<QWidget*>(page->Panel3), page->Panel4})
            EXPECT_EQ(group->isHidden(), !c.All) << group->objectName().toStdString();
        if (c.All)
            EXPECT_EQ(page->cbSyncSource->count(), 0);
        else
            EXPECT_GT(page->cbSyncSource->count(), 0);
    }
    EXPECT_EQ(page->ExtOptionsPanel->title(), " Synchronisation ");
    EXPECT_EQ(page->Panel1->title(), " Fader Programm Key Mode ");
    EXPECT_EQ(page->Panel2->title(), " TFT State Indicators ");
    EXPECT_EQ(page->Panel3->title(), " Peakmeter Option ");
    EXPECT_EQ(page->Panel7->title(), " Input Channel categories");
}

// The input channel categories of the project are listed in every mode; their property editor is
// active in modes 3 and 7 only.
TEST_F(WizardSystemSettings, TheCategoriesListTheProjectsCategories)
{
    Krd_ns::IGlobalData* global = device->AsKRO()->GetProject()->GetGlobalData();
    Krd_ns::TKRObjectVec* categories = global->GetCategories();
    ASSERT_NE(categories, nullptr);
    while (categories->Size() < 2)
        ASSERT_NE(categories->InsertNewKRObject(quint32(-1)), nullptr);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->VSTCategories->Model()->rowCount(), int(categories->Size()));
    EXPECT_EQ(page->VSTCategories->parentWidget(), page->Panel7);
}

// In mode 3 the selected category's editor fills the panel beside the list: its label, editable.
TEST_F(WizardSystemSettings, InModeThreeTheSelectedCategoryIsEditedBesideTheList)
{
    Krd_ns::TKRObjectVec* categories = device->AsKRO()->GetProject()->GetGlobalData()->GetCategories();
    while (categories->Size() > 0)
        categories->Delete(categories->Size() - 1);
    Krd_ns::IKRObject* category = categories->InsertNewKRObject(quint32(-1));
    ASSERT_NE(category, nullptr);
    category->GetLabelValue()->SetText(QStringLiteral("Speech"));
    SetMode(3);
    form->show();
    ASSERT_TRUE(ShowPage());
    page->VSTCategories->setCurrentIndex(page->VSTCategories->Model()->index(0, 0));
    QCoreApplication::processEvents();
    QStringList shown;
    for (QLineEdit* edit : page->Panel9->findChildren<QLineEdit*>())
        if (edit->isVisible())
            shown << edit->text();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Speech")});
}

// The category list has its column titles; a label typed beside it and taken back with Escape is
// not written when the user goes on to the next category.
TEST_F(WizardSystemSettings, TheCategoriesHaveTitlesAndEscapeTakesATypedLabelBack)
{
    Krd_ns::TKRObjectVec* categories = device->AsKRO()->GetProject()->GetGlobalData()->GetCategories();
    while (categories->Size() > 0)
        categories->Delete(categories->Size() - 1);
    for (const char* label : {"Speech", "Music"}) {
        Krd_ns::IKRObject* category = categories->InsertNewKRObject(quint32(-1));
        ASSERT_NE(category, nullptr);
        category->GetLabelValue()->SetText(QLatin1StringView(label));
    }
    SetMode(3);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(ShowPage());
    TVTFilterableStringTree* list = page->VSTCategories;
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->header()->isVisible());
    EXPECT_EQ(list->Model()->headerData(0, Qt::Horizontal).toString(), "Category");
    EXPECT_EQ(list->Model()->headerData(1, Qt::Horizontal).toString(), "Label");

    const auto click = [list](int row) {
        const QRect cell = list->visualRect(list->Model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCoreApplication::processEvents();
    };
    const auto field = [this]() -> QLineEdit* {
        for (QLineEdit* edit : page->Panel9->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    click(0);
    QLineEdit* edit = field();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->text(), "Speech");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "News");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "Speech");
    click(1);
    EXPECT_EQ(categories->GetKRObject(0)->GetLabelValue()->GetText(), "Speech");
    EXPECT_EQ(categories->GetKRObject(1)->GetLabelValue()->GetText(), "Music");
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), "Music");
}

// In mode 3 the panel beside the categories tells what to do while no category is edited: to
// select one while the list has some, to add one while it is empty.
TEST_F(WizardSystemSettings, WithoutASelectedCategoryThePanelAsksForOne)
{
    Krd_ns::TKRObjectVec* categories = device->AsKRO()->GetProject()->GetGlobalData()->GetCategories();
    while (categories->Size() > 0)
        categories->Delete(categories->Size() - 1);
    ASSERT_NE(categories->InsertNewKRObject(quint32(-1)), nullptr);
    SetMode(3);
    form->show();
    ASSERT_TRUE(ShowPage());
    const auto shownTexts = [this] {
        QStringList shown;
        for (QLabel* label : page->Panel9->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text();
        return shown.join(u'|');
    };
    page->GetCategoryController()->ClearSelection(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Please select an element"))) << qPrintable(shownTexts());
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("<EMPTY"))) << qPrintable(shownTexts());

    categories->Delete(categories->Size() - 1);
    page->GetCategoryController()->UpdateObjectsList();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Please add an element"))) << qPrintable(shownTexts());
}

// Outside modes 3 and 7 the categories are listed, but the panel beside them stays empty: a
// selected category shows no editor there.
TEST_F(WizardSystemSettings, OutsideModesThreeAndSevenNoCategoryIsEdited)
{
    Krd_ns::TKRObjectVec* categories = device->AsKRO()->GetProject()->GetGlobalData()->GetCategories();
    if (categories->Size() == 0) {
        ASSERT_NE(categories->InsertNewKRObject(quint32(-1)), nullptr);
    }
    form->show();
    for (quint8 mode : {1, 6}) {
        SCOPED_TRACE(int(mode));
        SetMode(mode);
        ASSERT_TRUE(ShowPage());
        page->VSTCategories->setCurrentIndex(page->VSTCategories->Model()->index(0, 0));
        QCoreApplication::processEvents();
        QStringList shown;
        for (QWidget* editor : page->Panel9->findChildren<QWidget*>()) {
            if (!editor->isVisible())
                continue;
            if (auto* label = qobject_cast<QLabel*>(editor))
                shown << label->text();
            else if (auto* edit = qobject_cast<QLineEdit*>(editor))
                shown << edit->text();
        }
        EXPECT_EQ(shown, QStringList());
    }
}

// The start project's device, as a new user gets it, syncs to its own clock: the list shows that
// entry, not a blank.
TEST_F(WizardSystemSettings, ANewDeviceSyncsToOneOfTheListedSources)
{
    ASSERT_EQ(WizardMode(), 3);
    EXPECT_EQ(Frame()->GetPropUInt8(QStringLiteral("SyncSlot1")), 0);
    EXPECT_EQ(Frame()->GetPropInt32(QStringLiteral("SyncSource1")), 0);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->cbSyncSource->currentText(), "Internal");
}

// The sync source list names the core's sources; the entry preselected is the one of the stored
// slot and source, and choosing the stored one again marks nothing modified.
TEST_F(WizardSystemSettings, TheSyncSourceIsTheStoredSlotAndSource)
{
    ASSERT_EQ(WizardMode(), 3);
    Frame()->SetPropUInt8(QStringLiteral("SyncSlot1"), 0);
    Frame()->SetPropInt32(QStringLiteral("SyncSource1"), 3);
    ASSERT_TRUE(ShowPage());
    QComboBox* list = page->cbSyncSource;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Internal");
    EXPECT_EQ(list->itemData(0).toInt(), 0);
    EXPECT_EQ(list->itemText(1), "Word clock");
    EXPECT_EQ(list->itemData(1).toInt(), 3);
    EXPECT_EQ(list->currentText(), "Word clock");

    // A new source is one undo step, which marks the project modified; the stored one again none.
    Bo_ns::IUndoManager* undo = device->AsKRO()->GetProject()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    const auto steps = [undo] {
        Bo_ns::TUndoStepLines lines;
        undo->ListSteps(lines, 0);
        return lines.size();
    };
    const size_t before = steps();
    Choose(list, 1);
    EXPECT_FALSE(page->ModifyTimer()->isActive()) << "the stored source again";
    EXPECT_EQ(Frame()->GetPropInt32(QStringLiteral("SyncSource1")), 3);
    EXPECT_EQ(steps(), before);
    Choose(list, 0);
    EXPECT_TRUE(page->ModifyTimer()->isActive());
    EXPECT_EQ(Frame()->GetPropInt32(QStringLiteral("SyncSource1")), 0);
    EXPECT_EQ(Frame()->GetPropUInt8(QStringLiteral("SyncSlot1")), 0);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(form->GetKR5App()->GetProjManager()->IsModified());

    // On another slot the source's number alone names no entry of the list.
    Frame()->SetPropUInt8(QStringLiteral("SyncSlot1"), 1);
    Frame()->SetPropInt32(QStringLiteral("SyncSource1"), 3);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->cbSyncSource->currentIndex(), -1);
}

// The sample rate buttons write "Sync44kHz"; reading the page writes nothing.
TEST_F(WizardSystemSettings, TheSampleRateButtonsWriteTheRate)
{
    ASSERT_TRUE(ShowPage());
    page->rb44kHz->click();
    EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("Sync44kHz")), 1);
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(page->rb44kHz->isChecked());
    EXPECT_FALSE(page->rb48kHz->isChecked());
    page->rb48kHz->click();
    EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("Sync44kHz")), 0);
    CountWrites();
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(page->rb48kHz->isChecked());
    EXPECT_EQ(writes, 0);
}

// "PGM1 OffAir" clicked twice writes 1 once; "PGM On/Off" writes 0.
TEST_F(WizardSystemSettings, TheProgrammeKeyModeIsWrittenOnlyWhenItChanges)
{
    SetMode(1);
    ASSERT_TRUE(ShowPage());
    // The seed device's mode is neither: no button shows it, and "PGM On/Off" writes 0.
    ASSERT_EQ(Data()->GetPropUInt8(QStringLiteral("PGMMode")), 2);
    EXPECT_FALSE(page->rbPGMOnOff->isChecked());
    EXPECT_FALSE(page->rbPGMOffAir->isChecked());
    page->rbPGMOnOff->click();
    ASSERT_EQ(Data()->GetPropUInt8(QStringLiteral("PGMMode")), 0);
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(page->rbPGMOnOff->isChecked());
    CountWrites();
    page->rbPGMOffAir->click();
    page->rbPGMOffAir->click();
    EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("PGMMode")), 1);
    EXPECT_EQ(writes, 1);
    page->rbPGMOnOff->click();
    EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("PGMMode")), 0);
    EXPECT_EQ(writes, 2);
}

// With every sender of the project taken the box is disabled on a device that does not send, and
// stays enabled and checked on one that does; the box writes the device's flag.
TEST_F(WizardSystemSettings, SendingLogicNeedsAFreeSender)
{
    SetMode(1);
    Krd_ns::IKRProject* project = device->AsKRO()->GetProject();
    const qint32 limit = project->GetFreeLogicSenders() +
                         (device->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("SendLogicControl")) ? 1 : 0);
    ASSERT_GT(limit, 0);
    device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), false);
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(page->cbSendLogic->isEnabled());
    EXPECT_FALSE(page->cbSendLogic->isChecked());
    page->cbSendLogic->click();
    EXPECT_TRUE(device->AsKRO()->AsPropertyManager()->GetPropBool(QStringLiteral("SendLogicControl")));
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(page->cbSendLogic->isChecked());

    // The project's other senders take every place.
    AddSendingDevices(limit);
    ASSERT_EQ(project->GetFreeLogicSenders(), -1);
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(page->cbSendLogic->isEnabled()) << "the device sends";
    device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), false);
    ASSERT_TRUE(ShowPage());
    EXPECT_FALSE(page->cbSendLogic->isEnabled());
    EXPECT_FALSE(page->cbSendLogic->isChecked());
}

// The status rows of the main view: one per term, the control's label and colour, "?" for a
// control the view lacks; editing a label or a colour and choosing a condition write the status
// element through the controller and show it again.
TEST_F(WizardSystemSettings, TheStatusRowsShowAndEditTheMainViewsElements)
{
    SetMode(1);
    MakeMainViews();
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->GetTFTView(), views[0]);
    ASSERT_EQ(page->PageData().MainViews.Size(), 1);
    EXPECT_EQ(page->PageData().MainViews[0].GetValue(), 1);
    ASSERT_EQ(page->VSTTFTStates->Model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, TWizKRSysSettingsFrm::colElement), "Status 1");
    EXPECT_EQ(Cell(0, TWizKRSysSettingsFrm::colText), "ON AIR");
    EXPECT_EQ(page->StateRow(0)->ColorIndex, 2);
    EXPECT_FALSE(Cell(0, TWizKRSysSettingsFrm::colColor).isEmpty());
    EXPECT_EQ(Cell(1, TWizKRSysSettingsFrm::colElement), "Status 2");

    auto* text = BeginEdit<QLineEdit>(0, TWizKRSysSettingsFrm::colText);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->maxLength(), 16);
    text->setText(QStringLiteral("OFF AIR"));
    ASSERT_TRUE(page->VSTTFTStates->EndEditNode());
    EXPECT_EQ(status->AsKRO()->GetLabelValue()->GetText(), "OFF AIR");
    EXPECT_EQ(Cell(0, TWizKRSysSettingsFrm::colText), "OFF AIR");

    auto* colours = BeginEdit<QComboBox>(0, TWizKRSysSettingsFrm::colColor);
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->currentData().toInt(), 2) << "the row's own colour first";
    const int green = colours->findData(4);
    ASSERT_GE(green, 0);
    colours->setCurrentIndex(green);
    ASSERT_TRUE(page->VSTTFTStates->EndEditNode());
    EXPECT_EQ(status->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("BACKCOLOR.__color_idx")), 4);
    EXPECT_EQ(page->StateRow(0)->ColorIndex, 4);

    // The selected row's condition.
    EXPECT_TRUE(page->Button1->isEnabled());
    const Krd_ns::TLogicID logic(DeviceLogic(), 0u);
    page->StateLogicLink->AssignLogicID(const_cast<Krd_ns::TLogicID*>(&logic), true);
    EXPECT_EQ(Logic1(status), logic.GetValue());
    EXPECT_EQ(page->StateRow(0)->Condition->GetValue(), logic.GetValue());
    EXPECT_EQ(page->StateLogicLink->GetLogicID()->GetValue(), logic.GetValue());
    // Only the text and the colour are edited in place.
    EXPECT_FALSE(page->VSTTFTStates->Model()->flags(page->VSTTFTStates->Model()->index(0, 3)) & Qt::ItemIsEditable);
}

// A single logic ID dragged onto a row's condition cell is taken: the row becomes the selected one
// and its element gets the condition. Other cells, and drags of two IDs, take nothing.
TEST_F(WizardSystemSettings, ALogicIDDroppedOnAConditionCellBecomesThatRowsCondition)
{
    SetMode(1);
    MakeMainViews();
    form->show();
    ASSERT_TRUE(ShowPage());
    ASSERT_EQ(page->VSTTFTStates->Model()->rowCount(), 2);
    page->VSTTFTStates->setCurrentIndex(page->VSTTFTStates->Model()->index(1, 0));
    QCoreApplication::processEvents();
    const Krd_ns::TLogicID logic(DeviceLogic(), 0u);
    Bo_ns::IQuorEditObject* carried = const_cast<Krd_ns::TLogicID*>(&logic)->GetEditObject();
    TQuorEditCtrlDragObject one(nullptr, nullptr), two(nullptr, nullptr);
    one.AddObject(carried, false, nullptr);
    two.AddObject(carried, false, nullptr);
    two.AddObject(carried, false, nullptr);
    TQuorDragMimeData oneData(&one), twoData(&two);
    QWidget* viewport = page->VSTTFTStates->viewport();
    // A drag under the pointer reaches only a widget that takes drops: the viewport.
    EXPECT_TRUE(viewport->acceptDrops());
    const auto at = [&](int column) {
        return page->VSTTFTStates->visualRect(page->VSTTFTStates->Model()->index(0, column)).center();
    };
    // As in a real drag, the list is entered first; the moves and the drop then reach it.
    const auto enter = [&](TQuorDragMimeData& data, int column) {
        QDragEnterEvent entered(at(column), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &entered);
        ASSERT_TRUE(entered.isAccepted());
    };
    const auto accepted = [&](TQuorDragMimeData& data, int column) {
        enter(data, column);
        QDragMoveEvent move(at(column), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        return move.isAccepted();
    };
    EXPECT_FALSE(accepted(oneData, TWizKRSysSettingsFrm::colText));
    EXPECT_FALSE(accepted(twoData, TWizKRSysSettingsFrm::colCondition));
    EXPECT_TRUE(accepted(oneData, TWizKRSysSettingsFrm::colCondition));
    const quint32 before = Logic1(status);
    ASSERT_NE(before, logic.GetValue());
    enter(oneData, TWizKRSysSettingsFrm::colText);
    QDropEvent refused(at(TWizKRSysSettingsFrm::colText), Qt::MoveAction, &oneData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &refused);
    EXPECT_EQ(Logic1(status), before);
    EXPECT_EQ(page->VSTTFTStates->currentIndex().row(), 1);

    enter(oneData, TWizKRSysSettingsFrm::colCondition);
    QDropEvent drop(at(TWizKRSysSettingsFrm::colCondition), Qt::MoveAction, &oneData, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(page->VSTTFTStates->currentIndex().row(), 0);
    EXPECT_EQ(Logic1(status), logic.GetValue());
    EXPECT_EQ(page->StateLogicLink->GetLogicID()->GetValue(), logic.GetValue());
}

// The peak meter options: the colour columns write their tags, the scale types their place in the
// list, and typed digits the levels; another key shows the stored level again.
TEST_F(WizardSystemSettings, ThePeakMeterOptionsWriteTheSetUpData)
{
    SetMode(1);
    MakeMainViews();
    ASSERT_TRUE(ShowPage());

    const int tags[] = {1, 2, 4, 15, 5};
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        page->ControlColorsMouseDown(column);
        EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("PPM_ScaleColor")), tags[column]);
    }
    EXPECT_EQ(page->ControlColors->Model()->headerData(3, Qt::Horizontal).toString(), "White");

    const char* scales[] = {"German PPM", "IEC IIa BBC PPM", "Nordic", "EBU-digital", "N.American VU",
                            "Digitial 0..60dB", "ARD"};
    ASSERT_EQ(page->ScaleTypeBox->count(), 7);
    for (int i : {2, 6, 0}) {
        SCOPED_TRACE(scales[i]);
        EXPECT_EQ(page->ScaleTypeBox->itemText(i), scales[i]);
        Choose(page->ScaleTypeBox, i);
        EXPECT_EQ(Data()->GetPropInt32(QStringLiteral("PPM_Scale")), i);
    }
    Choose(page->ScaleTypeBox, 3);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->ScaleTypeBox->currentText(), "EBU-digital");

    ASSERT_EQ(page->PageData().MainViews.Size(), 1);
    QLineEdit* red = page->RedBarOverValueEdit;
    red->setFocus();
    red->selectAll();
    Type(red, Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(red->text(), "7");
    EXPECT_EQ(Data()->GetPropInt32(QStringLiteral("PPM_TopRange")), 7);
    // A keypad digit or another key writes nothing and shows the stored value.
    Type(red, Qt::Key_2, QStringLiteral("2"), Qt::KeypadModifier);
    EXPECT_EQ(red->text(), "7");
    Type(red, Qt::Key_Backspace, QString());
    EXPECT_EQ(red->text(), "7");
    EXPECT_EQ(Data()->GetPropInt32(QStringLiteral("PPM_TopRange")), 7);

    QLineEdit* zero = page->ZeroOffsetValueEdit;
    zero->selectAll();
    Type(zero, Qt::Key_1, QStringLiteral("1"));
    Type(zero, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(Data()->GetPropInt32(QStringLiteral("PPM_ZeroOffset")), 12);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->ZeroOffsetValueEdit->text(), "12");
    EXPECT_EQ(page->RedBarOverValueEdit->text(), "7");
}

// For people to look at: the System Settings page of the seed device in a mode that shows every
// group, with the main view's status rows and a scale colour chosen.
TEST_F(WizardSystemSettings, ScreenshotOfTheSystemSettingsPage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    SetMode(1);
    MakeMainViews();
    ASSERT_TRUE(Data()->SetPropUInt8(QStringLiteral("PPM_ScaleColor"), 2) >= 0);
    form->resize(1280, 1000);
    form->show();
    ASSERT_TRUE(ShowPage());
    SaveScreenshot("wizard-system-settings.png");
}

// For people to look at: the page in the seed device's own mode, with the synchronisation (the
// word clock chosen) and the input channel categories (two of them) only.
TEST_F(WizardSystemSettings, ScreenshotOfTheSystemSettingsPageInTheSeedMode)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    Frame()->SetPropUInt8(QStringLiteral("SyncSlot1"), 0);
    Frame()->SetPropInt32(QStringLiteral("SyncSource1"), 3);
    Krd_ns::TKRObjectVec* categories = device->AsKRO()->GetProject()->GetGlobalData()->GetCategories();
    for (const char* label : {"Speech", "Music"}) {
        Krd_ns::IKRObject* category = categories->InsertNewKRObject(quint32(-1));
        ASSERT_NE(category, nullptr);
        category->GetLabelValue()->SetText(QLatin1StringView(label));
    }
    form->resize(1280, 800);
    form->show();
    ASSERT_TRUE(ShowPage());
    SaveScreenshot("wizard-system-settings-mode3.png");
}

// For people to look at: the page in the seed device's own mode with no category selected: the
// panel beside the list asks for one.
TEST_F(WizardSystemSettings, ScreenshotOfTheCategoriesWithNoneSelected)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    form->resize(1280, 800);
    form->show();
    ASSERT_TRUE(ShowPage());
    page->GetCategoryController()->ClearSelection(true);
    SaveScreenshot("wizard-system-settings-no-category.png");
}
