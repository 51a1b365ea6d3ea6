// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
class QWidget;
class TFileDialogs;
class TFileList;
class TfrmTrim;
// The main window's editing commands: each stops the main preview and shows its dialog modally
// for the selected row (the first row, selected, when none is). The effect and watermark dialog
// and crop dialogs are made anew each time; the trim dialog once and shown again.
struct TEditDialogsContext {
    TFileList* Files = nullptr;
    QString LibraryFolder;
    TFileDialogs* FileDialogs = nullptr;
    std::function<void()> StopPreview;
    QWidget* Parent = nullptr;
};
class TEditDialogs : public QObject {
public:
    explicit TEditDialogs(TEditDialogsContext context);
    ~TEditDialogs() override;
    void ShowWaterMark();
    void ShowTrim();
    void ShowCrop();
    // Runs with the dialog after it is shown and before it returns (tests drive it from here).
    std::function<void(QWidget* dialog)> OnShown;
private:
    template <typename TDialog> int Run(TDialog& dialog);
    TEditDialogsContext m_context;
    QPointer<TfrmTrim> m_trim;
};
