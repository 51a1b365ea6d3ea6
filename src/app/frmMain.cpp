// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/frmMain.h"

#include "app/LogQueue.h"
#include "app/MainKeys.h"
#include "app/MainLayout.h"
#include "app/MainNames.h"
#include "app/UpdatePrompt.h"
#include "app/frmAbout.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "editing/EditDialogs.h"
#include "editing/EditsHook.h"
#include "engine/MediaConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "jobs/BatchRun.h"
#include "jobs/FileList.h"
#include "jobs/ListKeeper.h"
#include "platform/AccessibleCombo.h"
#include "platform/Notifier.h"
#include "player/PreviewBox.h"
#include "prefs/frmDirectory.h"
#include "prefs/frmPreference.h"
#include "probe/frmFileInfo.h"
#include "profiles/CatalogueBox.h"
#include "profiles/CatalogueDelegate.h"
#include "profiles/OptionPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {
// The least and default window size, applied in FormShow; the constructor's 770 by 524 is only the
// size before the first showing.
constexpr int kShownWidth = 786;
constexpr int kShownHeight = 522;

// Every toolbar button is 44 pixels high with a 24-pixel standard icon over its caption, and at
// least 64 wide.
QToolButton* MakeToolButton(QWidget* parent, const QString& caption, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // Wider than 64 only for a caption that needs it (a translation).
    button->setFixedSize(std::max(64, button->sizeHint().width()), 44);
    return button;
}

// Player buttons carry only an icon, 26 by 24, with their meaning in the tool tip;
// CreatePlayerGroup places them 28 pixels apart.
QToolButton* MakePlayerButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(26, 24);
    return button;
}
// Lines the hidden log keeps; older ones go.
constexpr int kLogLines = 5000;
} // namespace

