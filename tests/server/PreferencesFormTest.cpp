#include "FormTestSupport.h"
#include "KestraMain.h"
#include "TPreferncesForm.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include <QLabel>

#include <QTabBar>

#include <QCoreApplication>

#include <gtest/gtest.h>

using Quornetlib_ns::TAdapterRecord;

namespace {

TAdapterRecord Adapter(const char *description, std::uint32_t index, std::vector<std::pair<QString, QString>> addresses)
{
    TAdapterRecord r;
    r.Name = QStringLiteral("{%1}").arg(index);
    r.Description = QLatin1String(description);
    r.Index = index;
    r.Type = Quornetlib_ns::kIfTypeEthernet;
    r.Addresses = std::move(addresses);
    return r;
}

// Two addresses in one subnet, one adapter whose subnet is everything, and one more network.
Quornetlib_ns::TAdapterSource Machine()
{
    return [](std::vector<TAdapterRecord> &out) {
        out = {Adapter("lan", 2, {{"192.168.1.10", "255.255.255.0"}, {"192.168.1.11", "255.255.255.0"}}),
               Adapter("open", 3, {{"10.0.0.5", "0.0.0.0"}}),
               Adapter("studio", 4, {{"172.16.5.6", "255.255.0.0"}})};
        return true;
    };
}

QStringList Texts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

class PreferencesForm : public ::testing::Test
{
protected:
    void SetUp() override { ServerTestApp(); }
    std::unique_ptr<TPreferncesForm> Make(bool optionsProcess = false)
    {
        TKestraOptionsForm::TEnvironment env;
        env.OptionsProcess = optionsProcess;
        env.Arguments = QStringList{QStringLiteral("-showoptions")};
        env.ConnectRemote = [this]() -> IQuorCommunicationServer * { return &server; };
        env.ReleaseRemote = [] {};
        auto form = std::make_unique<TPreferncesForm>(env, Machine());
        if (!optionsProcess)
            form->SetServer(&server);
        return form;
    }
    RecordingServer server;
};

} // namespace

TEST_F(PreferencesForm, ListsEachBroadcastAddressAndInterfaceOnce)
{
    server.options.SetAutoBindOption(0);
    server.options.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0xC0A801FF);
    server.options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0xAC100506);
    auto form = Make();
    EXPECT_EQ(Texts(form->SendList()),
              (QStringList{"Any Network", "Any Network (alternative)", "127.255.255.255", "192.168.1.255",
                           "172.16.255.255"}));
    EXPECT_EQ(Texts(form->ReceiveList()),
              (QStringList{"Any Network", "127.0.0.1 - Local host network only", "192.168.1.10 - lan",
                           "192.168.1.11 - lan", "10.0.0.5 - open", "172.16.5.6 - studio"}));
    EXPECT_EQ(form->SendList()->currentText(), QStringLiteral("192.168.1.255"));
    EXPECT_EQ(form->ReceiveList()->currentText(), QStringLiteral("172.16.5.6 - studio"));
    EXPECT_TRUE(form->Manually()->isChecked());
    EXPECT_TRUE(form->ReceiveList()->isEnabled());
    EXPECT_EQ(form->AutoSelectText(), QStringLiteral("(manually selected)"));
}

TEST_F(PreferencesForm, AutomaticBindingShowsTheServersChoiceOrAnUnknownAdapter)
{
    struct Case
    {
        std::uint32_t receive;
        const char *label;
        int selected;
    } cases[] = {
        {0xC0A8010B, "192.168.1.11 - lan", 3},
        {0x0A0A0A0A, "10.10.10.10 (unknown adapter)", -1}, // an adapter that has gone
        {0, "Any Network", 0},                                 // nothing chosen yet
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        server.options.SetAutoBindOption(1);
        server.options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), c.receive);
        auto form = Make();
        EXPECT_TRUE(form->AutoFind()->isChecked());
        EXPECT_FALSE(form->ReceiveList()->isEnabled());
        EXPECT_EQ(form->AutoSelectText(), QLatin1String(c.label));
        EXPECT_EQ(form->ReceiveList()->currentIndex(), c.selected);
    }
    // The timer fetches the server's options again: a new choice shows.
    auto form = Make();
    const int before = server.fetches;
    server.options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0xAC100506);
    form->UpdateFrameTimer();
    EXPECT_EQ(server.fetches, before + 1);
    EXPECT_EQ(form->AutoSelectText(), QStringLiteral("172.16.5.6 - studio"));
    EXPECT_EQ(form->UpdateTimer()->interval(), 3000);
}

