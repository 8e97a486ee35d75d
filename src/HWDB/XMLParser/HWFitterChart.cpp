// The fitter's debug chart: the units and links with their resource values as
// a Graphviz graph, rendered to SVG by "dot" when it is installed.
#include "HWFitPart.h"
#include "HWFitter.h"
#include "IHWInfoDB.h"

#include "Windows1252.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Writes the fitter's units and links as Graphviz text to DeviceTree.txt in the chart folder, then
// hands folder and round number to a renderer. Folder, renderer, time limit and notice live in
// function-local statics, so all fitters of the process share them and a setter acts on charts
// written later. The graph follows m_order and the filters of the fitter. Without a renderer of
// its own, the code starts "dot" and returns at once; the outcome arrives later through the
// signals of the process.
QString& ChartFolderSetting()
{
    static QString folder;
    return folder;
}

THWFitter::TChartRenderer& ChartRendererSetting()
{
    static THWFitter::TChartRenderer renderer;
    return renderer;
}

// In milliseconds. RenderWithDot reads it when it starts a process, so a change leaves charts
// already being rendered on their old limit.
int& ChartTimeLimitSetting()
{
    static int limit = 60000;
    return limit;
}

THWFitter::TChartNotShown& ChartNotShownSetting()
{
    static THWFitter::TChartNotShown notice;
    return notice;
}

// The notice is optional: an empty std::function tests false here, while calling it would throw.
void TellNotShown(const QString& file, bool picture)
{
    if (const THWFitter::TChartNotShown& notice = ChartNotShownSetting())
        notice(file, picture);
}

void ReportCannotRender()
{
    std::fputs("could not create dot file for image!\n", stdout);
    std::fflush(stdout);
}

// "dot" from the program search path, given fixed arguments in the chart's
// own folder; the fitting does not wait for it. The first picture is shown
// once it is there. A "dot" that hangs is stopped after the time limit, and
// one still running when the program ends goes with the application object.
bool RenderWithDot(const QString& folder, qint32 round)
{
    // An empty path means no "dot" on the search path. The false answer makes WriteDebugChart
    // report the failure and, in round 0, point the user to the text file.
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dot.isEmpty())
        return false;
    // The application object is only the fallback owner; normally the handlers below delete the
    // process once it has ended or failed to start.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setWorkingDirectory(folder);
    // The process is also the timer's context object, so the lambda is dropped if the process is
    // deleted first and its captured pointer is not used after that.
    QTimer::singleShot(ChartTimeLimitSetting(), process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
    // QProcess emits no finished signal after FailedToStart, so this case must delete the process
    // itself. After other errors, such as a crash, finished still follows and cleans up there.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ReportCannotRender();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, folder](int code, QProcess::ExitStatus status) {
        const QString first = QDir(folder).filePath(QStringLiteral("tree0.svg"));
        // Evaluated from left to right: opening is tried only after a normal exit with code 0 and
        // with the picture on disk. The notice therefore means that the picture exists but nothing
        // opened it. A process killed by the timer ends as a crash and opens nothing.
        if (code == 0 && status == QProcess::NormalExit && QFile::exists(first) &&
            !QDesktopServices::openUrl(QUrl::fromLocalFile(first)))
            TellNotShown(first, true);
        process->deleteLater();
    });
    // The file names are relative to the working directory set above; round 3 writes tree3.svg.
    // The charset has to be given because Graphviz expects UTF-8 by default, while WriteDebugChart
    // writes single-byte text.
    process->start(dot, {QStringLiteral("DeviceTree.txt"), QStringLiteral("-Gcharset=latin1"), QStringLiteral("-Tsvg"),
                         QStringLiteral("-otree%1.svg").arg(round)});
    // True says only that a start was requested; a failed start is reported by the errorOccurred
    // handler.
    return true;
}

// The text goes in unchanged, so the backslash-n pairs of a label still reach Graphviz as line
// breaks.
QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

// An empty folder makes ChartFolder fall back to the session folder.
void THWFitter::SetChartFolder(const QString& folder)
{
    ChartFolderSetting() = folder;
}

// Returns an empty string when the temporary folder could not be made. The static is constructed
// once, so a failure is not retried, and callers must test for empty.
QString THWFitter::ChartFolder()
{
    if (ChartFolderSetting().isEmpty()) {
        // Private to the user (0700) and kept for the session, so the pictures
        // can still be looked at after the fitter is gone.
        static QTemporaryDir session(QDir::tempPath() + QStringLiteral("/plemora-fitchart-XXXXXX"));
        if (session.isValid())
            ChartFolderSetting() = session.path();
    }
    return ChartFolderSetting();
}

