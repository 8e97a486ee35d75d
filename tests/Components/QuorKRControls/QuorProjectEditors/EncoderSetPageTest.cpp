// The property page of a key whose function is a set of encoder functions, built from the seed
// database's frames: the page holds the encoder function list with a row per encoder bus, and
// the row chosen in it shows the editors of its function below the list; choosing a function
// there gives the key its entry for that bus.
#include "KeyPagesFixture.h"

#include "KeyPageProbes.h"
#include "TQuorEdit_EncoderFunctions.h"
#include "TQuorEdit_RadioButton.h"

#include "TEditControllerFEFunctionSet.h"
#include "TVTFilterableStringTree.h"

#include "IKRObject.h"
#include "IQuorPropertyManager.h"
#include "StringParser.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace edkeys;

namespace {

class EncoderSetPage : public KeyEditorsFixture
{
protected:
    void SetUp() override
    {
        KeyEditorsFixture::SetUp();
        // The list makes its own controller, and the database's values are read as the program reads them.
        provider.withFactory = true;
        app.evaluate = [](const QString& text, Bo_ns::IQuorClass* object) {
            return Hwinfo_ns::TStringParser::Evaluate(object, text, QString(), 0);
        };
        // The editors below the list are built by the program's own editor containers.
        app.definitions = db->AsXMLDefinitionProvider();
        window->resize(560, 900);
        window->show();
    }
    TQuorEdit_EncoderFunctions* Sets()
    {
        return keypagetest::ShownEditor<TQuorEdit_EncoderFunctions>(Page().GetCurrentFrame());
    }
    // The captions of the number fields shown below the list.
    static QStringList NumberCaptions(TQuorEdit_EncoderFunctions* sets)
    {
        QStringList captions;
        for (QLabel* label : sets->GetHostPanel()->findChildren<QLabel*>())
            if (label->isVisibleTo(sets->GetHostPanel()) && label->text().endsWith(u':'))
                captions << label->text();
        return captions;
    }
    int EntryCount()
    {
        Bo_ns::TObjectsList entries(nullptr, QStringLiteral("entries"));
        key->AsKRO()->AsPropertyManager()->ListGroupProperties(entries, QStringLiteral("data"));
        return entries.Size();
    }
};

TEST_F(EncoderSetPage, BothEncoderSetFunctionsShowTheListOfTheirKey)
{
    for (const quint16 function : {quint16(0x8250), quint16(0x8251)}) {
        SCOPED_TRACE(function);
        page.reset();
        ASSERT_TRUE(key->SetFunction(function));
        keys->UpdateObjectsList();
        TQuorEdit_EncoderFunctions* sets = Sets();
        ASSERT_NE(sets, nullptr) << "the page of the key's class has no encoder function list";
        ASSERT_NE(sets->GetList(), nullptr);
        QAbstractItemModel* rows = sets->GetList()->model();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->rowCount(), TEditControllerFEFunctionSet::kBusCount);
        EXPECT_EQ(Cell(sets->GetList(), 0, 0), QStringLiteral("Encoder bus 1"));
        EXPECT_EQ(Cell(sets->GetList(), 27, 0), QStringLiteral("Encoder bus 28"));
        EXPECT_TRUE(sets->GetList()->isVisibleTo(window.get()));
    }
}

TEST_F(EncoderSetPage, TheChosenRowShowsItsFunctionsAndAChoiceGivesTheKeyItsEntry)
{
    ASSERT_TRUE(key->SetFunction(0x8250));
    keys->UpdateObjectsList();
    TQuorEdit_EncoderFunctions* sets = Sets();
    ASSERT_NE(sets, nullptr);
    TQuorEditControllerBase* list = sets->GetLinkedController();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(EntryCount(), 0);

    ASSERT_TRUE(list->SelectByIndex(2));
    QRadioButton* eq = keypagetest::ShownChoice(sets, QStringLiteral("EQ"));
    ASSERT_NE(eq, nullptr) << "no editors below the list for the chosen row";
    EXPECT_NE(keypagetest::ShownChoice(sets, QStringLiteral("Aux bus")), nullptr);
    EXPECT_FALSE(eq->isChecked());
    EXPECT_EQ(NumberCaptions(sets), QStringList());
    // The editors lie below the list, inside the page.
    EXPECT_GE(eq->mapTo(sets->GetPanel(), QPoint(0, 0)).y(), sets->GetList()->height());
    EXPECT_GT(sets->GetHostPanel()->height(), 0);

    eq->click();
    ASSERT_EQ(EntryCount(), 1);
    EXPECT_EQ(Cell(sets->GetList(), 2, 0), QStringLiteral("Encoder bus 3"));
    EXPECT_EQ(Cell(sets->GetList(), 2, 2), QStringLiteral("EQ #1"));
    auto* chosen = dynamic_cast<TEditControllerFEFunctionSet*>(list);
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->GetEntryIndexOfRow(2), TEditControllerFEFunctionSet::kNoEntry);
    EXPECT_EQ(chosen->GetEntryIndexOfRow(1), TEditControllerFEFunctionSet::kNoEntry);
    // The new entry is the chosen row now: its function is checked and its EQ number offered.
    eq = keypagetest::ShownChoice(sets, QStringLiteral("EQ"));
    ASSERT_NE(eq, nullptr);
    EXPECT_TRUE(eq->isChecked());
    EXPECT_EQ(NumberCaptions(sets), QStringList{QStringLiteral("EQ number:")});
}

} // namespace
