#include "FormTestSupport.h"
#include "Registry.h"
#include "ServerTokens.h"
#include "TDeviceListModel.h"
#include "TDeviceNodeData.h"
#include "TQuorServerConnectionDlg.h"
#include "TWizAboutFrm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(DeviceList, ColumnsInTheirOrderWithTheirWidths)
{
    const char *captions[] = {"Project ID", "Hardware Name", "Device Name", "MAC-Addr.", "Device Type",
                              "FW-Version", "Broadcast",     "Conn",        "IP-Address", "Applications",
                              "Protocol State", "Log Level", "Traffic",     "Delay"};
    const int widths[] = {60, 90, 90, 120, 100, 80, 60, 40, 120, 100, 80, 60, 0, 0};
    const auto &columns = TDeviceListModel::Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        EXPECT_STREQ(columns[i].caption, captions[i]);
        EXPECT_EQ(columns[i].width, widths[i]) << captions[i];
    }
    TDeviceListModel model;
    EXPECT_EQ(model.headerData(8, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Click Address to start Maintenance view"));
}

TEST(DeviceList, NodeTextsOfARecord)
{
    TShortDevInfo record;
    record.Addr.ProjectID = 0x41420043; // "AB", a zero byte, "C"
    record.HardwareName = QStringLiteral("HW");
    record.DeviceName = QStringLiteral("Desk");
    record.MACText = QStringLiteral("Quor:00:00:a1");
    record.TypeName = QStringLiteral("KX 5710D");
    record.FirmwareText = QStringLiteral("5.99.0.0");
    record.ConnTypeText = QStringLiteral("TCP");
    record.PoolName = QStringLiteral("10.0.0.7");
    record.ClientsText = QStringLiteral("KR5");
    record.LogStateText = QStringLiteral("ON");
    record.RateText = QStringLiteral("High");
    struct Case
    {
        bool kept;
        int level, delay;
        const char *broadcast, *levelText, *delayText;
    } cases[] = {
        {false, 0, -1, "Yes", "", ""},
        {true, 3, 12, "No", "3", "12 ms"},
        {false, 8, 0, "Yes", "8", "0 ms"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.levelText);
        record.Kept = c.kept;
        record.LogLevel = c.level;
        record.DelayMs = c.delay;
        const TDeviceNodeData node = TDeviceNodeData::FromRecord(record);
        const std::array<QString, 14> expected{"AB C", "HW", "Desk", "Quor:00:00:a1", "KX 5710D", "5.99.0.0",
                                               QLatin1String(c.broadcast), "TCP", "10.0.0.7", "KR5", "ON",
                                               QLatin1String(c.levelText), "High", QLatin1String(c.delayText)};
        EXPECT_EQ(node.Texts, expected);
    }
}

TEST(AddDeviceDialog, TheChoiceBecomesTheAddress)
{
    ServerTestApp();
    struct Case
    {
        const char *name;
        bool port;
        const char *ip;
        int portIndex;
        bool valid;
        std::int32_t kind;
        std::uint32_t ipAfter, comPort;
    } cases[] = {
        {"fixed address", false, "192.168.1.20", 0, true, Kestralib_ns::qckFixedIP, 0xC0A80114, 0},
        {"address 0", false, "0.0.0.0", 0, false, Kestralib_ns::qckFixedIP, 0, 0},
        {"no address: the old one stays", false, "nonsense", 0, true, Kestralib_ns::qckFixedIP, 0x0A000001, 0},
        {"COM8", true, "", 7, true, Kestralib_ns::qckCOMPort, 0x0A000001, 8},
        {"COM1", true, "", 0, true, Kestralib_ns::qckCOMPort, 0x0A000001, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        TQuorServerConnectionDlg dialog;
        EXPECT_TRUE(dialog.FixedIP()->isChecked());
        EXPECT_EQ(dialog.PortList()->count(), 8);
        EXPECT_EQ(dialog.PortList()->currentText(), QStringLiteral("COM1"));
        dialog.IPEdit()->setText(QLatin1String(c.ip));
        if (c.port)
            dialog.COMPort()->setChecked(true);
        dialog.PortList()->setCurrentIndex(c.portIndex);
        Kestralib_ns::TDeviceAddr address;
        address.IP = std::string_view(c.name) == "address 0" ? 0 : 0x0A000001;
        EXPECT_EQ(dialog.GetDeviceAddress(address), c.valid);
        EXPECT_EQ(address.ConnectionKind, c.kind);
        EXPECT_EQ(address.IP, c.ipAfter);
        if (c.port)
        {
            EXPECT_EQ(address.GetCOMPort(), c.comPort);
        }
    }
}

TEST(AboutBox, TitleAndVersionOfTheProgram)
{
    ServerTestApp();
    TWizAboutFrm about(nullptr, QStringLiteral("Communication Server"));
    about.ProgramVersion = [] { return 0x05020300u | 7; };
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    about.show();
    EXPECT_EQ(about.TitleText(), QStringLiteral("Communication Server"));
    EXPECT_EQ(about.VersionText(), QStringLiteral("Version: 5.2.3"));
    EXPECT_EQ(about.size(), QSize(550, 398));
}

TEST(ServerTokens, ElevatedMeansTheMachineOptionsCanBeWritten)
{
    for (const bool writable : {true, false})
    {
        platform::Registry::setMachineHiveWritable(writable);
        EXPECT_EQ(TokenIsElevated(), writable ? 1 : 0);
    }
    platform::Registry::setMachineHiveWritable(std::nullopt);
}