TfrmMain::TfrmMain(TMainWindowContext context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(std::move(context))
    , m_global(std::make_unique<TGlobalObject>())
{
    // Before any list exists: Qt keeps the first description made of a widget.
    InstallAccessibleComboNames();
    // A folder chooser is made here only when the caller gave none, and it shows its messages
    // through the caller's message-box service.
    if (!m_context.Chooser) {
        TDirectoryContext chooser;
        chooser.Messages = m_context.Services.MessageBoxes;
        m_context.Chooser = std::make_shared<TFolderChooser>(std::move(chooser));
    }
    // The application-wide identity comes first: everything below reads its paths.
    SetGlobalObject(m_global.get());
    ApplyProductEditions(*m_global, TAppFolders::ForProgram(m_context.ProgramDir));
    QApplication::setApplicationName(m_global->ProductTitle());

    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(m_global->ProductTitle());
    // The theme comes before the controls, which pick their colours from its palette.
    m_context.Themes->Select(TThemeManager::FromStored(TIniFile(SettingsPath()).ReadInteger(
        settings::kSection, settings::kSkinIndex, settings::kSkinIndexCreateDefault)));
    // CreateAreas must come first: the menus connect to its buttons and list, and the jobs,
    // layout, keys and preview box all take the controls it makes.
    CreateAreas();
    // The memo it writes to was just made by CreateAreas; from here on, lines logged while the
    // jobs and the preview box are set up reach it.
    InstallLogHandler();
    // The menus come before CreateJobs, which connects the crop, trim and effect actions made
    // here.
    CreateMenus();
    CreateJobs();
    InstallMainLayout(*this, QSize(kShownWidth, kShownHeight));
    InstallMainKeys(*this);
    NameMainControls(*this);
    // Loads the preview player's libraries; a failure only leaves a line in the log.
    CreatePreviewBox();
    // KeepList needs the file list from CreateJobs and the edit actions from CreateMenus, so it
    // comes last.
    KeepList();


    // The form's own size; the show step widens it to its final size.
    resize(770, 524);
}

TfrmMain::~TfrmMain()
{
    // The last change is written while the list is still whole.
    delete m_keeper;
    m_keeper = nullptr;
    // No event of a job that is still ending may reach the windows being taken down.
    DetachConverterEvents();
    // The converter is released after its events are cut, so nothing it reports while going
    // reaches the windows.
    CCAVC.reset();
    // The logger outlives the window and its callback captured the memo and queue, so the callback
    // is cleared and the flag InstallLogHandler turned off is set back.
    FFLogger().OnLog = nullptr;
    FFLogger().TriggerEventInMainThread = true;
    // The global object is unset only while it is still this window's, so one set by someone else
    // is left in place.
    if (GlobalObject() == m_global.get())
        SetGlobalObject(nullptr);
}

QString TfrmMain::SettingsPath() const
{
    // Every settings read and write goes through this and asks the global object anew each time.
    return m_global->SettingsIniPath();
}

void TfrmMain::CreateMenus()
{
    mnuFile = menuBar()->addMenu(tr("&File"));
    actAdd = mnuFile->addAction(tr("&Add"));
    actRemove = mnuFile->addAction(tr("&Remove"));
    actClear = mnuFile->addAction(tr("&Clear"));
    actStart = mnuFile->addAction(tr("&Start"));
    mnuFile->addSeparator();
    actExit = mnuFile->addAction(tr("&Exit"));
    // Exit goes through close, so closeEvent still asks its exit question.
    connect(actExit, &QAction::triggered, this, &QWidget::close);

    mnuEdit = menuBar()->addMenu(tr("&Edit"));
    actCrop = mnuEdit->addAction(tr("Cro&p"));
    actTrim = mnuEdit->addAction(tr("&Trim"));
    actEffect = mnuEdit->addAction(tr("&Video Effect && Water Mark"));
    mnuEdit->addSeparator();
    actCheckAll = mnuEdit->addAction(tr("&Check All"));
    actUncheckAll = mnuEdit->addAction(tr("&Uncheck All"));
    actReverseCheck = mnuEdit->addAction(tr("&Reverse Check"));
    mnuEdit->addSeparator();
    actCheck = mnuEdit->addAction(tr("C&heck"));
    actUncheck = mnuEdit->addAction(tr("U&ncheck"));

    mnuTools = menuBar()->addMenu(tr("&Tools"));
    actPreference = mnuTools->addAction(tr("&Preference"));
    mnuSkin = mnuTools->addMenu(tr("&Skin"));
    actSkinSystem = mnuSkin->addAction(tr("System"));
    actSkinSystem->setCheckable(true);
    // System is not one of SkinItems; CheckSkinItem checks it through kSystem.
    connect(actSkinSystem, &QAction::triggered, this, [this] { SkinItemClick(TThemeManager::kSystem); });
    mnuSkin->addSeparator();
    const QStringList themes = TThemeManager::ThemeNames();
    for (int i = 0; i < themes.size(); ++i) {
        // The names are translated in the TThemeManager context, while the index i still ties each
        // item to its theme.
        QAction* item = mnuSkin->addAction(QCoreApplication::translate("TThemeManager", qUtf8Printable(themes[i])));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { SkinItemClick(i); });
        // SkinItems[i] is the item for theme i; CheckSkinItem and SkinItemClick index it that way.
        SkinItems << item;
    }
    // The check mark is set from the stored setting each time the menu opens, not when a skin is
    // clicked.
    connect(mnuSkin, &QMenu::aboutToShow, this, &TfrmMain::mnuSkinPopup);

    mnuHelp = menuBar()->addMenu(tr("&Help"));
    actHelp = mnuHelp->addAction(tr("&Help"));
    mnuHelp->addSeparator();
    actWebSite = mnuHelp->addAction(tr("&Web Site"));
    actSupport = mnuHelp->addAction(tr("&Support and Contact"));
    actAbout = mnuHelp->addAction(tr("&About"));
    connect(actHelp, &QAction::triggered, this, &TfrmMain::mnuHelpClick);
    connect(actWebSite, &QAction::triggered, this, &TfrmMain::mnuWebSiteClick);
    connect(actSupport, &QAction::triggered, this, &TfrmMain::mnuSupportClick);
    connect(actAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);

    mnuRelated = menuBar()->addMenu(tr("Related Software"));
    // Each entry opens kMakerHost followed by its path; the second one opens the host's root page.
    const QString host = QString::fromLatin1(kMakerHost);
    for (const auto& [caption, path] : {std::pair{"Quobo Video Converter", "/video-converter.htm"},
                                        std::pair{"Quobo MOV to FLV Converter", "/"}}) {
        const QString url = host + QString::fromLatin1(path);
        connect(mnuRelated->addAction(QString::fromLatin1(caption)), &QAction::triggered, this,
                [this, url] { m_context.Services.Shell->OpenUrl(url); });
    }

    // The popup reuses the Edit menu's crop, trim and effect actions, so UpdateRowCommands enables
    // them in both menus at once, while Add, Remove, Clear and Start get popup copies of their
    // own.
    mnuListPopup = new QMenu(this);
    mnuListPopup->addAction(actCrop);
    mnuListPopup->addAction(actTrim);
    mnuListPopup->addAction(actEffect);
    mnuListPopup->addSeparator();
    actPopupAdd = mnuListPopup->addAction(tr("Add"));
    actPopupRemove = mnuListPopup->addAction(tr("Remove"));
    actPopupClear = mnuListPopup->addAction(tr("Clear"));
    actPopupStart = mnuListPopup->addAction(tr("Start"));
    mnuListPopup->addSeparator();
    actPopupInfo = mnuListPopup->addAction(tr("Video Infomation"));

    connect(actPreference, &QAction::triggered, this, &TfrmMain::mnuPreferenceClick);
    connect(actPopupInfo, &QAction::triggered, this, &TfrmMain::mnuVideoInfoClick);
    // Remove, Clear and Start wait for the first added file.
    SetCommandsEnabled(false);
    // SetCommandsEnabled(false) also turned Add off, and Add must stay usable to bring in the
    // first file.
    btnAdd->setEnabled(true);
    actAdd->setEnabled(true);

    connect(btnAdd, &QToolButton::clicked, this, &TfrmMain::btnAddClick);
    connect(btnRemove, &QToolButton::clicked, this, &TfrmMain::btnRemoveClick);
    connect(btnClear, &QToolButton::clicked, this, &TfrmMain::btnClearClick);
    connect(btnStart, &QToolButton::clicked, this, &TfrmMain::btnStartClick);
    // The big Start of the output group and the toolbar Start run the same batch start.
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmMain::btnStartClick);
    // Each File menu action and its popup copy lead to the same handler as the toolbar button.
    for (QAction* action : {actAdd, actPopupAdd})
        connect(action, &QAction::triggered, this, &TfrmMain::btnAddClick);
    for (QAction* action : {actRemove, actPopupRemove})
        connect(action, &QAction::triggered, this, &TfrmMain::btnRemoveClick);
    for (QAction* action : {actClear, actPopupClear})
        connect(action, &QAction::triggered, this, &TfrmMain::btnClearClick);
    for (QAction* action : {actStart, actPopupStart})
        connect(action, &QAction::triggered, this, &TfrmMain::btnStartClick);
    connect(actCheckAll, &QAction::triggered, this, &TfrmMain::mnuCheckAllClick);
    connect(actUncheckAll, &QAction::triggered, this, &TfrmMain::mnuUncheckAllClick);
    connect(actReverseCheck, &QAction::triggered, this, &TfrmMain::mnuReverseCheckClick);
    connect(actCheck, &QAction::triggered, this, &TfrmMain::mnuCheckClick);
    connect(actUncheck, &QAction::triggered, this, &TfrmMain::mnuUncheckClick);
    connect(mnuEdit, &QMenu::aboutToShow, this, &TfrmMain::mnuEditPopup);
    connect(mnuListPopup, &QMenu::aboutToShow, this, &TfrmMain::mnuListPopupPopup);
    // The list was set to Qt::CustomContextMenu in CreateAreas, so it emits this signal instead of
    // showing a default menu.
    connect(lvFiles, &QTreeWidget::customContextMenuRequested, this, &TfrmMain::lvFilesContextPopup);
    connect(lvFiles, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::lvFilesDblClick);
}

