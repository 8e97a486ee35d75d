#pragma once
// The checker a host lends the script list: it only parses. The wrapped text
// goes into a private temporary file that a syntax-check run of the PHP
// program reads ("-n -l", no ini file, nothing executed); the run is started
// with an argument list (no shell) and killed after its time-out. Project
// files are outside input, so a script is never run: a brace in it could close
// the wrapping function. Main thread only.
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryFile;
struct TQuorEditCtrlInitScript;

class TPHPScriptChecker
{
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    // The program and the arguments before the file's path; an empty program is not available.
    TPHPScriptChecker(QString program, QStringList arguments = {QStringLiteral("-n"), QStringLiteral("-l")},
                      int timeoutMs = kDefaultTimeoutMs);
    ~TPHPScriptChecker();
    TPHPScriptChecker(const TPHPScriptChecker&) = delete;
    TPHPScriptChecker& operator=(const TPHPScriptChecker&) = delete;

    // The PHP program on the search path, empty when there is none.
    static QString FindProgram();

    bool IsAvailable() const { return !FProgram.isEmpty(); }
    // Makes the temporary file; false with the reason when the checker cannot run.
    bool Prepare(QString& error);
    // The checker's output for the text; a run that fails or times out reports a fatal error.
    void Run(const QByteArray& text, QString& result);
    // Removes the temporary file.
    void Finish();
    // Lends the three steps to a script list; nothing when the checker is not available.
    void Lend(TQuorEditCtrlInitScript& init);

private:
    QString FProgram;
    QStringList FArguments;
    int FTimeoutMs;
    std::unique_ptr<QTemporaryFile> FFile;
};
