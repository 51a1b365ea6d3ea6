// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/Startup.h"

#include "app/Application.h"
#include "app/SignalQuit.h"
#include "app/UpdateCheck.h"
#include "app/frmCover.h"
#include "app/frmMain.h"
#include "app/Translations.h"
#include "jobs/FileList.h"
#include "jobs/PreviewWindow.h"
#include "platform/Desktop.h"
#include "platform/FileNames.h"

#include <clocale>
#include <cstdio>
#include <cstring>

int QuoboFileArguments(int& argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            // What follows are file names: the marker goes.
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "quobo: unknown option %s\nusage: quobo [OPTION]... [FILE]...\n", argv[i]);
            return -1;
        }
    }
    return 1;
}

int RunQuobo(int argc, char** argv)
{
    TQuoboApplication app(argc, argv);
    // The toolkit took its own options out of argv; any other option is a mistake, not a file.
    const int firstFile = QuoboFileArguments(argc, argv);
    if (firstFile < 0)
        return 2;
    // Numbers in settings, option texts and the libraries' output use "." as decimal point.
    std::setlocale(LC_NUMERIC, "C");
    const QString programDir = QCoreApplication::applicationDirPath();
    // The windows' language: the settings' "language", else the system's.
    TTranslations translations;
    translations.Install(programDir, TTranslations::LocaleFor(TTranslations::StoredLanguage(programDir)));

    auto* cover = new TfrmCover(programDir);
    cover->show();
    cover->repaint();
    QCoreApplication::processEvents();
    QApplication::setApplicationName(QStringLiteral("Quobo Video Converter"));

    TMainWindowContext context;
    context.ProgramDir = programDir;
    context.Services = DesktopServices();
    context.UpdateAddress = QUrl(QString::fromLatin1(kMakerHost) + update::kRemotePath);
    app.SetExceptionHandler(context.Services.MessageBoxes);
    // Jobs that show a preview get their windows from the window toolkit.
    TfrmPreview::Register();
    TfrmMain main(std::move(context));
    cover->WatchMainWindow(&main);
    // SIGTERM and SIGINT stop a running batch and the preview and end the program.
    TSignalQuit signalQuit([&main] { main.QuitOnSignal(); });
    main.show();
    // The one command line: files to add, as a file manager's "Open with" passes them.
    // The names' own bytes: QCoreApplication::arguments() decodes them lossily. The
    // application took its own options out of argv already.
    main.Files().AddGivenFiles(FileNamesOfArguments(argc, argv, firstFile));
    return app.exec();
}
