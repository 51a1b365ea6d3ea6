// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/PictureConverter.h"

#include "engine/PictureColours.h"

#include <cstring>

namespace {

// Both conversions keep the picture's size; only the pixel format changes.
constexpr int kScalerFlags = SWS_FAST_BILINEAR;

void CopyRows(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int rowBytes, int rows)
{
    // The offsets are computed in ptrdiff_t so that stride times row cannot overflow int on tall
    // pictures.
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstStride, src + static_cast<ptrdiff_t>(y) * srcStride,
                    static_cast<size_t>(rowBytes));
}

} // namespace

// Returns true and leaves the scaler as is when colour following is off, or for RGB or one- and
// two-component formats. Returns false only when the scaler rejects the details.
bool TPictureConverter::ApplyColours(SwsContext* context, const AVFrame* picture, bool toRgb, TColourKey& applied)
{
    if (!m_followColours)
        return true;
    const AVPixFmtDescriptor* d = lav::av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture->format));
    if (d == nullptr || (d->flags & AV_PIX_FMT_FLAG_RGB) || d->nb_components < 3)
        return true;
    const TColourKey key{picture->width, picture->height, picture->format, PictureMatrix(picture),
                         FullRangePicture(picture)};
    // The key holds size, format, matrix and range, so the details are set again only when one of
    // them changes.
    if (key == applied)
        return true;
    const int* coefficients = lav::sws_getCoefficients(key.Matrix);
    // RGB is always full range; the coefficients of the RGB side are not used.
    const int ret = toRgb ? lav::sws_setColorspaceDetails(context, coefficients, key.Full, coefficients, 1, 0,
                                                          1 << 16, 1 << 16)
                          : lav::sws_setColorspaceDetails(context, coefficients, 1, coefficients, key.Full, 0,
                                                          1 << 16, 1 << 16);
    // On failure applied is left unchanged, so the next picture tries again.
    if (ret < 0)
        return false;
    applied = key;
    return true;
}

uint8_t* TPictureConverter::Scratch(int& stride)
{
    // The row is rounded up to a multiple of 64 bytes: a width of 100 gives 300 bytes, and a
    // stride of 320.
    stride = (m_bitmap.Width() * 3 + 63) & ~63;
    // 64 bytes spare: to start on a 64-byte boundary, and for the scaler's overshoot.
    const size_t needed = static_cast<size_t>(stride) * m_bitmap.Height() + 128;
    // The buffer only grows; Reset frees it.
    if (m_scratch.size() < needed)
        m_scratch.resize(needed);
    // Rounds the start up to a 64-byte boundary, which uses up to 63 of the 128 spare bytes.
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(m_scratch.data()) + 63) & ~uintptr_t(63));
}

bool TPictureConverter::ToBitmap(const AVFrame* picture)
{
    const int width = picture->width, height = picture->height;
    m_bitmap.SetSize(width, height);
    const auto format = static_cast<AVPixelFormat>(picture->format);
    if (format == AV_PIX_FMT_BGR24) {
        CopyRows(m_bitmap.Bits(), m_bitmap.BytesPerLine(), picture->data[0], picture->linesize[0], width * 3, height);
        return true;
    }
    // The cached-context call takes ownership of the old context via release(). When it hands back
    // a different one, the stored key is cleared so ApplyColours sets the details on it.
    SwsContext* before = m_toRgb.get();
    m_toRgb.reset(lav::sws_getCachedContext(m_toRgb.release(), width, height, format, width, height,
                                            AV_PIX_FMT_BGR24, kScalerFlags, nullptr, nullptr, nullptr));
    if (m_toRgb.get() != before)
        m_toRgbColours = {};
    if (!m_toRgb || !ApplyColours(m_toRgb.get(), picture, true, m_toRgbColours))
        return false;
    int stride = m_bitmap.BytesPerLine();
    // When NeedsScratch says so, the scaler writes into the aligned scratch at its own stride, and
    // the rows are copied into the bitmap afterwards.
    uint8_t* target = NeedsScratch() ? Scratch(stride) : m_bitmap.Bits();
    uint8_t* dst[4] = {target, nullptr, nullptr, nullptr};
    const int dstStride[4] = {stride, 0, 0, 0};
    // sws_scale returns the height it wrote; anything short of the full picture counts as failure.
    if (lav::sws_scale(m_toRgb.get(), picture->data, picture->linesize, 0, height, dst, dstStride) != height)
        return false;
    if (target != m_bitmap.Bits())
        CopyRows(m_bitmap.Bits(), m_bitmap.BytesPerLine(), target, stride, width * 3, height);
    return true;
}

bool TPictureConverter::FromBitmap(AVFrame* picture)
{
    // The bitmap's size is used, so the picture must already have buffers of at least that size in
    // its format.
    const int width = m_bitmap.Width(), height = m_bitmap.Height();
    const auto format = static_cast<AVPixelFormat>(picture->format);
    if (format == AV_PIX_FMT_BGR24) {
        CopyRows(picture->data[0], picture->linesize[0], m_bitmap.Bits(), m_bitmap.BytesPerLine(), width * 3, height);
        return true;
    }
    SwsContext* before = m_fromRgb.get();
    m_fromRgb.reset(lav::sws_getCachedContext(m_fromRgb.release(), width, height, AV_PIX_FMT_BGR24, width, height,
                                              format, kScalerFlags, nullptr, nullptr, nullptr));
    if (m_fromRgb.get() != before)
        m_fromRgbColours = {};
    if (!m_fromRgb || !ApplyColours(m_fromRgb.get(), picture, false, m_fromRgbColours))
        return false;
    int stride = m_bitmap.BytesPerLine();
    const uint8_t* source = m_bitmap.Bits();
    // Here the copy runs the other way, into scratch before scaling, so the scaler reads aligned
    // rows.
    if (NeedsScratch()) {
        uint8_t* scratch = Scratch(stride);
        CopyRows(scratch, stride, m_bitmap.Bits(), m_bitmap.BytesPerLine(), width * 3, height);
        source = scratch;
    }
    const uint8_t* src[4] = {source, nullptr, nullptr, nullptr};
    const int srcStride[4] = {stride, 0, 0, 0};
    return lav::sws_scale(m_fromRgb.get(), src, srcStride, 0, height, picture->data, picture->linesize) == height;
}

void TPictureConverter::Reset()
{
    // Afterwards the next conversion builds new contexts and applies the colours afresh.
    m_toRgb.reset();
    m_fromRgb.reset();
    m_toRgbColours = m_fromRgbColours = {};
    m_scratch.clear();
    m_scratch.shrink_to_fit();
}
