#pragma once
// The printer of the program: the platform's printer the user chose in the print dialog (the
// system's default printer at first), or, where there is none or the user chose a file, one PDF
// file per job in the output folder, named after the job's title. An aborted job leaves no file
// behind. Main thread only.
#include "IQuorPrintTarget.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

class TQuorPdfPrintTarget : public IQuorPrintTarget
{
public:
    explicit TQuorPdfPrintTarget(const QString& folder);
    ~TQuorPdfPrintTarget() override;

    // Runs the platform's print dialog on the printer; tests replace it.
    std::function<bool(QPrinter& printer, QWidget* parent)> SetupRunner;

    QString Folder() const { return m_folder; }
    // Whether the jobs go to PDF files, not to a printer.
    bool PrintsToFiles() const { return m_toFiles; }
    // The file of the open job, else of the last one.
    QString FilePath() const { return m_path; }

    QString PrinterName() const override;
    int Copies() const override;
    void SetCopies(int copies) override;
    bool Collate() const override;
    bool Setup(QWidget* parent) override;
    bool CanSetOrientation() const override { return true; }
    void SetOrientation(int orientation) override;
    int Orientation() const override;
    TPageValues PageValues() const override;
    bool Printing() const override { return m_painter != nullptr; }
    QString Title() const override { return m_title; }
    QPainter* BeginDoc(const QString& title) override;
    QPainter* Canvas() override { return m_painter.get(); }
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

private:
    QString NextFilePath(const QString& title) const;

    QString m_folder;
    bool m_toFiles = true;
    QString m_path;
    QString m_title;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};
