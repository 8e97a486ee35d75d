#pragma once
// A project on the seed database with one network device given the defaults of a new one,
// the user messages recorded (answered with `answer`), and helpers that run a controller over a
// context and read the undo history.
#include "SeedKRProjectTest.h"

#include "TEditControllerKRBOBase.h"

#include "Consts.h"
#include "IBaseDevice.h"
#include "NetDevice.h"

#include "IUndoManager.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace krlogictest {

class MixerCtrlTest : public SeedKRProjectTest
{
protected:
    struct TShown
    {
        quint32 Id;
        QString Text;
        QString Letters;
    };

    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            return answer;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        // A network device under number 9, given the defaults of a new device.
        Bo_ns::IBOBaseVector* devices = active->GetNetDevices();
        device = new Krd_ns::TNetDevice(devices->GetBlockObject());
        device->SetID(9, 1);
        devices->InsertElem(quint32(-1), device, false);
        device->InitNewDevice();
        device->SetNewDeviceDefaults();
        ASSERT_EQ(active->GetDevice(9), static_cast<Krd_ns::IBaseDevice*>(device));
    }
    void TearDown() override
    {
        Quorinfo_ns::SetMessagePresenter({});
        Krd_ns::TConstants::Reload();
        SeedKRProjectTest::TearDown();
    }
    // Sets a constant of the constants table for the device's logic controller and every other.
    void SetConst(const char* key, quint32 value)
    {
        Krd_ns::TConstants::SetValue(QStringLiteral("Default"), QString::fromLatin1(key), value);
        Krd_ns::TConstants::SetValue(device->GetLogicControllerType(), QString::fromLatin1(key), value);
    }
    // Puts the controller to editing over the context.
    static void Run(TEditControllerKRBOBase& controller, Bo_ns::IBlockObject* context)
    {
        controller.Initialize();
        controller.SetEditMode(cmEdit);
        controller.SetContext(context, true, nullptr);
        controller.AttachUndoManager();
    }
    // The captions of the undo history, oldest first (a line reads "time\n caption (n Objects, ...)").
    QStringList StepCaptions()
    {
        Bo_ns::TUndoStepLines lines;
        active->GetUndoManager()->ListSteps(lines, 0);
        QStringList captions;
        for (const auto& line : lines) {
            QString caption = line.first.section(QLatin1Char('\n'), 1).trimmed();
            const qsizetype counts = caption.lastIndexOf(QStringLiteral(" ("));
            captions.prepend(counts > 0 ? caption.left(counts) : caption);
        }
        return captions;
    }
    static QStringList Column(TEditControllerKRBOBase& controller, int column)
    {
        QStringList cells;
        for (uint32_t i = 0; i < controller.GetFlatCount(); ++i)
            cells << controller.GetCellText(controller.GetObject(nullptr, i), column);
        return cells;
    }

    Krd_ns::TNetDevice* device = nullptr;
    std::vector<TShown> shown;
    int answer = 1;
};

} // namespace krlogictest
