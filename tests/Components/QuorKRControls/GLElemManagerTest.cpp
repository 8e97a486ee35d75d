// The element manager on a renderer of the program's TFT library, whose factory calls are counted,
// with an injected clock.
#include "TGLElemInfo.h"
#include "TQuorKRGLElemManager.h"

#include "TFTLibrarySupport.h"
#include "TestSupport.h"

#include <string>

using namespace Quorkrgl;

namespace {

// The library's factory, noting which operation made each element; or one that makes none.
class CountingFactory final : public ITFTElemFactory
{
public:
    // The wrapped factory is borrowed, not owned, so it must outlive this object.
    explicit CountingFactory(ITFTElemFactory* real) : m_real(real) {}
// Stringizing the operation's name gives the exact text the tests compare with, such as
// "CreateRect". The call is noted before makeNone is looked at, so a refused creation still
// appears in the list.
#define QUOR_COUNTED(op)                                                                                             \
    ITFTElem* op(ITFTElem* parent) override                                                                          \
    {                                                                                                                \
        calls.push_back(#op);                                                                                        \
        return makeNone ? nullptr : m_real->op(parent);                                                              \
    }
    QUOR_COUNTED(CreateRect)
    QUOR_COUNTED(CreatePicture)
    QUOR_COUNTED(CreateText)
    QUOR_COUNTED(CreateButton)
    QUOR_COUNTED(CreateLabel)
    QUOR_COUNTED(CreateMeter)
    QUOR_COUNTED(CreateMeter51)
    QUOR_COUNTED(CreateLoudnessMeter)
    QUOR_COUNTED(CreateFader)
    QUOR_COUNTED(CreateClock)
    QUOR_COUNTED(CreateFilterGraph)
    QUOR_COUNTED(CreateDynGraph)
    QUOR_COUNTED(CreateAux)
    QUOR_COUNTED(CreateButtonList)
    QUOR_COUNTED(CreateDisplayButton)
    QUOR_COUNTED(CreateCompressor)
    QUOR_COUNTED(CreateParamDisplay)
    QUOR_COUNTED(CreateSlider)
    QUOR_COUNTED(CreateEncoder)
    QUOR_COUNTED(CreateUpDown)
#undef QUOR_COUNTED

    std::vector<std::string> calls;
    // When set, every operation answers null without reaching the library, so no element exists
    // that would need releasing.
    bool makeNone = false;

private:
    ITFTElemFactory* m_real;
};

// The library's renderer with the counting factory in front of its own.
class CountingRenderer final : public ITFTOffScreen
{
public:
    // The renderer is dereferenced here to fetch its factory, so it must not be null; SetUp
    // asserts that before it constructs the wrapper.
    explicit CountingRenderer(ITFTOffScreen* real) : factory(real->GetElemFactory()), m_real(real) {}
    void SetSize(int w, int h) override { m_real->SetSize(w, h); }
    void SetCoordinateRange(int a, int b, int c, int d) override { m_real->SetCoordinateRange(a, b, c, d); }
    void SetScale(float x, float y) override { m_real->SetScale(x, y); }
    int RenderTo(void* pixels, uint32_t& value) override { return m_real->RenderTo(pixels, value); }
    ITFTElem* GetRootElem() override { return m_real->GetRootElem(); }
    // The one override that does not forward. Whoever asks this renderer for a factory gets the
    // counting one, while the elements themselves are still made by the library and live in the
    // real renderer. The pointer is to a member and ends with this object.
    ITFTElemFactory* GetElemFactory() override { return &factory; }
    void SetPaletteColor(uint32_t argb, int index) override { m_real->SetPaletteColor(argb, index); }
    void EndPalette() override { m_real->EndPalette(); }
    const char16_t* GetDescription() override { return m_real->GetDescription(); }

    CountingFactory factory;

private:
    ITFTOffScreen* m_real;
};

// Gives each test its own small off-screen renderer, the counting wrapper around it and a manager
// that sees only the wrapper. Tests that need an element without the manager knowing go to the
// real renderer directly.
class GLElemManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, so it has to cope
        // with a null renderer and empty pointers.
        ASSERT_NE(tft.Create, nullptr);
        real = tft.Create(100, 100, 0);
        ASSERT_NE(real, nullptr);
        renderer = std::make_unique<CountingRenderer>(real);
        // The lambda reads the member at each call, so a test moves the manager's time simply by
        // adding to it.
        manager = std::make_unique<TQuorKRGLElemManager>(renderer.get(), [this] { return now; });
    }
    void TearDown() override
    {
        // The order goes from user to used: the manager holds a raw pointer to the wrapper, and
        // the wrapper one to the library's renderer. Destroying the real renderer first would
        // leave the manager working on freed elements.
        manager.reset();
        renderer.reset();
        if (real)
            tft.Destroy(real);
    }