// An empty function brings back the built-in "dot" renderer.
void THWFitter::SetChartRenderer(TChartRenderer renderer)
{
    ChartRendererSetting() = std::move(renderer);
}

void THWFitter::SetChartTimeLimit(int milliseconds)
{
    ChartTimeLimitSetting() = milliseconds;
}

void THWFitter::SetChartNotShown(TChartNotShown notice)
{
    ChartNotShownSetting() = std::move(notice);
}

void THWFitter::WriteDebugChart(bool withResources, qint32 round)
{
    IHWInfoDB* db = GetDB();
    // Without a database the resource names fall back to a text made from the hash, so a chart can
    // still be written.
    const auto name = [db](quint32 id) { return db ? db->GetHashText(id) : HWUnknownHashText(id); };
    // A backslash followed by the letter n, which Graphviz turns into a line break inside a label;
    // the real newlines only end lines of the graph text.
    const QString lineBreak = QStringLiteral("\\n");
    QString chart = QStringLiteral("digraph { headlabel=\"Connection and resource distribution chart\"\n"
                                   "remincross=\"true\"\n"
                                   "ranksep=\"2.5\"\n");
    for (THWFitPart* part : m_order) {
        const quint32 id = part->GetID();
        if (!IsUnitLogged(id))
            continue;
        QString label;
        if (withResources) {
            label = QStringLiteral("------") + lineBreak;
            TResourceMap resources;
            part->CollectResources(resources);
            for (const auto& [resource, value] : resources)
                if (!IsResourceIgnored(resource) && IsResourceLogged(resource))
                    label += name(resource) + u'=' + value.ToText() + lineBreak;
        }
        chart += QString::number(id) + QStringLiteral(" [label=\"") + lineBreak + QStringLiteral("Unit") +
                 QString::number(id) + lineBreak + part->GetChartText() + lineBreak + label +
                 QStringLiteral("\" shape=\"box\"]\n");
    }
    chart += u'\n';
    for (quint32 i = 0; i < m_connections.Size(); ++i) {
        THWFitConnect* link = ConnectionAt(i);
        if (!link)
            continue;
        THWFitPart* ends[2] = {link->GetPart(0), link->GetPart(1)};
        // One logged end is enough to keep a link. A missing end counts as not logged, and the
        // null test must come before GetID.
        if (!(ends[0] && IsUnitLogged(ends[0]->GetID())) && !(ends[1] && IsUnitLogged(ends[1]->GetID())))
            continue;
        QString label;
        if (withResources) {
            TResourceMap capacities;
            link->CollectCapacities(capacities);
            for (const auto& entry : capacities) {
                const TResourceValue capacity = link->GetCapacity(entry.first);
                // Only link capacities that have a value are listed, as flow/capacity: a flow of 3
                // on a capacity of 8 ends in "=3/8".
                if (capacity.Kind == TResourceValue::rvkLink && capacity.Value != HWNotSet &&
                    IsResourceLogged(entry.first))
                    label += name(entry.first) + u'=' + link->GetFlowValue(entry.first, nullptr).ToText() + u'/' +
                             capacity.ToText() + lineBreak;
            }
        }
        chart += QStringLiteral("  ") + link->GetLabel() + QStringLiteral(" [taillabel=") +
                 Quoted(link->GetEndText(0, false)) + QStringLiteral(" headlabel=") +
                 Quoted(link->GetEndText(1, false)) + QStringLiteral(" label=") + Quoted(label) +
                 QStringLiteral(" color=\"#000000\" dir=\"none\" style=") +
                 Quoted(link->IsOnStandby() ? QStringLiteral("dotted") : QStringLiteral("solid")) +
                 QStringLiteral("]\n");
    }
    chart += QStringLiteral("}\n");

    const QString folder = ChartFolder();
    QFile file(QDir(folder).filePath(QStringLiteral("DeviceTree.txt")));
    // The folder is tested first because QDir takes an empty path as the current directory, and
    // the file would land there.
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ReportCannotRender();
        return;
    }
    file.write(platform::Windows1252::fromUnicode(chart));
    // Closing flushes the text to disk before another process reads it.
    file.close();
    const TChartRenderer& renderer = ChartRendererSetting();
    if (!(renderer ? renderer(folder, round) : RenderWithDot(folder, round))) {
        ReportCannotRender();
        // Restricting the notice to round 0 keeps a fit of many rounds from repeating it.
        if (round == 0)
            TellNotShown(file.fileName(), false);
    }
}

} // namespace Hwinfo_ns
