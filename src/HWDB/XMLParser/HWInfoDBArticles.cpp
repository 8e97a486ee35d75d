// The import of the article system's data file into the function blocks of
// the active data set.
#include "HWInfoDB.h"

#include "HWFctBlock.h"
#include "HWInfoRoot.h"

#include "QuorDataTrace.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <optional>

namespace Hwinfo_ns {

namespace {

// The fields of one line between "|"; a field may be enclosed in double
// quotes ("" inside stands for one quote). Blanks around a field are dropped.
QStringList SplitFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'|') {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

// A decimal number written with either separator ("2.5" or "2,5"), small
// enough that its thousandfold fits the resource.
std::optional<double> Decimal(QString text)
{
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) * 1000 > double(HWUndefined - 1))
        return std::nullopt;
    return value;
}

qint32 ItemStatus(const QString& state)
{
    if (state.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0)
        return 0;
    if (state.compare(QLatin1String("lieferzeit"), Qt::CaseInsensitive) == 0)
        return 1;
    if (state.compare(QLatin1String("anfrage"), Qt::CaseInsensitive) == 0)
        return 2;
    return 3;
}

} // namespace

bool THWInfoDBImpl::ImportArticleData(const QString& file)
{
    const QString path = SourcePath(file);
    QFile input(path);
    if (!QFileInfo(path).isFile() || !input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AddMessage(QStringLiteral("ARX import failed: data file does not exist: ") + path);
        return false;
    }
    auto* root = dynamic_cast<THWInfoRoot*>(GetActiveDataSet());
    if (!root) {
        AddMessage(QStringLiteral("ARX import failed: no HWINFO dataset selected/present"));
        return true;
    }
    QTextStream lines(&input);
    while (!lines.atEnd()) {
        const QStringList fields = SplitFields(lines.readLine());
        if (fields.size() < 7)
            continue;
        bool isNumber = false;
        const qint32 article = fields.at(0).toInt(&isNumber);
        if (!isNumber)
            continue;
        THWFctBlock* block = root->FindFctBlockByArticle(quint32(article));
        if (!block)
            continue;
        const QString state = fields.at(5);
        block->SetConst(QStringLiteral("RESOURCE.ITEMSTATUS"), ItemStatus(state));
        const std::optional<double> power = Decimal(fields.at(3));
        const std::optional<double> weight = Decimal(fields.at(6));
        // A draw is stored as a negative milliwatt value, the weight in grams.
        if (power)
            block->SetConst(QStringLiteral("RESOURCE.POWER48V"), -qint32(*power * 1000));
        if (weight)
            block->SetConst(QStringLiteral("RESOURCE.WEIGHT"), qint32(*weight * 1000));
        Bo_ns::internal::Trace(0x2004, QStringLiteral("ARX Updated ArtNo %1 \"%2\" Power = %3mW Weight = %4g State = %5")
                                    .arg(article)
                                    .arg(fields.at(1))
                                    .arg(power.value_or(0) * 1000, 5, 'f', 0)
                                    .arg(weight.value_or(0) * 1000, 5, 'f', 0)
                                    .arg(state));
    }
    return true;
}

} // namespace Hwinfo_ns
