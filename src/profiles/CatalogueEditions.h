// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One device category of an edition's catalogue: its number, header text and profile names
// in index order (index 0 first). A profile's code is Number * 100 + its index.
struct TCatalogueCategory {
    int Number;
    QString Header;
    QStringList Profiles;
};

// The catalogue of one product edition.
struct TCatalogueEdition {
    std::vector<TCatalogueCategory> Categories;
};

// The video-converter edition: categories 0 to 27.
const TCatalogueEdition& VideoConverterCatalogue();
// The MOV-to-FLV edition: categories 0 to 2, filled after the video-converter edition.
const TCatalogueEdition& MovFlvCatalogue();
