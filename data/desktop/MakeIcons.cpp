// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
//
// Draws the program's icon at the sizes of the desktop's icon theme, at build time:
// quobo-make-icons FOLDER writes FOLDER/<n>x<n>/apps/quobo.png for each size.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);

    // A rounded tile in two blues, a white picture frame with a play mark, an orange arrow:
    // a film turning into another file.
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0, QColor(0x2f, 0x80, 0xd8));
    tile.setColorAt(1, QColor(0x1a, 0x4e, 0x8c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(36, 64, 120, 96), 12, 12);
    QPainterPath play;
    play.moveTo(80, 88);
    play.lineTo(80, 136);
    play.lineTo(120, 112);
    play.closeSubpath();
    painter.setBrush(QColor(0x1a, 0x4e, 0x8c));
    painter.drawPath(play);

    QPainterPath arrow;
    arrow.moveTo(150, 176);
    arrow.lineTo(190, 176);
    arrow.lineTo(190, 156);
    arrow.lineTo(226, 192);
    arrow.lineTo(190, 228);
    arrow.lineTo(190, 208);
    arrow.lineTo(150, 208);
    arrow.closeSubpath();
    painter.setBrush(QColor(0xf6, 0x8b, 0x1f));
    painter.drawPath(arrow);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quobo-make-icons FOLDER\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !DrawIcon(size).save(folder + QStringLiteral("/quobo.png"))) {
            std::fprintf(stderr, "quobo-make-icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
