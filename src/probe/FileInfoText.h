// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QFontMetrics>
#include <QString>

#include <cstdint>
#include <string>

// Texts of the file information dialog, kept apart from the window so tests check them alone.

// The path as it fits width pixels in metrics' font: whole when it fits, else with its middle
// left out, so the start of the path and the file name's end with its extension stay.
QString ShortInfoFileName(const QString& path, const QFontMetrics& metrics, int width);
// "<seconds>.<milliseconds> Second", both truncating; an unknown (negative) duration is 0.000.
QString InfoDurationText(std::int64_t microseconds);
// The resolution box: "<width>x<height>" as the picture is stored, then the turn that shows it
// upright when there is one: "160x120, Rotation: 90", with ", Mirrored" for a mirror image.
QString ResolutionText(int width, int height, int rotation, bool mirrored);
// The codec's short name of the first "Audio: " part of a probe description ("mp3", "aac"):
// the text after "Audio: " up to the next comma, without the decoder and tag notes the
// codec library puts in brackets after the name. Empty when there is no audio line.
QString AudioFormatFromInfoText(const std::string& infoText);
