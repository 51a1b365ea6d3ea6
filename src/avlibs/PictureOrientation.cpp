// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "avlibs/PictureOrientation.h"

#include "avlibs/EntryPoints.h"

#include <cmath>
#include <cstring>

std::string TPictureOrientation::FilterText() const
{
    switch (Clockwise) {
    case 90: return Mirror ? "hflip,transpose=clock" : "transpose=clock";
    case 180: return Mirror ? "vflip" : "hflip,vflip"; // a mirror and a half turn flips upside down
    case 270: return Mirror ? "hflip,transpose=cclock" : "transpose=cclock";
    default: return Mirror ? "hflip" : "";
    }
}

TPictureOrientation OrientationOfMatrix(const int32_t matrix[9])
{
    TPictureOrientation result;
    int32_t m[9];
    for (int i = 0; i < 9; ++i)
        m[i] = matrix[i];
    // A negative determinant of the 2x2 part is a mirror image: undo the left-right flip that
    // comes first (the first row of the matrix) and read the turn of what is left.
    const double det = static_cast<double>(m[0]) * m[4] - static_cast<double>(m[1]) * m[3];
    if (det < 0) {
        result.Mirror = true;
        m[0] = -m[0];
        m[1] = -m[1];
    }
    const double counterClockwise = lav::av_display_rotation_get(m);
    if (std::isnan(counterClockwise))
        return result;
    int clockwise = static_cast<int>(std::lround(-counterClockwise / 90.0)) * 90;
    clockwise = ((clockwise % 360) + 360) % 360;
    result.Clockwise = clockwise;
    return result;
}

TPictureOrientation StreamOrientation(const AVStream* stream)
{
    if (stream == nullptr)
        return {};
    size_t size = 0;
    const uint8_t* data = lav::av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (data == nullptr || size < 9 * sizeof(int32_t))
        return {};
    int32_t matrix[9];
    std::memcpy(matrix, data, sizeof matrix);
    return OrientationOfMatrix(matrix);
}
