/*
 * Shows one project's diary in a list above a memo and passes each change to a controller, which
 * is built on the list once the widgets exist. The constructor hooks up the controller's callbacks
 * before it activates the container, so context, selection and save questions find their handlers
 * from the start. Text flows both ways: an idle update hands the memo to the controller as the
 * user note, while a changed selection or context writes the controller's note back into the memo.
 * Showing the window switches editing on and starts the idle update; hiding it stops the update
 * and then switches editing off.
 */
#include "THistoryFrm.h"

#include "TEditControllerHistoryEdit.h"
#include "TKR5App.h"
#include "TQuorInfoFormatter.h"
#include "TVTFilterableStringTree.h"

#include "IKRProject.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The one answer that stops a save; the handler in the constructor lets the action go on for other
// results.
constexpr int kResultNo = 7;

// Gives null when there is no project, when the project has no history, or when the history is not
// a block object, so callers can pass the result on as an empty context.
Bo_ns::IBlockObject* HistoryOf(Krd_ns::IKRProject* project)
{
    return project ? dynamic_cast<Bo_ns::IBlockObject*>(project->GetHistory()) : nullptr;
}

// Clicks trigger the action, and later changes of the action are copied to the button. The state
// at creation is not copied, which is why UpdateActions sets the enabled flags itself. With the
// button as context object, Qt drops the copying connection when the button dies.
QPushButton* ButtonFor(QAction* action, QWidget* parent)
{
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setText(action->text());
    });
    return button;
}

} // namespace

THistoryFrm::THistoryFrm(QWidget* owner) : QDialog(owner), m_container(this)
{
    setObjectName(QStringLiteral("THistoryFrm"));
    setWindowTitle(QStringLiteral("Project History"));
    resize(560, 520);

    const auto makeAction = [this](const char* name, const char* caption) {
        auto* action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QLatin1StringView(name));
        return action;
    };
    CloseActn = makeAction("CloseActn", "Close");
    ClipboardActn = makeAction("ClipboardActn", "Copy Selected");
    LockActn = makeAction("LockActn", "Save to History");
    // Goes through the overridden done(), so the history is let go before the dialog hides.
    connect(CloseActn, &QAction::triggered, this, [this] { done(1); });
    connect(ClipboardActn, &QAction::triggered, this, [this] { m_controller->CopySelectedToClipboard(); });
    connect(LockActn, &QAction::triggered, this, [this] { LockActnExecute(); });

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabControl"));
    tabs->tabBar()->hide();
    auto* page = new QSplitter(Qt::Vertical, tabs);
    page->setObjectName(QStringLiteral("Splitter"));
    tabs->addTab(page, QString());

    auto* logGroup = new QGroupBox(QStringLiteral("History Log (latest first)"), page);
    auto* logLayout = new QVBoxLayout(logGroup);
    VSTHistory = new TVTFilterableStringTree(logGroup);
    VSTHistory->setObjectName(QStringLiteral("VSTHistory"));
    VSTHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VSTHistory->setRootIsDecorated(false);
    VSTHistory->header()->setVisible(false);
    logLayout->addWidget(VSTHistory);
    auto* copyRow = new QHBoxLayout;
    ClipboardButton = ButtonFor(ClipboardActn, logGroup);
    copyRow->addWidget(ClipboardButton);
    copyRow->addStretch();
    logLayout->addLayout(copyRow);

    auto* editGroup = new QGroupBox(QStringLiteral("Edit message (type your own logs here and save to history)"), page);
    auto* editLayout = new QVBoxLayout(editGroup);
    MsgMemo = new QPlainTextEdit(editGroup);
    MsgMemo->setObjectName(QStringLiteral("MsgMemo"));
    editLayout->addWidget(MsgMemo);
    auto* saveRow = new QHBoxLayout;
    LockButton = ButtonFor(LockActn, editGroup);
    saveRow->addWidget(LockButton);
    saveRow->addStretch();
    editLayout->addLayout(saveRow);
    page->setStretchFactor(0, 3);
    page->setStretchFactor(1, 1);
    layout->addWidget(tabs);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    CloseButton = ButtonFor(CloseActn, this);
    bottom->addWidget(CloseButton);
    layout->addLayout(bottom);

    m_init.Control = VSTHistory;
    m_controller = std::make_unique<TEditControllerHistoryEdit>(&m_container, &m_init);
    // Returns true even without an application or project; the context is then null and the list
    // has no diary to show.
    m_controller->SetOnQueryContext(
        [](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
            TKR5App* app = TKR5App::Current();
            context = HistoryOf(app ? app->GetActiveProject() : nullptr);
            return true;
        });
    m_controller->SetOnMultiSelect(
        [this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { SelectionChanged(); });
    // Only saving a note asks the user; other actions pass without a question.
    m_controller->SetOnBeginElementAction(
        [](TQuorEditControllerBase*, TQuorEditControllerAction action, TQuorEditCtrlDragObject*) {
            if (action != TEditControllerHistoryEdit::kActionSaveNote)
                return true;
            return Quorinfo_ns::QuorInfo().ShowMessageById(kMsgSaveMessage, QStringLiteral("YN")) != kResultNo;
        });
    // Another diary in the view: the memo shows that project's note before the idle update
    // could write the old text into it.
    m_controller->SetOnContextChanged([this](TQuorEditControllerBase*) { ShowCurrentMessage(); });

    // Activation comes after the callbacks are set, because it may already need them to find the
    // context.
    m_container.ActivateControllers(nullptr);
    TKR5App* app = TKR5App::Current();
    m_controller->SetHiddenLevel(app && app->GetQuorMode() > 0 ? 1 : 0);
    UpdateActions();
}

