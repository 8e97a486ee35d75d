// The console editor's two lists together: a seed console's modules and, beside them, the keys
// list showing the keys selected in the modules list, found through the module that holds them
// (the console's unit has no keys of its own). And a screenshot of both.
#include "ConsoleModulesFixture.h"
#include "KeysViewFixture.h"

#include "IKey.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QWidget>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

constexpr quint16 K = TBUnitItemIdent::itKeyInterface;

class ConsoleKeysTest : public ConsoleModulesFixture
{
protected:
    void SetUp() override
    {
        ConsoleModulesFixture::SetUp();
        desk = Unit(2, "PT_SEED_CONSOLE_WIDE", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        strip = Mount(10, "PT_SEED_SINGLE_STRIP", QStringLiteral("Strip"), desk, 3);
        faders = Mount(12, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"), desk, 1);
        ASSERT_TRUE(strip && faders);
        // Keys of its own: a fader module whose fader is set shares its keys with its default unit.
        for (TIOUnit* module : {faders, strip}) {
            module->SetPropUInt8(QStringLiteral("PFader"), 255);
            ASSERT_TRUE(JoinMixer(module));
        }
        SetColumns({QStringLiteral("Console")});
        OpenConsole(desk);
        keysList.Link(&container, controller.get());
    }
    void TearDown() override
    {
        keysList.keys.reset();
        ConsoleModulesFixture::TearDown();
    }
    // Selects the key rows of the unit in the modules list, then tells the keys list.
    void SelectKeys(TIOUnit* unit, std::initializer_list<quint16> numbers)
    {
        controller->ClearSelection(true);
        for (quint16 number : numbers) {
            const int row = RowOf(quint16(unit->GetID()), number, K);
            ASSERT_GE(row, 0) << number;
            ASSERT_TRUE(controller->SelectByIndex(uint32_t(row))) << number;
        }
        keysList.keys->UpdateContext(controller.get());
    }
    QList<quint32> ListedKeyNumbers()
    {
        QList<quint32> numbers;
        for (int row = 0; row < keysList.RowCount(); ++row)
            if (IKey* key = keysList.KeyAt(row))
                numbers << key->AsKRO()->AsBO()->GetID();
        return numbers;
    }

    TIOUnit* desk = nullptr;
    TIOUnit* strip = nullptr;
    TIOUnit* faders = nullptr;
    TKeysView keysList;
};

TEST_F(ConsoleKeysTest, TheKeysListShowsTheKeysSelectedInTheModulesList)
{
    SelectKeys(faders, {1, 3, 4});
    EXPECT_EQ(ListedKeyNumbers(), (QList<quint32>{1, 3, 4}));
    for (int row = 0; row < keysList.RowCount(); ++row) {
        IKey* key = keysList.KeyAt(row);
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(faders->OwnsKey(key)) << row;
    }
    // Another module's key: the list follows to that module.
    SelectKeys(strip, {1});
    ASSERT_EQ(keysList.RowCount(), 1);
    EXPECT_TRUE(strip->OwnsKey(keysList.KeyAt(0)));
}

TEST_F(ConsoleKeysTest, Screenshot)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    SelectKeys(faders, {1, 2, 3});
    ASSERT_EQ(keysList.RowCount(), 3);
    keysList.view.setColumnWidth(0, 90);
    keysList.view.setColumnWidth(1, 300);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // The views belong to the fixture: give them back before the window goes, on every path.
    const auto giveBack = qScopeGuard([&] {
        view.setParent(nullptr);
        keysList.view.setParent(nullptr);
    });
    view.resize(300, 440);
    keysList.view.resize(580, 440);
    layout->addWidget(&view);
    layout->addWidget(&keysList.view);
    window.resize(900, 460);
    window.show();
    QCoreApplication::processEvents();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("console_keys.png"));
    const QImage picture = window.grab().toImage();
    ASSERT_TRUE(picture.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    // The keys half is not blank: the rows are painted.
    QImage keysHalf = keysList.view.grab().toImage();
    QImage empty(keysHalf.size(), keysHalf.format());
    empty.fill(keysList.view.palette().base().color());
    EXPECT_NE(keysHalf, empty);
}

} // namespace
