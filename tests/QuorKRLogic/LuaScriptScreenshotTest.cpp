// The Lua script of a device of a seed-database project in its editor: the text in a rich edit,
// the check's error text below it and the trigger table in a real tree view, each driven by its
// controller; under an X server the window is saved as a picture for a person to look at.
#include "SeedLogicDeviceTest.h"

#include "KRVisualizerFactory.h"
#include "TEditControllerScriptLUA.h"
#include "TEditControllerScriptLUATrigger.h"

#include "TQuorCommunicationClient.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TVisualizerText.h"
#include "VisualizerFactory.h"

#include "IScriptLUA.h"
#include "KRObjectVec.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// Sets up what the widgets need to be filled by their controllers. No client is made, so sending
// is outside the scope of this fixture.
class LuaScriptView : public SeedLogicDeviceTest
{
protected:
    void SetUp() override
    {
        SeedLogicDeviceTest::SetUp();
        // No server in this test: the editor's client stays unmade.
        TEditControllerScriptLUA::SetClientMaker([] { return std::unique_ptr<TQuorCommunicationClient>(); });
        // Has to be set before the editors are built, since they are given only a bare widget and
        // their views come from this factory.
        SetVisualizerFactory(&CreateKRVisualizer);
        script = dynamic_cast<IScriptLUA*>(logic->GetLuaScript());
        ASSERT_NE(script, nullptr);
    }
    void TearDown() override
    {
        // Both hooks are set outside the fixture and would stay in force for later tests.
        SetVisualizerFactory({});
        TEditControllerScriptLUA::SetClientMaker({});
        script = nullptr;
        SeedLogicDeviceTest::TearDown();
    }

    IScriptLUA* script = nullptr;
};

TEST_F(LuaScriptView, TheScriptWithItsErrorTextAndItsTriggers)
{
    // The device ID goes into the top byte and the base of the system functions into the bits
    // below: ID 5 and base 0x100 would give 0x05000100. The script text takes it as eight hex
    // digits padded with zeros.
    const unsigned int light = (device->AsKRO()->AsBO()->GetID() << 24) | logic->GetSystemFctsRange()->GetBase();
    script->AsKRObject()->AsPropertyManager()->SetPropText(
        QStringLiteral("Script"),
        QStringLiteral("-- Studio lights follow the red light.\n"
                       "function onRedLight(param)\n"
                       "  setLight(param, true)\n"
                       "end\n"
                       "function onRedLightOff(param)\n"
                       "  setLight(param, false)\n"
                       "end\n"
                       "trigger = {{id=0x%1, func=onRedLight, param=1, comment='Red light on'},\n"
                       "           {func=onRedLightOff, param=1}}\n"
                       "while true do end -- waits for ever\n")
            .arg(light, 8, 16, QLatin1Char('0')));

    // The window owns the widgets created with it as parent. The controllers and the error view
    // are declared later, so they are destroyed while their widgets still exist.
    QWidget window;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    window.setFont(font);
    window.resize(640, 520);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QTextEdit(&window);
    text->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // The tag selects which text of the controller a widget shows, the script here and the error
    // below. It must be set before a view is attached.
    text->setProperty("Tag", TEditControllerScriptLUA::kTextScript);
    auto* error = new QTextEdit(&window);
    error->setReadOnly(true);
    error->setMaximumHeight(48);
    error->setProperty("Tag", TEditControllerScriptLUA::kTextError);
    auto* table = new TVTFilterableStringTree(&window);
    // The checks below use these columns by index: 1 is the function and 2 the logic source.
    table->Model()->SetColumns({QStringLiteral("No."), QStringLiteral("Function"), QStringLiteral("Logic Source")});
    table->setColumnWidth(1, 200);
    layout->addWidget(text, 3);
    layout->addWidget(error);
    layout->addWidget(table, 2);

    TQuorEditCtrlBaseInit editorInit;
    editorInit.Control = text;
    TEditControllerScriptLUA editor(nullptr, &editorInit);
    editor.Initialize();
    editor.SetEditMode(cmEdit);
    // Loading the script also runs the check, which fills both the error text and the trigger
    // list. It therefore has to come before the error view and the table read them.
    editor.SetContext(script->AsKRObject()->AsBO(), true, nullptr);
    // The error text is a second view of the same controller.
    TVisualizerText errorView(&editor, error);
    // This view is attached after the editor was filled, so it has to be told to fetch the text
    // that is already there.
    errorView.UpdateView(&editor);

    TQuorEditCtrlBaseInit tableInit;
    tableInit.Control = table;
    TEditControllerScriptLUATrigger triggers(nullptr, &tableInit);
    triggers.Initialize();
    triggers.SetEditMode(cmEdit);
    // The context of the table is the trigger list itself, not the script that the editor works
    // on.
    triggers.SetContext(dynamic_cast<TKRObjectVec*>(script->GetTriggers()), true, nullptr);

    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("-- Studio lights")));
    EXPECT_EQ(editor.GetText(TEditControllerScriptLUA::kTextScript), text->toPlainText());
    EXPECT_EQ(error->toPlainText(), QStringLiteral("Script may be stuck in a loop. Please check your code around line 10"));
    QAbstractItemModel* model = table->model();
    // The rows are read by index below, so a wrong count stops the test here.
    ASSERT_EQ(model->rowCount(), 2);
    // The first trigger has a comment, which is shown in place of its function name. The second
    // has none and falls back to onRedLightOff.
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Red light on"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("onRedLightOff"));
    // Only the first trigger has an id, so only its logic source is expected to be filled.
    EXPECT_FALSE(model->index(0, 2).data().toString().isEmpty());

    // Placed after the checks of the contents, so these run on every platform and only the picture
    // is left out.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "the picture needs an X server (registered as luaScriptScreenshot)";
    window.show();
    // Pending show and layout events must be handled before the window is grabbed.
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("lua_script.png"));
    // The picture goes to the current directory, and the test fails if it cannot be written there.
    ASSERT_TRUE(window.grab().save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}

} // namespace
