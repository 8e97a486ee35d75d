// The editor factory: the built-in kinds with their names, type names and GUIDs, names in any
// case, the null entry, first registrations winning, and the group kind the program adds.
#include "TQuorEditorFactory.h"

#include "TQuorEdit_Bitfield.h"
#include "TQuorEdit_CheckBox.h"
#include "TQuorEdt_Simple.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace {

// Registers editor kinds and checks what the lookups give back: a name leads to a GUID, and the
// GUID leads to an entry with the type name and the documentation, while CreateEditor goes from
// the name to an editor. The registrations outlive a single test object, so the fixture empties
// them around each test. Each test therefore begins with nothing registered and has to register
// what it looks up.
class EditorFactory : public ::testing::Test
{
protected:
    void SetUp() override { UnregisterEditorTypes(); }
    // Clearing again afterwards keeps entries such as "Mine" or the group kind from reaching tests
    // of other fixtures in the same program.
    void TearDown() override { UnregisterEditorTypes(); }
};

} // namespace

// Each row is followed in two steps, as a caller would do it: "ComboBox" gives its GUID, and that
// GUID gives the entry with "ED_ComboBox". A wrong GUID in either place breaks the chain.
TEST_F(EditorFactory, RegistersTheSeventeenKindsWithTheirTypeNamesAndGUIDs)
{
    // Names, type names and GUIDs as the editor definitions and the traces know them.
    const struct
    {
        const char* name;
        const char* typeName;
        const char* guid;
    } kinds[] = {
        {"StringRO", "ED_SimpleRO", "{4B9E339A-6B13-44DB-BFA5-7F17EA8BBA3B}"},
        {"ComboBox", "ED_ComboBox", "{F5E0CD1A-6CD8-4D5B-B374-649177D57B44}"},
        {"CheckBox", "ED_CheckBox", "{D194CDE8-91DE-4B71-A501-AEB68B065247}"},
        {"LabelEdit", "ED_LabelEdit", "{090FC501-0B98-4715-A267-F5757D28A45B}"},
        {"UpDown", "ED_UpDown", "{7F903943-2044-4926-A9F0-79FFD4E6BA58}"},
        {"CheckBoxMulti", "ED_CheckBoxMulti", "{247E6EA1-BA99-4573-953E-3650D83C6614}"},
        {"LabelDrop", "ED_LabelDrop", "{8470A7E3-EB45-4670-8457-801B770FBC1A}"},
        {"RadioGroup", "ED_RadioGroup", "{C954654C-DD80-449E-8AAD-D67848FDAB66}"},
        {"RadioButton", "ED_RadioButton", "{F800CC1E-020D-422E-990B-DA3CC43D32CD}"},
        {"InfoText", "ED_InfoText", "{9A46CE72-ECFB-4A22-A172-C8AC1028CBB1}"},
        {"Button", "ED_Button", "{61BC5305-238C-40BE-BF19-7FA66A58A09A}"},
        {"Potentiometer", "ED_Pot", "{37F4CC23-DE3F-426F-B4E4-098B87E20F73}"},
        {"Icon", "ED_Icon", "{FC664391-7FB4-44F1-B347-5C3624582C52}"},
        {"PageControl", "ED_PageControl", "{0DAB36FF-913A-4C0F-BD52-1756E3D36E92}"},
        {"ColorDialog", "ED_ColorDialog", "{259505E8-5408-42CD-A18C-CCAFB0586FC9}"},
        {"PictureView", "ED_PictureView", "{253F91B5-E8B2-4335-846E-38195EF22478}"},
        {"PictureSelect", "ED_PictureSelect", "{7396EE6B-B225-43F0-AFC4-49C7CE3A6465}"},
    };
    // The result is the total number of registered kinds, not the number this call added. It is 17
    // on an empty register, 17 again on a repeated call, and 18 when one foreign kind was there
    // before.
    EXPECT_EQ(RegisterEditorTypes(), 17u);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A mistyped GUID in the table would parse to a null QUuid. The null QUuid has the entry
        // "ED_NULL", so the type name check fails as well.
        const QUuid guid(QString::fromLatin1(kind.guid));
        EXPECT_EQ(FindEditorKind(QString::fromLatin1(kind.name)), guid);
        EXPECT_EQ(FindFactoryInfo(guid).TypeName, QString::fromLatin1(kind.typeName));
    }
    // A second call registers nothing more.
    EXPECT_EQ(RegisterEditorTypes(), 17u);
}