void TfrmMain::CreateJobs()
{
    // The converter is made first because the file list, the batch run and the edits hook all hold
    // it.
    CCAVC = std::make_unique<TMediaConverter>();
    CCAVC->SetPreviewBitmap(true);

    TFileListContext files;
    files.Converter = CCAVC.get();
    // The LibAV folder under the program folder; the edit dialogs and the preview box are given
    // the same one.
    files.LibraryFolder = m_context.ProgramDir + QStringLiteral("/LibAV");
    // Paths are passed as callbacks, so each use reads the global object's path at that moment.
    files.SettingsPath = [this] { return SettingsPath(); };
    files.FormatPath = [this] { return m_global->FormatIniPath(); };
    files.Dialogs = m_context.Services.FileDialogs;
    files.Messages = m_context.Services.MessageBoxes;
    files.Parent = this;
    files.StopPreview = [this] { imgbtnStopClick(); };
    files.Play = [this] { imgbtnPlayClick(); };
    // Adding rows is what enables Remove, Clear and Start after CreateMenus turned them off.
    files.RowsAdded = [this] { SetCommandsEnabled(true); };
    m_files = std::make_unique<TFileList>(lvFiles, std::move(files));
    // The list reaches the current theme through the shared theme manager on each call.
    m_files->Setup([themes = m_context.Themes] { return themes->Current(); });

    TBatchRunContext batch;
    batch.SettingsPath = [this] { return SettingsPath(); };
    batch.FormatPath = [this] { return m_global->FormatIniPath(); };
    batch.Services = m_context.Services;
    batch.Parent = this;
    batch.CheckFrameSize = [this] { m_options->CheckFrameSize(); };
    batch.ProfileSeeded = [this] { m_options->LoadProfilePanel(); };
    batch.StopPreview = [this] { imgbtnStopClick(); };
    batch.SetCommandsEnabled = [this](bool enabled) { SetCommandsEnabled(enabled); };
    batch.OpenOutputFolder = [this] { btnOpenClick(); };
    // The advertisement list is asked for only when needed; before FormShow has created the update
    // prompt it is an empty list.
    batch.Adverts = [this] { return m_update ? m_update->Adverts() : TAdvertList(); };
    // The end of a batch is also told on the desktop; a click opens the output folder.
    batch.Ended = [this, notifier = new TDesktopNotifier(this)](int converted, int failed) {
        // The notifier is made once, when the lambda is created, and parented to the window, so
        // every batch end reuses it.
        notifier->Notify(m_global->ProductTitle(), TBatchRun::EndText(converted, failed), [this] { btnOpenClick(); });
    };
    // The batch run is a child of the window and is attached right after it is made, before any
    // Start can reach it.
    m_batch = new TBatchRun(*CCAVC, *m_files, std::move(batch), this);
    m_batch->AttachEvents();

    // Every frame of a row with edits gets them drawn in (the batch asks for the hook only then).
    m_editsHook = std::make_unique<TFrameEditsHook>([this](int task) -> const TlvFilesRecord* {
        // A task number maps to a list row through the batch's job rows; an out-of-range task or a
        // row index below zero gives null. For example, with rows {3, -1}, task 1 gives null and
        // task 0 gives the record of row 3 if that row exists.
        const std::vector<int>& rows = m_batch->JobRows();
        if (task < 0 || task >= int(rows.size()) || rows[task] < 0)
            return nullptr;
        const TFileListItem* item = m_files->Row(rows[task]);
        return item ? &item->Record() : nullptr;
    });
    // The hook is attached to the converter only after the batch run exists, since the lambda asks
    // m_batch for its rows.
    m_editsHook->Attach(*CCAVC);

    // The dialogs get the file list, the LibAV folder, the file dialogs, a callback that stops the
    // preview and the window as parent.
    m_edits = new TEditDialogs({m_files.get(), m_context.ProgramDir + QStringLiteral("/LibAV"), m_context.Services.FileDialogs.get(),
                                [this] { imgbtnStopClick(); }, this});
    // Qt calls the slots of one signal in connection order, so a trim click first runs ShowTrim,
    // then RefreshSizes below, then the keeper's Changed added in KeepList.
    connect(actEffect, &QAction::triggered, m_edits, &TEditDialogs::ShowWaterMark);
    connect(actTrim, &QAction::triggered, m_edits, &TEditDialogs::ShowTrim);
    connect(actCrop, &QAction::triggered, m_edits, &TEditDialogs::ShowCrop);
    // The dialog is modal: this runs once it has closed, with the row's new trim.
    connect(actTrim, &QAction::triggered, this, [this] { m_files->RefreshSizes(); });
}

void TfrmMain::KeepList()
{
    // The list of the last run comes back; from here on every change is written.
    m_keeper = new TListKeeper(*m_files, lvFiles, TListStore::PathBeside(SettingsPath()), this);
    // Log is set before Restore, so any line Restore writes reaches the memo.
    m_keeper->Log = [this](const QString& line) { mmoLog->appendPlainText(line); };
    m_keeper->Restore();
    // The edit dialogs are modal: these run once the dialog has closed.
    for (QAction* edit : {actEffect, actTrim, actCrop})
        connect(edit, &QAction::triggered, m_keeper, &TListKeeper::Changed);
}

