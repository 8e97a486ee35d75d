/*
 * Lays out a fixed-size dialog once in the constructor and fills in its title and version whenever
 * it is shown. The picture is loaded at construction, and a failure there is only traced, so the
 * dialog still opens without it. Until the first show the title and version labels are empty, and
 * so are the texts the getters return.
 */
#include "TWizAboutFrm.h"

#include "ServerTrace.h"
#include "TFileInfoProvider.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TWizAboutFrm::TWizAboutFrm(QWidget *owner, std::uint32_t version) : QDialog(owner), m_version(version)
{
    setObjectName(QStringLiteral("WizAboutFrm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(550, 398);
    auto *panel = new QWidget(this);
    // One pixel less on each side than the 550 by 398 dialog, which leaves a thin frame around the
    // panel.
    panel->setGeometry(1, 1, 548, 396);
    panel->setStyleSheet(QStringLiteral("background: #1c2f4a;"));
    m_picture = new QLabel(panel);
    m_picture->setGeometry(0, 51, 548, 284);
    m_picture->setScaledContents(true);
    QImageReader reader(QString::fromLatin1(kPictureResource));
    const QImage image = reader.read();
    // On failure the label stays blank and m_hasPicture keeps its initial false, which is what
    // HasPicture reports.
    if (image.isNull())
        ServerTrace::Print(0x2005, u"ERROR: Could not load SplashScreen image from RCDATA resource \"Bitmap_AboutScreen\"!");
    else
    {
        m_picture->setPixmap(QPixmap::fromImage(image));
        m_hasPicture = true;
    }
    const QString white = QStringLiteral("color: white; background: transparent; font-family: Arial;");
    m_title = new QLabel(panel);
    m_title->setGeometry(16, 12, 400, 28);
    m_title->setStyleSheet(white + QStringLiteral("font-size: 21px;"));
    m_versionLabel = new QLabel(panel);
    m_versionLabel->setGeometry(16, 344, 300, 18);
    m_versionLabel->setStyleSheet(white);
    m_debugInfo = new QLabel(panel);
    m_debugInfo->setGeometry(16, 366, 300, 14);
    m_debugInfo->setStyleSheet(white + QStringLiteral("font-size: 11px;"));
    auto *close = new QPushButton(QStringLiteral("Close"), panel);
    close->setGeometry(460, 356, 75, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TWizAboutFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A version of 0 counts as not given, so the program file is asked at each show.
    const std::uint32_t v = m_version ? m_version : GetFileVersion(QCoreApplication::applicationFilePath());
    m_debugInfo->clear();
    m_title->setText(QStringLiteral("Communication Server"));
    // One byte per part, from the top: 0x01020304 shows as "Version: 1.2.3", and the lowest byte
    // is not shown.
    m_versionLabel->setText(QString::asprintf("Version: %u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF));
    update();
}

QString TWizAboutFrm::TitleText() const
{
    return m_title->text();
}

QString TWizAboutFrm::VersionText() const
{
    return m_versionLabel->text();
}
