#pragma once
// "Information": title, version, build time and the components that the
// program's installer database carries. Shown through TAboutDlg.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTabWidget;
class QTreeWidget;

class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    struct TComponentRow
    {
        QString Name;
        std::uint32_t Version = 0;
        QString Location;
    };
    // The installer's items in index order; nothing when the program has no installer service.
    using TComponents = std::function<std::optional<std::vector<TComponentRow>>()>;
    static constexpr const char *kSupportAddress = "https://www.quor.example/support";

    // version: the packed program version (0: the program file's); components: the installer's
    // items (none given: those of the process's installer service).
    TAboutForm(QWidget *owner, const QString &buildDate, const QString &buildTime, const QString &info,
               std::uint32_t dataSpecVersion, std::uint32_t version = 0, TComponents components = {});

    // "Version: a.b.c " and, for a data-format version above 0, "  (data version a.b.c)".
    static QString VersionText(std::uint32_t version, std::uint32_t dataSpecVersion);
    // "Rev. " and the letter 'A' + build for builds 1 to 25, else empty.
    static QString RevisionText(std::uint32_t version);
    // "a.b.c.d", top byte first; empty for 0.
    static QString ComponentVersionText(std::uint32_t version);
    // The items of the process's installer service in index order; nothing without the service.
    static std::optional<std::vector<TComponentRow>> InstallerComponents();

    QLabel *Title() const { return m_title; }
    QLabel *Copyright() const { return m_copyright; }
    QString LabelText(const char *name) const;
    QTreeWidget *Components() const { return m_components; }
    void SetBundledVisible(bool visible);
    bool BundledVisible() const;

private:
    QTabWidget *m_pages = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_copyright = nullptr;
    QTreeWidget *m_components = nullptr;
    QWidget *m_bundled = nullptr;
};

// The information dialog as a component: its title and copyright (used when a title is set) and
// whether the components tab is hidden.
class TAboutDlg : public QObject
{
    Q_OBJECT

public:
    explicit TAboutDlg(QObject *owner = nullptr) : QObject(owner) {}

    int Execute(const QString &buildDate, const QString &buildTime, const QString &info, std::uint32_t dataSpecVersion);

    QString Title;
    QString Copyright;
    bool HideBundledComponents = false;
    // Tests: how the form is shown and what it lists.
    std::function<int(TAboutForm &)> ExecModal;
    TAboutForm::TComponents Components;
    std::uint32_t Version = 0;
};
