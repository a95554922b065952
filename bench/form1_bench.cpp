// SPDX-License-Identifier: MIT
// The window's hot paths on the real Form1 (offscreen), each against the floor: writing the
// strip's 201 columns of computed colours straight into a 201 x 29 image. Prints each median
// and its ratio to the floor, and the line "keystroke_vs_floor <ratio>".
#include "colour.h"
#include "entry.h"
#include "form1.h"
#include "strip.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

window::Form1 *g_form = nullptr;

void floorStrip(benchmark::State &state)
{
    QImage image(mixer::StripColumns, mixer::StripRows, QImage::Format_RGB32);
    mixer::Level a = 12, b = 250;
    for (auto _ : state) {
        const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
        QRgb *row0 = reinterpret_cast<QRgb *>(image.bits());
        for (int x = 0; x <= mixer::LastColumn; ++x) {
            const auto level = static_cast<std::int16_t>(mixer::MixLevel(a, b, x));
            const QRgb colour = mixer::PackRgb(level, level, level) | 0xFF000000u;
            QRgb *pixel = row0 + x;
            for (int y = 0; y < mixer::StripRows; ++y, pixel += stride)
                *pixel = colour;
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(a);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(floorStrip)->Name("floor");

void keystroke(benchmark::State &state)
{
    auto &mixer = g_form->colourMixer();
    for (auto _ : state)
        mixer.Text1_Change(1);
}
BENCHMARK(keystroke);

void keystrokePainted(benchmark::State &state)
{
    auto &mixer = g_form->colourMixer();
    for (auto _ : state) {
        mixer.Text1_Change(1);
        QApplication::processEvents();
    }
}
BENCHMARK(keystrokePainted)->Name("keystroke_painted");

void pick(benchmark::State &state)
{
    auto &mixer = g_form->colourMixer();
    int x = 0;
    for (auto _ : state) {
        mixer.Picture2_MouseDown(1, 0, float(x), 10);
        x = x == mixer::LastColumn ? 0 : x + 1;
    }
}
BENCHMARK(pick);

void drag(benchmark::State &state)
{
    window::Strip *strip = g_form->Picture2;
    for (auto _ : state) {
        for (int x = 0; x <= mixer::LastColumn; ++x) {
            const QPointF position(2 + x + 0.5, 12.5);
            QMouseEvent move(QEvent::MouseMove, position, strip->mapToGlobal(position),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
        }
    }
}
BENCHMARK(drag)->Name("drag_201_moves");

// Keeps the median of each benchmark, per iteration, as the console shows it.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) { }

    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    window::Form1 form;
    form.show();
    g_form = &form;
    for (int i : { 0, 1, 2 }) // end 0 of three set texts, as after typing
        form.Text1[i]->setText(QStringLiteral("1%1").arg(i * 10 + 28));

    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=15";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double floor = reporter.medians["floor"];
    std::printf("\nmedian per operation, and its ratio to the floor (%.3f us):\n", floor / 1000);
    for (const auto &[name, median] : reporter.medians)
        std::printf("  %-20s %10.3f us  %7.2fx\n", name.c_str(), median / 1000, median / floor);
    std::printf("keystroke_vs_floor %.2f\n", reporter.medians["keystroke"] / floor);
    return 0;
}
