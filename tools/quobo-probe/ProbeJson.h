// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QJsonObject>
#include <QString>

class TAVProbe;

// What quobo-probe --json says of one opened file: container, length, bit rate and tags, and
// each stream and chapter, read from the probe's format context (the schema is in the README).
// Times are seconds, null when the file does not say.
QJsonObject ProbeJson(const QString& file, TAVProbe& probe);