// The idle connection goes first, since UpdateActions uses the controller that is reset at the
// end. The container lets go of its controllers before that reset, while the tree they work on
// still exists as a child of the dialog.
THistoryFrm::~THistoryFrm()
{
    disconnect(m_idle);
    m_container.DeactivateControllers(nullptr);
    m_container.ReleaseControllers();
    m_controller.reset();
}

// hideEvent leaves the edit mode at cmOff, so a hidden window that is handed a project sets a null
// context instead of holding on to its history.
void THistoryFrm::SetProject(Krd_ns::IKRProject* project)
{
    Bo_ns::IBlockObject* history = m_controller->GetEditMode() != cmOff ? HistoryOf(project) : nullptr;
    m_controller->SetContext(history, false, nullptr);
}

void THistoryFrm::SetProjectOfAll(Krd_ns::IKRProject* project)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<THistoryFrm*>(window))
            form->SetProject(project);
}

// LockActnUpdate has to run first, because the buttons copy the enabled state it decides.
void THistoryFrm::UpdateActions()
{
    LockActnUpdate();
    ClipboardButton->setEnabled(ClipboardActn->isEnabled());
    LockButton->setEnabled(LockActn->isEnabled());
}

// The memo is written to the controller before the note is read back, so the save action depends
// on what the controller kept: an empty note disables it.
void THistoryFrm::LockActnUpdate()
{
    m_controller->SetUserNote(MsgMemo->toPlainText());
    LockActn->setEnabled(!m_controller->GetUserNote().isEmpty());
}

// The memo is reloaded after the save; otherwise the next idle update would hand the old text back
// to the controller.
void THistoryFrm::LockActnExecute()
{
    m_controller->SaveNoteToHistory();
    MsgMemo->setPlainText(m_controller->GetUserNote());
}

// A repeated notice for the same row must not overwrite what the user is typing. If row 2 is
// reported twice, the first call stores 2 and loads the note, and the second returns early.
void THistoryFrm::SelectionChanged()
{
    const int32_t index = m_controller->GetSelectedIndex();
    if (index == m_lastSelectedIndex)
        return;
    m_lastSelectedIndex = index;
    MsgMemo->setPlainText(m_controller->GetUserNote());
}

// Equal text is left alone because setPlainText would reset the cursor and the memo's undo
// history.
void THistoryFrm::ShowCurrentMessage()
{
    const QString note = m_controller->GetUserNote();
    if (MsgMemo->toPlainText() != note)
        MsgMemo->setPlainText(note);
}

void THistoryFrm::showEvent(QShowEvent* event)
{
    m_controller->SetEditMode(cmEdit);
    QDialog::showEvent(event);
    UpdateActions();
    // aboutToBlock comes whenever the event loop is about to wait, which makes it the idle tick.
    // Qt honours UniqueConnection only for member function slots, so a lambda would not do here.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &THistoryFrm::UpdateActions,
                         Qt::UniqueConnection);
}

void THistoryFrm::hideEvent(QHideEvent* event)
{
    disconnect(m_idle);
    QDialog::hideEvent(event);
    m_controller->SetEditMode(cmOff);
}

void THistoryFrm::closeEvent(QCloseEvent* event)
{
    m_controller->SetContext(nullptr, true, nullptr);
    QDialog::closeEvent(event);
}

void THistoryFrm::done(int result)
{
    // The form's own ways out ("Close", Esc) end it with a result, which hides it without a close
    // event: they let go of the history the same way.
    m_controller->SetContext(nullptr, true, nullptr);
    QDialog::done(result);
}

// Esc takes the same way as the Close button and ends with result 1, where the dialog's own
// handling would reject with 0. If CloseActn is disabled, the key is swallowed.
void THistoryFrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (CloseActn->isEnabled())
            CloseActn->trigger();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
