#pragma once
// The server's picture-style about box: the about picture with the title
// "Communication Server" and the program's version.
#include <QDialog>

#include <cstdint>

class QLabel;

class TWizAboutFrm : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kPictureResource = ":/Bitmap_AboutScreen";

    // version: the packed program version (major in the top byte); default the program file's.
    explicit TWizAboutFrm(QWidget *owner = nullptr, std::uint32_t version = 0);

    QString TitleText() const;
    QString VersionText() const;
    bool HasPicture() const { return m_hasPicture; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::uint32_t m_version;
    bool m_hasPicture = false;
    QLabel *m_picture = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_debugInfo = nullptr;
};