TEST_F(EditorFactory, KindNamesAreFoundInAnyCaseAndUnknownOnesCreateNothing)
{
    RegisterEditorTypes();
    // Declared outside the loops, so the parent outlives the editors made in them.
    QWidget parent;
    for (const char* name : {"stringro", "StringRO", "STRINGRO"}) {
        SCOPED_TRACE(name);
        // CreateEditor hands over a raw pointer that the caller has to delete; here the editor
        // goes at the end of each pass. The frame and the controller may both be null for these
        // kinds.
        std::unique_ptr<TQuorEditorBase> editor(
            CreateEditor(QString::fromLatin1(name), nullptr, &parent, nullptr, QStringLiteral("Label")));
        // The cast of a null pointer is null too, so this one check covers both a failed creation
        // and a wrong class. It has to end the test, because the next lines dereference the
        // editor.
        ASSERT_NE(dynamic_cast<TQuorEdt_Simple*>(editor.get()), nullptr);
        EXPECT_EQ(editor->GetPropertyName(), "Label");
        EXPECT_EQ(editor->GetFactoryInfo()->TypeName, "ED_SimpleRO");
    }
    const struct
    {
        const char* name;
        // Tells which of the two classes the editor must be; the other cast must then fail.
        bool checkBox;
    } made[] = {{"checkbox", true}, {"CHECKBOXMULTI", false}};
    for (const auto& kind : made) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<TQuorEditorBase> editor(
            CreateEditor(QString::fromLatin1(kind.name), nullptr, &parent, nullptr, QString()));
        // Both casts are checked, so neither class may pass for the other. For "CHECKBOXMULTI" the
        // first must give null and the second an editor. If nothing was created, one of the two
        // checks fails in either row, so no null check is needed first.
        EXPECT_EQ(dynamic_cast<TQuorEdit_CheckBox*>(editor.get()) != nullptr, kind.checkBox);
        EXPECT_EQ(dynamic_cast<TQuorEdit_Bitfield*>(editor.get()) != nullptr, !kind.checkBox);
    }
    // An unknown name gives a null pointer, not some placeholder editor, so callers have to check
    // the result.
    EXPECT_EQ(CreateEditor(QStringLiteral("NoSuchKind"), nullptr, &parent, nullptr, QString()), nullptr);
    // A lookup by GUID behaves differently from creation: an unknown GUID and the null GUID both
    // answer with the "ED_NULL" entry, whose type name can be read without a check.
    EXPECT_EQ(FindFactoryInfo(QUuid(QStringLiteral("{00000000-1111-2222-3333-444444444444}"))).TypeName, "ED_NULL");
    EXPECT_EQ(FindFactoryInfo(QUuid()).TypeName, "ED_NULL");
}