    TFTLibrary tft;
    // Owned by the fixture and given back through the library's own Destroy. A test that destroys
    // it early must set it to null.
    ITFTOffScreen* real = nullptr;
    std::unique_ptr<CountingRenderer> renderer;
    std::unique_ptr<TQuorKRGLElemManager> manager;
    // Milliseconds. The clock stands still until a test advances it, which makes the start times
    // of fades exact.
    uint32_t now = 50000;
};

} // namespace

TEST(GLElemIDs, AreMajorTimesSixteenPlusMinorWithTheViewRootAt0x10000)
{
    EXPECT_EQ(kGLViewRootID, 0x10000u);
    // 4099 is 0x1003; times sixteen that is 0x10030, and the minor number fills the lowest hex
    // digit.
    EXPECT_EQ(GLElemID(4099, 0), 0x10030u);
    EXPECT_EQ(GLElemID(0x1234, 9), 0x12349u);
    EXPECT_EQ(GLElemMajor(0x12349), 0x1234u);
    EXPECT_EQ(GLElemMinor(0x12349), 9u);
}

TEST_F(GLElemManager, CreatingAnIdTwiceAnswersOneRecordWithOneElement)
{
    CapturedLog log;
    TGLElemInfo* first = manager->CreateElem(kGLViewRootID, nullptr, kGLKindRect);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetElem(), nullptr);
    // A different kind is passed on purpose: had a second element been made, CreateText would
    // follow CreateRect in the list of calls.
    EXPECT_EQ(manager->CreateElem(kGLViewRootID, nullptr, kGLKindText), first) << "kind and parent are ignored";
    EXPECT_EQ(renderer->factory.calls, (std::vector<std::string>{"CreateRect"}));
    EXPECT_EQ(manager->FindElem(kGLViewRootID), first);
    EXPECT_EQ(manager->Count(), 1);
    // The log shows the major number in hex: 0x10000 without its last digit is 0x1000, and the
    // minor is 0.
    EXPECT_EQ(log.count(QStringLiteral("GLRender: Added elem 1000/0 (")), 1) << log.dump();
}

TEST_F(GLElemManager, EachKindIsMadeByItsFactoryOperation)
{
    const struct
    {
        int kind;
        const char* operation;
    } rows[] = {
        {1000, "CreateRect"},         {27, "CreatePicture"},    {1001, "CreateText"},
        {2, "CreateButton"},          {1, "CreateLabel"},       {4, "CreateMeter"},
        {23, "CreateMeter51"},        {22, "CreateLoudnessMeter"}, {25, "CreateFader"},
        {3, "CreateClock"},           {8, "CreateFilterGraph"}, {9, "CreateDynGraph"},
        {12, "CreateAux"},            {24, "CreateButtonList"}, {21, "CreateDisplayButton"},
        {13, "CreateCompressor"},     {10, "CreateParamDisplay"}, {16, "CreateParamDisplay"},
        {26, "CreateSlider"},         {17, "CreateEncoder"},    {14, "CreateUpDown"},
        // Kinds without an operation of their own are made as labels.
        {0, "CreateLabel"},           {6, "CreateLabel"},       {15, "CreateLabel"},
        {40, "CreateLabel"},
    };
    // Each row needs an unused id. With a taken one the manager would answer the existing record
    // and no factory call would be noted.
    uint32_t id = 0x100;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // Emptied per row, so the comparison below also proves that exactly one operation was
        // called.
        renderer->factory.calls.clear();
        ASSERT_NE(manager->CreateElem(id++, nullptr, row.kind), nullptr);
        EXPECT_EQ(renderer->factory.calls, (std::vector<std::string>{row.operation}));
    }
}