// The form is as wide as its page's caption; a text too long for its label ends with an ellipsis
// and is there whole as the label's tool tip.
TEST_F(PreferencesForm, ThePageCaptionShowsWholeAndALongChoiceIsCut)
{
    server.options.SetAutoBindOption(1);
    server.options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0x0A0A0A0A);
    auto form = Make();
    form->show();
    QTabBar *tabs = form->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    const int caption = tabs->fontMetrics().horizontalAdvance(tabs->tabText(0));
    EXPECT_GE(tabs->tabRect(0).width(), caption);
    EXPECT_GE(form->width(), caption);
    // The lists are as wide as their longest entry.
    for (QComboBox *list : {form->SendList(), form->ReceiveList()})
        for (int i = 0; i < list->count(); ++i)
            EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(list->itemText(i))) << list->itemText(i).toStdString();
    auto *label = form->findChild<QLabel *>(QStringLiteral("AutoSelectResult"));
    ASSERT_NE(label, nullptr);
    form->resize(form->minimumSizeHint().width(), form->height());
    label->resize(label->fontMetrics().horizontalAdvance(QStringLiteral("10.10.10")), label->height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), QStringLiteral("10.10.10.10 (unknown adapter)"));
    EXPECT_EQ(form->AutoSelectText(), QStringLiteral("10.10.10.10 (unknown adapter)"));
    form->hide();
}

TEST_F(PreferencesForm, ChoicesGoToTheServerAtOnce)
{
    server.options.SetAutoBindOption(0);
    server.options.SetPropUInt32(QStringLiteral("IP_BC_Send"), 0xFFFFFFFF);
    server.options.SetPropUInt32(QStringLiteral("IP_BC_Receive"), 0);
    server.options.SetPropUInt8(QStringLiteral("BcBind"), 0);
    auto form = Make();

    form->CbxBCSend_IPAddrsChange(form->SendList()->findText(QStringLiteral("172.16.255.255")));
    ASSERT_EQ(server.addrs.size(), 1u);
    EXPECT_EQ(server.addrs[0].send, 0xAC10FFFFu);
    EXPECT_EQ(server.addrs[0].receive, 0u);
    EXPECT_TRUE(server.addrs[0].force);
    EXPECT_EQ(server.options.GetBcBind(), 0); // a broadcast address alone leaves the binding

    form->CbxBCRecv_IPAddrsChange(form->ReceiveList()->findText(QStringLiteral("10.0.0.5 - open")));
    ASSERT_EQ(server.addrs.size(), 2u);
    EXPECT_EQ(server.addrs[1].send, 0xAC10FFFFu);
    EXPECT_EQ(server.addrs[1].receive, 0x0A000005u);
    EXPECT_EQ(server.options.GetBcBind(), 1);

    // Back to manual after automatic: the unchanged addresses are sent again, forced.
    form->AutoFind()->setChecked(true);
    form->cbAutoFindClick();
    ASSERT_EQ(server.autoBind, std::vector<std::uint32_t>{1});
    EXPECT_FALSE(form->ReceiveList()->isEnabled());
    form->Manually()->setChecked(true);
    form->cbManuallyClick();
    EXPECT_EQ(server.autoBind, (std::vector<std::uint32_t>{1, 0}));
    ASSERT_EQ(server.addrs.size(), 3u);
    EXPECT_EQ(server.addrs[2].send, 0xAC10FFFFu);
    EXPECT_EQ(server.addrs[2].receive, 0x0A000005u);
    EXPECT_TRUE(server.addrs[2].force);
    EXPECT_TRUE(form->ReceiveList()->isEnabled());
}

TEST_F(PreferencesForm, WithoutServerThePageIsDisabled)
{
    auto form = Make();
    form->SetServer(nullptr);
    form->SetOptions(&server.options);
    EXPECT_FALSE(form->Page()->isEnabled());
    EXPECT_EQ(form->SendList()->count(), 0);
    form->CbxBCSend_IPAddrsChange(0);
    EXPECT_TRUE(server.addrs.empty());
}

TEST_F(PreferencesForm, ClosingTheOptionsProcessAlwaysSendsAndEndsWithZero)
{
    KestraExitCode() = 7;
    auto form = Make(true);
    form->FormActivate();
    ASSERT_EQ(form->Server(), &server);
    form->CancelBtnClick();
    EXPECT_EQ(server.sentFlags.size(), 1u);
    EXPECT_EQ(KestraExitCode(), 0);
    KestraExitCode() = 0;
}
