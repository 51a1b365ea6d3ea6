// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/PictureColours.h"

#include "avlibs/Format.h"

namespace {

bool SdSize(int width, int height)
{
    return height > 0 && height <= 576 && width <= 1024;
}

} // namespace

TPictureColours OutputColours(int width, int height, bool fullRange)
{
    TPictureColours c;
    if (SdSize(width, height)) {
        const bool pal = height == 576 || height == 288;
        c.Primaries = pal ? AVCOL_PRI_BT470BG : AVCOL_PRI_SMPTE170M;
        c.Matrix = pal ? AVCOL_SPC_BT470BG : AVCOL_SPC_SMPTE170M;
    }
    c.Range = fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    return c;
}

TSourceColours SourceColours(const AVCodecParameters* par)
{
    TSourceColours s;
    s.Primaries = par->color_primaries;
    s.Transfer = par->color_trc;
    s.Matrix = par->color_space;
    s.Range = par->color_range;
    if (s.Matrix == AVCOL_SPC_UNSPECIFIED || s.Matrix == AVCOL_SPC_RESERVED)
        s.Matrix = SdSize(par->width, par->height) ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
    if (s.Range == AVCOL_RANGE_UNSPECIFIED && FullRangeFormat(par->format))
        s.Range = AVCOL_RANGE_JPEG;
    return s;
}

bool FullRangeFormat(int format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
}

AVColorSpace PictureMatrix(const AVFrame* picture)
{
    if (picture->colorspace != AVCOL_SPC_UNSPECIFIED && picture->colorspace != AVCOL_SPC_RESERVED)
        return picture->colorspace;
    return SdSize(picture->width, picture->height) ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
}

bool FullRangePicture(const AVFrame* picture)
{
    return picture->color_range == AVCOL_RANGE_JPEG || FullRangeFormat(picture->format);
}

namespace {

// Both BT.601 matrices are the same numbers.
bool SameMatrix(AVColorSpace a, AVColorSpace b)
{
    auto is601 = [](AVColorSpace m) { return m == AVCOL_SPC_SMPTE170M || m == AVCOL_SPC_BT470BG; };
    return a == b || (is601(a) && is601(b));
}

// HLG's reference white and the peak of the display it is graded on, in nits.
constexpr double kHlgReferenceNits = 203, kHlgPeakNits = 1000;

const char* RangeName(AVColorRange range)
{
    return range == AVCOL_RANGE_JPEG ? "pc" : "tv";
}

} // namespace

std::string ColourFilterText(const TSourceColours& source, const TPictureColours& target, const char* pixelFormat)
{
    const std::string out = Format("p=%d:t=%d:m=%d:r=%s", target.Primaries, target.Transfer, target.Matrix,
                                   RangeName(target.Range));
    if (source.Hdr()) {
        // Light from the signal, in the target's primaries, as floating-point RGB, 1.0 being SDR
        // white; what lies above it is brought down by a curve that keeps highlights from
        // clipping; then the target's own signal.
        // PQ codes absolute light: 100 nits is SDR white, and the Hable curve rolls off the
        // highlights up to the mastering peak. HLG is relative to a reference white (75% of
        // the signal, 203 nits on its 1000-nit nominal display) that is meant to look like SDR
        // white: that is 1.0, everything below it stays as it is and only the highlights
        // above are rolled off, up to the display's peak.
        const bool hlg = source.Transfer == AVCOL_TRC_ARIB_STD_B67;
        const AVColorPrimaries primaries
            = source.Primaries == AVCOL_PRI_UNSPECIFIED ? AVCOL_PRI_BT2020 : source.Primaries;
        const AVColorSpace matrix = source.Matrix == AVCOL_SPC_BT709 ? AVCOL_SPC_BT2020_NCL : source.Matrix;
        const std::string curve = hlg ? Format("mobius:param=0.9:peak=%.4f", kHlgPeakNits / kHlgReferenceNits)
                                      : std::string("hable");
        return Format("zscale=tin=%d:pin=%d:min=%d:rin=%s:t=linear:npl=%d:p=%d,format=gbrpf32le,"
                      "tonemap=tonemap=%s:desat=0,zscale=tin=%d:pin=%d:d=ordered:%s,format=%s",
                      source.Transfer, primaries, matrix, RangeName(source.Range),
                      hlg ? static_cast<int>(kHlgReferenceNits) : 100, target.Primaries, curve.c_str(),
                      AVCOL_TRC_LINEAR, target.Primaries, out.c_str(), pixelFormat);
    }
    if (SameMatrix(source.Matrix, target.Matrix) && (source.Range == AVCOL_RANGE_JPEG) == (target.Range == AVCOL_RANGE_JPEG))
        return {};
    return Format("zscale=min=%d:rin=%s:m=%d:r=%s,format=%s", source.Matrix, RangeName(source.Range),
                  target.Matrix, RangeName(target.Range), pixelFormat);
}

void TagColours(AVCodecContext* enc, const TPictureColours& colours)
{
    enc->color_primaries = colours.Primaries;
    enc->color_trc = colours.Transfer;
    enc->colorspace = colours.Matrix;
    enc->color_range = colours.Range;
}