TEST_F(GLElemManager, DeletingAParentRemovesItsDescendantsThroughTheirDestroySignals)
{
    // The tree built here is root, area, control and a part of the control, each the parent of the
    // next, with one more element beside the view root. Deleting the area must take the two levels
    // below it and leave the other two records.
    TGLElemInfo* root = manager->CreateElem(kGLViewRootID, nullptr, kGLKindRect);
    ASSERT_NE(root, nullptr);
    TGLElemInfo* area = manager->CreateElem(GLElemID(4097, 0), root->GetElem(), kGLKindRect);
    ASSERT_NE(area, nullptr);
    TGLElemInfo* control = manager->CreateElem(GLElemID(0x42, 0), area->GetElem(), 2);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(manager->CreateElem(GLElemID(0x42, 6), control->GetElem(), kGLKindRect), nullptr);
    // Made without a parent: under the renderer's own root, not the view's.
    ASSERT_NE(manager->CreateElem(GLElemID(0x43, 0), nullptr, kGLKindRect), nullptr);
    // Listens on the elements themselves, so it shows that the library destroyed them, parent
    // before child, and not merely that the manager forgot their ids.
    DestroyRecorder recorder;
    recorder.Listen(area->GetElem(), "area");
    recorder.Listen(control->GetElem(), "control");

    CapturedLog log;
    manager->DeleteElem(GLElemID(4097, 0));
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"area", "control"}));
    for (uint32_t id : {GLElemID(4097, 0), GLElemID(0x42, 0), GLElemID(0x42, 6)})
        EXPECT_EQ(manager->FindElem(id), nullptr) << std::hex << id;
    // Five records less the area, the control and its part leaves the view root and 0x43.
    EXPECT_EQ(manager->Count(), 2);
    // The children's slots were inside their own calls: they wait, and go with the next creation.
    EXPECT_EQ(manager->QueuedSlots(), 2);
    manager->CreateElem(GLElemID(0x44, 0), nullptr, kGLKindRect);
    EXPECT_EQ(manager->QueuedSlots(), 0);
    EXPECT_EQ(log.count(QStringLiteral("GLElemMngrr: destroy Slot(")), 2) << log.dump();

    // Clear removes what hangs under the view root, including the root itself. Of the three
    // records present, 0x43 and 0x44 remain.
    manager->Clear();
    EXPECT_EQ(manager->FindElem(kGLViewRootID), nullptr);
    EXPECT_NE(manager->FindElem(GLElemID(0x43, 0)), nullptr) << "outside the view root";
    manager->Clear(); // nothing left to clear
    manager->DeleteElem(0x9999); // unknown
    EXPECT_EQ(manager->Count(), 2);
}

TEST_F(GLElemManager, ASecondRecordForATakenIdIsReportedAndNotStored)
{
    TGLElemInfo* first = manager->CreateElem(0x50, nullptr, kGLKindRect);
    ASSERT_NE(first, nullptr);
    // Made by the library's own factory, past the manager, so that no record belongs to it yet.
    ITFTElem* other = real->GetElemFactory()->CreateRect(real->GetRootElem());
    CapturedLog log;
    // The constructor registers the record with the manager itself, which is why the message
    // appears before the test calls InsertElem.
    auto* second = new TGLElemInfo(manager.get(), 0x50, other);
    EXPECT_TRUE(log.has(QStringLiteral("GLElemMngr::InsertElem -> STILL in list, ElemID: 0x00000050"))) << log.dump();
    EXPECT_EQ(manager->FindElem(0x50), first);
    // For a taken id the answer is the record already stored, which tells the caller that its own
    // was not accepted.
    EXPECT_EQ(manager->InsertElem(0x50, second), first);
    delete second; // the rejected record stays its maker's, and releases its element
    // Deleting the rejected record must not remove the entry under its id, since that entry
    // belongs to the first one.
    EXPECT_EQ(manager->FindElem(0x50), first);
}

TEST_F(GLElemManager, WithoutAnElementOfTheLibraryNoRecordIsKept)
{
    renderer->factory.makeNone = true;
    EXPECT_EQ(manager->CreateElem(0x60, nullptr, kGLKindRect), nullptr);
    EXPECT_EQ(manager->FindElem(0x60), nullptr);
    EXPECT_EQ(manager->Count(), 0);

    // A manager without a renderer has no factory to ask, and creation must answer null instead of
    // dereferencing it.
    TQuorKRGLElemManager noRenderer(nullptr);
    EXPECT_EQ(noRenderer.CreateElem(0x60, nullptr, kGLKindRect), nullptr);
}

TEST_F(GLElemManager, ItsEndDestroysEveryRecordInsideAndOutsideTheViewRoot)
{
    TGLElemInfo* root = manager->CreateElem(kGLViewRootID, nullptr, kGLKindRect);
    TGLElemInfo* inside = manager->CreateElem(0x70, root->GetElem(), kGLKindRect);
    TGLElemInfo* outside = manager->CreateElem(0x80, nullptr, kGLKindRect);
    ASSERT_TRUE(root && inside && outside);
    DestroyRecorder recorder;
    recorder.Listen(inside->GetElem(), "inside");
    recorder.Listen(outside->GetElem(), "outside");
    // Ended while the renderer still lives, so the destroy signals come from the manager's own
    // cleanup, first for the view root's tree and then for what lies outside it.
    manager.reset();
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"inside", "outside"}));
    // The renderer's end would call a slot the manager left connected.
    tft.Destroy(real);
    // Keeps TearDown from destroying the renderer a second time.
    real = nullptr;
}

TEST_F(GLElemManager, AnElementTheLibraryDestroysTakesItsRecord)
{
    TGLElemInfo* record = manager->CreateElem(0x90, nullptr, kGLKindRect);
    ASSERT_NE(record, nullptr);
    // The removal starts from the library's side here. Afterwards only the id is used, because the
    // record pointer can no longer be relied on.
    record->GetElem()->Release();
    EXPECT_EQ(manager->FindElem(0x90), nullptr);
}

