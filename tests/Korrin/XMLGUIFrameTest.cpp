// The property editors of one object as a named GUI frame of its class describes them, in a
// started program on the seed database: a mic/line module's two frames and no object.
#include "WizardHostFixture.h"

#include "TEditControllerPropMan.h"
#include "TQuorEdit_ColorDialog.h"
#include "TQuorEditorContainer.h"
#include "TQuorLogicLink.h"
#include "TXMLGUIFrm.h"

#include "Audio.h"
#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "NetDevice.h"
#include "QuorClass.h"
#include "Selector.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class XMLGUIFrame : public WizardHostFixture
{
protected:
    void SetUp() override
    {
        WizardHostFixture::SetUp();
        unit = device->AddUnit(40);
        ASSERT_NE(unit, nullptr);
        const quint32 standard = 0;
        ASSERT_TRUE(unit->SetPartType(8427, &standard, nullptr, nullptr));
        parent = std::make_unique<QWidget>();
        parent->resize(740, 400);
        frame = new TXMLGUIFrm(parent.get());
        frame->resize(740, 400);
        parent->show();
    }
    void TearDown() override
    {
        // Gone before the program stops, which frees every window still open.
        parent.reset();
        WizardHostFixture::TearDown();
    }
    // The captions the page shows.
    QStringList Captions()
    {
        QStringList texts;
        for (QLabel* label : frame->findChildren<QLabel*>())
            if (label->isVisibleTo(frame) && !label->text().isEmpty())
                texts << label->text();
        texts.sort();
        return texts;
    }
    Bo_ns::IQuorClass* Object() { return dynamic_cast<Bo_ns::IQuorClass*>(unit->AsBO()); }
    // A colour of the user's own, in every palette: its code in the default palette.
    Krd_ns::TColorCode* UserColour()
    {
        Krd_ns::IColorPalettes* palettes = device->AsKRO()->GetProject()->GetGlobalData()->GetColorPalettes();
        return palettes ? palettes->AddColor(0xFF3080C0) : nullptr;
    }
    // The page showing the object's frame of that name.
    void Show(const char* frameName, Bo_ns::IBlockObject* object)
    {
        frame->SetGUIFrame(QLatin1StringView(frameName));
        frame->SetObject(dynamic_cast<Bo_ns::IQuorClass*>(object), true);
        frame->OnEnableFrame();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    QPushButton* VisibleButton(const QString& text)
    {
        for (QPushButton* button : frame->findChildren<QPushButton*>())
            if (button->isVisibleTo(frame) && button->text() == text)
                return button;
        return nullptr;
    }

    std::unique_ptr<QWidget> parent;
    TXMLGUIFrm* frame = nullptr;
    Krd_ns::TIOUnit* unit = nullptr;
};

} // namespace

TEST_F(XMLGUIFrame, AnotherFrameNameRebuildsThePageForTheSameObject)
{
    EXPECT_EQ(frame->GetController()->GetEditMode(), cmEdit);
    frame->SetGUIFrame(QStringLiteral("GUI_FRAME_UNITOPTIONS"));
    frame->SetObject(Object(), true);
    frame->OnEnableFrame();
    EXPECT_TRUE(frame->GetEditorContainer()->IsActive());
    const uint32_t options = frame->GetEditorContainer()->GetCurrentFrameKey();
    EXPECT_NE(options, 0u);
    EXPECT_TRUE(Captions().contains("Output level:")) << qPrintable(Captions().join(u'|'));
    EXPECT_TRUE(Captions().contains("Module label:"));

    frame->SetGUIFrame(QStringLiteral("GUI_FRAME_UNITNAME"));
    const uint32_t name = frame->GetEditorContainer()->GetCurrentFrameKey();
    EXPECT_NE(name, 0u);
    EXPECT_NE(name, options);
    EXPECT_FALSE(Captions().contains("Output level:")) << qPrintable(Captions().join(u'|'));
    EXPECT_TRUE(Captions().contains("Module label:"));

    frame->OnDisableFrame();
    EXPECT_FALSE(frame->GetEditorContainer()->IsActive());
}

TEST_F(XMLGUIFrame, NoObjectLeavesAnEmptyPage)
{
    frame->SetGUIFrame(QStringLiteral("GUI_FRAME_UNITOPTIONS"));
    frame->OnEnableFrame();
    frame->SetObject(Object(), true);
    ASSERT_NE(frame->GetEditorContainer()->GetCurrentFrameKey(), 0u);
    frame->SetObject(nullptr, true);
    EXPECT_FALSE(Captions().contains("Output level:")) << qPrintable(Captions().join(u'|'));
    EXPECT_FALSE(Captions().contains("Module label:"));
}

