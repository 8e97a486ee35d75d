#include "TWizAboutFrm.h"

#include "TFileInfoProvider.h"
#include "TQuorInfoFormatter.h"
#include "TSplashScreenForm.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

QLabel* Picture(QWidget* parent, const char* name, int top, int height, const QString& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setGeometry(0, top, 548, height);
    label->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    return label;
}

QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& design, int pixels)
{
    auto* label = new QLabel(design, parent);
    label->setObjectName(QLatin1StringView(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

TWizAboutFrm::TWizAboutFrm(QWidget* owner, const QString& title) : QDialog(owner), m_title(title)
{
    setObjectName(QStringLiteral("WizAboutFrm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(550, 398);
    ProgramVersion = [] {
        uint32_t packed = 0;
        Quorutil_ns::TFileInfoProvider(Quorinfo_ns::QuorInfo().ProgramFile()).GetPackedVersion(packed);
        return packed;
    };

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(1, 1, 548, 396);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#Panel1 { background: #0e1a26; }"));
    ScreenImageTop = Picture(panel, "ScreenImageTop", 0, 51, QStringLiteral("#2b4a6b"));
    ScreenImageMain = Picture(panel, "ScreenImageMain", 51, 284, QStringLiteral("transparent"));
    ScreenImageMain->setScaledContents(true);
    ScreenImageBottom = Picture(panel, "ScreenImageBottom", 335, 61, QStringLiteral("#1c2f4a"));

    // A missing or unreadable picture leaves the form usable without it.
    QImageReader reader(QStringLiteral(":/") + QLatin1StringView(kPictureResource));
    const QImage image = reader.read();
    if (image.isNull())
        Quorinfo_ns::QuorInfo().Print(
            kMsgNoPicture, u"ERROR: Could not load SplashScreen image from RCDATA resource \"Bitmap_AboutScreen\"!");
    else
    {
        ScreenImageMain->setPixmap(QPixmap::fromImage(image));
        m_hasPicture = true;
    }

    lblTitle = WhiteLabel(panel, "lblTitle", QStringLiteral("Korrin 5"), 21);
    lblTitle->setGeometry(16, 12, 500, 28);
    lblVersion = WhiteLabel(panel, "lblVersion", QStringLiteral("version"), 11);
    lblVersion->setGeometry(16, 346, 300, 16);
    lblDbgInfo = WhiteLabel(panel, "lblDbgInfo", QStringLiteral("dbginfos"), 11);
    lblDbgInfo->setGeometry(16, 366, 300, 14);
    btnClose = new QPushButton(QStringLiteral("Close"), panel);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(460, 356, 75, 25);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
}

void TWizAboutFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TWizAboutFrm::FormShow()
{
    lblDbgInfo->clear();
    lblTitle->setText(m_title.isEmpty() ? QGuiApplication::applicationDisplayName() : m_title);
    lblVersion->setText(Quor_ctrls::TSplashScreenForm::VersionText(ProgramVersion ? ProgramVersion() : 0u));
    update();
}

QString TWizAboutFrm::TitleText() const
{
    return lblTitle->text();
}

QString TWizAboutFrm::VersionText() const
{
    return lblVersion->text();
}
