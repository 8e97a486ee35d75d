// The registration of the program's own property-editor kinds against the hand-typed table of
// type names, factory names and GUIDs, creation by type name in any letter case, refused second
// registrations, and the kinds' documentation records word for word.
#include "EditorKindTable.h"
#include "ProjectEditorTypes.h"
#include "TQuorEdit_AudioLink.h"
#include "TQuorEdit_AudioLinkMulti.h"
#include "TQuorEdit_EDGroup.h"
#include "TQuorEdit_LogicLink.h"
#include "TQuorEdit_LogicLinkMulti.h"
#include "TQuorEdit_PotLink.h"

#include "TQuorClassDocInfo.h"
#include "TQuorEditorFactory.h"

#include "QuorTestPaths.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using editortest::kEditorKinds;
using editortest::TKindRow;

// Registers the project's editor kinds on an emptied registry and keeps the number accepted, then
// checks the result from several sides. The built-in table is walked against the hand-typed one,
// editors are created by name, and conflicting registrations are tried and must leave the first
// entries in place. Documentation records are compared as trees, with Root building the expected
// shape and ExpectDoc descending through it. The last test adds the general editor kinds and looks
// up the control names found in the seed's class definitions. The registry is process-wide, so
// TearDown empties it again.
class ProjectEditorTypes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UnregisterEditorTypes();
        registered = RegisterProjectEditorTypes();
    }
    void TearDown() override { UnregisterEditorTypes(); }
    size_t registered = 0;
};

// Walks both tables together: each built-in row has to be found in the hand-typed list at or after
// the current position. The hand-typed list may hold kinds that the built-in table lacks, but the
// shared ones must come in the same order.
TEST_F(ProjectEditorTypes, TheTableFollowsTheKindsOrderWithTheirNamesAndGuids)
{
    size_t count = 0;
    const TProjectEditorKind* kinds = ProjectEditorKindTable(count);
    EXPECT_EQ(registered, count);
    // Every row is one of the thirteen, later in the order than the row before it.
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf16(kinds[i].TypeName);
        SCOPED_TRACE(name.toStdString());
        // Skips hand-typed rows without a built-in counterpart. If the built-in rows match entries
        // 0 and 2, next goes from 0 to 1, skips entry 1 and matches at 2. A row that is unknown or
        // out of order runs next to the end, and the assertion below stops the test before the
        // array is read.
        while (next < std::size(kEditorKinds) && name != QLatin1String(kEditorKinds[next].TypeName))
            ++next;
        ASSERT_LT(next, std::size(kEditorKinds)) << "not in the kinds' order";
        // Stepping past the matched row means that a kind listed twice in the built-in table
        // cannot match again.
        const TKindRow& row = kEditorKinds[next++];
        const QUuid guid(QLatin1String(row.Guid));
        // Kind points to the GUID, so it is dereferenced to compare values.
        EXPECT_EQ(*kinds[i].Kind, guid);
        EXPECT_EQ(FindEditorKind(name), guid);
        // Function pointers are compared, so the registry must hold the very creator and
        // documentation functions of the table row.
        EXPECT_EQ(FindFactoryInfo(guid).Create, kinds[i].Create);
        EXPECT_EQ(FindFactoryInfo(guid).Documentation, kinds[i].Documentation);
        // A hand-typed row may have no factory name. Then the test asks only that the registered
        // entry has some name.
        if (row.FactoryName)
            EXPECT_EQ(FindFactoryInfo(guid).TypeName, QLatin1String(row.FactoryName));
        else
            EXPECT_FALSE(FindFactoryInfo(guid).TypeName.isEmpty());
    }
    // The source link kinds and the group editor are built here.
    for (const char* name : {"LogicLink", "LogicLinkMulti", "AudioLink", "AudioLinkMulti", "PotLink", "EDGroup"})
        EXPECT_FALSE(FindEditorKind(QLatin1String(name)).isNull()) << name;
}

