/*
 * Checks the version, title, pictures and closing of the about form. The form fills in its texts
 * when it is shown, so a test sets what it needs first, calls show() and only then reads them. The
 * version is a packed 32-bit number from the replaceable ProgramVersion function or, if none is
 * set, from the form's own reader.
 */
#include "TWizAboutFrm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(WizAboutFrm, ShowsMajorMinorAndReleaseOfTheProgramVersion)
{
    struct Case
    {
        // One byte per part from the top down: 0x03040506 gives 3, 4 and 5. In the second case the
        // top byte 0xFF has to be read unsigned, as 255.
        uint32_t packed;
        const char* text;
    };
    const Case cases[] = {
        {0x03040506u, "Version: 3.4.5"}, // the build number is not shown
        {0xFF0102FFu, "Version: 255.1.2"},
        {0u, "Version: 0.0.0"},
    };
    for (const Case& c : cases)
    {
        TWizAboutFrm about(nullptr, QStringLiteral("Communication Server"));
        // Set before show(), which reads it. The lambda refers to the loop's case, and the form is
        // gone before the loop moves on.
        about.ProgramVersion = [&c] { return c.packed; };
        about.show();
        EXPECT_EQ(about.VersionText(), QLatin1StringView(c.text)) << std::hex << c.packed;
    }
}

TEST(WizAboutFrm, AProgramFileWithoutVersionDataShowsZeros)
{
    // This test program carries no version record: the form's own reader of the program file.
    TWizAboutFrm about;
    about.show();
    EXPECT_EQ(about.VersionText(), "Version: 0.0.0");
}

TEST(WizAboutFrm, TheTitleIsTheGivenOneOrElseTheApplicationsDisplayName)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plemora Test"));
    {
        TWizAboutFrm given(nullptr, QStringLiteral("Communication Server"));
        TWizAboutFrm fromApplication;
        // Design texts until shown.
        EXPECT_EQ(fromApplication.lblTitle->text(), "Korrin 5");
        EXPECT_EQ(fromApplication.lblDbgInfo->text(), "dbginfos");
        given.show();
        fromApplication.show();
        EXPECT_EQ(given.TitleText(), "Communication Server");
        EXPECT_EQ(fromApplication.TitleText(), "Plemora Test");
        EXPECT_TRUE(fromApplication.lblDbgInfo->text().isEmpty());
    }
    // The display name belongs to the whole process, so it is emptied again for the tests that
    // follow.
    QGuiApplication::setApplicationDisplayName(QString());
}

TEST(WizAboutFrm, LayoutPictureAndClose)
{
    TWizAboutFrm about;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(550, 398));
    EXPECT_EQ(about.ScreenImageTop->geometry(), QRect(0, 0, 548, 51));
    EXPECT_EQ(about.ScreenImageMain->geometry(), QRect(0, 51, 548, 284));
    // The three pictures stack without gaps: 51 + 284 = 335 and 335 + 61 = 396, two pixels less
    // than the form's height.
    EXPECT_EQ(about.ScreenImageBottom->geometry(), QRect(0, 335, 548, 61));
    // The program's own "Bitmap_AboutScreen" fills the main picture.
    ASSERT_TRUE(about.HasPicture());
    EXPECT_EQ(about.ScreenImageMain->pixmap().size(), QSize(548, 284));
    EXPECT_EQ(about.lblTitle->font().pixelSize(), 21);
    EXPECT_EQ(about.lblTitle->font().family(), "Arial");
    about.show();
    about.btnClose->click();
    EXPECT_EQ(about.result(), 1);
    EXPECT_FALSE(about.isVisible());
}
