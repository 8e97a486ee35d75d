/*
 * Checks script text by writing it to a temporary file, running an external program on that file
 * and collecting what it prints. Prepare must come first, since Run only reports an error while
 * FFile is empty; Run can then be repeated on the same file until Finish drops it. Run has no
 * return value, so its failures arrive as FATAL ERROR lines in the result text.
 */
#include "TPHPScriptChecker.h"

#include "TEditControllerScript.h"

#include "Windows1252.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

TPHPScriptChecker::TPHPScriptChecker(QString program, QStringList arguments, int timeoutMs)
    : FProgram(std::move(program)), FArguments(std::move(arguments)), FTimeoutMs(timeoutMs)
{
}

TPHPScriptChecker::~TPHPScriptChecker() = default;

QString TPHPScriptChecker::FindProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("php"));
}

bool TPHPScriptChecker::Prepare(QString& error)
{
    if (!IsAvailable()) {
        error = QStringLiteral("No script checker available.");
        return false;
    }
    // Readable by this user only (QTemporaryFile makes it 0600).
    FFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quor_script_XXXXXX.php"));
    if (!FFile->open()) {
        error = QStringLiteral("Could not create a temporary file for the script check: ") + FFile->errorString();
        FFile.reset();
        return false;
    }
    return true;
}

void TPHPScriptChecker::Run(const QByteArray& text, QString& result)
{
    if (!FFile) {
        result = QStringLiteral("FATAL ERROR: the script checker was not prepared.");
        return;
    }
    // Truncating first keeps the tail of a longer earlier text out of a shorter new one. The flush
    // matters too, because the program opens the file by name and would miss bytes still buffered
    // here.
    FFile->resize(0);
    FFile->seek(0);
    if (FFile->write(text) != text.size() || !FFile->flush()) {
        result = QStringLiteral("FATAL ERROR: the script could not be written for its check.");
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(FProgram);
    process.setArguments(QStringList(FArguments) << FFile->fileName());
    process.start();
    if (!process.waitForStarted(FTimeoutMs)) {
        result = QStringLiteral("FATAL ERROR: the script checker could not be started.");
        return;
    }
    // Gives the program end of input at once, so one that reads standard input does not sit there
    // until the time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(FTimeoutMs)) {
        // The wait after the kill lets the process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        result = QStringLiteral("FATAL ERROR: the script check timed out.");
        return;
    }
    result = platform::Windows1252::toUnicode(process.readAll());
    // A checker that fails without saying so in the graded words has not passed the script.
    if (process.exitStatus() != QProcess::NormalExit)
        result += QStringLiteral("\nFATAL ERROR: the script checker crashed.");
    else if (process.exitCode() != 0 && TEditControllerScript::GradeResult(result) < 2)
        result += QStringLiteral("\nFATAL ERROR: the script checker ended with code %1.").arg(process.exitCode());
}

void TPHPScriptChecker::Finish()
{
    FFile.reset();
}

void TPHPScriptChecker::Lend(TQuorEditCtrlInitScript& init)
{
    if (!IsAvailable())
        return;
    // The callbacks keep a plain this pointer, so the checker must outlive their use.
    init.PrepareChecker = [this](QString& error) { return Prepare(error); };
    init.RunChecker = [this](const QByteArray& text, QString& result) { Run(text, result); };
    init.FinishChecker = [this] { Finish(); };
}
