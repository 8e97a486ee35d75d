#pragma once
// A dialog that lets the user choose a folder, opening on the current `Folder`. Nothing of a run
// is kept but `Folder` and `DisplayName`; a cancelled or failed run leaves both as they were.
//
// Threads: main thread only.
#include <QFlags>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace Quor_ctrls {

class TBrowseFoldersDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Folder READ GetFolder WRITE SetFolder)
    Q_PROPERTY(QString DisplayName READ GetDisplayName)
    Q_PROPERTY(QString Title READ GetTitle WRITE SetTitle)
public:
    enum tagTBrowseFoldersRoot
    {
        bfrRecycleBin,
        bfrControlPanel,
        bfrDesktop,
        bfrDesktopDir,
        bfrDrives,
        bfrFonts,
        bfrNetHood,
        bfrNetwork,
        bfrPersonal,
        bfrPrinters,
        bfrPrograms,
        bfrRecent,
        bfrSendTo,
        bfrStartMenu,
        bfrStartUp,
        bfrTemplates,
    };
    Q_ENUM(tagTBrowseFoldersRoot)
    enum tagTBrowseFoldersFlag
    {
        bffBrowseForComputer = 0x01,
        bffBrowseForPrinter = 0x02,
        bffDontGoBelowDomain = 0x04,
        bffReturnsAncestors = 0x08,
        bffReturnOnlyDirs = 0x10,
        bffEditBox = 0x20,
        bffStatusText = 0x40,
    };
    Q_DECLARE_FLAGS(TBrowseFoldersFlags, tagTBrowseFoldersFlag)

    // What a run asks of the folder browser.
    struct TRequest
    {
        QWidget* Owner = nullptr;
        QString RootPath; // the top of the browsing tree
        QString Title;
        QString Selected; // the folder selected when the browser opens
        TBrowseFoldersFlags Options;
    };
    // Runs the browser; true with the chosen path and its display name when the user chose one.
    using TRunner = std::function<bool(const TRequest& request, QString& path, QString& displayName)>;

    explicit TBrowseFoldersDialog(QObject* owner = nullptr);

    QString GetFolder() const { return m_folder; }
    // Leading and trailing blanks and control characters are dropped.
    void SetFolder(const QString& folder);
    QString GetDisplayName() const { return m_displayName; }
    QString GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    tagTBrowseFoldersRoot Root = bfrDesktop;
    TBrowseFoldersFlags Options = bffReturnOnlyDirs;

    bool Execute();
    bool Execute(QWidget* parent);

    // The browser runner; tests replace it.
    TRunner Runner;
    // The folder a root stands for.
    static QString RootPath(tagTBrowseFoldersRoot root);

private:
    QString m_folder;
    QString m_displayName;
    QString m_title;
};

} // namespace Quor_ctrls

Q_DECLARE_OPERATORS_FOR_FLAGS(Quor_ctrls::TBrowseFoldersDialog::TBrowseFoldersFlags)