// Fades, at the injected clock: flags before and after, and the marks' fades they start.
TEST_F(GLElemManager, SettingAndClearingTheSelectionFadesTheMarks)
{
    struct Row
    {
        const char* what;
        uint32_t before;
        uint32_t after;
        // The flags read back, which can differ from those set: newly setting 0x2 also raises
        // 0x80, giving 0x82. When 0x2 was already set, as in the third row, 0x80 is not raised
        // again.
        uint32_t stored;
        // The first pair holds for fades 0 and 2, the second for fade 1. The top byte is the
        // alpha, so the marks appear or vanish while their colour stays.
        uint32_t from0, to0, from1, to1;
        uint32_t delay, duration;
    };
    const Row rows[] = {
        {"selected", 0x0, 0x2, 0x82, 0x000000FF, 0x800000FF, 0x00FFFFFF, 0xFFFFFFFF, 0, 150},
        {"moved", 0x0, 0x80, 0x80, 0x000000FF, 0x800000FF, 0x00FFFFFF, 0xFFFFFFFF, 0, 150},
        {"move ends, still selected", 0x82, 0x2, 0x2, 0x800000FF, 0x000000FF, 0xFFFFFFFF, 0x00FFFFFF, 4000, 2500},
        {"deselected", 0x82, 0x0, 0x0, 0x800000FF, 0x000000FF, 0xFFFFFFFF, 0x00FFFFFF, 0, 150},
    };
    uint32_t id = 0x200;
    // A new record for every row keeps flags and fades of one case out of the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TGLElemInfo* info = manager->CreateElem(id++, nullptr, kGLKindRect);
        ASSERT_NE(info, nullptr);
        info->SetFlags(row.before);
        // The longest fade in the table ends 4000 + 2500 = 6500 ms after it is set, so 10000 is
        // enough for every row.
        now += 10000; // the earlier fades are long over
        info->SetFlags(row.after);
        EXPECT_EQ(info->GetFlags(), row.stored);
        for (int fade : {0, 2}) {
            EXPECT_EQ(info->Fade(fade).From, row.from0);
            EXPECT_EQ(info->Fade(fade).To, row.to0);
        }
        EXPECT_EQ(info->Fade(1).From, row.from1);
        EXPECT_EQ(info->Fade(1).To, row.to1);
        // For the third row the clock stands at 80000, so the fade starts at 84000 and runs until
        // 86500.
        EXPECT_EQ(info->Fade(0).Start, now + row.delay);
        EXPECT_EQ(info->Fade(0).Duration, row.duration);
    }
}

TEST_F(GLElemManager, AFadeAnswersItsFromValueBeforeItsStartBlendsWhileItRunsAndItsToValueAfter)
{
    TGLElemInfo* info = manager->CreateElem(0x300, nullptr, kGLKindRect);
    ASSERT_NE(info, nullptr);
    info->SetFlags(0x82);
    // Longer than the 150 ms fade-in started above, so the fade-out begins from the full value.
    now += 1000;
    info->SetFlags(0x02); // fades out 4000 ms from now, over 2500 ms
    const uint32_t start = now + 4000;

    // Reading a fade that is not over marks the manager as changed, a sign that the picture must
    // be drawn again. The mark is cleared before each reading so that each one is judged alone.
    manager->ResetChanged();
    EXPECT_EQ(info->GetFadeValue(0, start - 1), 0x800000FFu) << "waiting";
    EXPECT_TRUE(manager->IsChanged());

    manager->ResetChanged();
    // Half way: the alpha byte half way from 0x80 to 0, the low byte the to-value's.
    EXPECT_EQ(info->GetFadeValue(0, start + 1250), 0x400000FFu);
    // Half of 0xFF is 127.5, and the expected alpha is 0x80, not 0x7F.
    EXPECT_EQ(info->GetFadeValue(1, start + 1250), 0x80FFFFFFu);
    EXPECT_TRUE(manager->IsChanged());

    manager->ResetChanged();
    // The end is inclusive: at exactly start plus duration the fade already counts as over.
    EXPECT_EQ(info->GetFadeValue(0, start + 2500), 0x000000FFu);
    EXPECT_FALSE(manager->IsChanged()) << "over: the picture is final";

    // Index 5 is outside the five fades; a fade without duration is its to-value at once.
    info->SetFade(5, 1, 2, 0, 100);
    // The last valid fade must be untouched; the 100 would show here if the index were clamped
    // instead of refused.
    EXPECT_EQ(info->Fade(4).Duration, 0u);
    info->SetFade(4, 0x11111111, 0x22222222, 0, 0);
    EXPECT_EQ(info->GetFadeValue(4, now), 0x22222222u);
    EXPECT_FALSE(manager->IsChanged());
}
