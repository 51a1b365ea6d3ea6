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
    // A picture of the category's own in the catalogue box's icon list; -1: the edition's
    // icon list, indexed by the category's number.
    int Icon = -1;
};

// The catalogue of one product edition.
struct TCatalogueEdition {
    std::vector<TCatalogueCategory> Categories;
};

// The video-converter edition: categories 0 to 27.
const TCatalogueEdition& VideoConverterCatalogue();
// The MOV-to-FLV edition: categories 0 to 2, filled after the video-converter edition.
const TCatalogueEdition& MovFlvCatalogue();
// Categories that follow both editions' catalogues whichever edition is in effect: "Modern
// formats" (category 28, served by both profile parameter files).
const TCatalogueEdition& ModernFormatsCatalogue();

// A profile of the disc categories ("DVD Video", "SVCD Video", "VCD Video"): its files are
// burnt together onto one disc.
bool IsDiscProfile(int code);

// The icon of the "Modern formats" header in the catalogue box's icon list, after the
// MOV-to-FLV edition's three.
constexpr int kModernFormatsIcon = 3;
