// The logic functions of a network device of a seed-database project and the sources of the
// selected one, in two real tree views, the source list following the function list; under an X
// server they are saved as a picture for a person to look at.
#include "LogicControllersFixture.h"

#include "KRVisualizerFactory.h"
#include "TEditControllerClockLogic.h"
#include "TEditControllerLogicFct.h"
#include "TEditControllerLogicFctSrc.h"

#include "TVSTNodeDataHlpr.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "ClockLogic.h"
#include "ILogicProviderID.h"
#include "LogicFct.h"
#include "LogicID.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Couples a logic function list and a source list, each in a real tree view, so that the row
// selected in the first decides what the second shows. SetUp installs the visualizer factory and
// the columns before the test creates controllers on the views. The test edits the functions
// directly, refreshes the list, selects a row through Qt's selection model and reads the cells
// back from the item models. TearDown releases the controllers while the views and the factory
// still exist.
class LogicFunctionsView : public LogicControllersTest
{
protected:
    void SetUp() override
    {
        LogicControllersTest::SetUp();
        // This setting lies outside the fixture object and would outlast the test, so TearDown
        // replaces it with an empty one.
        SetVisualizerFactory(&CreateKRVisualizer);
        QFont font("DejaVu Sans");
        // A pixel size keeps the text height independent of the screen's resolution setting.
        font.setPixelSize(12);
        window.setFont(font);
        window.resize(760, 300);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(&functionView);
        layout->addWidget(&sourceView);
        // The order here fixes the column numbers used in the test: the flank is column 1 and the
        // source text column 2 of the second view.
        const TVSTHeaderInfo functionColumns[] = {{"No", 40, 1}, {"Label", 170, 1}, {"Mode", 60, 1}, {"Bus", 50, 1}};
        const TVSTHeaderInfo sourceColumns[] = {{"No", 40, 1}, {"Flank", 50, 1}, {"Source", 260, 1}};
        TVSTVisualizer::SetupColumns(&functionView, functionColumns, 4);
        TVSTVisualizer::SetupColumns(&sourceView, sourceColumns, 3);
    }
    void TearDown() override
    {
        // The base class clears this list too, but only after the factory would be gone; by then
        // it is empty.
        owned.clear();
        SetVisualizerFactory({});
        LogicControllersTest::TearDown();
    }
    // A cell without text becomes an empty string and still holds its place, so a joined row can
    // read "1||" and then the source.
    static QStringList Row(QAbstractItemModel* model, int row)
    {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        return cells;
    }

    // The cell's image is the named resource bitmap wherever that is not its transparent colour
    // (its top-left pixel), and clear there.
    static bool ShowsBitmap(const QModelIndex& cell, const char* name)
    {
        const QImage expected = QImage(QStringLiteral(":/") + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32);
        const QIcon icon = cell.data(Qt::DecorationRole).value<QIcon>();
        // A missing image on either side is no match, so two null images cannot pass as equal.
        if (expected.isNull() || icon.isNull())
            return false;
        const QImage shown = icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        // QIcon does not scale a pixmap up, so a smaller icon ends here and the loop below stays
        // inside both images.
        if (shown.size() != expected.size())
            return false;
        const QRgb clear = expected.pixel(0, 0);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                const QRgb got = shown.pixel(x, y);
                // Where the bitmap has its corner colour, just the alpha of the shown pixel counts
                // and must be 0. Elsewhere the whole value has to agree: an opaque black
                // 0xFF000000 must come back as exactly that.
                if (want == clear ? qAlpha(got) != 0 : got != want)
                    return false;
            }
        return true;
    }

    // Declared before the views, which its layout makes its children. Members are destroyed in
    // reverse order, so the views go first and the window does not delete them itself.
    QWidget window;
    TVTFilterableStringTree functionView;
    TVTFilterableStringTree sourceView;
};

