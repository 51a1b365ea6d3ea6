// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/MainNames.h"

#include "app/frmMain.h"
#include "profiles/CatalogueBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

namespace {
QString Tr(const char* text)
{
    return QCoreApplication::translate("TfrmMain", text);
}
} // namespace

void NameMainControls(TfrmMain& w)
{
    w.lvFiles->setAccessibleName(Tr("Files to convert"));
    w.lvFiles->setAccessibleDescription(Tr("Checked files are converted by Start"));
    w.pnlPreview->setAccessibleName(Tr("Preview"));
    w.pnlPreview->setAccessibleDescription(Tr("Space plays or pauses; the arrow and page keys seek"));
    w.trcPreview->setAccessibleName(Tr("Position"));
    w.imgbtnPlay->setAccessibleName(Tr("Play"));
    w.imgbtnPause->setAccessibleName(Tr("Pause"));
    w.imgbtnStop->setAccessibleName(Tr("Stop"));
    w.imgbtnSnapshot->setAccessibleName(Tr("Capture image"));
    w.trcVolume->setAccessibleName(Tr("Volume"));
    w.edt1->setAccessibleName(Tr("Output format"));
    w.imgbtn1->setAccessibleName(Tr("Choose output format"));
    w.imgbtn1->setToolTip(Tr("Choose output format"));
    w.lst1->setAccessibleName(Tr("Output formats"));
    w.edDirectory->setAccessibleName(Tr("Output directory"));
}
