/*
 * Builds the console editor's widgets and wires them to two controllers: one lists the consoles of
 * the first virtual mixer in the drop-down, the other shows the chosen console in the painter. The
 * constructor makes the list controller first, because the unit controller takes it as its
 * context, so the choice in the list decides what the unit controller works on. The destructor
 * takes this apart from the following end, and enabling the frame picks a console when none is
 * selected.
 */
#include "TConsoleEditFrm.h"

#include "KRControllerKinds.h"
#include "TEditControllerConsoleUnit.h"
#include "TEditControllerConsoles.h"

#include "IBaseDevice.h"
#include "IVirtualMixer.h"
#include "KRRedirector.h"

#include "TQuorAsynchServiceBase.h"
#include "TQuorUnitPainter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr TQuorEditControllerAction kActAdd = 1;
constexpr TQuorEditControllerAction kActRemove = 7;
constexpr TQuorEditControllerAction kActCopy = 3;
constexpr TQuorEditControllerAction kActPaste = 4;
constexpr TQuorEditControllerAction kActCut = 5;

QComboBox* Combo(QWidget* parent, const char* name, int width)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1StringView(name));
    combo->setMinimumWidth(width);
    return combo;
}

// The consoles of the device's first virtual mixer.
Bo_ns::IBlockObject* MixerConsoles()
{
    // No device, a device without mixers and a mixer without a console list all end in a null
    // result. front() is reached only when the vector has an element.
    Krd_ns::IBaseDevice* device = TUnitEditFrm::SelectedDevice();
    const std::vector<Krd_ns::IVirtualMixer*> mixers = device ? device->GetVirtualMixers() : std::vector<Krd_ns::IVirtualMixer*>();
    Krd_ns::IKRRedirector* consoles = mixers.empty() ? nullptr : mixers.front()->GetConsoles();
    return consoles ? consoles->AsBlockObject() : nullptr;
}

} // namespace

TConsoleEditFrm::TConsoleEditFrm(QWidget* owner) : TUnitEditFrm(owner, TNoUnitList{})
{
    setObjectName(QStringLiteral("ConsoleEditFrm"));
    auto* row = new QHBoxLayout;
    LabelConsole = new QLabel(QStringLiteral("Console:"), this);
    ConsoleCombo = Combo(this, "ConsoleCombo", 180);
    btnAddConsole = new QPushButton(this);
    btnAddConsole->setObjectName(QStringLiteral("btnAddConsole"));
    btnRemoveConsole = new QPushButton(this);
    btnRemoveConsole->setObjectName(QStringLiteral("btnRemoveConsole"));
    LabelGroup = new QLabel(QStringLiteral("Type of Console:"), this);
    GroupCombo = Combo(this, "GroupCombo", 160);
    LabelType = new QLabel(QStringLiteral("Size:"), this);
    TypeCombo = Combo(this, "TypeCombo", 220);
    for (QWidget* control : {static_cast<QWidget*>(LabelConsole), static_cast<QWidget*>(ConsoleCombo),
                             static_cast<QWidget*>(btnAddConsole), static_cast<QWidget*>(btnRemoveConsole),
                             static_cast<QWidget*>(LabelGroup), static_cast<QWidget*>(GroupCombo),
                             static_cast<QWidget*>(LabelType), static_cast<QWidget*>(TypeCombo)})
        row->addWidget(control);
    row->addStretch(1);
    // The cast is unchecked: it relies on the base constructor having installed a QVBoxLayout.
    // Index 0 puts the row above all that the base has laid out.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);

    // The mixer's consoles; the chosen one's console unit is the console controller's context.
    m_consolesInit.Control = ConsoleCombo;
    // Control has to be set before this call, which hands over the record's address. The
    // unique_ptr owns the controller; m_consoles is only a typed view of it and stays null when
    // the cast fails.
    m_ownedConsoles.reset(MakeController(&Container(), kCtrlKindConsoles, &m_consolesInit));
    m_consoles = dynamic_cast<TEditControllerConsoles*>(m_ownedConsoles.get());
    if (m_consoles) {
        // The device is looked up anew at each query, so a change of the selected device needs no
        // new wiring. True is returned even when the context is null.
        m_consoles->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                         Bo_ns::IBlockObject*& context) {
            context = MixerConsoles();
            return true;
        });
        m_consoles->GetActionList();
        m_consoles->AssignActionToButton(kActAdd, btnAddConsole);
        m_consoles->AssignActionToButton(kActRemove, btnRemoveConsole);
    }

    m_consoleInit.Control = Painter();
    m_consoleInit.AsyncManager = AsyncService();
    m_consoleInit.IdentKinds = kIdentKinds;
    m_consoleInit.GroupCombo = GroupCombo;
    m_consoleInit.TypeCombo = TypeCombo;
    m_console = dynamic_cast<TEditControllerConsoleUnit*>(MakeController(&Container(), kCtrlKindConsoleUnit, &m_consoleInit));
    BindUnitController(m_console);
    BindKeyPage(m_console);
    if (m_console) {
        m_console->SetContextController(m_consoles);
        QHBoxLayout* buttons = ButtonRow();
        btnCopy = new QPushButton(this);
        btnCopy->setObjectName(QStringLiteral("btnCopy"));
        btnCut = new QPushButton(this);
        btnCut->setObjectName(QStringLiteral("btnCut"));
        btnPaste = new QPushButton(this);
        btnPaste->setObjectName(QStringLiteral("btnPaste"));
        // Inserting at count() - 1 keeps the row's last item last: with three items Copy goes to
        // index 2, Cut to 3 and Paste to 4, and the old last item ends at 5.
        if (buttons)
            for (QPushButton* button : {btnCopy, btnCut, btnPaste})
                buttons->insertWidget(buttons->count() - 1, button);
        m_console->AssignActionToButton(kActCopy, btnCopy);
        m_console->AssignActionToButton(kActCut, btnCut);
        m_console->AssignActionToButton(kActPaste, btnPaste);
    }
}

TConsoleEditFrm::~TConsoleEditFrm()
{
    BeforeDestruction();
    // The console controller follows the consoles list: it goes first, after the key page that
    // follows it.
    ReleaseKeyPage();
    // Cleared before the release, so ConsoleController() gives null meanwhile. m_ownedConsoles is
    // destroyed only after this body, which keeps the list controller alive longer than its
    // follower.
    m_console = nullptr;
    ReleaseUnitController();
}

void TConsoleEditFrm::OnEnableFrame()
{
    // The choice is made before the base enables the frame. An existing selection is kept, and an
    // empty list is left alone.
    if (m_consoles && m_consoles->GetSelectedCount() == 0 && m_consoles->GetObjectCount(nullptr, false, true) > 0)
        m_consoles->SelectByIndex(0);
    TUnitEditFrm::OnEnableFrame();
}
