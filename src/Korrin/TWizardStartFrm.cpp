/*
 * A fixed-size start dialog that asks for a fader module type and a number of faders. Every click
 * on a choice ends in UpdateContinue, which enables Continue once both questions are answered.
 * Continue stores the two answers in members and closes with result 1, while Cancel closes with 2
 * and leaves them untouched. The pictures are painted at run time by the helpers at the top.
 */
#include "TWizardStartFrm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The banner: the program's own drawing, no artwork of a third party.
QPixmap Banner()
{
    // A new pixmap has undefined content, so the gradient must cover all of it before anything
    // else is drawn. The size matches the ImageTop label.
    QPixmap pixmap(370, 150);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 370, 0);
    gradient.setColorAt(0, QColor(0x2b, 0x4a, 0x6b));
    gradient.setColorAt(1, QColor(0x0e, 0x1a, 0x26));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    // Centre 290 with radius 90 reaches x = 380 and y = -20 to 160, so the translucent disc is cut
    // off at the pixmap's edges.
    painter.drawEllipse(QPoint(290, 70), 90, 90);
    painter.fillRect(0, 112, 370, 4, QColor(0x6f, 0xb6, 0xe8));
    return pixmap;
}

// A fader module seen from above: a dark strip with one slot and cap per fader.
QPixmap Module(int faders)
{
    QPixmap pixmap(150, 120);
    pixmap.fill(QColor(0x30, 0x30, 0x34));
    QPainter painter(&pixmap);
    // The count must not be zero. Integer division gives 37 pixels per fader for 4 and 25 for 6.
    const int pitch = 150 / faders;
    for (int i = 0; i < faders; ++i)
    {
        // The middle of the fader's strip: with 4 faders the slots are centred at 18, 55, 92 and
        // 129.
        const int x = i * pitch + pitch / 2;
        painter.fillRect(x - 1, 14, 3, 92, Qt::black);
        // The cap is a third of the pitch to each side of the slot. The remainder staggers the
        // caps: tops at 40, 57, 74, 51 for the first four. It stays below 40, so a cap never
        // leaves the slot, which runs from 14 to 105.
        painter.fillRect(x - pitch / 3, 40 + (i * 17) % 40, 2 * (pitch / 3) + 1, 10, QColor(0xd0, 0xd0, 0xd0));
    }
    return pixmap;
}

QWidget* PicturePanel(QWidget* parent, const char* name, int left, int faders)
{
    // The parent owns the panel and the panel its picture, so Qt deletes both with the dialog.
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1StringView(name));
    panel->setGeometry(left, 20, 176, 170);
    auto* picture = new QLabel(panel);
    picture->setGeometry(13, 6, 150, 120);
    picture->setPixmap(Module(faders));
    return panel;
}

} // namespace

