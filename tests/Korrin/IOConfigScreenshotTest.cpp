// Screenshots of the IO configuration frame on the started program's seed device: in the set-up
// wizard's mode, and as the device editor with its tool bar, unit tree and signal list and a
// mic/line module selected with its unit options shown.
#include "WizardHostFixture.h"
#include "MicLineUnit.h"

#include "TCtrlIOUnitBrowseData.h"
#include "TIOConfigFrm.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TUnitOptionsFrm.h"

#include "IOUnit.h"

#include <QDir>
#include <QGuiApplication>

#include <memory>

namespace {

class IOConfigScreenshot : public WizardHostFixture
{
protected:
    void SetUp() override
    {
        WizardHostFixture::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        mic = AddMicLineUnit(device, 40, QStringLiteral("Stage Mic"));
        ASSERT_NE(mic, nullptr);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        parent->setFont(font);
        parent->resize(1180, 640);
    }
    // The window goes before the program stops, which frees every window left.
    void TearDown() override
    {
        parent.reset();
        WizardHostFixture::TearDown();
    }
    // The browser's row of the label, looked for in the top two levels.
    Bo_ns::IQuorEditObject* Row(TQuorEditCtrlIOUnitBrowse* browse, const QString& label)
    {
        for (int i = 0; i < browse->GetRootObjectList()->Size(); ++i) {
            Bo_ns::IQuorEditObject* top = browse->GetObject(nullptr, uint32_t(i));
            if (browse->GetCellText(top, 0) == label)
                return top;
            for (uint32_t j = 0; Bo_ns::IQuorEditObject* child = browse->GetObject(top, j); ++j)
                if (browse->GetCellText(child, 0) == label)
                    return child;
        }
        return nullptr;
    }
    void Save(const char* file)
    {
        parent->show();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        const QImage image = parent->grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QString path = QDir::current().filePath(QLatin1StringView(file));
        EXPECT_TRUE(image.save(path));
        std::printf("screenshot: %s\n", qPrintable(path));
    }

    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    Krd_ns::TIOUnit* mic = nullptr;
};

} // namespace

TEST_F(IOConfigScreenshot, WizardModeWithTheDeviceSelected)
{
    auto* frame = new TIOConfigFrm(parent.get(), QStringLiteral("TWizKRIOIOCfg"));
    frame->setGeometry(parent->rect());
    frame->AfterConstruction();
    frame->EnableFrame();
    frame->EnterWizardMode();
    EXPECT_EQ(frame->GetViewMode(), 4);
    TQuorEditCtrlIOUnitBrowse* browse = frame->GetBrowseController();
    if (!browse->GetContextDevice())
        browse->SetContext(device->AsKRO()->AsBO(), true, nullptr);
    // The wizard's tree holds the device alone; its signals fill the list beside it.
    ASSERT_GT(browse->GetRootObjectList()->Size(), 0);
    // The device's row, unless it is the selected one already.
    browse->SelectByIndex(0);
    ASSERT_EQ(browse->GetSelectedIndex(), 0);
    EXPECT_FALSE(frame->Panel3->isVisibleTo(frame));
    EXPECT_TRUE(frame->Panel4->isVisibleTo(frame));
    Save("io_config_wizard.png");
    TBaseFrame::Destroy(frame);
}

TEST_F(IOConfigScreenshot, DeviceEditorView)
{
    auto* frame = new TIOConfigFrm(parent.get());
    frame->setGeometry(parent->rect());
    frame->AfterConstruction();
    frame->EnableFrame();
    TQuorEditCtrlIOUnitBrowse* browse = frame->GetBrowseController();
    if (!browse->GetContextDevice())
        browse->SetContext(device->AsKRO()->AsBO(), true, nullptr);
    EXPECT_EQ(frame->GetViewMode(), 1);
    Bo_ns::IQuorEditObject* row = Row(browse, QStringLiteral("Stage Mic"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(browse->Select(row, true));
    EXPECT_EQ(frame->GetOptionsPanelKind(), TIOConfigFrm::opUnit);
    EXPECT_TRUE(frame->UnitOptionsFrame()->isVisibleTo(frame));
    Save("io_config_device.png");
    TBaseFrame::Destroy(frame);
}

// The unit page of a module: a signal chosen in its tree is selected in the signal list behind it,
// whose selection gives the options shown beside the tree.
TEST_F(IOConfigScreenshot, UnitPageWithASignalChosen)
{
    auto* frame = new TIOConfigFrm(parent.get());
    frame->setGeometry(parent->rect());
    frame->AfterConstruction();
    frame->EnableFrame();
    frame->SetViewMode(2);
    TQuorEditCtrlIOUnitBrowse* browse = frame->GetBrowseController();
    browse->SetContext(mic->AsBO(), true, nullptr);
    TCtrlIOUnitBrowseData* signal = nullptr;
    for (uint32_t i = 0; !signal && i < 400; ++i) {
        auto* row = dynamic_cast<TCtrlIOUnitBrowseData*>(browse->GetObject(nullptr, i));
        if (!row)
            break;
        if (row->RowKind == TCtrlIOUnitBrowseData::rkSignal)
            signal = row;
    }
    ASSERT_NE(signal, nullptr);
    ASSERT_TRUE(browse->Select(signal, true));
    EXPECT_EQ(frame->GetSignalsController()->GetSelectedCount(), 1u);
    Save("io_config_unit_signal.png");
    TBaseFrame::Destroy(frame);
}
