#pragma once
// The print dialog: the devices of the project and the printouts to print, the printer with
// its copies, and in the expert modes the printer's scale offset and a test page. "&Print" hands
// the choice to the printout generator. Main thread only.
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class IQuorPrintTarget;
class QLabel;
class QPushButton;
class QSpinBox;
class TKR5App;
class TVTFilterableStringTree;
struct TPrintoutDef;

namespace Bo_ns {
class IBlockObject;
}
namespace Krd_ns {
class IKRProject;
}

class TPrintoutDlg : public QDialog
{
    Q_OBJECT
public:
    TPrintoutDlg(QWidget* owner, TKR5App* app, IQuorPrintTarget* printer);
    ~TPrintoutDlg() override;

    TVTFilterableStringTree* Devices = nullptr;
    TVTFilterableStringTree* Printouts = nullptr;
    QLabel* Printer = nullptr;
    QLabel* LblCopies = nullptr;
    QLabel* Collate = nullptr;
    QLabel* LblScaleOfst = nullptr;
    QPushButton* PrinterSetup = nullptr;
    QSpinBox* SpedtPrinterScaleOfst = nullptr;
    QPushButton* SaveScaleOffset = nullptr;
    QPushButton* Print = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* PrintTestpage = nullptr;

    void FormShow();
    void PrinterSetupClick();
    void PrintClick();
    void PrintTestpageClick();
    void SaveScaleOffsetClick();

    // The chosen devices and printouts, in tree order.
    std::vector<Bo_ns::IBlockObject*> CheckedDevices() const;
    std::vector<const TPrintoutDef*> CheckedPrintouts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TNodeSource;
    void FillPrinterLabels();

    TKR5App* m_app;
    IQuorPrintTarget* m_printer;
    Krd_ns::IKRProject* m_project = nullptr;
    std::unique_ptr<TNodeSource> m_deviceSource;
    std::unique_ptr<TNodeSource> m_printoutSource;
};
