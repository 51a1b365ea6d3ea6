// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// One run of the preview as the window shows it: a 720p 30 fps H.264/AAC clip played to its
// end in a picture widget of the main window's panel size (243x171 unless given), on the
// platform Qt is started with (xcb under Xvfb in `make bench`). Prints one line:
// "cpu SECONDS wall SECONDS shown PICTURES" - CPU of the whole process from before Open.
// With --make-clip it only writes the clip (WORKDIR/player-cpu-720p.mp4) and prints its path.
#include "avlibs/FFmpegLoader.h"
#include "player/MediaPlayer.h"
#include "player/VideoSinkWidget.h"
#include "BenchSource.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the pictures handed to the widget on their way to it.
class TCountingSink : public TVideoSink {
public:
    explicit TCountingSink(TVideoSink& inner) : m_inner(inner) {}
    QSize AreaSize() const override { return m_inner.AreaSize(); }
    void ShowImage(const QImage& image, const QRect& target, double pts) override
    {
        ++Shown;
        m_inner.ShowImage(image, target, pts);
    }
    std::atomic<int> Shown{0};

private:
    TVideoSink& m_inner;
};

} // namespace

int main(int argc, char** argv)
{
    const bool makeClip = argc > 1 && std::strcmp(argv[1], "--make-clip") == 0;
    const int first = makeClip ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--make-clip] WORKDIR [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const QString workPath = QString::fromLocal8Bit(argv[first]);
    const QString clip = QDir(workPath).filePath("player-cpu-720p.mp4");
    if (makeClip) {
        if (!testmedia::RequireConverterLibraries()) {
            std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
            return 1;
        }
        QDir().mkpath(workPath);
        EnsureBenchClip(clip, "mp4", "libx264", "aac", 12, "H.264/AAC", [](testmedia::TMediaSpec&) {});
        std::printf("%s\n", qPrintable(clip));
        return 0;
    }
    const int width = argc > first + 2 ? std::atoi(argv[first + 1]) : 243;
    const int height = argc > first + 2 ? std::atoi(argv[first + 2]) : 171;
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    QApplication app(argc, argv);
    if (!LoadAVLib(PlayerLibraries, "")) {
        std::fprintf(stderr, "%s\n", FFLoader().LastError().c_str());
        return 1;
    }
    QWidget window;
    window.setWindowTitle("quobo player bench");
    window.resize(width, height);
    TMediaPlayer player;
    TVideoSinkWidget* widget = nullptr;
    EmbedVideoSink(&window, player, widget);
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    TCountingSink sink(*widget);

    const double cpuStart = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (!player.Open(clip, &sink, false)) {
        std::fprintf(stderr, "%s\n", player.LastErrMsg().c_str());
        return 1;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (player.CurrentState() == TPlayState::psEnd || wall.elapsed() > 60000)
            QApplication::quit();
    });
    poll.start(50);
    QApplication::exec();
    const double cpu = CpuSeconds() - cpuStart;
    const double seconds = wall.elapsed() / 1000.0;
    player.Stop(true);
    std::printf("cpu %.3f wall %.3f shown %d\n", cpu, seconds, sink.Shown.load());
    return 0;
}
