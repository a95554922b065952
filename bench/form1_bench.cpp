// SPDX-License-Identifier: MIT
// The window's hot paths on the real Form1 (offscreen), each against the floor: writing the
// strip's 201 columns of computed colours straight into a 201 x 29 image. The keystroke with its
// repaint also runs on a window at each screen scale, all in this one process with the
// repetitions interleaved, so that the ratios between scales hold on a busy machine. Prints each
// median and its ratio to the floor, and the lines "keystroke_vs_floor <ratio>" and
// "painted_scale<s>_vs_scale1 <ratio>" for each scale s above 1.
// Usage: form1_bench [Google Benchmark options, e.g. --benchmark_repetitions=5]
#include "colour.h"
#include "entry.h"
#include "form1.h"
#include "strip.h"
#include "window_font.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Scale
{
    const char *name; // as printed and as the offscreen screen is named
    double factor;
};
// Most laptops run at 1.25 to 2.
constexpr Scale Scales[] = { { "1", 1 }, { "1.25", 1.25 }, { "1.5", 1.5 }, { "2", 2 } };

// One offscreen screen per scale, side by side, each scaled by Qt as QT_SCALE_FACTOR would
// scale a single one.
bool describeScreens(QTemporaryFile &config)
{
    std::string screens;
    std::string factors;
    int x = 0;
    for (const Scale &scale : Scales) {
        const std::string name = std::string("scale") + scale.name;
        screens += std::string(screens.empty() ? "" : ",") + "{\"name\":\"" + name
                + "\",\"x\":" + std::to_string(x)
                + ",\"y\":0,\"width\":1600,\"height\":1200,\"logicalDpi\":96,"
                  "\"logicalBaseDpi\":96,\"dpr\":1}";
        factors += (factors.empty() ? "" : ";") + name + "=" + scale.name;
        x += 1600;
    }
    const std::string json = "{\"screens\":[" + screens + "]}";
    if (!config.open() || config.write(json.data(), qint64(json.size())) != qint64(json.size())
            || !config.flush())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    qputenv("QT_SCREEN_SCALE_FACTORS", QByteArray::fromStdString(factors));
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    return true;
}

// A window on the screen of each scale, its end 0 set by three texts as after typing.
std::vector<std::unique_ptr<window::Form1>> g_forms;

bool showForms()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const Scale &scale : Scales) {
        QScreen *screen = nullptr;
        for (QScreen *candidate : screens)
            if (candidate->name() == QLatin1String("scale") + QLatin1String(scale.name))
                screen = candidate;
        if (!screen)
            return false;
        auto form = std::make_unique<window::Form1>();
        form->setScreen(screen);
        form->move(screen->geometry().topLeft() + QPoint(20, 20));
        form->show();
        for (int i : { 0, 1, 2 })
            form->Text1[i]->setText(QStringLiteral("1%1").arg(i * 10 + 28));
        QApplication::processEvents();
        if (form->devicePixelRatioF() != scale.factor) {
            std::fprintf(stderr, "form1_bench: the window meant for scale %s shows at %g\n",
                    scale.name, form->devicePixelRatioF());
            return false;
        }
        g_forms.push_back(std::move(form));
    }
    return true;
}

window::Form1 &formAtScale1()
{
    return *g_forms.front();
}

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

// A keystroke's change as the entry raises it, through the window's binding to the mixer.
void changeGreenOfEnd0(window::Form1 &form)
{
    emit form.Text1[1]->textEdited(form.Text1[1]->text());
}

void keystroke(benchmark::State &state)
{
    window::Form1 &form = formAtScale1();
    for (auto _ : state)
        changeGreenOfEnd0(form);
    QApplication::processEvents(); // the repaint left pending, outside the timing
}

// The keystroke and the repaint it asks for: swatch and strip painted into the backing store.
void keystrokePainted(benchmark::State &state, window::Form1 *form)
{
    for (auto _ : state) {
        changeGreenOfEnd0(*form);
        QApplication::processEvents();
    }
}

void pick(benchmark::State &state)
{
    window::Strip *strip = formAtScale1().Picture2;
    int x = 0;
    for (auto _ : state) {
        emit strip->mouseDown(1, 0, float(x), 10);
        x = x == mixer::LastColumn ? 0 : x + 1;
    }
}

// Moves with the left button held, sent to the window as the platform delivers them; the press
// that starts the drag is made before the timing.
void drag(benchmark::State &state)
{
    window::Form1 &form = formAtScale1();
    QWindow *window = form.windowHandle();
    const auto send = [&](QEvent::Type type, qreal x, Qt::MouseButton button) {
        const QPointF position = form.Picture2->mapTo(&form, QPointF(2 + x + 0.5, 12.5));
        QMouseEvent event(type, position, position, window->mapToGlobal(position), button,
                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    for (auto _ : state)
        for (int x = 0; x <= mixer::LastColumn; ++x)
            send(QEvent::MouseMove, x, Qt::NoButton);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), QPointF(), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

std::string paintedName(const Scale &scale)
{
    return scale.factor == 1 ? "keystroke_painted"
                             : std::string("keystroke_painted_scale") + scale.name;
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("floor", floorStrip);
    benchmark::RegisterBenchmark("keystroke", keystroke);
    for (std::size_t i = 0; i < g_forms.size(); ++i)
        benchmark::RegisterBenchmark(
                paintedName(Scales[i]).c_str(), keystrokePainted, g_forms[i].get());
    benchmark::RegisterBenchmark("pick", pick);
    benchmark::RegisterBenchmark("drag_201_moves", drag);
}

// Keeps the median CPU time of each benchmark, per iteration: on a machine shared with other
// work the wall time also counts the waits for a core.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) { }

    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryFile screens;
    if (!describeScreens(screens)) {
        std::fprintf(stderr, "form1_bench: cannot write the screens' description\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setFont(window::windowFont()); // as the program does
    if (!showForms()) {
        std::fprintf(stderr, "form1_bench: cannot show a window at each scale\n");
        return 2;
    }
    registerBenchmarks();

    // These first, so that options given on the command line override them.
    std::string repetitions = "--benchmark_repetitions=15";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args = { argv[0], repetitions.data(), aggregates.data(),
        interleaving.data() };
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto &medians = reporter.medians;
    const double floor = medians["floor"];
    std::printf("\nmedian per operation, and its ratio to the floor (%.3f us):\n", floor / 1000);
    for (const auto &[name, median] : medians)
        std::printf("  %-32s %10.3f us  %7.2fx\n", name.c_str(), median / 1000, median / floor);

    const double painted1 = medians["keystroke_painted"];
    std::printf("\nkeystroke with its repaint at each scale, and its ratio to scale 1:\n");
    for (const Scale &scale : Scales) {
        const double painted = medians[paintedName(scale)];
        std::printf("  scale %-5s %10.3f us  %6.2fx  (%.2f x the pixels)\n", scale.name,
                painted / 1000, painted / painted1, scale.factor * scale.factor);
    }
    std::printf("keystroke_vs_floor %.2f\n", medians["keystroke"] / floor);
    for (const Scale &scale : Scales)
        if (scale.factor != 1)
            std::printf("painted_scale%s_vs_scale1 %.2f\n", scale.name,
                    medians[paintedName(scale)] / painted1);
    g_forms.clear(); // before the application
    return 0;
}
