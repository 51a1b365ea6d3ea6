// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/MainLayout.h"

#include "app/frmMain.h"
#include "platform/GrowLayout.h"
#include "profiles/CatalogueBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

void InstallMainLayout(TfrmMain& w, QSize defaultSize)
{
    using TShare = TGrowLayout::TShare;
    constexpr double kHalf = 0.5;

    auto* main = new TGrowLayout(&w, defaultSize);
    main->Add(w.lvFiles, TShare{0, 0, kHalf, 1});
    main->Add(w.grpPlayer, TShare{kHalf, 0, kHalf, 1});
    main->Add(w.grpVideo, TShare{0, 1, kHalf, 0});
    main->Add(w.grpAudio, TShare{kHalf, 1, kHalf, 0});
    main->Add(w.grpOutput, TShare{0, 1, 1, 0});
    // The catalogue opens upwards from the profile box, as wide as the box and its button.
    main->Placed = [&w] {
        const QPoint box = w.edt1->mapTo(w.centralWidget(), QPoint(0, 0));
        const QRect list = w.lst1->geometry();
        w.lst1->setGeometry(box.x(), list.y(), w.edt1->width() + w.imgbtn1->width(), list.height());
        w.Catalogue().SetBottomEdge(box.y());
    };

    // The picture takes all the player's growth; the controls under it move down with it.
    auto* player = new TGrowLayout(w.grpPlayer, w.grpPlayer->size());
    player->Add(w.pnlPreview, TShare{0, 0, 1, 1});
    player->Add(w.trcPreview, TShare{0, 1, 1, 0});
    player->Add(w.lblDuration, TShare{1, 1, 0, 0});
    player->Add(w.trcVolume, TShare{0, 1, 1, 0});
    player->AddRest(w.grpPlayer, TShare{0, 1, 0, 0});

    // The two boxes stretch; the buttons at their right move with the right edge.
    auto* output = new TGrowLayout(w.grpOutput, w.grpOutput->size());
    output->Add(w.edt1, TShare{0, 0, 1, 0});
    output->Add(w.edDirectory, TShare{0, 0, 1, 0});
    for (QWidget* right : std::initializer_list<QWidget*>{w.imgbtn1, w.btnDefault, w.btnBrows, w.btnOpen, w.SpeedButton1})
        output->Add(right, TShare{1, 0, 0, 0});
}