void TfrmMain::InstallLogHandler()
{
    // The messages of the player, the probe and the libraries go to the hidden log. The thread
    // that logs never waits for this one (the sound callback must not): the line is queued.
    mmoLog->setMaximumBlockCount(kLogLines);
    // This flag is turned off here and set back in the destructor; OnLog below hands each line to
    // the main thread itself.
    FFLogger().TriggerEventInMainThread = false;
    // A burst of lines (each file added describes itself) waits as text, not as one queued
    // call per line, and no more of it than the memo keeps.
    auto queue = std::make_shared<TLogQueue>(kLogLines);
    FFLogger().OnLog = [queue, log = QPointer<QPlainTextEdit>(mmoLog)](TFFBaseComponent*, std::uint32_t,
                                                                          TLogLevel, const std::string& text) {
        // appendPlainText makes one block per call, so trailing newlines are cut to avoid blank
        // lines; "a\n\n" becomes "a".
        QString line = QString::fromStdString(text);
        while (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        // A queued call is posted only when Push returns true, and that one call takes every line
        // queued so far.
        if (queue->Push(std::move(line)))
            QMetaObject::invokeMethod(qApp, [queue, log] {
                for (const QString& taken : queue->Take())
                    if (log)
                        log->appendPlainText(taken);
            }, Qt::QueuedConnection);
    };
}

void TfrmMain::CreatePreviewBox()
{
    TPreviewControls controls{pnlPreview, trcPreview, lblPosition, lblDuration, imgbtnPlay,
                              imgbtnPause, imgbtnStop, imgbtnSnapshot, ckMute, trcVolume};
    TPreviewServices services;
    services.LibraryFolder = m_context.ProgramDir + QStringLiteral("/LibAV");
    services.Log = [this](const QString& line) { mmoLog->appendPlainText(line); };
    // With an empty list, Play starts an Add with PlayAfterAdd set and returns an empty name, so
    // nothing plays yet; with rows but no selection, the first row is selected and focused and
    // then played.
    services.FileToPlay = [this]() -> QString {
        if (m_files->RowCount() == 0) {
            m_files->PlayAfterAdd = true;
            m_files->Add();
            return {};
        }
        if (m_files->SelectedRow() == nullptr) {
            lvFiles->setCurrentItem(m_files->Row(0));
            lvFiles->setFocus();
        }
        TFileListItem* row = m_files->SelectedRow();
        return row != nullptr ? row->Record().SourceFile : QString();
    };
    // Volume and mute are each written to the settings file the moment the player reports them.
    services.StoreVolume = [this](int volume) {
        TIniFile(SettingsPath()).WriteInteger(settings::kSection, settings::kVolume, volume);
    };
    services.StoreMute = [this](bool mute) {
        TIniFile(SettingsPath()).WriteInteger(settings::kSection, settings::kMute, mute ? 1 : 0);
    };
    services.SettingsPath = [this] { return SettingsPath(); };
    services.Messages = m_context.Services.MessageBoxes;
    services.OpenFolder = [this](const QString& folder) { m_context.Services.Shell->OpenFolder(folder); };
    m_preview = new TPreviewBox(controls, std::move(services), this);
}

void TfrmMain::imgbtnPlayClick()
{
    m_preview->imgbtnPlayClick();
}

void TfrmMain::imgbtnStopClick()
{
    m_preview->imgbtnStopClick();
}

void TfrmMain::SetCommandsEnabled(bool enabled)
{
    // Add is in the set too; CreateMenus turns it back on after its start-up disable, and the row
    // actions are handled apart in UpdateRowCommands.
    for (QToolButton* button : {btnAdd, btnRemove, btnClear, btnStart, SpeedButton1})
        button->setEnabled(enabled);
    for (QAction* action : {actAdd, actRemove, actClear, actStart})
        action->setEnabled(enabled);
}

void TfrmMain::DetachConverterEvents()
{
    // Does nothing when the converter was never made or has already been reset.
    if (!CCAVC)
        return;
    CCAVC->OnCustomHook = nullptr;
    CCAVC->OnProgress = nullptr;
    CCAVC->OnTerminate = nullptr;
}

void TfrmMain::CreateToolbar()
{
    QWidget* central = centralWidget();
    btnAdd = MakeToolButton(central, tr("&Add"), QStyle::SP_FileDialogNewFolder);
    btnRemove = MakeToolButton(central, tr("&Remove"), QStyle::SP_DialogDiscardButton);
    btnClear = MakeToolButton(central, tr("&Clear"), QStyle::SP_DialogResetButton);
    btnEdit = MakeToolButton(central, tr("E&dit"), QStyle::SP_FileDialogDetailedView);
    btnStart = MakeToolButton(central, tr("&Start"), QStyle::SP_MediaPlay);
    btnExit = MakeToolButton(central, tr("E&xit"), QStyle::SP_DialogCloseButton);
    // Buttons are laid left to right 4 pixels apart from x = 8; six 64-wide buttons start at 8,
    // 76, 144, 212, 280 and 348.
    int x = 8;
    for (QToolButton* button : {btnAdd, btnRemove, btnClear, btnEdit, btnStart, btnExit}) {
        button->move(x, 4);
        x += button->width() + 4;
    }
    connect(btnEdit, &QToolButton::clicked, this, &TfrmMain::btnEditClick);
    // The Exit button goes through close as well, so the exit question applies.
    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
}

void TfrmMain::CreatePlayerGroup(QWidget* central)
{
    grpPlayer = new QGroupBox(central);
    grpPlayer->setGeometry(511, 4, 253, 253);
    pnlPreview = new QWidget(grpPlayer);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    pnlPreview->setGeometry(8, 10, 237, 160);
    // A filled black background gives the preview area its colour before any frame is drawn.
    pnlPreview->setAutoFillBackground(true);
    QPalette black = pnlPreview->palette();
    black.setColor(QPalette::Window, Qt::black);
    pnlPreview->setPalette(black);
    trcPreview = new QSlider(Qt::Horizontal, grpPlayer);
    trcPreview->setGeometry(8, 172, 237, 18);
    lblPosition = new QLabel(QStringLiteral("00:00:00"), grpPlayer);
    lblPosition->setGeometry(8, 190, 90, 14);
    lblDuration = new QLabel(QStringLiteral("00:00:00"), grpPlayer);
    lblDuration->setGeometry(185, 190, 60, 14);
    lblDuration->setAlignment(Qt::AlignRight);
    imgbtnPlay = MakePlayerButton(grpPlayer, QStyle::SP_MediaPlay, tr("play"));
    imgbtnPause = MakePlayerButton(grpPlayer, QStyle::SP_MediaPause, tr("pause"));
    imgbtnStop = MakePlayerButton(grpPlayer, QStyle::SP_MediaStop, tr("stop"));
    imgbtnSnapshot = MakePlayerButton(grpPlayer, QStyle::SP_DesktopIcon, tr("capture image"));
    // The four buttons land at x 8, 36, 64 and 92, each 26 wide with 2 pixels between them.
    int x = 8;
    for (QToolButton* button : {imgbtnPlay, imgbtnPause, imgbtnStop, imgbtnSnapshot}) {
        button->move(x, 206);
        x += 28;
    }
    ckMute = new QCheckBox(tr("Mute"), grpPlayer);
    // Wider than 60 only for a caption that needs it (a translation), within the group.
    ckMute->setGeometry(128, 208, std::clamp(ckMute->sizeHint().width(), 60, 245 - 128), 20);
    auto* lblVolume = new QLabel(tr("Volume:"), grpPlayer);
    const int volumeWidth = std::max(50, lblVolume->sizeHint().width()); // a translation may need more
    lblVolume->setGeometry(8, 232, volumeWidth, 16);
    trcVolume = new QSlider(Qt::Horizontal, grpPlayer);
    // The slider takes what is left up to x = 245; a 50-pixel label puts it at x 60 with a width
    // of 185.
    trcVolume->setGeometry(10 + volumeWidth, 232, 235 - volumeWidth, 16);
    // FormShow sets the range again before it applies the stored volume.
    trcVolume->setRange(0, settings::kVolumeMax);
}

void TfrmMain::CreateOutputGroup(QWidget* central)
{
    grpOutput = new QGroupBox(central);
    grpOutput->setGeometry(8, 410, 756, 82);
    auto* lblFormat = new QLabel(tr("Output Format:"), grpOutput);
    lblFormat->setGeometry(8, 12, 104, 22);
    edt1 = new QLineEdit(grpOutput);
    // The box is read-only; the catalogue made in CreateProfileControls puts the profile name into
    // it.
    edt1->setReadOnly(true);
    edt1->setGeometry(114, 12, 416, 22);
    edt1->setTextMargins(4, 2, 0, 0);
    imgbtn1 = new QToolButton(grpOutput);
    imgbtn1->setArrowType(Qt::DownArrow);
    imgbtn1->setGeometry(530, 12, 22, 22);
    btnDefault = new QPushButton(tr("Default"), grpOutput);
    btnDefault->setGeometry(558, 12, 64, 22);
    auto* lblDirectory = new QLabel(tr("Output Directory:"), grpOutput);
    lblDirectory->setGeometry(8, 46, 104, 22);
    edDirectory = new QLineEdit(grpOutput);
    edDirectory->setReadOnly(true);
    edDirectory->setGeometry(114, 46, 368, 22);
    // Tab skips the folder box, which takes the focus only on a click.
    edDirectory->setFocusPolicy(Qt::ClickFocus);
    btnBrows = new QPushButton(tr("Brows"), grpOutput);
    btnBrows->setGeometry(488, 46, 64, 22);
    btnOpen = new QPushButton(tr("Open"), grpOutput);
    btnOpen->setGeometry(558, 46, 64, 22);
    SpeedButton1 = new QToolButton(grpOutput);
    // Alt+S belongs to the toolbar's Start: a letter two buttons share only moves the focus.
    SpeedButton1->setText(tr("Start"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButton1->setIconSize(QSize(28, 28));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont big = SpeedButton1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    SpeedButton1->setFont(big);
    // FitOutputButtons measures the captions and Start's enlarged font, so it must run after they
    // are set.
    FitOutputButtons();

    connect(edDirectory, &QLineEdit::textChanged, this, &TfrmMain::edDirectoryChange);
    connect(btnBrows, &QPushButton::clicked, this, &TfrmMain::btnBrowsClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmMain::btnOpenClick);
}

void TfrmMain::FitOutputButtons()
{
    // The default look has room for the English captions; a translation that needs more widens
    // its buttons to the left, and the boxes beside them give up the room.
    const int right = 622; // the right edge of Default and Open
    // The widest caption is measured without its & marker, plus 12 pixels, and never less than 64.
    int button = 64;
    for (QPushButton* b : {btnDefault, btnBrows, btnOpen})
        button = std::max(button, b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) + 12);
    // The extra width is capped at 60, so a button is never wider than 124.
    const int extra = std::min(button - 64, 60);
    // With extra = 38, Default and Open start at x 520 and are 102 wide, Brows starts at 412 and
    // ends at 514, and the folder box shrinks to 292 wide, ending at 406, so each 6-pixel gap
    // stays.
    btnDefault->setGeometry(right - 64 - extra, 12, 64 + extra, 22);
    btnOpen->setGeometry(right - 64 - extra, 46, 64 + extra, 22);
    btnBrows->setGeometry(488 - 2 * extra, 46, 64 + extra, 22);
    imgbtn1->move(530 - extra, 12);
    edt1->resize(416 - extra, 22);
    edDirectory->resize(368 - 2 * extra, 22);
    // Start keeps its right edge and grows to the left up to the buttons.
    const int start = std::clamp(SpeedButton1->sizeHint().width(), 116, 748 - right - 6);
    SpeedButton1->setGeometry(748 - start, 12, start, 56);
}

void TfrmMain::CreateAreas()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // CreateToolbar reads centralWidget(), so it must follow setCentralWidget.
    CreateToolbar();

    lvFiles = new QTreeWidget(central);
    lvFiles->setObjectName(QStringLiteral("lvFiles"));
    lvFiles->setGeometry(8, 52, 495, 213);
    lvFiles->setRootIsDecorated(false);
    lvFiles->setContextMenuPolicy(Qt::CustomContextMenu);

    CreatePlayerGroup(central);

    grpVideo = new QGroupBox(tr("Video Options"), central);
    grpVideo->setGeometry(8, 268, 495, 140);
    grpAudio = new QGroupBox(tr("Audio Options"), central);
    grpAudio->setGeometry(511, 260, 253, 148);

    CreateOutputGroup(central);
    // CreateProfileControls places the catalogue from edt1 and imgbtn1 and connects btnDefault, so
    // it must follow CreateOutputGroup.
    CreateProfileControls(central);

    cbOutputFormat = new QComboBox(central);
    cbOutputFormat->hide();
    // The log memo is never shown; the log handler, the keeper, the preview box and the update
    // check write their lines into it.
    mmoLog = new QPlainTextEdit(central);
    mmoLog->setReadOnly(true);
    mmoLog->hide();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only on the first showing; SkinItemClick hides and shows the window again, and
    // that must not reload settings or start a second update check.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    // The default size is also the least; the window grows and maximises from it.
    setMinimumSize(kShownWidth, kShownHeight);
    resize(kShownWidth, kShownHeight);
    // Only Play starts enabled; pause, stop, snapshot and the position slider start off.
    imgbtnPlay->setEnabled(true);
    imgbtnPause->setEnabled(false);
    imgbtnStop->setEnabled(false);
    imgbtnSnapshot->setEnabled(false);
    trcPreview->setEnabled(false);

    const TIniFile ini(SettingsPath());
    cbOutputFormat->setCurrentIndex(
        ini.ReadInteger(settings::kSection, settings::kOutPutFormat, settings::kOutPutFormatDefault));
    {
        // Showing the stored folder is not a change by the user: nothing to write back.
        const QSignalBlocker block(edDirectory);
        edDirectory->setText(settings::ReadFolder(ini, settings::kOutPutDir));
    }
    CurrentFormatCode = ini.ReadString(settings::kSection, settings::kFormatCode, settings::kFormatCodeShowDefault);
    CurrentFormatName = ini.ReadString(settings::kSection, settings::kFormatName, settings::kFormatNameShowDefault);

    // Adding a file from here on does not start playing it unless FileToPlay sets the flag again.
    m_files->PlayAfterAdd = false;
    m_files->CreateColumns();

    trcVolume->setRange(0, settings::kVolumeMax);
    trcVolume->setValue(settings::ReadVolume(ini));
    ckMute->setChecked(ini.ReadInteger(settings::kSection, settings::kMute, 0) == 1);

    // The title gains the version text only here; the constructor's title is the product name
    // alone.
    m_global->SetVersionText(TGlobalObject::GetFileVersionText());
    setWindowTitle(m_global->ProductTitle() + m_global->VersionText());

    // Putting the stored profile name into edt1 loads the option panel.
    m_catalogue->FillCatalogue();

    // The update check runs once the window is up: a slow or unreachable host never delays it.
    // Turned off in the preferences: no request at all, the built-in list only.
    const bool checkUpdates = ini.ReadInteger(settings::kSection, settings::kCheckUpdates,
                                              settings::kCheckUpdatesDefault ? 1 : 0) != 0;
    // The fresh and kept update files live in the settings file's folder; the size limit and total
    // time-out keep their TUpdateConfig defaults.
    TUpdateConfig update{checkUpdates ? m_context.UpdateAddress : QUrl(), QFileInfo(SettingsPath()).absolutePath(),
                         m_global->VersionText(), m_context.UpdateReadTimeoutMs};
    // Accepting the upgrade sets UpgradeAccepted before close, so closeEvent skips the exit
    // question.
    m_update = new TUpdatePrompt(std::move(update), *m_global, m_context.Services, this, [this] {
        UpgradeAccepted = true;
        close();
    });
    // The check's log lines go to the hidden memo.
    m_update->Check().Log = [this](const QString& line) { mmoLog->appendPlainText(line); };
    // Queued, so Start runs only after FormShow and the showing have returned to the event loop.
    QMetaObject::invokeMethod(m_update, [update = m_update] { update->Start(); }, Qt::QueuedConnection);
}

void TfrmMain::QuitOnSignal()
{
    // The flag makes closeEvent skip its question; exit(0) then ends the event loop after the
    // close.
    m_quitBySignal = true;
    close();
    QCoreApplication::exit(0);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Neither an accepted upgrade nor a quit by signal asks; any other close needs a Yes.
    if (!UpgradeAccepted && !m_quitBySignal) {
        const TMsgResult answer = m_context.Services.MessageBoxes->Show(
            this, tr("Do you really want to exit?"), tr("Warning"),
            TMsgButtons::mbYesNo, TMsgIcon::miQuestion);
        if (answer != TMsgResult::mrYes) {
            // An ignored event keeps the window open with nothing saved.
            event->ignore();
            return;
        }
    }
    // The catalogue states and the list are written first; then the converter's events are cut
    // before its task is stopped, so that ending reports to no window, and last the preview stops.
    m_catalogue->SaveCategoryStates();
    m_keeper->Flush();
    DetachConverterEvents();
    CCAVC->StopTask(true);
    imgbtnStopClick();
    event->accept();
}

void TfrmMain::mnuSkinPopup()
{
    const TIniFile ini(SettingsPath());
    // The default here is kSkinIndexMenuDefault, not the kSkinIndexCreateDefault the constructor
    // reads when no skin is stored.
    CheckSkinItem(ini.ReadInteger(settings::kSection, settings::kSkinIndex, settings::kSkinIndexMenuDefault));
}

void TfrmMain::CheckSkinItem(int index)
{
    // The same FromStored mapping the constructor applies before Select.
    index = TThemeManager::FromStored(index);
    // m_checkedSkin lets SkinItemClick recognise a click on the item that is already checked.
    m_checkedSkin = index;
    for (int i = 0; i < SkinItems.size(); ++i)
        SkinItems[i]->setChecked(i == index);
    actSkinSystem->setChecked(index == TThemeManager::kSystem);
}

void TfrmMain::SkinItemClick(int index)
{
    if (index == m_checkedSkin) {
        // A checkable action unchecks itself on a click; the item stays the checked one.
        (index == TThemeManager::kSystem ? actSkinSystem : SkinItems[index])->setChecked(true);
        return;
    }
    const bool wasVisible = isVisible();
    // The window is hidden while the theme changes and shown again only if it was visible; m_shown
    // keeps that showing from running FormShow again.
    hide();
    m_context.Themes->Select(index);
    CheckSkinItem(index);
    if (wasVisible)
        show();
    // The index is written after the switch, so the next start and the Skin menu's check mark read
    // it.
    TIniFile(SettingsPath()).WriteInteger(settings::kSection, settings::kSkinIndex, index);
}

void TfrmMain::edDirectoryChange()
{
    // Every text change writes the folder; FormShow blocks signals while it loads the stored
    // folder, so that load writes nothing.
    TIniFile(SettingsPath()).WriteString(settings::kSection, settings::kOutPutDir, edDirectory->text());
    // The box is connected in CreateAreas before CreateJobs makes m_files, so an early change must
    // skip the list.
    if (m_files)
        m_files->RefreshDestinations();
}

void TfrmMain::btnBrowsClick()
{
    const QString folder = m_context.Chooser->Choose(this, edDirectory->text());
    // An empty result or the same folder changes nothing; otherwise setText below also fires
    // edDirectoryChange, which writes the folder and refreshes the rows' destinations.
    if (folder.isEmpty() || folder == edDirectory->text())
        return;
    TIniFile(SettingsPath()).WriteString(settings::kSection, settings::kOutPutDir, folder);
    edDirectory->setText(folder);
}

void TfrmMain::btnOpenClick()
{
    const QString folder = settings::ReadFolder(TIniFile(SettingsPath()), settings::kOutPutDir);
    if (edDirectory->text().size() > 2)
        m_context.Services.Shell->OpenFolder(folder);
}

void TfrmMain::btnEditClick()
{
    // The list menu drops down just below the Edit button's left corner.
    mnuListPopup->popup(btnEdit->mapToGlobal(QPoint(0, btnEdit->height())));
}

void TfrmMain::mnuHelpClick()
{
    m_context.Services.Shell->OpenUrl(m_global->HelpPageUrl());
}

void TfrmMain::mnuWebSiteClick()
{
    m_context.Services.Shell->OpenUrl(m_global->WebSiteUrl());
}

void TfrmMain::mnuSupportClick()
{
    // The maker's host root, with a trailing slash.
    m_context.Services.Shell->OpenUrl(QString::fromLatin1(kMakerHost) + u'/');
}

void TfrmMain::mnuAboutClick()
{
    // The box is made once and reused; Refresh runs before each exec, so the version set in
    // FormShow is shown.
    if (!m_about)
        m_about = new TfrmAbout(*m_context.Services.Shell, this);
    m_about->Refresh(m_global->ProductTitle(), m_global->VersionText(), m_global->WebSiteUrl());
    m_about->exec();
}

void TfrmMain::CreateProfileControls(QWidget* central)
{
    // The option controls are made inside grpVideo and grpAudio, which CreateAreas makes before
    // calling this.
    const TOptionControls controls = CreateOptionControls(grpVideo, grpAudio);
    cmbVideoSize = controls.cmbVideoSize;
    cmbVideoEncoder = controls.cmbVideoEncoder;
    cmbVideoBitRate = controls.cmbVideoBitRate;
    cmbFrameRate = controls.cmbFrameRate;
    cmbZoom = controls.cmbZoom;
    cmbSamplerate = controls.cmbSamplerate;
    cmbAudioEncoder = controls.cmbAudioEncoder;
    cmbChannel = controls.cmbChannel;
    cmbAudioBitRate = controls.cmbAudioBitRate;
    cmbVolume = controls.cmbVolume;

    TOptionPanelContext context;
    context.Messages = m_context.Services.MessageBoxes;
    context.SettingsPath = [this] { return SettingsPath(); };
    context.FormatPath = [this] { return m_global->FormatIniPath(); };
    context.CurrentCode = [this] { return CurrentFormatCode; };
    context.Parent = this;
    m_options = new TOptionPanel(controls, std::move(context), this);
    // Every value the user changes changes what Start would write.
    m_options->OnChanged = [this] {
        // m_files is null until CreateJobs, which runs after CreateAreas, so changes made while
        // the panel is built are skipped.
        if (m_files)
            m_files->RefreshSizes();
    };

    // The catalogue floats over the option groups, as wide as the box and its button, and
    // grows upwards from the top of the box.
    lst1 = new TCatalogueList(central);
    // box is edt1's top-left corner in central's coordinates; the list starts 0 high and
    // SetBottomEdge(box.y()) fixes the edge it grows up from.
    const QPoint box = edt1->mapTo(central, QPoint(0, 0));
    lst1->setGeometry(box.x(), 0, edt1->width() + imgbtn1->width(), 0);
    m_catalogue = new TCatalogueBox(edt1, imgbtn1, lst1, [this] { return SettingsPath(); }, this);
    m_catalogue->SetBottomEdge(box.y());
    m_catalogue->OnPick = [this](const QString& name, const QString& code) { CataloguePick(name, code); };

    // Typing does nothing in the folder box ("Brows" chooses): it looks read-only, on the
    // window's colour.
    QPalette palette = edDirectory->palette();
    // The Base colour is replaced with the window's own colour, so the box does not look editable.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edDirectory->setPalette(palette);

    // Every text change of edt1 reloads the panel, so a pick that changes the name loads it
    // through edt1Change.
    connect(edt1, &QLineEdit::textChanged, this, &TfrmMain::edt1Change);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmMain::btnDefaultClick);
}

