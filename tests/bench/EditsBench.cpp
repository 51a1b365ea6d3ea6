// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// What drawing a row's edits costs: DrawEdits and its steps on one 720p frame in milliseconds
// (goal: DrawEdits under 3 ms), and the same 720p job with an effect, a text and a picture
// watermark against the job without edits, as a ratio (goal: at most 1.3).
// Usage: quobo-bench-edits WORKDIR [SOURCE]
// Without SOURCE, WORKDIR/bench-source.mp4 is used, generated first (720p) when missing.

#include "BenchSource.h"
#include "editing/EditsHook.h"
#include "editing/FrameDrawing.h"
#include "engine/MediaConverter.h"

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The edits of the bench: every effect, a text and a 256x128 picture with an alpha channel.
TlvFilesRecord BenchRecord(const QString& picture)
{
    TlvFilesRecord r;
    r.WatermarkText = QStringLiteral("Quobo watermark 2026");
    r.WatermarkFont = QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold);
    r.WatermarkColor = QColor(255, 255, 0);
    r.TextX = 40;
    r.TextY = 40;
    r.WatermarkImage = picture;
    r.ImageX = 980;
    r.ImageY = 560;
    r.Brightness = 280;
    r.Contrast = 20;
    r.Saturation = 300;
    r.Exposure = 30;
    return r;
}

QString WritePicture(const QDir& work)
{
    QImage image(256, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgba(x, y * 2, 128, (x + y) % 256));
    const QString path = work.filePath("bench-mark.png");
    image.save(path);
    return path;
}

// CPU time of this thread in seconds: on a machine shared with other work, wall time would
// measure the others too.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Milliseconds of CPU time per call of step on a fresh copy of a 720p frame.
template <class Step>
double PerFrame(const TBitmap24& frame, Step step)
{
    TBitmap24 bitmap = frame;
    const int rounds = 60;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        bitmap = frame;
        const double start = ThreadSeconds();
        step(bitmap);
        total += ThreadSeconds() - start;
    }
    return total * 1000 / rounds;
}

// CPU time of the whole process (every thread) in seconds.
double ProcessSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct TJobTime {
    double Wall = -1; // negative when the conversion failed
    double Cpu = 0;
};

// Wall and CPU time of one conversion.
TJobTime Convert(const std::string& source, const std::string& output, TOutputOptions options,
                 const TlvFilesRecord* record)
{
    TMediaConverter c;
    TFrameEditsHook hook([record](int) { return record; });
    options.CustomHook = record != nullptr; // as the batch asks: only rows with edits
    if (record)
        hook.Attach(c);
    TTerminateInfo end;
    c.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
        if (info.TaskIndex == 0)
            end = info;
    };
    if (c.AddTask(source, nullptr) < 0 || !c.SetOutputFile(0, output, &options)) {
        std::printf("set-up failed: %s\n", c.LastErrMsg().c_str());
        return {};
    }
    const auto start = TClock::now();
    const double cpu = ProcessSeconds();
    c.StartTask(0);
    TJobTime time{Seconds(start), ProcessSeconds() - cpu};
    if (!end.Finished) {
        std::printf("failed: %s\n", end.ExceptionMsg.c_str());
        return {};
    }
    return time;
}

// DrawEdits and its steps on one 720p frame.
void BenchDrawing(const TlvFilesRecord& record, const TOverlayPicture& picture)
{
    TBitmap24 frame;
    frame.SetSize(1280, 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            frame.SetPixel(x, y, (x * 7 + y) % 256 << 16 | (x + y * 3) % 256 << 8 | (x ^ y) % 256);
    std::printf("\nframe drawing (one 720p frame, CPU time per frame):\n");
    const double colours = PerFrame(frame, [&](TBitmap24& b) { AdjustColors(b, 280, 20, 300); });
    const double exposure = PerFrame(frame, [&](TBitmap24& b) { AdjustExposure(b, 30); });
    const double text = PerFrame(frame, [&](TBitmap24& b) {
        DrawWatermarkText(b, record.WatermarkText, record.WatermarkFont, record.WatermarkColor, 40, 40);
    });
    const double overlay = PerFrame(frame, [&](TBitmap24& b) { OverlayPicture(b, picture, 980, 1, 168, 560); });
    const double all = PerFrame(frame, [&](TBitmap24& b) { DrawEdits(b, record, &picture); });
    std::printf("AdjustColors %.2f ms, AdjustExposure %.2f ms, text %.2f ms, 256x128 picture %.2f ms\n", colours,
                exposure, text, overlay);
    std::printf("DrawEdits (all of them) %.2f ms per frame%s\n", all,
                all < 3 ? "  (goal < 3 ms: met)" : "  (goal < 3 ms: MISSED)");
    std::fflush(stdout);
}

// The job with and without the edits; false when a conversion failed.
bool BenchJob(const QString& source, const QDir& work, const TlvFilesRecord& record)
{
    std::printf("\n720p job with effect + text + picture against the same job without edits:\n");
    TOutputOptions options;
    options.VideoCodec = "libx264";
    options.AudioCodec = "aac";
    const TJobTime plain = Convert(source.toStdString(), work.filePath("edits-plain.mp4").toStdString(), options, nullptr);
    const TJobTime drawn = Convert(source.toStdString(), work.filePath("edits-drawn.mp4").toStdString(), options, &record);
    if (plain.Wall <= 0 || drawn.Wall <= 0)
        return false;
    const double ratio = drawn.Wall / plain.Wall;
    std::printf("%-24s without %7.2f s  with %7.2f s  ratio %.3f%s\n", "libx264/aac 720p MP4", plain.Wall, drawn.Wall,
                ratio, ratio <= 1.3 ? "  (goal <= 1.3: met)" : "  (goal <= 1.3: MISSED)");
    // CPU time moves less with the machine's other work than wall time does.
    std::printf("%-24s CPU without %7.2f s  with %7.2f s  ratio %.3f\n", "", plain.Cpu, drawn.Cpu,
                drawn.Cpu / plain.Cpu);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv); // fonts
    std::setlocale(LC_NUMERIC, "C");
    QDir work;
    const QString source = PrepareBenchSource(argc, argv, "quobo-bench-edits", work);
    if (source.isEmpty())
        return argc < 2 ? 2 : 1;

    const TlvFilesRecord record = BenchRecord(WritePicture(work));
    TWatermarkPictures pictures;
    // BENCH_ONLY=DrawEdits or BENCH_ONLY=job runs only that part.
    const QString only = qEnvironmentVariable("BENCH_ONLY");
    if (only.isEmpty() || QStringLiteral("DrawEdits").contains(only))
        BenchDrawing(record, *pictures.Get(record.WatermarkImage));
    if (only.isEmpty() || QStringLiteral("job").contains(only))
        return BenchJob(source, work, record) ? 0 : 1;
    return 0;
}
