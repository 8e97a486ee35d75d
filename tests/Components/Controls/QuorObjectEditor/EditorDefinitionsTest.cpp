// The editor definitions of the database's XML classes: the keys of one use of a definition, the
// editors several classes have in common, and the seed database's frames as the editors read them.
#include "EditorDefinitions.h"
#include "EditorDefinitionsFake.h"

#include "SeedDatabaseFixture.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "StreamCRC.h"

#include <gtest/gtest.h>

namespace {

using namespace ectest;
using namespace EditorDefinitions;

TEST(EditorDefinitionKeys, AreTheCrc32OfTheirTextInUtf16)
{
    // Expected values from python3: zlib.crc32(text.encode('utf-16-le')), typed in by hand.
    const struct {
        uint32_t edHash, parentEdHash, childID;
        uint32_t key;
    } cases[] = {
        {10, 0, 1, 0x41E5C0BDu},           // "10_0_1"
        {0xFFFFFFFFu, 20, 3, 0x41DB7D1Au}, // "4294967295_20_3": unsigned, never negative
        {0, 0, 0, 0x4F2D258Eu},            // "0_0_0"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(InstanceKey(c.edHash, c.parentEdHash, c.childID), c.key);
    }
    EXPECT_EQ(Bo_ns::Utf16CRC32(QStringLiteral("_10__20_")), 0xC85B54FEu);
    EXPECT_EQ(Bo_ns::Utf16CRC32(QString()), 0u);
}

class CommonEditorDefinitions : public ::testing::Test
{
protected:
    TFakeDefinitions definitions;
    const QString frame = QStringLiteral("GENERIC_GUI_FRAME");
};

TEST_F(CommonEditorDefinitions, AreThoseEveryClassListsTakenFromTheFirstClassByName)
{
    // B is listed first by the caller's selection but A comes first by name.
    definitions.AddFrame(QStringLiteral("B"), frame, 2,
                         {{1, "GroupBox", "Levels", "", 99},
                          {2, "UpDown", "Gain", "Gain", 20, 1, 1},
                          {3, "LabelEdit", "Name", "Label", 10}});
    definitions.AddFrame(QStringLiteral("A"), frame, 1,
                         {{1, "LabelEdit", "Name", "Label", 10},
                          {2, "GroupBox", "Levels", "", 99},
                          {3, "UpDown", "Gain", "Gain", 20, 2, 1},
                          {4, "CheckBox", "Mute", "Mute", 30}});
    TEdISInfoMap common;
    const uint32_t key = CommonDefinitions(&definitions, {QStringLiteral("B"), QStringLiteral("A")}, frame, common);

    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(common.count(30), 0u);
    EXPECT_EQ(common.count(99), 0u) << "groups are not counted";
    EXPECT_EQ(common.at(10).ClassName, QStringLiteral("A"));
    EXPECT_EQ(common.at(20).ClassName, QStringLiteral("A"));
    EXPECT_EQ(common.at(10).Order, 1u);
    EXPECT_EQ(common.at(20).Order, 2u);
    EXPECT_EQ(common.at(20).Count, 2u);
    // The layout text "_10__20_", ascending whatever the frames' order.
    EXPECT_EQ(key, 0xC85B54FEu);
}

TEST_F(CommonEditorDefinitions, AnEDHashListedTwiceInOneClassIsNotCommon)
{
    definitions.AddFrame(QStringLiteral("A"), frame, 1,
                         {{1, "LabelEdit", "Name", "Label", 10, 0, 1},
                          {2, "LabelEdit", "Name", "Label", 10, 0, 2},
                          {3, "UpDown", "Gain", "Gain", 20}});
    TEdISInfoMap common;
    // Two selected objects of the same class: one class name.
    const uint32_t key = CommonDefinitions(&definitions, {QStringLiteral("A")}, frame, common);
    ASSERT_EQ(common.size(), 1u);
    EXPECT_EQ(common.begin()->first, 20u);
    EXPECT_EQ(key, Bo_ns::Utf16CRC32(QStringLiteral("_20_")));
}

TEST_F(CommonEditorDefinitions, NoClassOrNoFrameGivesNoneAndKeyZero)
{
    definitions.AddFrame(QStringLiteral("A"), frame, 1, {{1, "LabelEdit", "Name", "Label", 10}});
    const struct {
        const char* name;
        std::set<QString> classes;
        const char* frameType;
    } cases[] = {
        {"no class", {}, "GENERIC_GUI_FRAME"},
        {"a class without the frame", {QStringLiteral("A")}, "SHORT_FRAME"},
        {"a frame one class lacks", {QStringLiteral("A"), QStringLiteral("C")}, "GENERIC_GUI_FRAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEdISInfoMap common;
        EXPECT_EQ(CommonDefinitions(&definitions, c.classes, QString::fromLatin1(c.frameType), common), 0u);
        EXPECT_TRUE(common.empty());
    }
    TEdISInfoMap common;
    EXPECT_EQ(CommonDefinitions(nullptr, {QStringLiteral("A")}, frame, common), 0u);
}

// The seed database's classes through the database's own definition provider.
class SeedEditorDefinitions : public krtest::SeedProjectTest
{
protected:
    Bo_ns::IQuorXMLDefinitionProvider* Provider() { return db->AsXMLDefinitionProvider(); }
    QStringList Controls(const char* className, const char* frameType, const char* property)
    {
        Bo_ns::TObjectsList list;
        ListDefinitions(Provider(), QString::fromLatin1(className), QString::fromLatin1(frameType), list);
        QStringList texts;
        for (const Bo_ns::TListObject& entry : list)
            texts << Text(DefinitionOf(entry), QString::fromLatin1(property));
        return texts;
    }
};

TEST_F(SeedEditorDefinitions, TheInformationFrameShowsOneReadOnlyLine)
{
    const char* const info = "TEditorContainerInfo";
    EXPECT_EQ(Controls(info, "GENERIC_GUI_FRAME", "Control"), QStringList{QStringLiteral("StringRO")});
    EXPECT_EQ(Controls(info, "GENERIC_GUI_FRAME", "Label"), QStringList{QStringLiteral("Info:")});
    EXPECT_EQ(Controls(info, "GENERIC_GUI_FRAME", "Property"), QStringList{QStringLiteral("STR_INFO_001")});
    // The container looks classes and frames up in upper case.
    EXPECT_EQ(Controls("TEDITORCONTAINERINFO", "generic_gui_frame", "Control").size(), 1);
    EXPECT_NE(Provider()->GetXMLClassValue(QStringLiteral("TEDITORCONTAINERINFO"), QStringLiteral("GENERIC_GUI_FRAME")),
              0u);
    EXPECT_EQ(Provider()->GetXMLClassText(QString::fromLatin1(info), QStringLiteral("GENERIC_GUI_FRAME")),
              QStringLiteral("Information"));
    EXPECT_EQ(Provider()->GetXMLClassValue(QString::fromLatin1(info), QStringLiteral("SHORT_FRAME")), 0u);
    EXPECT_EQ(Provider()->GetXMLClassValue(QStringLiteral("NO_SUCH_CLASS"), QStringLiteral("GENERIC_GUI_FRAME")), 0u);
}

TEST_F(SeedEditorDefinitions, TheFontFrameNamesTheEditorKinds)
{
    EXPECT_EQ(Controls("CLASS_KR5_FONT", "EDITOR", "Control"),
              (QStringList{QStringLiteral("LabelEdit"), QStringLiteral("UPDOWN"), QStringLiteral("CHECKBOX"),
                           QStringLiteral("CHECKBOX"), QStringLiteral("CHECKBOX")}));
    EXPECT_EQ(Controls("CLASS_KR5_FONT", "EDITOR", "Property"),
              (QStringList{QStringLiteral("Label"), QStringLiteral("Points"), QStringLiteral("fontbold"),
                           QStringLiteral("fontitalic"), QStringLiteral("Intention")}));
    // The colour code's frame: label, colour dialog, export ID, preferred mark and the note.
    EXPECT_EQ(Controls("CLASS_KR5_COLORCODE", "EDITOR", "Control"),
              (QStringList{QStringLiteral("LabelEdit"), QStringLiteral("ColorDialog"), QStringLiteral("LabelEdit"),
                           QStringLiteral("CHECKBOX"), QStringLiteral("InfoText")}));
    EXPECT_EQ(Controls("CLASS_KR5_COLORCODE", "EDITOR", "Property"),
              (QStringList{QStringLiteral("Label"), QStringLiteral("RGBValue"), QStringLiteral("FunctionTag"),
                           QStringLiteral("preferred"), QStringLiteral("STR_NOTE_PREFERRED_COLOR")}));
    EXPECT_EQ(Controls("CLASS_KR5_COLORCODE", "EDITOR", "Label"),
              (QStringList{QStringLiteral("Label"), QStringLiteral("Color (Hex RGB Value)"), QStringLiteral("Export ID"),
                           QStringLiteral("Preferred Color (*)"), QStringLiteral("Note:")}));
    // Two fonts are one class: every editor of the frame is common, each once.
    TEdISInfoMap common;
    EXPECT_NE(CommonDefinitions(Provider(), {QStringLiteral("CLASS_KR5_FONT")}, QStringLiteral("EDITOR"), common), 0u);
    EXPECT_EQ(common.size(), 5u);
    // A font and a category share only the label editor if its definition is the same; here the
    // category's has a visibility condition the font's lacks, so they share none.
    EXPECT_EQ(CommonDefinitions(Provider(), {QStringLiteral("CLASS_KR5_FONT"), QStringLiteral("CLASS_KR5_CATEGORY")},
                                QStringLiteral("EDITOR"), common),
              0u);
}

} // namespace