void TfrmMain::CataloguePick(const QString& name, const QString& code)
{
    const bool otherCode = code != CurrentFormatCode;
    // What the done rows wrote is not what Start makes with another profile.
    if (otherCode && m_files)
        m_files->ForgetAllDone();
    CurrentFormatName = name;
    CurrentFormatCode = code;
    // The catalogue closes after a pick: the focus stays on the profile box it came from
    // rather than passing to whatever follows the catalogue (the file list).
    if (lst1->hasFocus())
        edt1->setFocus();
    // On this path edt1Change also seeds the new profile and refreshes the rows, since
    // m_seedPending is set.
    if (edt1->text() != name) {
        m_seedPending = true; // the box puts the name into edt1 next, which loads the panel
        return;
    }
    // Two codes can share one name: edt1 does not change then, but the panel must show the
    // profile that the conversion will use.
    if (otherCode)
        m_options->LoadProfilePanel();
    // With the same name the panel is reloaded only when the code differs, but it is always
    // seeded.
    m_options->SeedNewProfile();
    if (m_files) {
        m_files->RefreshDestinations();
        m_files->RefreshSizes();
    }
}

void TfrmMain::edt1Change()
{
    // Runs on every edt1 change, both the one the catalogue makes after a pick and the one
    // FillCatalogue makes in FormShow.
    m_options->LoadProfilePanel();
    if (m_files)
        m_files->RefreshDestinations();
    // Only a change that follows a pick, flagged by CataloguePick, seeds the profile; any other
    // change only loads the panel.
    if (m_seedPending) {
        m_seedPending = false;
        m_options->SeedNewProfile();
    }
    if (m_files)
        m_files->RefreshSizes();
}

