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

// Sets translated accessible names, and for some controls descriptions, on the main window's
// controls, all under the "TfrmMain" translation context. The preview's description gives the keys
// that the preview key filter handles. The output format button gets the same text as its tooltip,
// so pointer and screen-reader users read the same words. The texts are fixed when this runs, so
// it has to run after the translators are installed for them to be in the user's language. Each
// control has to exist already, since every pointer is used without a check.
void NameMainControls(TfrmMain& w)
{
    w.lvFiles->setAccessibleName(QCoreApplication::translate("TfrmMain", "Files to convert"));
    w.lvFiles->setAccessibleDescription(QCoreApplication::translate("TfrmMain", "Checked files are converted by Start"));
    w.pnlPreview->setAccessibleName(QCoreApplication::translate("TfrmMain", "Preview"));
    w.pnlPreview->setAccessibleDescription(QCoreApplication::translate("TfrmMain", "Space plays or pauses; the arrow and page keys seek"));
    w.trcPreview->setAccessibleName(QCoreApplication::translate("TfrmMain", "Position"));
    w.imgbtnPlay->setAccessibleName(QCoreApplication::translate("TfrmMain", "Play"));
    w.imgbtnPause->setAccessibleName(QCoreApplication::translate("TfrmMain", "Pause"));
    w.imgbtnStop->setAccessibleName(QCoreApplication::translate("TfrmMain", "Stop"));
    w.imgbtnSnapshot->setAccessibleName(QCoreApplication::translate("TfrmMain", "Capture image"));
    w.trcVolume->setAccessibleName(QCoreApplication::translate("TfrmMain", "Volume"));
    w.edt1->setAccessibleName(QCoreApplication::translate("TfrmMain", "Output format"));
    w.imgbtn1->setAccessibleName(QCoreApplication::translate("TfrmMain", "Choose output format"));
    w.imgbtn1->setToolTip(QCoreApplication::translate("TfrmMain", "Choose output format"));
    w.lst1->setAccessibleName(QCoreApplication::translate("TfrmMain", "Output formats"));
    w.edDirectory->setAccessibleName(QCoreApplication::translate("TfrmMain", "Output directory"));
}
