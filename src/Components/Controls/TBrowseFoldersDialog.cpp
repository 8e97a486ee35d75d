/*
 * Runs a folder chooser through a replaceable runner and keeps the result. A run gathers the
 * settings into a request, hands it to the runner, and stores the answer only when the runner
 * reports success. The default runner uses Qt's file dialog. The stored folder then serves as the
 * starting point of the next run.
 */
#include "TBrowseFoldersDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace Quor_ctrls {

namespace {

bool IsBlankOrControl(QChar c)
{
    // Everything up to and including the space (0x20) counts, so tabs and line breaks are trimmed
    // too.
    return c.unicode() <= 0x20;
}

bool RunFileDialog(const TBrowseFoldersDialog::TRequest& request, QString& path, QString& displayName)
{
    // The root serves here only as the starting directory when no folder is selected; the user can
    // still browse above it.
    QFileDialog dialog(request.Owner, request.Title,
                       request.Selected.isEmpty() ? request.RootPath : request.Selected);
    dialog.setFileMode(QFileDialog::Directory);
    if (request.Options & TBrowseFoldersDialog::bffReturnOnlyDirs)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    // Empty for a file system root, which has no last name component.
    displayName = QFileInfo(path).fileName();
    return true;
}

} // namespace

TBrowseFoldersDialog::TBrowseFoldersDialog(QObject* owner) : QObject(owner), Runner(&RunFileDialog) {}

void TBrowseFoldersDialog::SetFolder(const QString& folder)
{
    qsizetype begin = 0, end = folder.size();
    while (begin < end && IsBlankOrControl(folder[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(folder[end - 1]))
        --end;
    // Text of blanks alone leaves begin equal to end and stores an empty folder, so the next run
    // opens at the root path.
    m_folder = folder.mid(begin, end - begin);
}

QString TBrowseFoldersDialog::RootPath(tagTBrowseFoldersRoot root)
{
    switch (root) {
    case bfrDesktop:
    case bfrDesktopDir:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case bfrPersonal:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case bfrFonts:
        return QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
    case bfrPrograms:
    case bfrStartMenu:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case bfrDrives:
        return QDir::rootPath();
    // Roots without a case of their own fall back to the home directory.
    default:
        return QDir::homePath();
    }
}

bool TBrowseFoldersDialog::Execute()
{
    TRequest request;
    request.Owner = QApplication::activeWindow();
    request.RootPath = RootPath(Root);
    request.Title = m_title;
    request.Selected = m_folder;
    request.Options = Options;
    QString path, displayName;
    // The runner fills local strings, so whatever it wrote before failing is discarded. An empty
    // runner counts as a cancelled run.
    if (!Runner || !Runner(request, path, displayName))
        return false;
    m_displayName = displayName;
    SetFolder(path);
    return true;
}

bool TBrowseFoldersDialog::Execute(QWidget*)
{
    return Execute();
}

} // namespace Quor_ctrls