// A colour code's frame: its label, the colour dialog of "RGBValue", its export ID, the
// preferred mark and the note; "Select..." writes the colour chosen in the dialog.
TEST_F(XMLGUIFrame, TheColourCodeFrameEditsTheColourThroughTheColourDialog)
{
    Krd_ns::TColorCode* code = UserColour();
    ASSERT_NE(code, nullptr);
    Show("EDITOR", code->AsBO());
    const QStringList captions = Captions();
    for (const char* caption : {"Label", "Color (Hex RGB Value)", "Export ID", "Note:"})
        EXPECT_TRUE(captions.contains(QLatin1StringView(caption))) << caption << ": " << qPrintable(captions.join(u'|'));
    EXPECT_FALSE(captions.join(u'|').contains(QStringLiteral("NOT found"))) << qPrintable(captions.join(u'|'));
    EXPECT_TRUE(captions.join(u'|').contains(QStringLiteral("Preferred colours are offered first")))
        << qPrintable(captions.join(u'|'));
    bool preferred = false;
    for (QCheckBox* box : frame->findChildren<QCheckBox*>())
        preferred |= box->isVisibleTo(frame) && box->text() == QLatin1String("Preferred Color (*)");
    EXPECT_TRUE(preferred);

    QPushButton* select = VisibleButton(QStringLiteral("Select..."));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled());
    int asked = 0;
    TQuorEdit_ColorDialog::SetColorChooser([&asked](QWidget*, int32_t) {
        ++asked;
        return std::optional<int32_t>(0x0000FF); // red, as the platform gives it
    });
    const auto restore = qScopeGuard([] { TQuorEdit_ColorDialog::SetColorChooser({}); });
    select->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(code->GetPropUInt32(QStringLiteral("RGBValue")) & 0xFFFFFF, 0xFF0000u);
}

// The selector's lock logic, a logic reference of the shipped class definitions, is edited in a
// logic link field, not a stand-in that names an unknown kind.
TEST_F(XMLGUIFrame, TheSelectorsLockLogicIsEditedInALogicLink)
{
    auto* selector = dynamic_cast<Krd_ns::TSelector*>(
        device->GetAudioSystem()->GetVector(Krd_ns::TAudio::Selectors)->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(selector, nullptr);
    Show("TSELECTOR", selector->AsBO());
    EXPECT_TRUE(Captions().contains(QStringLiteral("Lock logic:"))) << qPrintable(Captions().join(u'|'));
    EXPECT_FALSE(Captions().join(u'|').contains(QStringLiteral("NOT found"))) << qPrintable(Captions().join(u'|'));
    bool link = false;
    for (TQuorLogicLink* field : frame->findChildren<TQuorLogicLink*>())
        link |= field->isVisibleTo(frame);
    EXPECT_TRUE(link);
}

// For people to look at: a colour code's frame with the colour dialog that "Select..." opens.
TEST_F(XMLGUIFrame, ScreenshotOfTheColourCodeFrameAndItsColourDialog)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    Krd_ns::TColorCode* code = UserColour();
    ASSERT_NE(code, nullptr);
    code->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Studio blue"));
    Show("EDITOR", code->AsBO());
    SaveScreenshot("xmlgui-colour-code.png", parent.get());
    QPushButton* select = VisibleButton(QStringLiteral("Select..."));
    ASSERT_NE(select, nullptr);
    // The program's own dialog, shown as "Select..." shows it; the whole screen is taken while it
    // is open, then it is closed with the colour it shows.
    TQuorEdit_ColorDialog::SetColorChooser([](QWidget* owner, int32_t colour) -> std::optional<int32_t> {
        QColorDialog dialog(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), owner);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        QTimer::singleShot(1500, &dialog, [&dialog] {
            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            const QString path = QDir::current().absoluteFilePath(QStringLiteral("xmlgui-colour-dialog.png"));
            if (screen.save(path))
                std::printf("screenshot: %s\n", qPrintable(path));
            dialog.accept();
        });
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QColor chosen = dialog.selectedColor();
        return int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    });
    const auto restore = qScopeGuard([] { TQuorEdit_ColorDialog::SetColorChooser({}); });
    select->click();
}

// For people to look at: a selector's frame with its lock logic's link field.
TEST_F(XMLGUIFrame, ScreenshotOfTheSelectorFrame)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    auto* selector = dynamic_cast<Krd_ns::TSelector*>(
        device->GetAudioSystem()->GetVector(Krd_ns::TAudio::Selectors)->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(selector, nullptr);
    Show("TSELECTOR", selector->AsBO());
    SaveScreenshot("xmlgui-selector.png", parent.get());
}