TEST_F(LogicFunctionsView, FunctionsAndTheSourcesOfTheSelectedOne)
{
    // The clock logics are there to supply named logic sources for the function under test.
    auto* clocks = Make<TEditControllerClockLogic>(0x01120029, logic->GetClockLogics());
    ASSERT_NE(clocks, nullptr);
    clocks->OnAdd(nullptr);
    clocks->OnAdd(nullptr);
    Bo_ns::IBOBaseVector* clockList = Elements(logic->GetClockLogics());
    ASSERT_EQ(clockList->Size(), 2u);
    auto* morning = dynamic_cast<TClockLogic*>(clockList->GetByIndex(0));
    auto* night = dynamic_cast<TClockLogic*>(clockList->GetByIndex(1));
    morning->SetName(QStringLiteral("Morning Show"));
    night->SetName(QStringLiteral("Night Service"));

    TQuorEditCtrlBaseInit functionInit;
    functionInit.Control = &functionView;
    TQuorEditCtrlBaseInit sourceInit;
    sourceInit.Control = &sourceView;
    auto* functions = Make<TEditControllerLogicFct>(0x0112001A, logic->GetLogicFcts(), &functionInit);
    // Made without a vector, since its context is to come from the function controller connected
    // below.
    auto* sources = Make<TEditControllerLogicFctSrc>(0x0112001B, nullptr, &sourceInit);
    ASSERT_TRUE(functions && sources);
    sources->SetContextController(functions);
    functions->OnAdd(nullptr);
    functions->OnAdd(nullptr);
    Bo_ns::IBOBaseVector* functionList = Elements(logic->GetLogicFcts());
    ASSERT_EQ(functionList->Size(), 2u);
    auto* onAir = dynamic_cast<TLogicFct*>(functionList->GetByIndex(0));
    auto* interlock = dynamic_cast<TLogicFct*>(functionList->GetByIndex(1));
    onAir->SetName(QStringLiteral("On Air Light"));
    onAir->SetPropBool(QStringLiteral("And"), false);
    interlock->SetName(QStringLiteral("Studio Interlock"));
    interlock->SetPropBool(QStringLiteral("And"), true);
    interlock->SetPropBool(QStringLiteral("InterlockOn"), true);
    interlock->SetPropUInt32(QStringLiteral("InterlockBus"), 4);
    // The position 0xFFFFFFFF appends, so the morning source is element 0 and the night source
    // element 1, the order the rows are checked in.
    onAir->GetSources()->Insert(0xFFFFFFFF, morning->AsLogicIDProviding()->GetLogicProvider(0, false)->GetLogicID());
    onAir->GetSources()->Insert(0xFFFFFFFF, night->AsLogicIDProviding()->GetLogicProvider(0, false)->GetLogicID());
    (*onAir->GetSources())[1].SetFlankType(3);

    // Names and properties were set on the objects themselves, past the controller, so the list is
    // refreshed before its rows are read.
    functions->UpdateObjectsList();
    QAbstractItemModel* functionModel = functionView.model();
    // Picked in the view, as a user does.
    functionView.selectionModel()->select(functionModel->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    ASSERT_EQ(functions->GetSelectedCount(), 1u);
    // The cast brings both sides to the same interface type, so the comparison is about the same
    // object.
    ASSERT_EQ(sources->GetLogicFct(), static_cast<ILogicFct*>(onAir));

    ASSERT_EQ(functionModel->rowCount(), 2);
    // The first function has no interlock set and its bus cell stays empty; the second has it on
    // with bus 4.
    EXPECT_EQ(Row(functionModel, 0).join('|'), "1|On Air Light|OR|");
    EXPECT_EQ(Row(functionModel, 1).join('|'), "2|Studio Interlock|AND|4");
    QAbstractItemModel* sourceModel = sourceView.model();
    // The two sources and the placeholder row for a drop.
    ASSERT_EQ(sourceModel->rowCount(), 3);
    const QString morningText = (*onAir->GetSources())[0].GetDescription(false, false);
    // Without this, an empty description would let the row comparison pass with no source text
    // shown.
    EXPECT_FALSE(morningText.isEmpty());
    EXPECT_EQ(Row(sourceModel, 0).join('|'), "1||" + morningText);
    EXPECT_EQ(Row(sourceModel, 2)[2], "Drop here to Add new Logic Function Source ...");
    // The flank column shows the bitmap of each source's flank, the placeholder none.
    EXPECT_TRUE(ShowsBitmap(sourceModel->index(0, 1), "LOGIC_FLANK_HIGH"));
    EXPECT_TRUE(ShowsBitmap(sourceModel->index(1, 1), "LOGIC_FLANK_FALLING"));
    EXPECT_FALSE(ShowsBitmap(sourceModel->index(1, 1), "LOGIC_FLANK_RISING"));
    EXPECT_FALSE(sourceModel->index(2, 1).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(sourceModel->index(1, 2).data(Qt::DecorationRole).isValid());

    // The skip comes after the cell checks, so these also run on other platforms, where just the
    // picture is left out.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the picture needs an X server (registered as logicFunctionsScreenshot)";
    window.show();
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("logic_functions.png"));
    ASSERT_TRUE(window.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