TWizardStartFrm::TWizardStartFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WizardStartFrm"));
    setWindowTitle(QStringLiteral("KV Config - Start"));
    // Children are placed by absolute coordinates, so the size is fixed; only the fader-number
    // group uses a layout.
    setFixedSize(394, 535);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    top->setGeometry(0, 0, 394, 166);
    top->setAttribute(Qt::WA_StyledBackground);
    top->setStyleSheet(QStringLiteral("#PanelTop { background: white; }"));
    ImageTop = new QLabel(top);
    ImageTop->setObjectName(QStringLiteral("ImageTop"));
    ImageTop->setGeometry(12, 8, 370, 150);
    ImageTop->setScaledContents(true);
    ImageTop->setPixmap(Banner());

    gbFaderModule = new QGroupBox(QStringLiteral("Select KV Fader Module Type"), this);
    gbFaderModule->setObjectName(QStringLiteral("gbFaderModule"));
    gbFaderModule->setGeometry(8, 174, 378, 200);
    // Two panels 176 wide at 8 and 194 leave a gap of 10 and a margin of 8 on the right of the 378
    // wide group.
    PicPanel2162 = PicturePanel(gbFaderModule, "PicPanel2162", 8, 4);
    PicPanel2166 = PicturePanel(gbFaderModule, "PicPanel2166", 194, 6);
    // The two buttons sit in different panels: the form keeps them exclusive itself.
    rb61x2162 = new QRadioButton(QStringLiteral("61-2163"), PicPanel2162);
    rb61x2162->setObjectName(QStringLiteral("rb61x2162"));
    rb61x2162->setAutoExclusive(false);
    rb61x2162->setGeometry(50, 136, 110, 20);
    rb61x2166 = new QRadioButton(QStringLiteral("61-2167"), PicPanel2166);
    rb61x2166->setObjectName(QStringLiteral("rb61x2166"));
    rb61x2166->setAutoExclusive(false);
    rb61x2166->setGeometry(50, 136, 110, 20);
    connect(rb61x2162, &QRadioButton::clicked, this, &TWizardStartFrm::rb61x2162Click);
    connect(rb61x2166, &QRadioButton::clicked, this, &TWizardStartFrm::rb61x2166Click);

    rgFaderNumber = new QGroupBox(QStringLiteral("Select Number of Faders "), this);
    rgFaderNumber->setObjectName(QStringLiteral("rgFaderNumber"));
    rgFaderNumber->setGeometry(8, 382, 378, 104);
    rgFaderNumberItems = new QButtonGroup(rgFaderNumber);
    auto* grid = new QGridLayout(rgFaderNumber);
    const char* items[] = {"4 Fader", "8 Fader", "12 Fader", "16 Fader"};
    for (int i = 0; i < 4; ++i)
    {
        auto* item = new QRadioButton(QLatin1StringView(items[i]), rgFaderNumber);
        // The id is the item's index, from which btnContinueClick works out the fader count; the
        // order of the captions must therefore stay in steps of four.
        rgFaderNumberItems->addButton(item, i);
        // Two columns, filled top to bottom.
        grid->addWidget(item, i % 2, i / 2);
    }
    connect(rgFaderNumberItems, &QButtonGroup::idClicked, this, &TWizardStartFrm::rgFaderNumberClick);

    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setGeometry(226, 500, 75, 25);
    btnContinue->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(310, 500, 75, 25);
    connect(btnContinue, &QPushButton::clicked, this, &TWizardStartFrm::btnContinueClick);
    connect(btnCancel, &QPushButton::clicked, this, &TWizardStartFrm::btnCancelClick);
    // Runs last because it reads the radio buttons and the button group and sets btnContinue.
    // Nothing is checked yet, so Continue starts disabled.
    UpdateContinue();
}

void TWizardStartFrm::UpdateContinue()
{
    // checkedId returns -1 when nothing is checked; 0 is a valid answer, the first item.
    btnContinue->setEnabled(rgFaderNumberItems->checkedId() >= 0 &&
                            (rb61x2162->isChecked() || rb61x2166->isChecked()));
}

void TWizardStartFrm::rb61x2162Click()
{
    // Without auto-exclusivity a click on a checked radio button unchecks it, so the handler
    // checks it again. setChecked does not emit clicked, so the two handlers do not trigger each
    // other.
    rb61x2162->setChecked(true);
    rb61x2166->setChecked(false);
    UpdateContinue();
}

void TWizardStartFrm::rb61x2166Click()
{
    rb61x2166->setChecked(true);
    rb61x2162->setChecked(false);
    UpdateContinue();
}

void TWizardStartFrm::rgFaderNumberClick()
{
    UpdateContinue();
}

void TWizardStartFrm::btnContinueClick()
{
    // The button is disabled without both answers; a direct call must not confirm half a choice.
    const int index = rgFaderNumberItems->checkedId();
    const int type = rb61x2162->isChecked() ? kTypeModule2163 : rb61x2166->isChecked() ? kTypeModule2167 : 0;
    if (index < 0 || type == 0)
        return;
    m_faderType = type;
    // Index 0 gives 4 faders, index 2 gives (2 + 1) * 4 = 12. Both answers are stored before done,
    // so they are in place when the dialog reports its result.
    m_faderCount = (index + 1) * 4;
    done(1);
}

void TWizardStartFrm::btnCancelClick()
{
    // The result 2 differs from QDialog's Rejected, which is 0 and is what Escape yields. A caller
    // should test for 1 rather than for one particular cancel value.
    done(2);
}
