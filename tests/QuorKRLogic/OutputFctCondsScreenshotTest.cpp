// The conditions of an output function on a device of a seed-database project, filled through
// the list's own actions and drops and shown in a real tree view; under an X server the window
// is saved as a picture for a person to look at, and it must differ from the list without context.
#include "OutputFctCtrlFixture.h"

#include "TEditControllerOutputFctConds.h"

#include "GlobalData.h"
#include "GlobalPot.h"
#include "IPotProviderID.h"

#include <QImage>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

using OutputFctCondsView = OutputFctCtrlFixture;

TEST_F(OutputFctCondsView, ScreenshotOfAFunctionsConditions)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as outputFctCondsScreenshot)";
    SetColumns({QStringLiteral("No."), QStringLiteral("Condition"), QStringLiteral("Source 1"),
                QStringLiteral("Ph"), QStringLiteral("Level 1"), QStringLiteral("Source 2"),
                QStringLiteral("Ph"), QStringLiteral("Level 2")});
    view.resize(900, 200);
    Open<TEditControllerOutputFctConds>(nullptr);
    view.show();
    const QImage empty = view.grab().toImage();

    TOutputFct* function = AddFunction(QStringLiteral("PGM L"));
    ASSERT_NE(function, nullptr);
    IKRObject* pot = active->GetGlobalData()->AddGlobalPot(3);
    ASSERT_NE(pot, nullptr);
    pot->GetLabelValue()->SetText(QStringLiteral("Gain"));
    TPotID gain(active, dynamic_cast<TGlobalPot*>(pot)->GetPotProvider(false)->GetAddress());
    Open<TEditControllerOutputFctConds>(ConditionsOf(function));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Trigger(1)) << i;

    // Sources dropped on their cells, as from the source windows.
    const auto drop = [&](Bo_ns::IQuorEditObject* carried, uint32_t row, int column) {
        TQuorEditCtrlDragObject params(nullptr, nullptr);
        params.AddObject(carried, false, nullptr);
        params.AddTarget(controller->GetObject(nullptr, row), int32_t(row), nullptr);
        params.SetHitIndex(int32_t(row));
        params.SetHitColumn(column);
        SelectRows({row});
        controller->OnDragOver(&params);
        ASSERT_TRUE(params.GetAccepted()) << row << " " << column;
        controller->OnDragDrop(&params);
    };
    TAudioID left = Carried(0, 0);
    TAudioID right = Carried(0, 1);
    TAudioID mono = Carried(1, 0);
    TLogicID running(active, OwnLogic(3));
    TLogicID other(active, OwnLogic(4));
    drop(&left, 0, 2);
    drop(&right, 0, 5);
    drop(&running, 1, 1);
    drop(&mono, 1, 2);
    drop(&gain, 1, 4);
    drop(&other, 2, 1);
    drop(&left, 2, 5);
    SelectRows({2});
    ASSERT_TRUE(Trigger(103));
    Property<TAudioID>(ConditionOf(function, 2), "Source2")->SetPhase(true);
    ConditionOf(function, 1)->SetPropInt8(QStringLiteral("Level1"), char(-6));
    controller->UpdateObjectsList();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("(Default)"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("-6 dB + Gain"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("Off"));
    EXPECT_EQ(Cell(2, 6), QString(QChar(0x03C6)));

    const QString path = SavePicture(QStringLiteral("output_function_conditions.png"));
    ASSERT_FALSE(path.isEmpty());
    QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_NE(shot.convertToFormat(empty.format()), empty);
    for (int row = 0; row < RowCount(); ++row)
        std::printf("row %d: %s\n", row, qPrintable(Row(row, 8).join(QStringLiteral(" | "))));
}

} // namespace
