/*
 * Builds the about form directly and through TAboutDlg and reads back its labels and component
 * list. The list comes from a function given by the caller or, without one, from the installer
 * service registered with the running application. A missing result and an empty list both hide
 * the components in a form built directly, whereas the dialog's own flag overrides that. Each test
 * calls ServerTestApp() before it creates a form.
 */
#include "FormTestSupport.h"
#include "QuorAppComponents.h"
#include "TAboutForm.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorInstaller.h"
#include "TQuorInstallerDataSet.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(AboutForm, VersionRevisionAndInfoTexts)
{
    ServerTestApp();
    struct Case
    {
        // Versions are packed one byte per part, so 0x05020300 reads 5.2.3. The lowest byte picks
        // a revision letter: 0x01 gives B and 0x19, which is 25, gives Z. At 0 and from 0x1A on
        // there is no letter, and the info text passed in is shown instead. A dataSpec of 0 leaves
        // out the data version.
        std::uint32_t version, dataSpec;
        const char *versionText, *infoText;
    } cases[] = {
        {0x05020300, 0, "Version: 5.2.3 ", "built by hand"},
        {0x05020301, 0, "Version: 5.2.3 ", "Rev. B"},
        {0x05020319, 0, "Version: 5.2.3 ", "Rev. Z"},
        {0x0502031A, 0, "Version: 5.2.3 ", "built by hand"},
        {0x05020300, 0x01020300, "Version: 5.2.3   (data version 1.2.3)", "built by hand"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.infoText);
        // The function returning nullopt plays the part of an absent installer service.
        TAboutForm form(nullptr, QStringLiteral("2026-12-18"), QStringLiteral("05:40"), QStringLiteral("built by hand"),
                        c.dataSpec, c.version, [] { return std::nullopt; });
        EXPECT_EQ(form.LabelText("LabelVersion"), QLatin1String(c.versionText));
        EXPECT_EQ(form.LabelText("LabelInfo"), QLatin1String(c.infoText));
        EXPECT_EQ(form.LabelText("LabelTimestamp"), QStringLiteral("2026-12-18, 05:40"));
        EXPECT_FALSE(form.BundledVisible()); // no installer service
    }
}

TEST(AboutForm, TheInstallersComponentsAreListed)
{
    ServerTestApp();
    auto rows = [] {
        return std::vector<TAboutForm::TComponentRow>{{QStringLiteral("Server"), 0x01000400, QStringLiteral("/opt/quor/Kestra")},
                                                      {QStringLiteral("Notes"), 0, QStringLiteral("/opt/quor/notes.txt")}};
    };
    TAboutForm form(nullptr, QString(), QString(), QString(), 0, 0x01000000, rows);
    ASSERT_EQ(form.Components()->topLevelItemCount(), 2);
    EXPECT_EQ(form.Components()->topLevelItem(0)->text(0), QStringLiteral("Server"));
    // The component list prints all four bytes of 0x01000400, unlike the version label, which
    // stops after three.
    EXPECT_EQ(form.Components()->topLevelItem(0)->text(1), QStringLiteral("1.0.4.0"));
    EXPECT_EQ(form.Components()->topLevelItem(0)->text(2), QStringLiteral("/opt/quor/Kestra"));
    // A version of 0 leaves the cell empty instead of showing 0.0.0.0.
    EXPECT_EQ(form.Components()->topLevelItem(1)->text(1), QString());
    EXPECT_TRUE(form.BundledVisible());
    // An installer with no items: the tab is hidden.
    TAboutForm empty(nullptr, QString(), QString(), QString(), 0, 0x01000000,
                     [] { return std::vector<TAboutForm::TComponentRow>{}; });
    EXPECT_FALSE(empty.BundledVisible());
}

