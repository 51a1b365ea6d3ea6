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
// The container's name for a reader: the demuxer's names are a list for one family of formats
// ("mov,mp4,m4a,3gp,3g2,mj2"); the one the file's extension names, else the first.
QString ReadableFormatName(const std::string& demuxerNames, const QString& path);
// The frame rate box: "25", "29.97", "23.976"; empty when unknown.
QString FrameRateBoxText(int num, int den);
// The total frame box: the count, empty when unknown.
QString TotalFramesText(std::int64_t frames);
