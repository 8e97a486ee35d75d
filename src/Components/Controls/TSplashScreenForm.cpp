/*
 * Builds a fixed-size start-up window in its constructor, which ends by installing the progress
 * tree as the process-wide monitor. Showing the window fills in title and version and activates
 * the monitor; hiding it or losing activation deactivates it. Deactivation and the destructor
 * first compare the installed monitor with the window's own tree, so another one installed
 * meanwhile is left alone.
 */
#include "TSplashScreenForm.h"

#include "OPMHub.h"
#include "QuorResourceImage.h"
#include "TFileInfoProvider.h"
#include "TProgressMonTreeFrm.h"
#include "TQuorInfoFormatter.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTreeView>

namespace Quor_ctrls {

namespace {

constexpr int kWidth = 552, kHeight = 398;

// The fixed pictures above and below the main one.
QPixmap Band(int height, bool top)
{
    // 550 is the form's width of 552 less one pixel on each side.
    QPixmap pixmap(550, height);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top ? QColor(24, 38, 52) : QColor(52, 58, 62));
    gradient.setColorAt(1, top ? QColor(43, 74, 107) : QColor(92, 99, 103));
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    QFont font(QStringLiteral("Arial"));
    // Pixels instead of points keep the text in proportion to the fixed pictures at any screen
    // resolution.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

TSplashScreenForm::TSplashScreenForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TSplashScreenForm"));
    setFixedSize(kWidth, kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::gray);
    setPalette(palette);
    setAutoFillBackground(true);
    ProgramVersion = [] {
        uint32_t packed = 0;
        Quorutil_ns::TFileInfoProvider(Quorinfo_ns::QuorInfo().ProgramFile()).GetPackedVersion(packed);
        return packed;
    };

    // The pictures stack without gaps: 51 + 284 + 61 = 396 of the 398 pixels, the rest showing the
    // grey background. The labels are made after them because later siblings lie on top.
    ScreenImageTop = new QLabel(this);
    ScreenImageTop->setObjectName(QStringLiteral("ScreenImageTop"));
    ScreenImageTop->setGeometry(1, 0, 550, 51);
    ScreenImageTop->setPixmap(Band(51, true));
    ScreenImageMain = new QLabel(this);
    ScreenImageMain->setObjectName(QStringLiteral("ScreenImageMain"));
    ScreenImageMain->setGeometry(1, 51, 550, 284);
    ScreenImageMain->setScaledContents(true);
    ScreenImageMain->setPixmap(QPixmap::fromImage(QuorResourceImage(QStringLiteral("Bitmap_SplashScreen"))));
    ScreenImageBottom = new QLabel(this);
    ScreenImageBottom->setObjectName(QStringLiteral("ScreenImageBottom"));
    ScreenImageBottom->setGeometry(1, 335, 550, 61);
    ScreenImageBottom->setPixmap(Band(61, false));

    lblTitle = MakeLabel(this, "lblTitle", 23, 5, 21, false);
    lblVersion = MakeLabel(this, "lblVersion", 23, 27, 11, false);
    lblDbgInfo = MakeLabel(this, "lblDbgInfo", 431, 13, 11, false);
    lblAppVariant = MakeLabel(this, "lblAppVariant", 375, 56, 24, true);
    lblAppVariant->setFixedSize(187, 102);
    lblAppVariant->setWordWrap(true);

    ProgMon = new TProgressMonTreeFrm(this);
    ProgMon->setObjectName(QStringLiteral("ProgMon"));
    // The columns' 483 + 45 = 528 and the side margins of 2 each add up to the tree's width, 552 -
    // 20 = 532.
    ProgMon->FVST()->setColumnWidth(0, 483);
    ProgMon->FVST()->setColumnWidth(1, 45);
    const int height = ProgMon->height();
    // The tree keeps its own height and ends 19 pixels above the form's bottom: a height of 100
    // gives y = 279.
    ProgMon->setGeometry(10, kHeight - 19 - height, kWidth - 20, height);
    ProgMon->setContentsMargins(2, 0, 2, 0);

    // In the middle of the screen, not wherever a window manager (or none) would put it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Quorinfo_ns::OPMSetMonitor(ProgMon->Adapter());
}

TSplashScreenForm::~TSplashScreenForm()
{
    // The installed monitor never outlives its tree.
    if (Quorinfo_ns::OPMGetMonitor() == ProgMon->Adapter())
        Quorinfo_ns::OPMSetMonitor(nullptr);
}

QString TSplashScreenForm::VersionText(uint32_t versionMS, uint32_t versionLS)
{
    // The low half of versionLS is not shown. A part of 257 appears as 1.
    return QStringLiteral("Version: %1.%2.%3")
        .arg((versionMS >> 16) % 256)
        .arg((versionMS & 0xFFFF) % 256)
        .arg((versionLS >> 16) % 256);
}

QString TSplashScreenForm::VersionText(uint32_t packed)
{
    // Spreads the four bytes over the halves of two numbers: 0x01020304 becomes 0x00010002 and
    // 0x00030004, shown as "Version: 1.2.3".
    return VersionText(((packed >> 24) << 16) | ((packed >> 16) & 0xFF),
                       ((packed >> 8) & 0xFF) << 16 | (packed & 0xFF));
}

void TSplashScreenForm::FormShow()
{
    // With no function set the version is 0 and reads "Version: 0.0.0".
    const uint32_t packed = ProgramVersion ? ProgramVersion() : 0;
    lblDbgInfo->clear();
    // String 770 of the program's string table: the program defines none.
    lblAppVariant->clear();
    Quorinfo_ns::OPMActivate();
    lblTitle->setText(QGuiApplication::applicationDisplayName());
    // The label was made without a text, so its size has to follow the one set now.
    lblTitle->adjustSize();
    lblVersion->setText(VersionText(packed));
    lblVersion->adjustSize();
    // Paints at once; an update would wait for the event loop, which start-up work on this thread
    // may hold up.
    repaint();
}

void TSplashScreenForm::FormDeactivate()
{
    // Only its own tree: a progress dialog's run that installed another one goes on.
    if (Quorinfo_ns::OPMGetMonitor() == ProgMon->Adapter())
        Quorinfo_ns::OPMDeactivate();
}

void TSplashScreenForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TSplashScreenForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormDeactivate();
}

void TSplashScreenForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event also comes when the window gains activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

} // namespace Quor_ctrls
