// The registration of the program's key and preview editor kinds, beside the whole table's test:
// type names, factory names and GUIDs against a hand-typed table, creation by name in any letter
// case, refusal of a GUID or a name that is known already, and the documentation records' texts.
#include "EditorKindTable.h"
#include "ProjectEditorTypes.h"
#include "TQuorEdit_EncoderFunctions.h"
#include "TQuorEdit_KeyPreview.h"
#include "TQuorEdit_Keys.h"
#include "TQuorEdit_TFTPreview.h"

#include "TQuorEditorFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using editortest::KindRow;
using editortest::TKindRow;

// The kinds of this part of the table.
const char* const kPreviewKinds[] = {"KeyEdit", "EncoderFctnSet", "KeyPreview", "TFTPreview"};

// Registers the project's editor kinds and checks four of them by looking up a type name to get a
// GUID and that GUID to get a factory entry. The registry is shared by the whole process, so it is
// emptied before and after each test; leftovers would make later registrations count as refused.
// One test occupies a GUID and a name beforehand to show that the two halves of a registration are
// refused independently. The documentation records are compared through ExpectDoc, which takes a
// root row and a flat list of children.
class PreviewEditorTypes : public ::testing::Test
{
protected:
    void SetUp() override { UnregisterEditorTypes(); }
    void TearDown() override { UnregisterEditorTypes(); }
};

TEST_F(PreviewEditorTypes, RegistersEachKindUnderItsGuidWithItsFactoryNameAndTypeName)
{
    RegisterProjectEditorTypes();
    for (const char* name : kPreviewKinds) {
        const TKindRow& row = KindRow(name);
        SCOPED_TRACE(row.TypeName);
        const QUuid guid = QUuid::fromString(QLatin1String(row.Guid));
        // The lookup runs in two steps, name to GUID here and GUID to factory entry below, so a
        // failure shows which half is wrong.
        EXPECT_EQ(FindEditorKind(QLatin1String(row.TypeName)), guid);
        const TFactoryInfo& info = FindFactoryInfo(guid);
        EXPECT_EQ(info.TypeName, QLatin1String(row.FactoryName));
        // Create and Documentation are asserted first because the next check calls through the
        // Documentation pointer.
        ASSERT_NE(info.Create, nullptr);
        ASSERT_NE(info.Documentation, nullptr);
        EXPECT_EQ(info.Documentation()->Name, QLatin1String(row.TypeName));
    }
}

TEST_F(PreviewEditorTypes, ANameInAnyLetterCaseCreatesItsKindWhichFindsItsOwnFactoryEntry)
{
    RegisterProjectEditorTypes();
    struct TCase
    {
        const char* Name;
        const char* FactoryName;
    };
    const TCase cases[] = {{"keypreview", "ED_KeyPreview"},
                           {"TFTPREVIEW", "ED_TFTPreview"},
                           {"keyEdit", "ED_Keys"},
                           {"encoderfctnset", "ED_EncoderFunctions"}};
    for (const TCase& one : cases) {
        SCOPED_TRACE(one.Name);
        // The caller owns the new editor, hence the unique_ptr. The three null arguments show that
        // a kind can be created without its surroundings.
        std::unique_ptr<TQuorEditorBase> editor(
            CreateEditor(QLatin1String(one.Name), nullptr, nullptr, nullptr, QStringLiteral("Label")));
        ASSERT_NE(editor, nullptr);
        // InitFactoryInfo comes first; the entry it finds is then read through GetFactoryInfo.
        EXPECT_TRUE(editor->InitFactoryInfo());
        EXPECT_EQ(editor->GetFactoryInfo()->TypeName, QLatin1String(one.FactoryName));
    }
    // The factory name above is only text, so the casts from here on prove that the object made is
    // of the expected class.
    std::unique_ptr<TQuorEditorBase> preview(
        CreateEditor(QStringLiteral("keypreview"), nullptr, nullptr, nullptr, QString()));
    EXPECT_NE(dynamic_cast<TQuorEdit_KeyPreview*>(preview.get()), nullptr);
    std::unique_ptr<TQuorEditorBase> tft(
        CreateEditor(QStringLiteral("tftPreview"), nullptr, nullptr, nullptr, QString()));
    EXPECT_NE(dynamic_cast<TQuorEdit_TFTPreview*>(tft.get()), nullptr);
    std::unique_ptr<TQuorEditorBase> keys(
        CreateEditor(QStringLiteral("KEYEDIT"), nullptr, nullptr, nullptr, QString()));
    EXPECT_NE(dynamic_cast<TQuorEdit_Keys*>(keys.get()), nullptr);
    std::unique_ptr<TQuorEditorBase> sets(
        CreateEditor(QStringLiteral("EncoderFctnSet"), nullptr, nullptr, nullptr, QString()));
    EXPECT_NE(dynamic_cast<TQuorEdit_EncoderFunctions*>(sets.get()), nullptr);
}

