// The choices that a logic object's editors offer for a setting whose values are a list of the
// seed database: the drop-down a user opens shows each value under its name, in value order.
#include "SeedLogicDeviceTest.h"

#include "QuorGUIUpdate.h"
#include "IQuorEditorContainerProvider.h"

#include "KRObjectVec.h"
#include "Logic.h"

#include "HWInfoDB.h"

#include <QComboBox>

namespace {

using namespace krlogictest;
using namespace Krd_ns;

// What the editor container of the program hands its editors: the project's item register and
// the database's texts.
class TSeedEditorProvider final : public IQuorEditorContainerProvider
{
public:
    IQuorEditControllerFactory* GetControllerFactory() override { return nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const QString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return nullptr; }
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override { return language; }
    Bo_ns::IItemRegister* GetItemRegister() override { return items; }
    int32_t EvaluateCondition(const QString&, Bo_ns::IQuorClass*) override { return 1; }
    TQuorEditControllerBase* FindEditController(uint32_t) override { return nullptr; }
    TQuorEditControllerBase* GetEditController(uint32_t) override { return nullptr; }

    Hwinfo_ns::IQuorLanguageProvider* language = nullptr;
    Bo_ns::IItemRegister* items = nullptr;
};

class SeedLogicEditorLists : public SeedLogicDeviceTest
{
};

TEST_F(SeedLogicEditorLists, ALevelDetectorsDropDownsNameTheDatabasesValues)
{
    auto* detector = dynamic_cast<TKRObject*>(
        dynamic_cast<TKRObjectVec*>(logic->GetLevelDetects())->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(detector, nullptr);
    TSeedEditorProvider provider;
    provider.language = db.get();
    provider.items = active->AsIR();
    const QStringList modes{QStringLiteral("Level Detect"), QStringLiteral("True Peak Meter"),
                            QStringLiteral("Loudness Meter")};
    const QStringList twoChannels{QStringLiteral("Mono"), QStringLiteral("Stereo")};
    const struct
    {
        quint8 mode;
        const char* property;
        QStringList shown;
    } cases[] = {
        // The names the level detector's editor gives its modes; "LEVEL_DETECT_MODES" lists 0, 2, 1.
        {0, "Mode", modes},
        {2, "Mode", modes},
        // Only the loudness mode watches more than two channels.
        {0, "Format", twoChannels},
        {1, "Format", twoChannels},
        {2, "Format", twoChannels + QStringList{QStringLiteral("5.1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.property << " in mode " << int(c.mode));
        detector->SetPropUInt8(QStringLiteral("Mode"), c.mode);
        QComboBox combo;
        FillComboItemIDRef(&combo, detector, &provider, QString::fromLatin1(c.property));
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i) {
            shown << combo.itemText(i);
            EXPECT_EQ(combo.itemData(i).toInt(), i);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
