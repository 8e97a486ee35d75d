// Every printout of the start project's device, printed to PDF as the user prints it and read
// back with poppler's tools: no two words run into each other and none is cut short; the title
// block names the device by its name, shows no unknown editor and no unset location; the frame
// is drawn alike on every page; the pin-outs fill the page; the key caps carry their labels. The
// pages stay beside the test (printout-<name>-<page>.png) to be looked at.
#include "PdfPages.h"
#include "WizardHostFixture.h"

#include "IKey.h"
#include "IOUnit.h"
#include "KRProject.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorPdfPrintTarget.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

namespace {

using pdfpages::TPage;

QString FileStem(const QString& caption)
{
    QString stem = caption.toLower();
    for (QChar& c : stem)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    return QStringLiteral("printout-") + stem;
}

// The ink of a column of the picture between two rows: how dark a vertical line is there.
qint64 ColumnInk(const QImage& page, int x, int top, int bottom)
{
    const QImage image = page.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = top; y < bottom; ++y)
        ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

class PrintoutPages : public WizardHostFixture
{
protected:
    void SetUp() override
    {
        WizardHostFixture::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "needs pdftotext and pdftoppm (poppler-utils, installed by scripts/setup)";
        ASSERT_TRUE(dir.isValid());
    }
    // The printout of the caption for the device into a file of its own; its words and pages.
    struct TPrinted
    {
        QStringList Files;
        std::vector<TPage> Words;
        std::vector<QImage> Pages;
    };
    TPrinted Print(const TPrintoutDef& definition)
    {
        TPrinted printed;
        const QString caption = QString::fromUtf16(definition.Caption);
        const QString folder = dir.filePath(FileStem(caption));
        TQuorPdfPrintTarget printer(folder);
        TPrintout(&printer, form->GetKR5App()->GetActiveProject(), {device->AsKRO()->AsBO()}, {&definition}).Print();
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
            const QString pdf = QDir(folder).filePath(file);
            printed.Files << file;
            QString failure;
            const std::vector<TPage> words = pdfpages::WordsOf(pdf, failure);
            EXPECT_FALSE(words.empty()) << file.toStdString() << ": " << failure.toStdString();
            printed.Words.insert(printed.Words.end(), words.begin(), words.end());
            for (const QImage& page : pdfpages::Render(pdf, QDir(folder).filePath(QStringLiteral("page%1").arg(printed.Files.size()))))
                printed.Pages.push_back(page);
        }
        for (size_t p = 0; p < printed.Pages.size(); ++p)
            printed.Pages[p].save(QStringLiteral("%1-%2.png").arg(FileStem(caption)).arg(p + 1));
        return printed;
    }
    static const TPrintoutDef& Leaf(int kind)
    {
        for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
            for (const TPrintoutDef& leaf : group.ChildList())
                if (leaf.Kind == kind)
                    return leaf;
        return TPrintoutDef::TestPage();
    }
    // The fader modules' keys as the console editor labels them (the strips of a type share
    // their keys through the mixer's default unit).
    void LabelKeys()
    {
        int labelled = 0;
        for (Krd_ns::IIOUnit* unit : device->GetIOUnits()) {
            auto* module = dynamic_cast<Krd_ns::TIOUnit*>(unit);
            if (!module || unit->GetPartClassCode() != 1 || module->IsMetaUnit())
                continue;
            const char* labels[] = {"TALK", "CUT"};
            for (quint32 position = 1; position <= 2; ++position)
                if (Krd_ns::IKey* key = module->GetOrAddKey(position, 0)) {
                    key->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("Label"),
                                                                 QLatin1StringView(labels[position - 1]));
                    ++labelled;
                }
        }
        ASSERT_GT(labelled, 0);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintoutPages, EveryPrintoutIsReadableAndNamesTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(LabelKeys());
    // The project as a user without a display name left it, the device named by the user.
    form->GetKR5App()->GetActiveProject()->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("LastEditor"),
                                                                                    QStringLiteral("(unknown)"));
    const QString name = device->AsKRO()->AsEditObject()->GetName();
    ASSERT_FALSE(name.isEmpty());
    const struct
    {
        int kind;
        const char* words; // words every such printout shows, space separated
        bool framed;
    } cases[] = {
        {TPrintoutDef::pkNetwork, "Port Connected Unit Location", true},
        {TPrintoutDef::pkAudio, "# Original Label Format Level Adjust SRC Dither Mode Mute Source", true},
        {TPrintoutDef::pkGPIO, "# Original Label Source", true},
        {TPrintoutDef::pkPins, "pin description", true},
        {TPrintoutDef::pkConsoleLayouts, "Layout", true},
        {TPrintoutDef::pkModuleLayouts, "Modul", true},
        {TPrintoutDef::pkKeyLabels, "TALK CUT", false},
    };
    for (const auto& c : cases) {
        const TPrintoutDef& definition = Leaf(c.kind);
        const QString caption = QString::fromUtf16(definition.Caption);
        SCOPED_TRACE(caption.toStdString());
        const TPrinted printed = Print(definition);
        ASSERT_FALSE(printed.Files.isEmpty()) << "no PDF";
        ASSERT_EQ(printed.Words.size(), printed.Pages.size());
        QStringList all;
        for (size_t p = 0; p < printed.Words.size(); ++p) {
            const TPage& page = printed.Words[p];
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const QStringList texts = pdfpages::Texts(page);
            all << texts;
            EXPECT_TRUE(pdfpages::Collisions(page).isEmpty()) << qPrintable(pdfpages::Collisions(page).join(u'\n'));
            EXPECT_TRUE(pdfpages::CutWords(page).isEmpty()) << qPrintable(pdfpages::CutWords(page).join(u' '));
            EXPECT_FALSE(texts.contains(QStringLiteral("(unknown)")));
            EXPECT_TRUE(texts.filter(QStringLiteral("0x00000000")).isEmpty());
            EXPECT_FALSE(texts.contains(QStringLiteral("DEVICE")));
            if (c.framed) {
                EXPECT_TRUE(texts.contains(name)) << qPrintable(texts.join(u' '));
                EXPECT_TRUE(texts.contains(QStringLiteral("Name:")));
            }
        }
        for (const QString& word : QString::fromLatin1(c.words).split(u' '))
            EXPECT_TRUE(all.contains(word)) << word.toStdString() << " in " << qPrintable(all.join(u' '));
        // The frame is drawn alike on every page: its left edge as dark on each.
        if (c.framed && printed.Pages.size() > 1) {
            // The frame's left edge is the darkest column of the left fifth of the first page,
            // between a quarter and half of its height (nothing else is printed there).
            const QImage& first = printed.Pages.front();
            int edge = 0;
            for (int x = 1; x < first.width() / 5; ++x)
                if (ColumnInk(first, x, first.height() / 4, first.height() / 2) >
                    ColumnInk(first, edge, first.height() / 4, first.height() / 2))
                    edge = x;
            const auto darkest = [&](const QImage& page) {
                qint64 best = 0;
                for (int x = std::max(0, edge - 2); x <= edge + 2; ++x)
                    best = std::max(best, ColumnInk(page, x, page.height() / 4, page.height() / 2));
                return best;
            };
            const qint64 reference = darkest(first);
            EXPECT_GT(reference, 0);
            for (size_t p = 1; p < printed.Pages.size(); ++p)
                EXPECT_NEAR(double(darkest(printed.Pages[p])), double(reference), reference * 0.2) << "page " << p + 1;
        }
    }
}

// The pin-out of an I/O box fills the frame: its title is printed at a size a person reads, and
// its texts stand in the page's width, not in a box of a few centimetres.
TEST_F(PrintoutPages, ThePinOutsAreFittedToThePage)
{
    const TPrinted printed = Print(Leaf(TPrintoutDef::pkPins));
    ASSERT_GE(printed.Words.size(), 1u);
    for (size_t p = 0; p < printed.Words.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        double left = 1e9;
        double right = 0;
        double titleHeight = 0;
        for (const pdfpages::TWord& w : printed.Words[p]) {
            if (w.Text == QStringLiteral("pin")) // "Multi-IO 16 pin description"
                titleHeight = w.Height();
            if (w.Text == QStringLiteral("description") || w.Text == QStringLiteral("balanced")) {
                left = std::min(left, w.Left);
                right = std::max(right, w.Right);
            }
        }
        // A4 is 595 points wide: 8-point text and more is read without effort.
        EXPECT_GE(titleHeight, 8.0);
        EXPECT_GT(right - left, 595.0 / 4);
    }
}
