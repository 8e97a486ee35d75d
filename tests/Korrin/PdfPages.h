#pragma once
// A printed PDF as poppler's tools read it: the words of each page with their boxes
// (pdftotext -bbox), the pages as pictures (pdftoppm), and the checks every printout passes:
// no two words run into each other, no word is cut short.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pdfpages {

struct TWord
{
    QString Text;
    double Left, Top, Right, Bottom;
    double Height() const { return Bottom - Top; }
};
using TPage = std::vector<TWord>;

// The words of every page; empty with the tool's complaint in failure when it cannot read the file.
inline std::vector<TPage> WordsOf(const QString& pdf, QString& failure)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        failure = QString::fromLocal8Bit(tool.readAllStandardError());
        return {};
    }
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<TPage> pages;
    for (const QString& page : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        pages.emplace_back();
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            pages.back().push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                    m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
    }
    return pages;
}

// Pairs of words that run into each other: their boxes meet side by side by more than a sliver,
// on one line or on lines that lie more than a third of a line on each other.
inline QStringList Collisions(const TPage& page)
{
    QStringList found;
    for (size_t i = 0; i < page.size(); ++i)
        for (size_t j = i + 1; j < page.size(); ++j) {
            const TWord& a = page[i];
            const TWord& b = page[j];
            const double across = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
            const double down = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
            if (across > 0.5 && down > std::min(a.Height(), b.Height()) / 3)
                found << QStringLiteral("\"%1\" [%2, %3] and \"%4\" [%5, %6]")
                             .arg(a.Text).arg(a.Left).arg(a.Top).arg(b.Text).arg(b.Left).arg(b.Top);
        }
    return found;
}

// The words that were cut short with an ellipsis.
inline QStringList CutWords(const TPage& page)
{
    QStringList cut;
    for (const TWord& w : page)
        if (w.Text.contains(QChar(0x2026)))
            cut << w.Text;
    return cut;
}

inline QStringList Texts(const TPage& page)
{
    QStringList texts;
    for (const TWord& w : page)
        texts << w.Text;
    return texts;
}

// The pages as pictures at the resolution, saved as prefix-<n>.png; empty when the tool failed.
inline std::vector<QImage> Render(const QString& pdf, const QString& prefix, int dpi = 50)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    const QFileInfo stem(prefix);
    QStringList files = QDir(stem.absolutePath()).entryList({stem.fileName() + QStringLiteral("-*.png")}, QDir::Files,
                                                            QDir::Name);
    std::vector<QImage> pages;
    for (const QString& file : files)
        pages.push_back(QImage(QDir(stem.absolutePath()).filePath(file)));
    return pages;
}

} // namespace pdfpages