TEST_F(EditorFactory, TheFirstRegistrationOfAGUIDOrANameWins)
{
    const QUuid kind(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    // An entry may consist of a type name alone; the null members do not prevent its registration.
    EXPECT_TRUE(RegisterEditorFactory(kind, {nullptr, nullptr, QStringLiteral("First")}));
    // The refused call also leaves the stored entry unchanged, which the next line shows by still
    // finding "First".
    EXPECT_FALSE(RegisterEditorFactory(kind, {nullptr, nullptr, QStringLiteral("Second")}));
    EXPECT_EQ(FindFactoryInfo(kind).TypeName, "First");
    EXPECT_TRUE(RegisterEditorName(QStringLiteral("Mine"), kind));
    // The name differs from "Mine" only in case and points to another kind. It counts as a
    // duplicate, so "mine" must still lead to the first GUID.
    EXPECT_FALSE(RegisterEditorName(QStringLiteral("MINE"), EditorKinds::StringRO));
    EXPECT_EQ(FindEditorKind(QStringLiteral("mine")), kind);
    // Registered in front of the built-in kinds, the entry stays and the count includes it.
    EXPECT_EQ(RegisterEditorTypes(), 18u);
}

TEST_F(EditorFactory, TheProgramRegistersTheGroupKindBesideItsOwn)
{
    RegisterEditorTypes();
    // The kind is not one of the built-in ones and needs this call of its own, which accepts null
    // functions.
    EXPECT_TRUE(RegisterGroupEditorKind(nullptr, nullptr));
    EXPECT_EQ(FindEditorKind(QStringLiteral("edgroup")), QUuid(QStringLiteral("{79FDC5F4-889E-4B7E-8F4A-56F3832AF609}")));
    EXPECT_EQ(FindFactoryInfo(EditorKinds::EDGroup).TypeName, "ED_Group");
    // Without the group editor's create function the kind makes nothing yet.
    QWidget parent;
    // The kind is known by name and GUID here, yet creation returns null rather than calling a
    // null function.
    EXPECT_EQ(CreateEditor(QStringLiteral("EDGroup"), nullptr, &parent, nullptr, QString()), nullptr);
    // The kind counts as registered even though its first call passed null functions. A call that
    // brings the real ones must therefore come first.
    EXPECT_FALSE(RegisterGroupEditorKind(nullptr, nullptr));
}

// Compares the shape of each tree with its row first, then single texts. The root has six children
// in a fixed order; the first two carry the kind's own nodes and the other four are leaves with
// the same text.
TEST_F(EditorFactory, DocumentationTreesHaveTheSixAttributeNodes)
{
    RegisterEditorTypes();
    const struct
    {
        QUuid kind;
        const char* root;
        // Names expected below the "data" node, in order.
        std::vector<const char*> data;
        // Text of the "options" node itself; the rows without option nodes expect the text that
        // says there is no support at present.
        const char* optionsText;
        std::vector<const char*> options;
    } trees[] = {
        {EditorKinds::StringRO, "StringRO", {"String"}, "Zur Zeit nicht unterstützt", {}},
        {EditorKinds::CheckBox, "CheckBox", {"ItemID"}, "Unterstüte Options", {"PickProperty"}},
        {EditorKinds::CheckBoxMulti, "CheckBoxMulti", {"ItemID", "ItemTypeDef"}, "Unterstüte Options",
         {"Columns", "InnerMargin"}},
        {EditorKinds::LabelEdit, "LabelEdit", {"String"}, "Unterstüte Options", {"PickProperty", "Width"}},
        {EditorKinds::InfoText, "InfoText", {"StringID"}, "Unterstüte Options", {"PickProperty", "Width"}},
        {EditorKinds::Icon, "Icon", {"String"}, "Zur Zeit nicht unterstützt", {}},
        {EditorKinds::Button, "Button", {"ItemID"}, "Unterstüte Options", {"MSGID"}},
    };
    for (const auto& tree : trees) {
        SCOPED_TRACE(tree.root);
        const TFactoryInfo& info = FindFactoryInfo(tree.kind);
        // Documentation is a function that may be null in an entry, so the test stops here before
        // calling it.
        ASSERT_NE(info.Documentation, nullptr);
        const TQuorClassDocInfo* root = info.Documentation();
        // Compares addresses, not contents. Every call returns the same tree, so the pointer may
        // be kept but must not be deleted by the caller.
        ASSERT_EQ(root, info.Documentation()); // built once
        EXPECT_EQ(root->Name, QString::fromLatin1(tree.root));
        // The size is settled before the fixed indices 0 to 5 are used, since indexing past the
        // end of a vector is undefined.
        ASSERT_EQ(root->Children.size(), 6u);
        const char* names[] = {"data", "options", "enabled", "visible", "align", "margins"};
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(root->Children[i].Name, QString::fromLatin1(names[i]));
        // These texts hold umlauts, which take two bytes each in UTF-8. Read as Latin-1, one "ü"
        // would become two characters and the comparison would fail; the plain node names can use
        // either.
        EXPECT_EQ(root->Children[0].Text, QString::fromUtf8("Folgende Typen werden unterstützt"));
        EXPECT_EQ(root->Children[1].Text, QString::fromUtf8(tree.optionsText));
        // Starts at 2 because "data" and "options" have texts and children of their own, checked
        // separately.
        for (size_t i = 2; i < 6; ++i) {
            EXPECT_EQ(root->Children[i].Text, "Siehe ...");
            EXPECT_TRUE(root->Children[i].Children.empty());
        }
        ASSERT_EQ(root->Children[0].Children.size(), tree.data.size());
        for (size_t i = 0; i < tree.data.size(); ++i)
            EXPECT_EQ(root->Children[0].Children[i].Name, QString::fromLatin1(tree.data[i]));
        // For a row without options this demands an empty node, and the loop below does not run.
        ASSERT_EQ(root->Children[1].Children.size(), tree.options.size());
        for (size_t i = 0; i < tree.options.size(); ++i)
            EXPECT_EQ(root->Children[1].Children[i].Name, QString::fromLatin1(tree.options[i]));
    }
    // A failed size check above leaves the test, so the child indices from here on are known to
    // exist. Index 0 is "data" and index 1 is "options"; a second index follows the order in the
    // table, so [1][1] is "Width" for this kind.
    const TQuorClassDocInfo* text = FindFactoryInfo(EditorKinds::LabelEdit).Documentation();
    EXPECT_EQ(text->Text, QString::fromUtf8("Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt "
                                            "oder verändert werden kann."));
    EXPECT_EQ(text->Children[0].Children[0].Text, "Property vom typ [String] (@ref StringTypes)");
    EXPECT_EQ(text->Children[1].Children[1].Text, QString::fromUtf8("Definiert die Länge des Textfeldes in Pixeln"));
    const TQuorClassDocInfo* info = FindFactoryInfo(EditorKinds::InfoText).Documentation();
    EXPECT_EQ(info->Text, "Ist ein Label welches den Text aus einer globalen Text Datenbank bezieht.");
    EXPECT_EQ(info->Children[0].Children[0].Text,
              "Mit dieser ID kann der [Text] (@ref _strings_en_XML) aus der globalen Datenbank erzeugt werden. ");
    const TQuorClassDocInfo* icon = FindFactoryInfo(EditorKinds::Icon).Documentation();
    EXPECT_EQ(icon->Text, QString::fromUtf8("Ist ein Icon dessen Bildinhalt über den Resourcennamen geladen werden kann."));
    // The doubled backslash stands for a single one in the text; this node refers with \ref where
    // the others use @ref.
    EXPECT_EQ(icon->Children[0].Children[0].Text,
              QString::fromUtf8("Typ [String] (\\ref StringTypes). Dieser String entspricht dem \"resource name\" für "
                                "TBitmap::LoadFromResourceName function. Diese Resource sollte über einen eindeutigen "
                                "Namen und der Resource.rc in die Anwendung integriert werden."));
    const TQuorClassDocInfo* button = FindFactoryInfo(EditorKinds::Button).Documentation();
    EXPECT_EQ(button->Text, "Entspricht einem Button-Control um die mit \"data\" angegebenen ItemID zu editieren.");
    EXPECT_EQ(button->Children[1].Children[0].Text,
              "Sendet die angegebene MessageID an die allgemeine Botschaftsverarbeitung der Anwendung.");
    const TQuorClassDocInfo* check = FindFactoryInfo(EditorKinds::CheckBox).Documentation();
    EXPECT_EQ(check->Text, QString::fromUtf8("Mit der Checkbox wird der Wert der Property in Data verändert. "
                                             "(Check = 1, Uncheck = 0)"));
    const TQuorClassDocInfo* bits = FindFactoryInfo(EditorKinds::CheckBoxMulti).Documentation();
    // Both check box kinds describe their "ItemID" node with the same words, so a change of that
    // text has to reach both trees.
    for (const TQuorClassDocInfo* root : {check, bits})
        EXPECT_EQ(root->Children[0].Children[0].Text,
                  QString::fromUtf8("Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen "
                                    "die mit ItemID abgebildet werden."));
    // "ItemTypeDef", the second data node, which among the kinds in the table only the multiple
    // check box has.
    EXPECT_EQ(bits->Children[0].Children[1].Text,
              QString::fromUtf8("Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die "
                                "gebildet werden können."));
    EXPECT_EQ(bits->Children[1].Children[0].Text, "Definiert die Anzahl an Spalten.");
    EXPECT_EQ(bits->Children[1].Children[1].Text, "Definiert den Abstand innerhalb der einzelnen Checkboxes.");
}