TEST_F(ProjectEditorTypes, ATypeNameInAnyLetterCaseCreatesItsEditorWhichKnowsItsEntry)
{
    struct Case
    {
        const char* name;
        // Hides the differing target class of each cast behind one signature, so that one loop can
        // check all the kinds.
        std::function<bool(TQuorEditorBase*)> isKind;
        const char* guid;
    };
    const Case cases[] = {
        {"audiolink", [](TQuorEditorBase* e) { return dynamic_cast<TQuorEdit_AudioLink*>(e) != nullptr; },
         "{18F4FCE4-DEF8-4367-BC81-F84272F05841}"},
        {"AUDIOLINK", [](TQuorEditorBase* e) { return dynamic_cast<TQuorEdit_AudioLink*>(e) != nullptr; },
         "{18F4FCE4-DEF8-4367-BC81-F84272F05841}"},
        {"AudioLinkMulti",
         [](TQuorEditorBase* e) { return dynamic_cast<TQuorEdit_AudioLinkMulti*>(e) != nullptr; },
         "{4897E187-82B7-43CB-B8D5-E13A554AAD99}"},
        {"logicLINK", [](TQuorEditorBase* e) { return dynamic_cast<TQuorEdit_LogicLink*>(e) != nullptr; },
         "{C8D4AF03-C7AF-4E0D-BDFE-EE218FF32096}"},
        {"logiclinkmulti",
         [](TQuorEditorBase* e) { return dynamic_cast<TQuorEdit_LogicLinkMulti*>(e) != nullptr; },
         "{8B1B4793-8FBC-477E-A9B4-F91A65F913A4}"},
        {"PotLink", [](TQuorEditorBase* e) { return dynamic_cast<TQuorEdit_PotLink*>(e) != nullptr; },
         "{488F2967-B07D-475E-8157-AB628BBC2216}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument becomes the editor's property name, as the check on GetPropertyName
        // shows.
        std::unique_ptr<TQuorEditorBase> editor(
            CreateEditor(QLatin1String(c.name), nullptr, nullptr, nullptr, QStringLiteral("Source")));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(c.isKind(editor.get()));
        EXPECT_EQ(editor->GetPropertyName(), QStringLiteral("Source"));
        EXPECT_TRUE(editor->InitFactoryInfo());
        // Compares addresses: the editor must refer to the registry's own entry, not to a copy
        // with the same contents.
        EXPECT_EQ(editor->GetFactoryInfo(), &FindFactoryInfo(QUuid(QLatin1String(c.guid))));
    }
    // The group is tested apart from the loop, by class alone and without a property name.
    std::unique_ptr<TQuorEditorBase> group(
        CreateEditor(QStringLiteral("edgroup"), nullptr, nullptr, nullptr, QString()));
    EXPECT_NE(dynamic_cast<TQuorEdit_EDGroup*>(group.get()), nullptr);
}

TEST_F(ProjectEditorTypes, ASecondRegistrationIsRefusedAndTheFirstStays)
{
    // Registering the table again changes nothing.
    EXPECT_EQ(RegisterProjectEditorTypes(), 0u);
    const QUuid audio(QStringLiteral("{18F4FCE4-DEF8-4367-BC81-F84272F05841}"));
    // The refused second run must not have replaced the creator.
    EXPECT_EQ(FindFactoryInfo(audio).Create, &TQuorEdit_AudioLink::CreateInstance);
    // Another entry under a known GUID, or a known name in other letters for another GUID.
    EXPECT_FALSE(RegisterEditorFactory(audio, {&TQuorEdit_LogicLink::CreateInstance, nullptr, QStringLiteral("X")}));
    // The GUID offered here is LogicLink's, which is registered. The name is what clashes, because
    // it differs from AudioLink only in letter case.
    EXPECT_FALSE(RegisterEditorName(QStringLiteral("AUDIOlink"),
                                    QUuid(QStringLiteral("{C8D4AF03-C7AF-4E0D-BDFE-EE218FF32096}"))));
    // Had the refused entry been stored, this would read X, and the creator would make a LogicLink
    // in the check further down.
    EXPECT_EQ(FindFactoryInfo(audio).TypeName, QStringLiteral("ED_AudioLink"));
    EXPECT_EQ(FindEditorKind(QStringLiteral("AudioLink")), audio);
    std::unique_ptr<TQuorEditorBase> editor(
        CreateEditor(QStringLiteral("AudioLink"), nullptr, nullptr, nullptr, QStringLiteral("Source")));
    EXPECT_NE(dynamic_cast<TQuorEdit_AudioLink*>(editor.get()), nullptr);
    // An unknown type name makes nothing.
    EXPECT_EQ(CreateEditor(QStringLiteral("AudioLinks"), nullptr, nullptr, nullptr, QString()), nullptr);
}

// A record written as name, text and children for comparison.
struct TDoc
{
    QString Name;
    QString Text;
    // A vector of the type being defined is allowed since C++17, which lets a record nest to any
    // depth.
    std::vector<TDoc> Children;
};

// Compares a record and then its children by position, calling itself for each child. The traces
// nest, so a failure in an option prints its name together with those of its parents.
void ExpectDoc(const TQuorClassDocInfo& got, const TDoc& want)
{
    SCOPED_TRACE(want.Name.toStdString());
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_EQ(got.Text, want.Text);
    // Stops this level on a size mismatch, since the loop indexes both vectors. The callers carry
    // on with the remaining records.
    ASSERT_EQ(got.Children.size(), want.Children.size());
    for (size_t i = 0; i < want.Children.size(); ++i)
        ExpectDoc(got.Children[i], want.Children[i]);
}

// Builds the shape shared by the five link records: six children in fixed order, of which only
// data and options vary in text and can have children of their own. The vectors are taken by value
// and moved into place.
TDoc Root(const QString& kind, const QString& text, const QString& dataText, std::vector<TDoc> types,
          const QString& optionsText, std::vector<TDoc> options)
{
    const QString see = QStringLiteral("Siehe ...");
    return {kind,
            text,
            {{QStringLiteral("data"), dataText, std::move(types)},
             {QStringLiteral("options"), optionsText, std::move(options)},
             {QStringLiteral("enabled"), see, {}},
             {QStringLiteral("visible"), see, {}},
             {QStringLiteral("align"), see, {}},
             {QStringLiteral("margins"), see, {}}}};
}

TEST_F(ProjectEditorTypes, TheDocumentationRecordsCarryTheirTextsExactly)
{
    const QString single = QStringLiteral("Folgende Typen werden unterstützt");
    const QString list = QStringLiteral("Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt");
    const QString supported = QStringLiteral("Unterstüte Options");
    const TDoc pick{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}};
    const TDoc audio{QStringLiteral("TAudioID"), QStringLiteral("Property vom typ [KR5_AUDIOID] (@ref SpecialTypes)"), {}};
    const TDoc logic{QStringLiteral("TLogicID"), QStringLiteral("Property vom typ [KR5_LOGICID] (@ref SpecialTypes)"), {}};
    // Puts the type name into the text, so pot("KR5_ENCODER") gives a TPotID record that reads
    // "Property vom typ [KR5_ENCODER] (@ref UserdefinedTypes)".
    auto pot = [](const char* type) {
        return TDoc{QStringLiteral("TPotID"),
                    QStringLiteral("Property vom typ [%1] (@ref UserdefinedTypes)").arg(QLatin1String(type)),
                    {}};
    };

    // AudioLink is the one record here with a second option, EnablePhase, after PickProperty.
    ExpectDoc(*TQuorEdit_AudioLink::GetClassDoc(),
              Root(QStringLiteral("AudioLink"),
                   QStringLiteral("Control um die mit data angegebenen AudioID zu editieren.<br></br>Mit dem Button "
                                  "Select.. werden alle zuweisbaren AudioIDs im AudioTree eingeblendet."),
                   single, {audio}, supported,
                   {pick,
                    {QStringLiteral("EnablePhase"),
                     QStringLiteral("Blendet eine CheckBox für das setzen des Phasen Bits ein."),
                     {}}}));
    ExpectDoc(*TQuorEdit_AudioLinkMulti::GetClassDoc(),
              Root(QStringLiteral("AudioLinkMulti"),
                   QStringLiteral("Control um die mit \"data\" angegebenen AudioIDs mit dem Control \"AudioLink\" zu "
                                  "editieren."),
                   list, {audio}, supported, {pick}));
    ExpectDoc(*TQuorEdit_LogicLink::GetClassDoc(),
              Root(QStringLiteral("LogicLink"),
                   QStringLiteral("Control um die mit \"data\" angegebenen LogicID zu editieren. Mit dem Button "
                                  "\"Select..\" werden alle zuweisbaren LogicIDs im LogicTree eingeblendet."),
                   single, {logic}, supported, {pick}));
    // Unlike the other four, this record lists no options, and its options text says that they are
    // not supported.
    ExpectDoc(*TQuorEdit_LogicLinkMulti::GetClassDoc(),
              Root(QStringLiteral("LogicLinkMulti"),
                   QStringLiteral("Control um die mit \"data\" angegebenen LogicIDs mit dem Control \"LogicLink\" zu "
                                  "editieren."),
                   list, {logic}, QStringLiteral("Zur Zeit nicht unterstützt"), {}));
    // The four data children share the name TPotID and differ only in their texts, so their order
    // is part of what is checked.
    ExpectDoc(*TQuorEdit_PotLink::GetClassDoc(),
              Root(QStringLiteral("PotLink"),
                   QStringLiteral("Control um die mit \"data\" angegebenen ItemID zu editieren. Mit dem Button "
                                  "\"Select..\" werden alle zuweisbaren PotIDs im PotTree eingeblendet."),
                   single,
                   {pot("KR5_POT_CONTROLLABLE"), pot("KR5_ENCODER"), pot("KR5_OB_ENCODER"), pot("KR5_POTENTIOMETER")},
                   supported, {pick}));
    // Built once: the same record every time.
    EXPECT_EQ(TQuorEdit_AudioLink::GetClassDoc(), TQuorEdit_AudioLink::GetClassDoc());
}

} // namespace