TEST(AboutForm, TheDialogAppliesTitleCopyrightAndItsHideFlag)
{
    ServerTestApp();
    struct Case
    {
        const char *title;
        bool hide;
        const char *shownTitle, *shownCopyright;
    } cases[] = {{"Kestra Maintenance", true, "Kestra Maintenance", "(c) Quor"}, {"", false, nullptr, ""}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.title);
        TAboutDlg dialog;
        dialog.Title = QLatin1String(c.title);
        dialog.Copyright = QStringLiteral("(c) Quor");
        dialog.HideBundledComponents = c.hide;
        dialog.Version = 0x01000000;
        dialog.Components = [] { return std::nullopt; };
        QString title, copyright;
        bool bundled = false;
        // Takes the place of the modal loop, so no user is needed. It copies the texts out while
        // the form is at hand, and its return value becomes the result of Execute().
        dialog.ExecModal = [&](TAboutForm &form) {
            title = form.Title()->text();
            copyright = form.Copyright()->text();
            bundled = form.BundledVisible();
            return int(QDialog::Accepted);
        };
        EXPECT_EQ(dialog.Execute(QString(), QString(), QString(), 0), QDialog::Accepted);
        if (c.shownTitle)
        {
            EXPECT_EQ(title, QLatin1String(c.shownTitle));
        }
        EXPECT_EQ(copyright, QLatin1String(c.shownCopyright));
        // The dialog's flag decides, even without an installer.
        EXPECT_EQ(bundled, !c.hide);
    }
}

// Without a list of its own the form asks the process's installer service for the items of its
// database, in index order; without the service there is nothing to list.
TEST(AboutForm, WithoutAGivenListTheInstallerServiceIsAsked)
{
    ServerTestApp();
    {
        // Declared before the installer, so it is destroyed after it. The enclosing block ends
        // both before the last form is built, which must find no service.
        Quorapp::TQuorAppBase app;
        ASSERT_TRUE(app.StartUp()); // the data core the items are made in
        Inst_ns::TQuorInstaller installer;
        auto db = std::make_unique<Inst_ns::TQuorInstallerDB>();
        Inst_ns::TQuorInstallItem *web = db->GetDataSet()->GetOrCreateItem(7);
        web->SetDescription(QStringLiteral("Web library"));
        web->SetVersion(0x01000400);
        // The placeholder must be resolved by the time the form shows the path: the row below
        // expects /opt/quor/1/web.so.
        web->SetDestination(QStringLiteral("/opt/quor/${V1}/web.so"));
        db->GetDataSet()->GetOrCreateItem(8)->SetDescription(QStringLiteral("QR-code library"));
        // The database moves into the installer here, so the items are filled in first; db is
        // empty afterwards.
        installer.SetDatabase(std::move(db));
        Quorapp::TQuorAppServiceInfo info;
        info.Name = QString::fromUtf16(Quorapp::kCompQuorInstaller);
        // A plain pointer to the local object, which therefore has to outlive its use by the
        // application.
        info.Service = &installer;
        info.ComponentID = Quorapp::CID_QuorInstaller;
        ASSERT_TRUE(app.RegisterComponent(info));
        ASSERT_TRUE(app.StartComponent(info.Name));

        // No component function is passed, which makes the form ask the registered service. Items
        // 7 and 8 must appear as rows 0 and 1.
        TAboutForm form(nullptr, QString(), QString(), QString(), 0, 0x01000000);
        ASSERT_EQ(form.Components()->topLevelItemCount(), 2);
        EXPECT_EQ(form.Components()->topLevelItem(0)->text(0), QStringLiteral("Web library"));
        EXPECT_EQ(form.Components()->topLevelItem(0)->text(1), QStringLiteral("1.0.4.0"));
        EXPECT_EQ(form.Components()->topLevelItem(0)->text(2), QStringLiteral("/opt/quor/1/web.so"));
        EXPECT_EQ(form.Components()->topLevelItem(1)->text(0), QStringLiteral("QR-code library"));
        // This item was never given a version, so its cell is empty.
        EXPECT_EQ(form.Components()->topLevelItem(1)->text(1), QString());
        EXPECT_TRUE(form.BundledVisible());
        // Shuts down while the installer still exists, because leaving the block destroys the
        // installer before the application that was handed its address.
        app.ShutDown();
    }
    // Built with the same arguments as the form above, so the empty list comes from the missing
    // service alone.
    TAboutForm alone(nullptr, QString(), QString(), QString(), 0, 0x01000000);
    EXPECT_EQ(alone.Components()->topLevelItemCount(), 0);
    EXPECT_FALSE(alone.BundledVisible());
}