void TfrmMain::btnDefaultClick()
{
    m_options->ResetToProfileDefaults();
}

void TfrmMain::btnAddClick()
{
    m_files->Add();
}

void TfrmMain::btnRemoveClick()
{
    m_files->Remove();
}

void TfrmMain::btnClearClick()
{
    m_files->Clear();
}

void TfrmMain::btnStartClick()
{
    m_batch->Start();
}

void TfrmMain::mnuCheckAllClick()
{
    m_files->CheckAll();
}

void TfrmMain::mnuUncheckAllClick()
{
    m_files->UncheckAll();
}

void TfrmMain::mnuReverseCheckClick()
{
    m_files->ReverseCheck();
}

void TfrmMain::mnuCheckClick()
{
    m_files->CheckSelected(true);
}

void TfrmMain::mnuUncheckClick()
{
    m_files->CheckSelected(false);
}

void TfrmMain::UpdateRowCommands()
{
    // One flag from the list enables or disables every row action in both menus, and Effect is
    // made visible each time.
    const bool enabled = m_files->RowCommandsEnabled();
    actEffect->setVisible(true);
    for (QAction* action : {actCrop, actTrim, actEffect, actCheckAll, actUncheckAll, actReverseCheck, actCheck, actUncheck})
        action->setEnabled(enabled);
}

