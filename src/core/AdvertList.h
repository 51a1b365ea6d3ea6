// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

#include <vector>

// One entry of the advertisement list the progress window shows: a text and the web
// address opened when the text is clicked.
struct TAdvert {
    QString Text;
    QString Url;
};

using TAdvertList = std::vector<TAdvert>;
