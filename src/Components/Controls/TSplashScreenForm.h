#pragma once
// The window that stands on top while the program starts: a picture, the program's title and
// version, and a progress tree that is the process-wide progress monitor from construction on,
// so every start-up step is listed in it.
//
// Threads: main thread only.
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;

namespace Quor_ctrls {

class TProgressMonTreeFrm;

class TSplashScreenForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashScreenForm(QWidget* owner = nullptr);
    ~TSplashScreenForm() override;

    // The program file's packed version (major, minor, release, build from the highest byte
    // down); 0 when it has none. Tests replace it.
    std::function<uint32_t()> ProgramVersion;
    // "Version: %d.%d.%d" from a version record's fixed numbers, each taken modulo 256.
    static QString VersionText(uint32_t versionMS, uint32_t versionLS);
    static QString VersionText(uint32_t packed);

    void FormShow();
    void FormDeactivate();

    QLabel* ScreenImageTop;
    QLabel* ScreenImageMain;
    QLabel* ScreenImageBottom;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDbgInfo;
    QLabel* lblAppVariant;
    TProgressMonTreeFrm* ProgMon;

protected:
    void showEvent(QShowEvent* event) override;
    // Hidden after the start, the splash never loses activation (it often never had it): its tree
    // would stay the active monitor, and any later task would show the splash again.
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace Quor_ctrls
