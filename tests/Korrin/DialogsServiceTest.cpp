/*
 * Checks the file dialog service without user input and its life inside an application object. A
 * runner callback stands in for the user: it receives the prepared QFileDialog, and its bool
 * result decides whether the caller's name is replaced. The second test takes the service through
 * creation, registration, start-up, lookup, release, shut-down and destruction, in that order.
 */
#include "AppTestSupport.h"
#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorServiceDialogs.h"
#include "TempRegistry.h"

#include <gtest/gtest.h>

using namespace Quorsvc_dialogs;

namespace {
const QFileDialog::Options kOptions = QFileDialog::DontUseNativeDialog;
}

TEST(DialogsService, OpenDialogProposesTheNameAndItsExtensionAndKeepsItOnCancel)
{
    TQuorServiceDialogs service;
    QString seenSuffix, seenTitle, seenFilter;
    QStringList seenFiles;
    service.SetDialogRunner([&](QFileDialog &dialog) {
        seenSuffix = dialog.defaultSuffix();
        seenTitle = dialog.windowTitle();
        seenFilter = dialog.selectedNameFilter();
        seenFiles = dialog.selectedFiles();
        return false;
    });
    QString name = QStringLiteral("a.pmx");
    // The filter index counts caption and pattern pairs from one: 2 picks the second pair,
    // All|*.*, which the dialog shows as "All (*.*)".
    EXPECT_FALSE(service.ShowOpenDialog(name, "Projects|*.pmx;*.dvb|All|*.*", kOptions, "Open", 2));
    EXPECT_EQ(name, "a.pmx");
    EXPECT_EQ(seenSuffix, "pmx");
    EXPECT_EQ(seenTitle, "Open");
    EXPECT_EQ(seenFilter, "All (*.*)");
    ASSERT_EQ(seenFiles.size(), 1);
    // selectedFiles returns absolute paths, so only the ending is independent of the working
    // directory.
    EXPECT_TRUE(seenFiles[0].endsWith("/a.pmx"));

    service.SetDialogRunner([](QFileDialog &dialog) {
        dialog.selectFile(QStringLiteral("/tmp/chosen.dvb"));
        return true;
    });
    EXPECT_TRUE(service.ShowOpenDialog(name, "Projects|*.pmx", kOptions, "Open", 1));
    EXPECT_EQ(name, "/tmp/chosen.dvb");
}

TEST(DialogsService, IsFoundThroughTheApplicationByItsComponentId)
{
    TempRegistry registry;
    Quorapp::TQuorAppBase app;
    Quorapp::IQuorAppService *service = CreateServiceDialogs(&app);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetState(), 0u); // started with the others, not on demand
    Quorapp::TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(Quorapp::kCompQuorSvcDialogs);
    info.Service = service;
    info.ComponentID = Quorapp::CID_QuorSvcDialogs;
    app.RegisterComponent(info);
    app.StartUp();
    EXPECT_TRUE(service->SupportsInterface(Quorapp::CID_QuorSvcDialogs));
    auto *dialogs = dynamic_cast<IQuorServiceDialogs *>(app.GetService(Quorapp::CID_QuorSvcDialogs, true));
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->AsAppService(), service);
    // Pairs with the GetService call above, before the shut-down.
    app.ReleaseService(service, Quorapp::CID_QuorSvcDialogs);
    app.ShutDown();

    Quorapp::TQuorAppServiceBase other;
    EXPECT_TRUE(DestroyServiceDialogs(nullptr));
    // This object lives on the stack, so deleting it would be invalid; true therefore does not
    // mean that something was destroyed.
    EXPECT_TRUE(DestroyServiceDialogs(&other)); // another class: left alone
    EXPECT_TRUE(DestroyServiceDialogs(service));
}