void TfrmMain::mnuEditPopup()
{
    UpdateRowCommands();
}

void TfrmMain::mnuListPopupPopup()
{
    UpdateRowCommands();
    const bool enabled = m_files->RowCommandsEnabled();
    for (QAction* action : {actPopupRemove, actPopupClear, actPopupStart, actPopupInfo})
        action->setEnabled(enabled);
    // Add stays usable in the popup whatever the list holds.
    actPopupAdd->setEnabled(true);
}

void TfrmMain::lvFilesContextPopup(const QPoint& pos)
{
    // pos comes in viewport coordinates, so it is mapped from the viewport rather than from the
    // tree widget.
    mnuListPopup->popup(lvFiles->viewport()->mapToGlobal(pos));
}

void TfrmMain::lvFilesDblClick()
{
    m_files->DoubleClick();
}

void TfrmMain::mnuPreferenceClick()
{
    // The preferences window is made once, on first use, and reused after that.
    if (!m_preference) {
        TPreferenceContext context;
        context.SettingsPath = [this] { return SettingsPath(); };
        context.Shell = m_context.Services.Shell;
        context.Chooser = m_context.Chooser;
        m_preference = new TfrmPreference(std::move(context), this);
    }
    m_preference->ShowPreferences();
}

void TfrmMain::mnuVideoInfoClick()
{
    if (!m_fileInfo)
        m_fileInfo = new TfrmFileInfo(this);
    // The selection is asked for only when there are rows; with none, or nothing selected, an
    // empty file name is passed.
    TFileListItem* row = m_files->RowCount() > 0 ? m_files->SelectedRow() : nullptr;
    m_fileInfo->ShowFile(row ? row->Record().SourceFile : QString());
}
