#include "TAboutForm.h"

#include "IQuorApp.h"
#include "IQuorAppService.h"
#include "QuorAppComponents.h"
#include "TFileInfoProvider.h"
#include "TQuorInstaller.h"
#include "TQuorInstallerDataSet.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The object name is what LabelText later searches for, so renaming a label here also changes what
// that lookup finds.
QLabel *Label(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// Nothing is returned without a service, or when the service is not an installer. An installer
// without a database or data set gives an empty list instead. The constructor hides the tab in
// both cases.
std::optional<std::vector<TAboutForm::TComponentRow>> TAboutForm::InstallerComponents()
{
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    Quorapp::IQuorAppService *service = app ? app->GetService(Quorapp::CID_QuorInstaller, false) : nullptr;
    if (!service)
        return std::nullopt;
    std::optional<std::vector<TComponentRow>> rows;
    if (auto *installer = dynamic_cast<Inst_ns::IQuorInstaller *>(service->GetService()))
    {
        rows.emplace();
        Inst_ns::IQuorInstallerDB *db = installer->GetDB();
        Inst_ns::TQuorInstallerDataSet *set = db ? db->GetDataSet() : nullptr;
        // The null test on the set is part of the loop condition, so a missing data set simply
        // yields no rows.
        for (quint32 i = 0; set && i < set->Items.Size(); ++i)
        {
            const Inst_ns::TQuorInstallItem *item = set->Items[i];
            if (item)
                rows->push_back({item->GetDescription(), item->GetVersion(), item->GetDestination(true)});
        }
    }
    // Released only after the loop, because the items are reached through the service. The rows
    // hold their own strings and stay usable afterwards.
    app->ReleaseService(service, Quorapp::CID_QuorInstaller);
    return rows;
}

// The lowest byte is left out: 0x01020304 gives "Version: 1.2.3 ". RevisionText is what turns that
// byte into a letter.
QString TAboutForm::VersionText(std::uint32_t v, std::uint32_t d)
{
    QString text = QString::asprintf("Version: %u.%u.%u ", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF);
    if (d > 0)
        text += QString::asprintf("  (data version %u.%u.%u)", d >> 24, (d >> 16) & 0xFF, (d >> 8) & 0xFF);
    return text;
}

QString TAboutForm::RevisionText(std::uint32_t version)
{
    const std::uint32_t build = version & 0xFF;
    // The range keeps the result a capital letter: build 1 gives "Rev. B" and build 25 gives "Rev.
    // Z". Build 0 and builds from 26 up give no text.
    return build >= 1 && build <= 25 ? QStringLiteral("Rev. ") + QChar(char16_t(u'A' + build)) : QString();
}

QString TAboutForm::ComponentVersionText(std::uint32_t v)
{
    return v ? QString::asprintf("%u.%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) : QString();
}

TAboutForm::TAboutForm(QWidget *owner, const QString &buildDate, const QString &buildTime, const QString &info,
                       std::uint32_t dataSpecVersion, std::uint32_t version, TComponents components)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("Information"));
    resize(498, 352);
    m_pages = new QTabWidget(this);
    auto *about = new QWidget;
    auto *grid = new QGridLayout(about);
    auto *icon = Label("imgMainIcon", QString(), about);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    m_title = Label("LabelTitle", QStringLiteral("Title"), about);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setBold(true);
    bold.setPixelSize(19);
    m_title->setFont(bold);
    // 0 stands for "not given", in which case the version is read from the program file.
    const std::uint32_t v = version ? version : GetFileVersion(QCoreApplication::applicationFilePath());
    const QString revision = RevisionText(v);
    auto *versionLabel = Label("LabelVersion", VersionText(v, dataSpecVersion), about);
    // A revision letter takes the place of the caller's info text, which appears only when the
    // build number gives no letter.
    auto *infoLabel = Label("LabelInfo", revision.isEmpty() ? info : revision, about);
    auto *stamp = Label("LabelTimestamp", buildDate + QStringLiteral(", ") + buildTime, about);
    m_title->setText(QApplication::applicationDisplayName());
    m_title->setToolTip(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    auto *link = Label("LinkSupport", QString::fromLatin1(kSupportAddress), about);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    // QLabel emits linkActivated only while it does not open external links itself, which is its
    // default; the handler then passes the address to the desktop.
    connect(link, &QLabel::linkActivated, this, [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    // Replaces the plain address with an anchor, so from here on LabelText returns the markup for
    // this label, not the bare address.
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kSupportAddress)));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(versionLabel, 1, 1);
    grid->addWidget(infoLabel, 2, 1);
    grid->addWidget(stamp, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Get support:"), about), 4, 0);
    grid->addWidget(link, 4, 1);
    grid->setRowStretch(5, 1);
    m_pages->addTab(about, QStringLiteral("About this software"));

    m_bundled = new QWidget;
    auto *bundledLayout = new QVBoxLayout(m_bundled);
    m_components = new QTreeWidget(m_bundled);
    m_components->setRootIsDecorated(false);
    m_components->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_components->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Location")});
    m_components->header()->setSectionsClickable(false);
    m_components->header()->resizeSection(0, 100);
    m_components->header()->resizeSection(1, 100);
    m_components->header()->setStretchLastSection(true);
    bundledLayout->addWidget(m_components);
    m_pages->addTab(m_bundled, QStringLiteral("Bundled Components"));
    // A double click opens the component's folder with the desktop's handler.
    connect(m_components, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem *item) {
        // Column 2 holds the location of the component's file; absolutePath drops the file name
        // and leaves the folder.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(item->text(2)).absolutePath()));
    });

    m_copyright = Label("LabelCopyright", QString(), this);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_copyright);
    layout->addWidget(buttons);

    // Called once, during construction, so a supplied function must be ready by then; later
    // changes to the components do not reach the list.
    const auto rows = components ? components() : InstallerComponents();
    m_components->clear();
    if (rows)
        for (const TComponentRow &row : *rows)
            new QTreeWidgetItem(m_components, {row.Name, ComponentVersionText(row.Version), row.Location});
    // The tab must already have been added, since SetBundledVisible looks up its index by the page
    // widget.
    SetBundledVisible(rows && !rows->empty());
    m_pages->setCurrentIndex(0);
}

QString TAboutForm::LabelText(const char *name) const
{
    const QLabel *label = findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

void TAboutForm::SetBundledVisible(bool visible)
{
    m_pages->setTabVisible(m_pages->indexOf(m_bundled), visible);
}

bool TAboutForm::BundledVisible() const
{
    return m_pages->isTabVisible(m_pages->indexOf(m_bundled));
}

int TAboutDlg::Execute(const QString &buildDate, const QString &buildTime, const QString &info,
                       std::uint32_t dataSpecVersion)
{
    // An owner that is not a widget casts to null, and the dialog then has no parent.
    TAboutForm form(qobject_cast<QWidget *>(parent()), buildDate, buildTime, info, dataSpecVersion, Version, Components);
    if (!Title.isEmpty())
    {
        form.Title()->setText(Title);
        form.Copyright()->setText(Copyright);
    }
    // Overrides the choice the constructor made from the number of rows, so from here the flag
    // alone decides.
    form.SetBundledVisible(!HideBundledComponents);
    // The form ends with this function, so a replacement for exec must not keep the reference it
    // receives.
    return ExecModal ? ExecModal(form) : form.exec();
}
