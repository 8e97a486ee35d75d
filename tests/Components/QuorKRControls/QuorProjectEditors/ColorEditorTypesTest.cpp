// The colour list, key colour and conditional label kinds beside the whole table's test: creation
// by type name in any letter case, refused second registrations, and the kinds' documentation
// records with their texts.
#include "ProjectEditorTypes.h"
#include "TQuorEdit_Colors.h"
#include "TQuorEdit_KeyColors.h"
#include "TQuorEdit_KeyLabels.h"

#include "TQuorEditorFactory.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test here starts from an empty registry and leaves one behind, because the tests depend on
// which registration of a GUID or a type name comes first.
class ColorEditorRegistration : public ::testing::Test
{
protected:
    // Emptied before the test too: an entry already held under the colour list's GUID would make
    // the "ED_First" registration below fail.
    void SetUp() override { UnregisterEditorTypes(); }
    void TearDown() override { UnregisterEditorTypes(); }
};

TEST_F(ColorEditorRegistration, ATypeNameInAnyCaseMakesItsKindAndTheEditorFindsItsOwnEntry)
{
    RegisterProjectEditorTypes();
    QWidget parent;
    const struct
    {
        const char* name;
        const char* kind; // the class made
        bool labelMode;
    } cases[] = {
        {"colorlist", "colors", false},
        {"KEYCOLORLIST", "keys", false},
        {"conditionalLabelList", "labels", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor lives for one pass of the loop, so it is destroyed before the parent widget,
        // which is declared outside.
        std::unique_ptr<TQuorEditorBase> editor(
            CreateEditor(QString::fromLatin1(c.name), nullptr, &parent, nullptr, QStringLiteral("KeyColor0")));
        ASSERT_NE(editor, nullptr);
        // The type name is read through GetFactoryInfo() below, so the lookup of the editor's own
        // entry has to succeed first.
        ASSERT_TRUE(editor->InitFactoryInfo());
        const QString kind = QString::fromLatin1(c.kind);
        if (kind == QLatin1String("colors")) {
            EXPECT_NE(dynamic_cast<TQuorEdit_Colors*>(editor.get()), nullptr);
            EXPECT_EQ(editor->GetFactoryInfo()->TypeName, QStringLiteral("ED_ColorList"));
            continue;
        }
        // A conditional label list passes this cast as well, since its class derives from the key
        // colours' class. Label mode and the narrower cast below tell the two apart.
        auto* list = dynamic_cast<TQuorEdit_KeyColors*>(editor.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->IsLabelMode(), c.labelMode);
        EXPECT_EQ(dynamic_cast<TQuorEdit_KeyLabels*>(editor.get()) != nullptr, c.labelMode);
        EXPECT_EQ(editor->GetFactoryInfo()->TypeName,
                  c.labelMode ? QStringLiteral("ED_KeyLabels") : QStringLiteral("ED_KeyColors"));
    }
}

TEST_F(ColorEditorRegistration, ASecondRegistrationIsRefusedAndTheFirstStays)
{
    // Someone else took the colour list's GUID and the key colours' name first.
    const QUuid other = QUuid::createUuid();
    // The type name "ED_First" is the marker: if it is still found under the GUID later, the
    // program's own entry was refused.
    ASSERT_TRUE(RegisterEditorFactory(ProjectEditorKinds::ColorList, {nullptr, nullptr, QStringLiteral("ED_First")}));
    // Registered in lower case and looked up below as "KeyColorList", so a name taken in one
    // spelling is taken in all of them.
    ASSERT_TRUE(RegisterEditorName(QStringLiteral("keycolorlist"), other));
    RegisterProjectEditorTypes();
    EXPECT_EQ(FindFactoryInfo(ProjectEditorKinds::ColorList).TypeName, QStringLiteral("ED_First"));
    // GUIDs and names are refused separately. The colour list loses its entry but still gets its
    // name, while the key colours lose their name but still get their entry.
    EXPECT_EQ(FindEditorKind(QStringLiteral("ColorList")), ProjectEditorKinds::ColorList);
    EXPECT_EQ(FindEditorKind(QStringLiteral("KeyColorList")), other);
    // The key colours' entry is there all the same, under its GUID.
    EXPECT_EQ(FindFactoryInfo(ProjectEditorKinds::KeyColorList).TypeName, QStringLiteral("ED_KeyColors"));
    // Registering again changes nothing.
    RegisterProjectEditorTypes();
    EXPECT_EQ(FindFactoryInfo(ProjectEditorKinds::ColorList).TypeName, QStringLiteral("ED_First"));
    EXPECT_EQ(FindEditorKind(QStringLiteral("ConditionalLabelList")), ProjectEditorKinds::ConditionalLabelList);
}

// ---- documentation records -----------------------------------------------------------------------

struct TDocNode
{
    const char16_t* name;
    const char16_t* text;
    // A vector of the still incomplete node type is allowed since C++17; it lets a whole record be
    // written as one nested initialiser.
    std::vector<TDocNode> children;
};

// Compares a record and, by recursion, its children in order. The traces nest, so a failure prints
// the names from the failing record up to the root.
void ExpectDoc(const TQuorClassDocInfo& got, const TDocNode& expected)
{
    SCOPED_TRACE(QString::fromUtf16(expected.name).toStdString());
    EXPECT_EQ(got.Name, QString::fromUtf16(expected.name));
    EXPECT_EQ(got.Text, QString::fromUtf16(expected.text));
    // Guards the index in the loop below. The assertion leaves only this call, so the siblings of
    // a record with a wrong child count are still compared.
    ASSERT_EQ(got.Children.size(), expected.children.size());
    for (size_t i = 0; i < expected.children.size(); ++i)
        ExpectDoc(got.Children[i], expected.children[i]);
}

// Builds the six children that all three kinds share in shape: the given data and options, then
// four fixed records. The order matters, because ExpectDoc compares by position.
std::vector<TDocNode> Tail(TDocNode data, TDocNode options)
{
    return {std::move(data), std::move(options), {u"enabled", u"Siehe ...", {}}, {u"visible", u"Siehe ...", {}},
            {u"align", u"Siehe ...", {}}, {u"margins", u"Siehe ...", {}}};
}

TEST_F(ColorEditorRegistration, TheDocumentationRecordsCarryTheKindsTexts)
{
    // Shared by the key colours and the conditional labels; the colour list has an option of its
    // own. Texts are compared character for character, so an edit to a kind's record needs the
    // same edit here.
    const TDocNode keyOptions{u"options",
                              u"Unterstüte Options",
                              {{u"EnableAddRemove", u"En-/Disable Buttons at right side (Add, Remove, Up/Down Priority)", {}},
                               {u"EnableLogic", u"En-/Disable Button at the right side (Select...)", {}}}};
    const TDocNode colorData{u"data",
                             u"Folgende Typen werden unterstützt",
                             {{u"TColor", u"Propertyvom typ [KR5_COLOR] (@ref XMLClassTypes)", {}}}};
    const TDocNode colorList{
        u"ColorList",
        u"Control um jeden ItemID aus \"data\" eine Farbe zuzuordnen. Die verfügbaren (\"SupportedColors\") Farben "
        u"ergeben sich aus dem Kontext.",
        Tail(colorData,
             {u"options",
              u"Unterstüte Options",
              {{u"EnableFlash", u"Ein-/Ausblenden der Blink-Option für eine Farbe.", {}}}})};
    const TDocNode keyColors{
        u"KeyColorList",
        u"Control zu Hinzufügen oder Entfernen von zusätzlichen Farben in Abhängigkeit zu deren zugerdneten Logic "
        u"Sourcen und/oder das Ändern deren Prioritäten. Unterstützt Drag&Drop für LogicSource und "
        u"Prioritätsänderung (TODO)",
        Tail(colorData, keyOptions)};
    const TDocNode keyLabels{
        u"ConditionalLabelList",
        u"Control zu Hinzufügen oder Entfernen von Conditional Labels (Label und Logic Source), oder zum Ändern "
        u"deren Priorität. Unterstützt Drag&Drop für LogicSource und Prioritätsänerung (TODO)",
        Tail({u"data",
              u"Folgende Typen werden unterstützt",
              {{u"KeyLabel", u"Property vom typ [KR5_KEYLABEL] (@ref StringTypes)", {}}}},
             keyOptions)};
    // The functions are called without an editor, so the records must be available before any
    // editor of the kind exists.
    const std::pair<TFactoryInfo::TDocFunction, const TDocNode*> expected[] = {
        {&TQuorEdit_Colors::GetClassDoc, &colorList},
        {&TQuorEdit_KeyColors::GetClassDoc, &keyColors},
        {&TQuorEdit_KeyLabels::GetClassDoc, &keyLabels},
    };
    for (const auto& [documentation, node] : expected) {
        const TQuorClassDocInfo* doc = documentation();
        ASSERT_NE(doc, nullptr);
        ExpectDoc(*doc, *node);
        // Built once and kept.
        EXPECT_EQ(documentation(), doc);
    }
}

} // namespace
