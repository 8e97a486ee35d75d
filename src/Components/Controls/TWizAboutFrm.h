#pragma once
// The picture-style about box of both programs: the about picture with the application's title and
// the program's version. The caller makes it with its main window as owner, shows it modally and
// frees it.
//
// Threads: main thread only.
#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

class TWizAboutFrm : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kPictureResource = "Bitmap_AboutScreen";
    static constexpr uint32_t kMsgNoPicture = 0x2005;

    // title: the application's title; empty takes the application's display name when shown.
    explicit TWizAboutFrm(QWidget* owner = nullptr, const QString& title = QString());

    // The program file's packed version (major in the highest byte); 0 when it has none.
    // Tests and the server (which knows its own) replace it.
    std::function<uint32_t()> ProgramVersion;

    void FormShow();
    QString TitleText() const;
    QString VersionText() const;
    bool HasPicture() const { return m_hasPicture; }

    QLabel* ScreenImageTop;
    QLabel* ScreenImageMain;
    QLabel* ScreenImageBottom;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDbgInfo;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_title;
    bool m_hasPicture = false;
};
