// For a person to look at: property editors over a font of a project made from the seed
// database, drawn under a real X server: the font's label, two check boxes and its flags as a
// bit field labelled with the project's fonts.
#include "EditorTestSupport.h"

#include "TQuorEdit_Bitfield.h"
#include "TQuorEdit_CheckBox.h"
#include "TQuorPanel.h"

#include "TestSupport.h"

#include "KRProject.h"

#include <QGuiApplication>

using namespace edtest;

namespace {

class EditorsScreenshot : public EditorTest
{
};

} // namespace

TEST_F(EditorsScreenshot, ACheckBoxAndABitFieldOverAFont)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    provider.itemRegister = static_cast<Bo_ns::TItemRegister*>(project.get());
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    host.resize(560, 260);
    host.setAutoFillBackground(true);
    ASSERT_EQ(Font(2)->SetPropUInt32(QStringLiteral("Flags"), 0b1010), 1);
    Unfix({2});
    SelectOnly({2});

    const struct
    {
        const char* kind;
        const char* property;
        const char* caption;
        const char* options;
    } rows[] = {
        {"StringRO", "Label", "Font:", ""},
        {"CheckBox", "Fixed", "Fixed", ""},
        {"CheckBox", "Points", "Use a size", ""},
        {"CheckBoxMulti", "Flags, KR5_FONT", "Flags", "$Columns:3"},
    };
    TRecordingEditor root(&frame, &host, controller.get(), QStringLiteral("Label"));
    root.width = 0;
    Bo_ns::TObjectsList offered(nullptr, QStringLiteral("EDC_PropsReq"));
    for (const auto& row : rows)
        ASSERT_NE(AddRow(root, offered, row.kind, row.property, row.caption, row.options), nullptr) << row.kind;
    ASSERT_TRUE(root.ActivateIfAllowed(offered));
    root.ResetLayout();
    root.Update();
    root.EndUpdate();
    host.show();
    pumpFor(300);

    auto* bits = dynamic_cast<TQuorEdit_Bitfield*>(root.GetChildren()[3]);
    ASSERT_NE(bits, nullptr);
    EXPECT_GE(bits->GetBitField()->GetUsedBits(), 2u);
    EXPECT_EQ(bits->GetBitField()->GetDataBits(), 0b1010u);
    const QImage shot = host.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral("plemora-editors.png"));
    // Every editor has its panel on the host, one below the other.
    int bottom = 0;
    for (TQuorEditorBase* editor : root.GetChildren()) {
        EXPECT_TRUE(editor->GetPanel()->isVisible());
        EXPECT_GE(editor->GetPanel()->y(), bottom);
        bottom = editor->GetPanel()->geometry().bottom();
    }
}
