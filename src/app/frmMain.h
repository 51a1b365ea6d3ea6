// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "app/Themes.h"
#include "core/GlobalObject.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QUrl>

#include <memory>

class TPreviewBox;
class TEditDialogs;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;
class QWidget;
class TfrmAbout;
class TBatchRun;
class TCatalogueBox;
class TFileList;
class TListKeeper;
class TFrameEditsHook;
class TMediaConverter;
class TCatalogueList;
class TOptionPanel;
class TFolderChooser;
class TfrmFileInfo;
class TfrmPreference;
class TUpdatePrompt;

// What the main window needs from outside: where it lives and the platform services.
struct TMainWindowContext {
    QString ProgramDir;           // the folder of the program (settings and profiles beside it)
    TPlatformServices Services;   // message boxes, dialogs, shell, power
    std::shared_ptr<TThemeManager> Themes = std::make_shared<TThemeManager>();
    QUrl UpdateAddress;               // the update file; empty: no check, the built-in list
    int UpdateReadTimeoutMs = 15000;  // a download that gets no byte for this long fails
    std::shared_ptr<TFolderChooser> Chooser; // the program's folder chooser; made when null
};

// The program's main window: menus, toolbar, the file list, player and option areas, the
// output folder controls and the help links. It coordinates; the work itself is done by the
// objects it owns. Runs on the main thread only.
class TfrmMain : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(TfrmMain)
public:
    explicit TfrmMain(TMainWindowContext context, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TGlobalObject& Global() { return *m_global; }
    QString SettingsPath() const;

    // Set by the update check when the user accepted an upgrade: closing then asks nothing.
    bool UpgradeAccepted = false;
    // SIGTERM or SIGINT: stops a running batch and the preview and ends the program without
    // asking (whatever dialog is open ends too).
    void QuitOnSignal();

    // Toolbar
    QToolButton* btnAdd;
    QToolButton* btnRemove;
    QToolButton* btnClear;
    QToolButton* btnEdit;
    QToolButton* btnStart;
    QToolButton* btnExit;

    // Areas
    QTreeWidget* lvFiles;
    QGroupBox* grpPlayer;
    QWidget* pnlPreview;
    QSlider* trcPreview;
    QLabel* lblPosition;
    QLabel* lblDuration;
    QToolButton* imgbtnPlay;
    QToolButton* imgbtnPause;
    QToolButton* imgbtnStop;
    QToolButton* imgbtnSnapshot;
    QCheckBox* ckMute;
    QSlider* trcVolume;
    QGroupBox* grpVideo;
    QGroupBox* grpAudio;
    QGroupBox* grpOutput;
    QLineEdit* edt1;
    QToolButton* imgbtn1;
    QPushButton* btnDefault;
    QLineEdit* edDirectory;
    QPushButton* btnBrows;
    QPushButton* btnOpen;
    QToolButton* SpeedButton1;
    QComboBox* cbOutputFormat;
    QPlainTextEdit* mmoLog;

    // Profile catalogue, floating over the window while open
    TCatalogueList* lst1;

    // Option panel ("Video Options", "Audio Options")
    QComboBox* cmbVideoSize;
    QComboBox* cmbVideoEncoder;
    QComboBox* cmbVideoBitRate;
    QComboBox* cmbFrameRate;
    QComboBox* cmbZoom;
    QComboBox* cmbSamplerate;
    QComboBox* cmbAudioEncoder;
    QComboBox* cmbChannel;
    QComboBox* cmbAudioBitRate;
    QComboBox* cmbVolume;

    // Menus
    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuTools;
    QMenu* mnuSkin;
    QMenu* mnuHelp;
    QMenu* mnuRelated;
    QMenu* mnuListPopup;
    QAction* actPopupAdd;
    QAction* actPopupRemove;
    QAction* actPopupClear;
    QAction* actPopupStart;
    QAction* actPopupInfo;
    QAction* actAdd;
    QAction* actRemove;
    QAction* actClear;
    QAction* actStart;
    QAction* actExit;
    QAction* actCrop;
    QAction* actTrim;
    QAction* actEffect;
    QAction* actCheckAll;
    QAction* actUncheckAll;
    QAction* actReverseCheck;
    QAction* actCheck;
    QAction* actUncheck;
    QAction* actPreference;
    QAction* actHelp;
    QAction* actWebSite;
    QAction* actSupport;
    QAction* actAbout;
    QList<QAction*> SkinItems;   // the seven built-in themes, by theme index
    QAction* actSkinSystem;      // "System": the desktop's style and palette

    QString CurrentFormatCode;
    QString CurrentFormatName;

    // The converter component; runs the batch and probes added files.
    std::unique_ptr<TMediaConverter> CCAVC;

    // Handlers, public so tests drive them as a click would.
    void SkinItemClick(int index);
    void mnuSkinPopup();
    void edDirectoryChange();
    void btnBrowsClick();
    void btnOpenClick();
    void btnEditClick();
    void mnuHelpClick();
    void mnuWebSiteClick();
    void mnuSupportClick();
    void mnuAboutClick();
    TfrmAbout* AboutBox() const { return m_about; }
    void edt1Change();
    void btnDefaultClick();
    void btnAddClick();
    void btnRemoveClick();
    void btnClearClick();
    void btnStartClick();
    void mnuCheckAllClick();
    void mnuUncheckAllClick();
    void mnuReverseCheckClick();
    void mnuCheckClick();
    void mnuUncheckClick();
    void mnuEditPopup();
    void mnuListPopupPopup();
    void lvFilesContextPopup(const QPoint& pos);
    void lvFilesDblClick();
    // The preview box's Play and Stop, also run by the list, the batch and the dialogs.
    void imgbtnPlayClick();
    void imgbtnStopClick();
    TPreviewBox& PreviewBox() { return *m_preview; }
    TEditDialogs& EditDialogs() { return *m_edits; }
    TFileList& Files() { return *m_files; }
    TListKeeper& ListKeeper() { return *m_keeper; }
    TBatchRun& Batch() { return *m_batch; }
    TCatalogueBox& Catalogue() { return *m_catalogue; }
    TOptionPanel& OptionPanel() { return *m_options; }
    void mnuPreferenceClick();
    void mnuVideoInfoClick();
    TfrmPreference* PreferenceDialog() const { return m_preference; }
    TfrmFileInfo* FileInfoDialog() const { return m_fileInfo; }
    TFolderChooser& Chooser() { return *m_context.Chooser; }
    // The update check started by the show step; null before.
    TUpdatePrompt* UpdateCheck() const { return m_update; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void CreateToolbar();
    void CreateAreas();
    void CreateOutputGroup(QWidget* central);
    void CreatePlayerGroup(QWidget* central);
    void FitOutputButtons();
    void InstallLogHandler();
    void CreateProfileControls(QWidget* central);
    void CataloguePick(const QString& name, const QString& code);
    void FormShow();
    void CheckSkinItem(int index);
    void CreateJobs();
    void SetCommandsEnabled(bool enabled);
    void UpdateRowCommands();
    void DetachConverterEvents();
    void CreatePreviewBox();
    void KeepList();

    TMainWindowContext m_context;
    std::unique_ptr<TGlobalObject> m_global;
    TfrmAbout* m_about = nullptr;
    TCatalogueBox* m_catalogue = nullptr; // owned as a child object
    TOptionPanel* m_options = nullptr;    // owned as a child object
    std::unique_ptr<TFileList> m_files;
    TBatchRun* m_batch = nullptr;         // owned as a child object
    TListKeeper* m_keeper = nullptr;      // the list kept between runs, a child object
    TfrmPreference* m_preference = nullptr; // child, made on first use
    TfrmFileInfo* m_fileInfo = nullptr;     // child, made on first use
    TUpdatePrompt* m_update = nullptr;      // child, made by the show step
    std::unique_ptr<TFrameEditsHook> m_editsHook; // the converter's OnCustomHook
    TPreviewBox* m_preview = nullptr;     // owned as a child object
    TEditDialogs* m_edits = nullptr;      // the editing commands, a child object
    bool m_shown = false;
    bool m_quitBySignal = false;
    bool m_seedPending = false; // a pick is about to change edt1: seed the new profile once loaded
    int m_checkedSkin = -2; // the Skin menu's checked theme; -2 before the menu opened
};
