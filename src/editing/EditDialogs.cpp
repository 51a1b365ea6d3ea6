// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/EditDialogs.h"
#include "editing/EditPreview.h"
#include "editing/frmCrop.h"
#include "editing/frmTrim.h"
#include "editing/frmWaterMark.h"
#include "jobs/FileList.h"
#include <QTimer>

TEditDialogs::TEditDialogs(TEditDialogsContext context)
    : QObject(context.Parent), m_context(std::move(context))
{
}

TEditDialogs::~TEditDialogs() = default;

template <typename TDialog> int TEditDialogs::Run(TDialog& dialog)
{
    // The row is read and played once the dialog is on screen, so the player measures the
    // panel at its shown size.
    QTimer::singleShot(0, &dialog, [this, &dialog] {
        dialog.ShowRow();
        if (OnShown)
            OnShown(&dialog);
    });
    return dialog.exec();
}

void TEditDialogs::ShowWaterMark()
{
    // The main preview stops before the row is chosen, even when the list turns out to be empty.
    if (m_context.StopPreview)
        m_context.StopPreview();
    TFileListItem* row = EditRow(*m_context.Files);
    if (row == nullptr)
        return;
    // The watch lives until the function returns, so it spans the whole modal run.
    const TRowEditWatch watch(*m_context.Files, *row);
    TfrmWaterMark dialog(row->Record(), m_context.LibraryFolder, m_context.FileDialogs, m_context.Parent);
    Run(dialog);
}

void TEditDialogs::ShowCrop()
{
    if (m_context.StopPreview)
        m_context.StopPreview();
    TFileListItem* row = EditRow(*m_context.Files);
    if (row == nullptr)
        return;
    const TRowEditWatch watch(*m_context.Files, *row);
    TfrmCrop dialog(row->Record(), m_context.LibraryFolder, m_context.Parent);
    Run(dialog);
}

void TEditDialogs::ShowTrim()
{
    if (m_context.StopPreview)
        m_context.StopPreview();
    // The dialog is made before the row check. The QPointer turns null if the dialog is deleted
    // elsewhere, and then a new one is made next time.
    if (m_trim == nullptr)
        m_trim = new TfrmTrim(m_context.LibraryFolder, m_context.Parent);
    TFileListItem* row = EditRow(*m_context.Files);
    if (row == nullptr)
        return;
    const TRowEditWatch watch(*m_context.Files, *row);
    m_trim->SetRow(row);
    Run(*m_trim);
    // The kept dialog lets go of the row once it closes.
    m_trim->SetRow(nullptr);
}
