/*
 * Offers a file-open dialog as an application service and has the functions that create and delete
 * that service. ShowOpenDialog fills a QFileDialog from its arguments, lets m_runner run it and
 * reads the choice back. The two free functions log standard exceptions and turn them into a null
 * or false answer.
 */
#include "TQuorServiceDialogs.h"

#include "QuorAppTrace.h"

#include <QFileInfo>

#include <exception>

namespace Quorsvc_dialogs {

TQuorServiceDialogs::TQuorServiceDialogs()
    : m_runner([](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; })
{
}

TQuorServiceDialogs::~TQuorServiceDialogs() = default;

bool TQuorServiceDialogs::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    AddInterfaceID(componentID);
    return true;
}

bool TQuorServiceDialogs::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    return true;
}

bool TQuorServiceDialogs::ShowOpenDialog(QString& fileName, const QString& filter, QFileDialog::Options options,
                                         const QString& title, int32_t filterIndex)
{
    // Freed on every way out, also when the dialog raises.
    QFileDialog dialog(nullptr, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOptions(options);
    const QStringList filters = filter.split(u'|', Qt::SkipEmptyParts);
    // The filter text pairs a caption with its patterns ("Projects|*.pmx|All|*.*"); the index
    // counts the pairs from 1.
    QStringList nameFilters;
    // Each pair becomes one Qt filter: "Pictures|*.png;*.jpg" turns into "Pictures (*.png *.jpg)".
    // A last caption without patterns is dropped, as i + 1 then lies past the end.
    for (int i = 0; i + 1 < filters.size(); i += 2)
        nameFilters << filters[i] + QStringLiteral(" (") + QString(filters[i + 1]).replace(u';', u' ') + u')';
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // An index outside 1 to the number of pairs selects nothing and leaves the choice to the
        // dialog.
        if (filterIndex >= 1 && filterIndex <= nameFilters.size())
            dialog.selectNameFilter(nameFilters[filterIndex - 1]);
    }
    // A name typed without an extension gets that of the proposed file.
    dialog.setDefaultSuffix(QFileInfo(fileName).suffix());
    dialog.selectFile(fileName);
    // Until the user confirms, fileName is not written, so a cancelled dialog leaves the caller's
    // value as it was.
    if (!m_runner(dialog))
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    fileName = chosen.first();
    return true;
}

Quorapp::IQuorAppService* CreateServiceDialogs(Quorapp::IQuorApp*)
{
    try {
        return new TQuorServiceDialogs();
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceDialogs::kTraceError, u"Could not create TQuorServiceDialogs: %s",
                                 e.what());
    }
    return nullptr;
}

bool DestroyServiceDialogs(Quorapp::IQuorAppService* service)
{
    try {
        // The cast gives null for a service of another class, and deleting null does nothing.
        delete dynamic_cast<TQuorServiceDialogs*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceDialogs::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

} // namespace Quorsvc_dialogs