TEST_F(PreviewEditorTypes, AKnownGuidOrNameIsRefusedAndTheFirstRegistrationStays)
{
    const QUuid keyPreview = QUuid::fromString(QLatin1String(KindRow("KeyPreview").Guid));
    const QUuid other = QUuid::fromString(QLatin1String("{9A46CE72-ECFB-4A22-A172-C8AC1028CBB1}"));
    // Takes KeyPreview's GUID with an entry that has no creator, leaving its name free.
    ASSERT_TRUE(RegisterEditorFactory(keyPreview, {nullptr, nullptr, QStringLiteral("ED_Earlier")}));
    // Takes TFTPreview's name in lower case for an unrelated GUID, leaving its own GUID free. The
    // table spells it differently, so the refusal must ignore case as well.
    ASSERT_TRUE(RegisterEditorName(QStringLiteral("tftpreview"), other));

    size_t count = 0;
    ProjectEditorKindTable(count);
    // A row counts only if both its GUID and its name are accepted. KeyPreview fails on the first
    // and TFTPreview on the second, so a table of 10 rows would return 8.
    EXPECT_EQ(RegisterProjectEditorTypes(), count - 2) << "all but the two refused";
    EXPECT_EQ(FindFactoryInfo(keyPreview).TypeName, QStringLiteral("ED_Earlier"));
    EXPECT_EQ(FindEditorKind(QStringLiteral("TFTPreview")), other);
    // The refused name leaves the kind's own factory entry in place, the refused GUID its name.
    EXPECT_EQ(FindFactoryInfo(QUuid::fromString(QLatin1String(KindRow("TFTPreview").Guid))).TypeName,
              QStringLiteral("ED_TFTPreview"));
    EXPECT_EQ(FindEditorKind(QStringLiteral("KeyPreview")), keyPreview);
    // A second start changes nothing.
    EXPECT_EQ(RegisterProjectEditorTypes(), 0u);
    // KeyEdit was not touched beforehand, so it stands for the rows registered normally.
    EXPECT_EQ(FindFactoryInfo(QUuid::fromString(QLatin1String(KindRow("KeyEdit").Guid))).TypeName,
              QStringLiteral("ED_Keys"));
}

// name: text, then the children in order, each with no children of its own.
struct TDocRow
{
    const char16_t* Name;
    const char16_t* Text;
};

// A failed assertion leaves only this helper, and the calling test goes on to the next record.
void ExpectDoc(const TQuorClassDocInfo* doc, const TDocRow& root, const std::vector<TDocRow>& children)
{
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Name, QString::fromUtf16(root.Name));
    EXPECT_EQ(doc->Text, QString::fromUtf16(root.Text));
    // The sizes must agree before the loop indexes the record's children by the expected rows.
    ASSERT_EQ(doc->Children.size(), children.size());
    size_t i = 0;
    for (const TDocRow& child : children) {
        SCOPED_TRACE(QString::fromUtf16(child.Name).toStdString());
        EXPECT_EQ(doc->Children[i].Name, QString::fromUtf16(child.Name));
        EXPECT_EQ(doc->Children[i].Text, QString::fromUtf16(child.Text));
        EXPECT_TRUE(doc->Children[i].Children.empty());
        ++i;
    }
}

TEST_F(PreviewEditorTypes, TheDocumentationRecordsCarryTheirTextsExactly)
{
    const auto none = u"Zur Zeit nicht unterst\u00FCtzt";
    const auto see = u"Siehe ...";
    // The order matters, since children are compared by position. The first two rows carry the
    // unsupported text and the other four the cross-reference.
    const std::vector<TDocRow> unsupported = {{u"data", none},   {u"options", none}, {u"enabled", see},
                                              {u"visible", see}, {u"align", see},    {u"margins", see}};
    ExpectDoc(TQuorEdit_KeyPreview::GetClassDoc(),
              {u"KeyPreview", u"Control um eine Taste inklusive Beschriftung zu visualisiseren."},
              unsupported);
    ExpectDoc(TQuorEdit_TFTPreview::GetClassDoc(),
              {u"TFTPreview", u"Control um einen TFT View zu visualisiseren."}, unsupported);
    ExpectDoc(TQuorEdit_EncoderFunctions::GetClassDoc(), {u"EncoderFctnSet", u"Control ."}, unsupported);
    ExpectDoc(TQuorEdit_Keys::GetClassDoc(), {u"KeyEdit", u""}, {});
    // Built once: every call answers the same record.
    EXPECT_EQ(TQuorEdit_KeyPreview::GetClassDoc(), TQuorEdit_KeyPreview::GetClassDoc());
}

} // namespace
