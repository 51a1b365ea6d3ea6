// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/RateControlLog.h"

#include "engine/EngineText.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ratelog {

namespace {

// The library's lambda units: one quantiser step, and the largest lambda it takes.
constexpr int kQpToLambda = 118;
constexpr int kLambdaMax = 256 * 128 - 1;

// The second pass takes the bit rate when the pictures at the coarsest quantiser need at most
// this share of it; the rest is room for its own rounding.
constexpr double kReachableShare = 0.98;

struct TFrame {
    bool Logged = false;
    int Type = 2; // AVPictureType: 1 I, 2 P, 3 B; a picture the log lacks counts as a skipped P
    double Quality = 2.0 * kQpToLambda;
    double Texture = 0; // bits of the texture at Quality
    double Fixed = 0;   // motion and other bits no quantiser changes
};

// The coarsest quantiser of a picture type, as the encoder's rate control bounds it.
double CoarsestLambda(int type, const TSecondPass& pass)
{
    double lambda = pass.MaxLambda;
    if (type == 3)
        lambda = static_cast<int>(lambda * std::fabs(pass.BQuantFactor) + pass.BQuantOffset + 0.5);
    else if (type == 1)
        lambda = static_cast<int>(lambda * std::fabs(pass.IQuantFactor) + pass.IQuantOffset + 0.5);
    return std::clamp(lambda, 1.0, static_cast<double>(kLambdaMax));
}

} // namespace

bool IsMpegVideoEncoder(const std::string& encoderName)
{
    static const std::array<const char*, 16> kNames = {
        "mpeg1video", "mpeg2video", "mpeg4", "h261", "h263", "h263p", "flv", "msmpeg4v2",
        "msmpeg4",    "wmv1",       "wmv2",  "rv10", "rv20", "mjpeg", "amv", "speedhq",
    };
    return std::find(kNames.begin(), kNames.end(), encoderName) != kNames.end();
}

TCheck CheckSecondPass(const std::string& text, const TSecondPass& pass)
{
    TCheck check;
    // One record per picture, each ended by ';'; the pass makes room for the B-pictures it may
    // still hold at the end.
    const auto records = static_cast<int64_t>(std::count(text.begin(), text.end(), ';'));
    const int64_t slots = records + std::max(pass.MaxBFrames, 0);
    if (records == 0 || slots > (int64_t{1} << 24))
        return {Format("the pass-1 log holds %" PRId64 " pictures", records)};
    std::vector<TFrame> frames(static_cast<size_t>(slots));
    for (TFrame& f : frames)
        f.Fixed = pass.MacroBlocks + 10.0;
    size_t begin = 0;
    for (int64_t i = 0; i < records; ++i) {
        const size_t end = text.find(';', begin);
        const std::string record = text.substr(begin, end - begin);
        begin = end + 1;
        int number = -1, type = 0, iTex = 0, pTex = 0, mv = 0, misc = 0, fCode = 0, bCode = 0;
        int iCount = 0, skipCount = 0, headerBits = 0;
        float quality = 0;
        int64_t mcVar = 0, var = 0;
        const int fields = std::sscanf(record.c_str(),
                                       " in:%d out:%*d type:%d q:%f itex:%d ptex:%d mv:%d misc:%d fcode:%d bcode:%d"
                                       " mc-var:%" SCNd64 " var:%" SCNd64 " icount:%d skipcount:%d hbits:%d",
                                       &number, &type, &quality, &iTex, &pTex, &mv, &misc, &fCode, &bCode, &mcVar,
                                       &var, &iCount, &skipCount, &headerBits);
        if (fields != 14 || number < 0 || number >= slots || type < 1 || type > 3 || quality <= 0)
            return {Format("the pass-1 log is not of this encoder (picture record %" PRId64 ")", i + 1)};
        TFrame& f = frames[static_cast<size_t>(number)];
        if (f.Logged)
            return {Format("the pass-1 log lists picture %d twice", number)};
        f = {true, type, quality, static_cast<double>(iTex) + pTex, static_cast<double>(mv) + misc};
    }
    check.Frames = records;
    if (pass.BitRate <= 0 || pass.FrameRate <= 0)
        return check; // no target to reach
    for (const TFrame& f : frames)
        check.FewestBits += f.Quality * (f.Texture + 1) / CoarsestLambda(f.Type, pass) + f.Fixed;
    check.AvailableBits = static_cast<double>(pass.BitRate) * static_cast<double>(slots) / pass.FrameRate;
    if (check.FewestBits > check.AvailableBits * kReachableShare) {
        const double lowest = check.FewestBits / kReachableShare * pass.FrameRate / static_cast<double>(slots);
        check.Error = Format("the bit rate %" PRId64 " kbit/s is too low for a second pass of this video with these "
                             "parameters (at least %.0f kbit/s)",
                             pass.BitRate / 1000, std::ceil(lowest / 1000));
    }
    return check;
}

} // namespace ratelog
