// Parsing and evaluating a 1,000-term expression, in terms per second. The
// yardstick is a plain scan that adds up the same text's numbers: the least any
// reader of the text does.
#include "QuorData.h"
#include "QuorParser.h"
#include "QuorParserEvaluator.h"
#include "QuorPropertyData.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

constexpr int kTerms = 1000;

// "1+2*3-4+5*6-..." : additions, subtractions and products in turn.
const QString& Expression()
{
    static const QString text = [] {
        QString t = QStringLiteral("1");
        const char16_t ops[] = {u'+', u'*', u'-'};
        for (int i = 2; i <= kTerms; ++i)
            t += QChar(ops[i % 3]) + QString::number(i % 97);
        return t;
    }();
    return text;
}

void Prepare()
{
    static const bool done = (Bo_ns::InitQuorData(), Quorparser::InstallQuorParser(), true);
    (void)done;
}

void SetTerms(benchmark::State& state)
{
    state.counters["terms"] =
        benchmark::Counter(double(kTerms), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParseAndEvaluate(benchmark::State& state)
{
    Prepare();
    const QString& text = Expression();
    for (auto _ : state) {
        Quorparser::TQuorParser parser(text);
        benchmark::DoNotOptimize(parser.EvaluateInt(nullptr, QString(), 0));
    }
    SetTerms(state);
}
BENCHMARK(BM_ParseAndEvaluate)->Unit(benchmark::kMillisecond);

void BM_EvaluateParsed(benchmark::State& state)
{
    Prepare();
    Quorparser::TQuorParser parser(Expression());
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.EvaluateInt(nullptr, QString(), 0));
    SetTerms(state);
}
BENCHMARK(BM_EvaluateParsed)->Unit(benchmark::kMicrosecond);

// Yardstick: one pass over the text that reads every number.
void BM_ScanNumbersYardstick(benchmark::State& state)
{
    const QString& text = Expression();
    for (auto _ : state) {
        qint64 sum = 0, number = 0;
        for (QChar c : text) {
            if (c.isDigit()) {
                number = number * 10 + (c.unicode() - u'0');
            } else {
                sum += number;
                number = 0;
            }
        }
        benchmark::DoNotOptimize(sum + number);
    }
    SetTerms(state);
}
BENCHMARK(BM_ScanNumbersYardstick)->Unit(benchmark::kMicrosecond);

} // namespace
