// The bit-field edit: its grid of cells, toggling by click, its limits and its scaled layout.
#include "TQuorBitFieldEdit.h"

#include "TQuorAppBase.h"

#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Draws as the real edit does and counts the finished frames, so that a test can tell when a new
// layout has been drawn.
class FrameCountingEdit : public TQuorBitFieldEdit
{
public:
    using TQuorBitFieldEdit::TQuorBitFieldEdit;
    // Stops the rendering before frames is destroyed, since DoRender still counts in it.
    ~FrameCountingEdit() override { StopRendering(); }
    void DoRender(Basecontrol::IQuorBaseControlRender* renderer) override
    {
        TQuorBitFieldEdit::DoRender(renderer);
        // Counted after the base has drawn, so whoever sees the new number also finds that frame's
        // cells in place.
        ++frames;
    }
    // Atomic because frames may be drawn on another thread while the test reads the count.
    std::atomic<int> frames{0};
};

class ScaledApp : public Quorapp::TQuorAppBase
{
public:
    double GetScaleFactor() override { return 1.5; }
};

class BitFieldEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(300, 200);
        // The form owns the edit and deletes it together with its other children.
        edit = new FrameCountingEdit(&form);
        edit->move(10, 10);
        form.show();
    }
    // Fills the edit as the property editor does: texts for bits 0, 1 and 5 of 8, two columns.
    void FillSparse()
    {
        edit->BeginUpdate();
        edit->ClearBitTexts();
        edit->SetDataBits(0);
        edit->SetBitText(0, QStringLiteral("Alpha"));
        edit->SetBitText(1, QStringLiteral("Bravo"));
        // An empty text counts as none: bit 3 gets no cell, just like bits 2, 4, 6 and 7, which
        // are not set at all.
        edit->SetBitText(3, QString());
        edit->SetBitText(5, QStringLiteral("Foxtrot"));
        edit->SetUsedBits(8);
        edit->SetColumns(2);
        edit->EndUpdate();
    }
    // The cells of the last frame, once frames have stopped coming: a resize during the set-up
    // may draw an earlier layout first.
    std::vector<TQuorActionDef> Cells(size_t expected)
    {
        // The result of the wait is not used. After a timeout the list simply has another length,
        // which the callers check for.
        pumpUntil([&] { return edit->ActionMgr().Count() == expected; });
        // A round that sees no new frame ends the wait. The limit of 50 rounds keeps an edit that
        // never stops drawing from hanging the test.
        for (int i = 0; i < 50; ++i) {
            const int frames = edit->frames.load();
            pumpFor(60);
            if (edit->frames.load() == frames)
                break;
        }
        return edit->ActionMgr().Actions();
    }
    QWidget form;
    FrameCountingEdit* edit = nullptr;
};

} // namespace

TEST_F(BitFieldEdit, OnlyBitsWithATextHaveACellLaidOutInRows)
{
    FillSparse();
    const std::vector<TQuorActionDef> cells = Cells(3);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].Id, 0u);
    EXPECT_EQ(cells[1].Id, 1u);
    EXPECT_EQ(cells[2].Id, 5u);
    // Bits 0 and 1 share the first row; bit 5 starts the second in column 0.
    EXPECT_EQ(cells[0].Area.top(), 3);
    EXPECT_EQ(cells[0].Area.left(), 3);
    EXPECT_EQ(cells[1].Area.top(), 3);
    EXPECT_EQ(cells[1].Area.left(), cells[0].Area.right() + edit->InnerMargin());
    // Places follow the running number of the cells, not the bit number. Bit 5 is cell 2, and with
    // two columns that is row 1, column 0; counted by its bit number it would be in column 1.
    EXPECT_EQ(cells[2].Area.left(), 3);
    EXPECT_EQ(cells[2].Area.top(), 3 + edit->InnerMargin() + edit->BoxSize());
    for (const TQuorActionDef& cell : cells) {
        EXPECT_EQ(cell.Kind, TQuorBitFieldEdit::kBitCellKind);
        EXPECT_EQ(cell.Area.height(), edit->BoxSize() + 1); // top to top + box, both edges inside
    }
    // The control fits two rows of boxes.
    EXPECT_EQ(edit->height(), 2 * edit->BoxSize() + edit->InnerMargin() + 6);
}

