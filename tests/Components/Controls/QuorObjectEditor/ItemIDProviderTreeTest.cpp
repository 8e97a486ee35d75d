// The item-ID owner tree over the register of a project made with the seed database: its three
// levels, the ID texts, its registration for the register's notices and what those do.
#include "ControllerTestSupport.h"

#include "ControlTypes.h"
#include "TCtrlItemIDProviderTree.h"
#include "TItemRegisterNotice.h"
#include "TEcListObject.h"

#include "SeedDatabaseFixture.h"

#include "HexNum.h"
#include "IItemIDProvider.h"
#include "ItemIDProvider.h"
#include "ItemRegister.h"
#include "KRObjectVec.h"

#include <QRegularExpression>

using namespace ectest;
using namespace Bo_ns;

namespace {

// An application window that reads the dispatch requests while they live.
class TDispatchApp : public TRecordingApp
{
public:
    // The lambda copies three fields out of the request instead of keeping its pointer, because
    // the sender's object need not outlive the call. A dispatch request ends here with 1. Any
    // other message goes on to the recording window unchanged, so the base class's recording still
    // sees it.
    TDispatchApp()
        : dispatch([this](uint32_t msg, quintptr w, intptr_t l) -> intptr_t {
              if (msg == Quorapp::WM_QUOR_DISPATCH) {
                  const auto *request = reinterpret_cast<const Quorapp::TQuorMsgDispatchRequest *>(w);
                  requests.push_back({request->MessageID, request->On, request->Enable});
                  return 1;
              }
              return window.send(msg, w, l);
          })
    {
    }
    // Handing out this target instead of the inherited window puts the lambda first in line for
    // whatever is sent to the application.
    platform::MsgTarget *GetHandle() override { return &dispatch; }
    struct TRequest
    {
        uint32_t id;
        uint8_t on;
        uint8_t enable;
    };
    std::vector<TRequest> requests;
    platform::MsgTarget dispatch;
};

// A provider whose ID is a value of the given width.
template <typename T> class TSizedProvider : public TItemIDProvider
{
public:
    // The base gets the whole ID, while m_value keeps only what fits in T, so a test ID must fit
    // the chosen width.
    TSizedProvider(uint32_t id, const QString &text) : TItemIDProvider(id, nullptr, nullptr), m_value(T(id)), m_text(text)
    {
    }
    using TItemIDProvider::AsValue;
    using TItemIDProvider::GetText;
    // Points into this object, so the provider must outlive whoever reads the value. The width of
    // T decides how many digits the tree prints.
    IBlockValue *AsValue() override { return &m_value; }
    QString GetText(IBlockObject *) override { return m_text; }

private:
    THexNum<T> m_value;
    QString m_text;
};

// Each test gets a fresh project and a tree controller already in edit mode but without a context.
// The tree stays without a register until the test calls GiveRegister and then SetContext.
class ItemIDProviderTreeTest : public krtest::SeedProjectTest
{
protected:
    void SetUp() override
    {
        krtest::SeedProjectTest::SetUp();
        RegisterControlTypes();
        project = std::make_unique<Krd_ns::TKRProject>(nullptr, 2, nullptr);
        // A borrowed view of the project as its register; it dangles once TearDown resets the
        // project.
        reg = static_cast<TItemRegister *>(project.get());
        controller = std::make_unique<TCtrlItemIDProviderTree>(nullptr, nullptr);
        controller->Initialize();
        controller->SetEditMode(cmEdit);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the controller goes while the project whose register it may be
        // showing still exists, and the control types are unregistered only after both are gone.
        controller.reset();
        project.reset();
        UnregisterControlTypes();
        krtest::SeedProjectTest::TearDown();
    }
    // Only installs the callback; asked rises when the controller calls it. A null answer stands
    // for a context that has no register.
    void GiveRegister(IItemRegister *answer)
    {
        controller->SetOnGetItemRegister([this, answer](IBlockObject *, IItemRegister *&out) {
            ++asked;
            out = answer;
        });
    }
    IBlockObject *ProjectObject() { return dynamic_cast<IBlockObject *>(reg); }
    IBlockObject *fontsContext() { return project->GetGlobalData()->GetFonts()->GetBlockObject(); }
    // The rows by level: "<indent><column 0>|<column 1>".
    QStringList Rows()
    {
        QStringList rows;
        for (uint32_t i = 0; i < controller->GetObjectCount(nullptr, true, false); ++i) {
            IQuorEditObject *node = controller->GetObject(nullptr, i);
            // GetObjectPosition fills all three values, but only the level is used: level 1
            // indents by two spaces and level 2 by four, as in "    LABEL|TFT 1".
            uint32_t flat = 0, index = 0;
            int16_t level = 0;
            controller->GetObjectPosition(node, flat, index, level);
            rows << QString(level * 2, ' ') + controller->GetCellText(node, 0) + "|" +
                        controller->GetCellText(node, 1);
        }
        return rows;
    }

    std::unique_ptr<Krd_ns::TKRProject> project;
    TItemRegister *reg = nullptr;
    std::unique_ptr<TCtrlItemIDProviderTree> controller;
    int asked = 0;
};

} // namespace

TEST_F(ItemIDProviderTreeTest, WithoutARegisterTheTreeIsEmptyAndNotRegistered)
{
    TDispatchApp app;
    EXPECT_EQ(controller->GetControllerTypeID(), 0x01120002u);
    controller->SetContext(ProjectObject(), true, nullptr);
    EXPECT_EQ(controller->GetObjectCount(nullptr, true, false), 0u);
    GiveRegister(nullptr);
    // A context other than the first is needed, since setting the same one again would not ask for
    // the register.
    controller->SetContext(fontsContext(), true, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller->GetObjectCount(nullptr, true, false), 0u);
    // The loop accepts no request at all, but any that was sent must switch the registration off.
    for (const auto &request : app.requests) {
        EXPECT_EQ(request.id, 1074u);
        EXPECT_EQ(request.on, 0);
    }
}

