// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "platform/DriveType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The table writes blanks, tabs, line feeds and backslashes in names as octal escapes.
QString Unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        const int code = field[i] == u'\\' && i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
        if (ok && code > 0) {
            out += QChar(code);
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

bool Under(const QString& path, const QString& mountPoint)
{
    if (mountPoint == u"/")
        return path.startsWith(u'/');
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}
} // namespace

bool IsCdromPath(const QString& mountsText, const QString& path)
{
    qsizetype bestLength = -1;
    bool cdrom = false;
    for (const QString& line : mountsText.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        const QString device = Unescape(fields[0]);
        const QString mountPoint = QDir::cleanPath(Unescape(fields[1]));
        const QString type = fields[2];
        // A later mount on the same point hides the earlier one.
        if (!Under(path, mountPoint) || mountPoint.size() < bestLength)
            continue;
        bestLength = mountPoint.size();
        cdrom = type == u"iso9660" || type == u"udf" || device.startsWith(QStringLiteral("/dev/sr"));
    }
    return cdrom;
}

bool IsCdromFolder(const QString& folder, const QString& mountTable)
{
    if (folder.isEmpty())
        return false;
    QFile file(mountTable);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The kernel's table is a file of size 0 until read: read it to its end.
    const QString text = QString::fromUtf8(file.readAll());
    const QFileInfo info(folder);
    if (IsCdromPath(text, QDir::cleanPath(info.absoluteFilePath())))
        return true;
    const QString resolved = info.canonicalFilePath();
    return !resolved.isEmpty() && IsCdromPath(text, resolved);
}