TEST_F(BitFieldEdit, AReleaseInACellTogglesItsBitOnce)
{
    FillSparse();
    const std::vector<TQuorActionDef> cells = Cells(3);
    ASSERT_EQ(cells.size(), 3u);
    std::vector<uint32_t> toggled;
    edit->OnBitToggled = [&](TQuorBitFieldEdit* sender, uint32_t bit) {
        EXPECT_EQ(sender, edit);
        toggled.push_back(bit);
    };
    // On the label, well right of the box.
    QTest::mouseClick(edit, Qt::LeftButton, {},
                      QPoint(cells[2].Area.right() - 2, cells[2].Area.center().y()));
    // Bit 5 alone is 1 << 5, which is 0x20.
    EXPECT_EQ(edit->GetDataBits(), 0x20u);
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0], 5u);
    // After a toggle Text() gives the label of the bit that was clicked.
    EXPECT_EQ(edit->Text(), QStringLiteral("Foxtrot"));
    // Any button; a second release clears it again.
    QTest::mouseClick(edit, Qt::RightButton, {}, cells[2].Area.center());
    EXPECT_EQ(edit->GetDataBits(), 0u);
    // Outside every cell: nothing.
    QTest::mouseClick(edit, Qt::LeftButton, {},
                      QPoint(cells[1].Area.right() + 5, cells[2].Area.center().y()));
    EXPECT_EQ(toggled.size(), 2u);
}

TEST_F(BitFieldEdit, UsedBitsOutsideOneToSixtyFourAreIgnored)
{
    // Starts from 8, so that an ignored value can be told from a clamped one: 65 must not become
    // 64, nor 0 become 1.
    edit->SetUsedBits(8);
    edit->SetUsedBits(65);
    EXPECT_EQ(edit->GetUsedBits(), 8u);
    edit->SetUsedBits(0);
    EXPECT_EQ(edit->GetUsedBits(), 8u);
    edit->SetUsedBits(64);
    EXPECT_EQ(edit->GetUsedBits(), 64u);
}

TEST_F(BitFieldEdit, EndUpdateAloneSizesAndRepaints)
{
    edit->hide();
    edit->SetUsedBits(2);
    edit->SetBitText(0, QStringLiteral("Alpha"));
    const QSize content = edit->size();
    ASSERT_GT(content.width(), 0);
    edit->resize(5, 5); // hidden: no resize handling follows
    edit->show();
    const int frames = edit->frames.load();
    // Called without a BeginUpdate before it, and it still has to restore the content size and ask
    // for a frame.
    edit->EndUpdate();
    EXPECT_EQ(edit->size(), content);
    EXPECT_TRUE(pumpUntil([&] { return edit->frames.load() > frames; }));
}

TEST_F(BitFieldEdit, NoColumnsLayOutAndDrawNothing)
{
    FillSparse();
    // Makes sure there are cells first, so that the empty list below is a real change.
    ASSERT_EQ(Cells(3).size(), 3u);
    const QSize before = edit->size();
    edit->SetColumns(0);
    // Bit 6 is below the 8 used bits, so with columns this text would add a fourth cell and could
    // change the size.
    edit->SetBitText(6, QStringLiteral("Golf"));
    edit->DoRepaint();
    EXPECT_TRUE(Cells(0).empty());
    EXPECT_EQ(edit->size(), before);
}

TEST_F(BitFieldEdit, NameTextsAndTheSixtyFourBits)
{
    EXPECT_EQ(edit->GetControlName(), QStringLiteral("QUORBITFLDEDT"));
    EXPECT_EQ(edit->GetBitText(64), QStringLiteral("(unknown)"));
    EXPECT_EQ(edit->GetBitText(63), QString());
    edit->SetBitText(64, QStringLiteral("never"));
    EXPECT_EQ(edit->GetBitText(64), QStringLiteral("(unknown)"));
    // The highest bit, 1 << 63. It has no text, and yet it can be toggled.
    edit->ToggleBit(63);
    EXPECT_EQ(edit->GetDataBits(), 0x8000000000000000ull);
    // Bits run from 0 to 63. Shifting a 64-bit value by 64 is undefined in C++ and often hits bit
    // 0, so the call must leave the value alone.
    edit->ToggleBit(64);
    EXPECT_EQ(edit->GetDataBits(), 0x8000000000000000ull);
}

TEST(BitFieldEditScale, AScaleOfOneAndAHalfGivesABoxOfTwentyAndAGapOfEight)
{
    // Declared before the edit, so the scale applies when the edit measures itself, and the
    // application outlives it.
    ScaledApp app;
    TQuorBitFieldEdit edit;
    edit.SetUsedBits(4);
    EXPECT_EQ(edit.BoxSize(), 20);
    EXPECT_EQ(edit.TextGap(), 8);
    // The setter takes the unscaled margin and the getter returns the scaled one: 4 * 1.5 = 6.
    edit.SetInnerMargin(4);
    EXPECT_EQ(edit.InnerMargin(), 6);
}
