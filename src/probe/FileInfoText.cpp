// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "probe/FileInfoText.h"

#include "probe/VideoFactsText.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ShortInfoFileName(const QString& path, const QFontMetrics& metrics, int width)
{
    // Qt::ElideMiddle keeps both ends of the path, and a path that already fits width comes back
    // whole.
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

QString InfoDurationText(std::int64_t microseconds)
{
    if (microseconds < 0)
        microseconds = 0;
    // Both parts truncate: 1234567 microseconds is 1 second and 234 milliseconds, giving "1.234
    // Second"; %.3lld pads the milliseconds to three digits.
    const std::int64_t seconds = microseconds / 1000000;
    const std::int64_t milliseconds = (microseconds / 1000) % 1000;
    return QString::asprintf("%lld.%.3lld", static_cast<long long>(seconds), static_cast<long long>(milliseconds))
           + QCoreApplication::translate("FileInfoText", " Second");
}

QString ResolutionText(int width, int height, int rotation, bool mirrored)
{
    QString text = QStringLiteral("%1x%2").arg(width).arg(height);
    // A mirror image with no turn still gets the rotation part, as ", Rotation: 0, Mirrored".
    if (rotation != 0 || mirrored)
        text += QCoreApplication::translate("FileInfoText", ", Rotation: %1").arg(rotation);
    if (mirrored)
        text += QCoreApplication::translate("FileInfoText", ", Mirrored");
    return text;
}

QString AudioFormatFromInfoText(const std::string& infoText)
{
    const QString text = QString::fromStdString(infoText);
    const qsizetype audio = text.indexOf(QStringLiteral("Audio:"));
    if (audio < 0)
        return QString();
    // The first comma after the tag ends the name; the line end is used only when no comma follows
    // at all, and the text's end when neither does.
    const qsizetype comma = text.indexOf(u',', audio);
    const qsizetype lineEnd = text.indexOf(u'\n', audio);
    qsizetype end = comma < 0 ? lineEnd : comma;
    if (end < 0)
        end = text.size();
    // Seven characters skip "Audio:" and the space after it.
    QString name = text.mid(audio + 7, end - (audio + 7));
    // The current codec library writes "aac (LC) (mp4a / 0x6134706D)": the name is the first word.
    const qsizetype note = name.indexOf(QStringLiteral(" ("));
    if (note >= 0)
        name.truncate(note);
    return name.trimmed();
}

QString ReadableFormatName(const std::string& demuxerNames, const QString& path)
{
    const QStringList names = QString::fromStdString(demuxerNames).split(u',', Qt::SkipEmptyParts);
    if (names.isEmpty())
        return QString();
    const QString extension = QFileInfo(path).suffix().toLower();
    // The extension is compared without case, so "clip.MP4" picks "mp4" from "mov,mp4,m4a"; with
    // no match, or no extension, the first name is used.
    for (const QString& name : names)
        if (name.trimmed().toLower() == extension)
            return name.trimmed();
    return names.front().trimmed();
}

QString FrameRateBoxText(int num, int den)
{
    return QString::fromStdString(FrameRateText(num, den));
}

QString TotalFramesText(std::int64_t frames)
{
    // The no-value -1 and any other negative count give an empty box.
    return frames >= 0 ? QString::number(frames) : QString();
}
