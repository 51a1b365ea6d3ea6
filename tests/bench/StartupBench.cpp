// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// Start-up time: from the process start to the main window's first paint, with the update
// host unreachable (a loopback server that accepts and never answers, the worst case: the
// check waits for its read time-out). Prints one line. Usage: quobo-bench-startup WORKDIR
// Without a display the offscreen platform is used.

#include "app/Application.h"
#include "app/UpdatePrompt.h"
#include "app/frmCover.h"
#include "app/frmMain.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Milliseconds since this process started, from the kernel's process table.
double MsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

class TFirstPaint : public QObject {
public:
    std::function<void()> Painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && Painted) {
            auto painted = std::move(Painted);
            Painted = nullptr;
            painted();
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKDIR\n", argv[0]);
        return 2;
    }
    TQuoboApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral("startup"));
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/quobomovflvformat.ini"),
                work + QStringLiteral("/quobomovflvformat.ini"));

    QTcpServer silent; // accepts connections, never answers
    silent.listen(QHostAddress::LocalHost);

    auto* cover = new TfrmCover(work);
    cover->show();
    cover->repaint();
    QCoreApplication::processEvents();

    TMainWindowContext context;
    context.ProgramDir = work;
    context.Services = DesktopServices();
    context.UpdateAddress = QUrl(QStringLiteral("http://127.0.0.1:%1/quobo/quobonet.xml").arg(silent.serverPort()));
    app.SetExceptionHandler(context.Services.MessageBoxes);
    TfrmMain main(std::move(context));
    cover->WatchMainWindow(&main);

    TFirstPaint probe;
    probe.Painted = [&] {
        const double fromProcess = MsSinceProcessStart();
        const double fromMain = sinceMain.nsecsElapsed() / 1e6;
        const bool checking = main.UpdateCheck() && !main.UpdateCheck()->Check().Done();
        std::printf("%-44s %8.0f ms (from main %.0f ms; update check still waiting: %s)\n",
                    "start-up to main window shown, host silent", fromProcess, fromMain, checking ? "yes" : "no");
        std::fflush(stdout);
        // Closing asks nothing after an accepted upgrade; the bench leaves at once.
        main.UpgradeAccepted = true;
        QTimer::singleShot(200, &main, &QWidget::close);
    };
    main.installEventFilter(&probe);
    main.show();
    return app.exec();
}
