// The "Audio Configuration" printout of the start's device, printed to a PDF as a user prints it:
// the text boxes that poppler's pdftotext reports stay inside their columns, so that no two
// columns' texts run into each other, headers and values alike ("Original Lab|Label" before).
#include "PdfPages.h"
#include "WizardHostFixture.h"

#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorPdfPrintTarget.h"

#include "IOChannel.h"
#include "IOUnit.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <stdexcept>

namespace {

using pdfpages::TWord;
using pdfpages::WordsOf;

const TPrintoutDef& Leaf(const char16_t* caption)
{
    for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            if (QString::fromUtf16(leaf.Caption) == QString::fromUtf16(caption))
                return leaf;
    throw std::logic_error("no such printout");
}

class AudioPrintoutColumns : public WizardHostFixture
{
};

} // namespace

TEST_F(AudioPrintoutColumns, NoTwoColumnsTextsOverlapInThePrintedPDF)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "needs pdftotext (poppler-utils, installed by scripts/setup)";
    // Labels as long as a label may be, so that the cells are full.
    int labelled = 0;
    for (Krd_ns::IIOUnit* unit : device->GetIOUnits()) {
        auto* own = dynamic_cast<Krd_ns::TIOUnit*>(unit);
        Bo_ns::TObjectsList channels;
        if (own)
            own->ListPortSignals(Krd_ns::TUnitItemIdent(), 0xC0000001u, &channels);
        for (const Bo_ns::TListObject& entry : channels)
            if (auto* channel = dynamic_cast<Krd_ns::TIOChannel*>(entry.GetObject<Krd_ns::IKRChannel>());
                channel && labelled < 6 && channel->GetLabelValue()->SetText(QStringLiteral("Studio Microphon")))
                ++labelled;
    }
    ASSERT_GT(labelled, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQuorPdfPrintTarget printer(dir.path());
    TPrintout printout(&printer, form->GetKR5App()->GetActiveProject(), {device->AsKRO()->AsBO()},
                       {&Leaf(u"Audio Configuration")});
    printout.Print();
    const QString pdf = printer.FilePath();
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    QString failure;
    const auto pages = WordsOf(pdf, failure);
    ASSERT_FALSE(pages.empty()) << failure.toStdString();

    bool header = false;
    int words = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<TWord>& page = pages[p];
        words += int(page.size());
        for (const TWord& w : page)
            header |= w.Text == QStringLiteral("Adjust");
        // Nothing is cut short to fit ("Original L…", "6dBu=-12dBFS…" before).
        EXPECT_TRUE(pdfpages::CutWords(page).isEmpty()) << qPrintable(pdfpages::CutWords(page).join(u' '));
        // Two words of one line whose boxes meet are texts of two cells running into each other.
        for (size_t i = 0; i < page.size(); ++i)
            for (size_t j = i + 1; j < page.size(); ++j) {
                const TWord& a = page[i];
                const TWord& b = page[j];
                // One line: the same baseline (the boxes of neighbouring rows overlap a little).
                const bool sameLine = std::abs(a.Bottom - b.Bottom) < 1.0;
                const bool meet = a.Left < b.Right - 0.5 && b.Left < a.Right - 0.5;
                EXPECT_FALSE(sameLine && meet)
                    << "page " << p + 1 << ": \"" << a.Text.toStdString() << "\" [" << a.Left << ", " << a.Right
                    << "] and \"" << b.Text.toStdString() << "\" [" << b.Left << ", " << b.Right << "]";
            }
    }
    EXPECT_TRUE(header) << "the column header \"Level Adjust\" is printed";
    EXPECT_GT(words, 20);
}