// Every editor that the shipped class definitions name is a kind the program registers: none of
// them falls back to the "NOT found" caption.
TEST_F(ProjectEditorTypes, EveryEditorOfTheShippedClassesIsARegisteredKind)
{
    // SetUp registers only the project's kinds. The class definitions are checked against those
    // and the general kinds together, so the general ones are added here.
    RegisterEditorTypes();
    // The folder is a string literal macro, joined to the rest of the path at compile time.
    QFile file(QStringLiteral(QUOR_SEED_WORKING_FOLDER "/xml/classes.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(bool(document.setContent(&file)));
    const QDomNodeList editors = document.elementsByTagName(QStringLiteral("EDITOR"));
    // Without any EDITOR element the loop would check nothing and the test would pass for no
    // reason.
    ASSERT_GT(editors.count(), 0);
    QString lockLogic;
    for (int i = 0; i < editors.count(); ++i) {
        const QDomElement editor = editors.at(i).toElement();
        const QString kind = editor.attribute(QStringLiteral("Control"));
        // Label and control name together identify the element in a failure message, as many
        // elements can share a control.
        SCOPED_TRACE(editor.attribute(QStringLiteral("Label")).toStdString() + " " + kind.toStdString());
        EXPECT_FALSE(FindEditorKind(kind).isNull());
        // Keeps the control of the last element whose data is LockLogic. If there is none, the
        // string stays empty and the final comparison fails.
        if (editor.attribute(QStringLiteral("Data")) == QLatin1String("LockLogic"))
            lockLogic = kind;
    }
    // The selector's lock logic, a logic reference, is edited as a logic link.
    EXPECT_EQ(lockLogic, QStringLiteral("LogicLink"));
}