TEST_F(ItemIDProviderTreeTest, DefinitionsProvidersAndTheirOwnersPropertiesInThreeLevels)
{
    TDispatchApp app;
    GiveRegister(reg);
    controller->SetContext(ProjectObject(), true, nullptr);
    ASSERT_EQ(app.requests.size(), 1u);
    EXPECT_EQ(app.requests[0].id, 1074u);
    EXPECT_EQ(app.requests[0].on, 1);
    EXPECT_EQ(app.requests[0].enable, 0);
    const QStringList rows = Rows();
    ASSERT_FALSE(rows.isEmpty());
    // Every top row is a schema, every provider row has its ID; the fonts' schema lists them.
    EXPECT_FALSE(rows[0].startsWith(' '));
    // Exactly two leading spaces pick a row of the second level, so a property row with the same
    // text cannot match.
    const int fontRow = int(rows.indexOf(QRegularExpression("^  TFT 1\\|0x[0-9A-F]+$")));
    // A failed search gives -1, and fontRow + 1 would then read the top row, so the test stops
    // here.
    ASSERT_GE(fontRow, 0) << rows.join('\n').toStdString();
    // The provider's owner lists its properties below it, among them its label.
    EXPECT_EQ(rows.value(fontRow + 1), "    LABEL|TFT 1") << rows.mid(fontRow, 12).join('\n').toStdString();
    EXPECT_TRUE(rows.mid(fontRow + 1, 10).contains("    TYPE|Arial"));
    for (const QString &row : rows) {
        // Third-level rows also start with two spaces, hence the second condition.
        if (row.startsWith("  ") && !row.startsWith("    ")) {
            EXPECT_TRUE(row.contains("|0x")) << row.toStdString();
            // Skips the three characters "|0x": a row ending in "|0x0012" leaves "0012", whose
            // four digits are two whole bytes.
            const QString id = row.mid(row.indexOf("|0x") + 3);
            EXPECT_EQ(id.size() % 2, 0) << row.toStdString();
        }
    }
}

TEST_F(ItemIDProviderTreeTest, TheSameContextAgainAsksNothing)
{
    GiveRegister(reg);
    controller->SetContext(ProjectObject(), true, nullptr);
    EXPECT_EQ(asked, 1);
    const uint32_t count = controller->GetObjectCount(nullptr, true, false);
    // The second argument differs from the first call, yet the unchanged context alone is enough
    // to skip the register query.
    controller->SetContext(ProjectObject(), false, nullptr);
    controller->SetContext(ProjectObject(), true, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controller->GetObjectCount(nullptr, true, false), count);
}

TEST_F(ItemIDProviderTreeTest, RegisterNoticesRebuildHibernateAndWake)
{
    TDispatchApp app;
    app.root = ProjectObject();
    GiveRegister(reg);
    controller->SetContext(ProjectObject(), true, nullptr);
    const uint32_t count = controller->GetObjectCount(nullptr, true, false);
    ASSERT_GT(count, 0u);
    // The message carries the notice's address, so one local object serves all the sends, with
    // only its Event changed in between.
    TItemRegisterNotice notice{reg, nullptr, 3};
    controller->GetHandle()->send(1074, quintptr(&notice), 0);
    EXPECT_EQ(controller->GetEditMode(), cmSleep);
    // A context change meanwhile asks for no register.
    controller->SetContext(fontsContext(), true, nullptr);
    EXPECT_EQ(asked, 1);
    notice.Event = 4;
    controller->GetHandle()->send(1074, quintptr(&notice), 0);
    EXPECT_EQ(controller->GetEditMode(), cmEdit);
    // The count is that of the project's tree again, although the context was set to the fonts
    // during the sleep.
    EXPECT_EQ(controller->GetObjectCount(nullptr, true, false), count);
    // Kind 2 rebuilds all levels; other kinds change nothing.
    const int before = int(Rows().size());
    notice.Event = 2;
    controller->GetHandle()->send(1074, quintptr(&notice), 0);
    EXPECT_EQ(int(Rows().size()), before);
    notice.Event = 9;
    controller->GetHandle()->send(1074, quintptr(&notice), 0);
    EXPECT_EQ(controller->GetEditMode(), cmEdit);
}

// No context is set: the cell texts come from the node's provider alone. The digits follow the
// value's width and not its size, so 0xAB in four bytes is padded to eight digits.
TEST_F(ItemIDProviderTreeTest, ProviderIDsShowTwoDigitsPerByte)
{
    TSizedProvider<quint16> two(18, "Two");
    TSizedProvider<quint8> one(5, "One");
    TSizedProvider<quint32> four(0xAB, "Four");
    const struct
    {
        IItemIDProvider *provider;
        const char *text;
    } cases[] = {{&two, "0x0012"}, {&one, "0x05"}, {&four, "0x000000AB"}};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.text);
        // The entry is declared before the node built from it, so it outlives the node in each
        // pass.
        TListObject entry(tc.provider, 1, QString());
        Quor_ctrls::TEcListObject node(entry);
        EXPECT_EQ(controller->GetCellText(&node, 1), tc.text);
        EXPECT_EQ(controller->GetCellText(&node, 0), tc.provider->GetText(nullptr));
        EXPECT_EQ(controller->GetCellText(&node, 2), "");
    }
}
