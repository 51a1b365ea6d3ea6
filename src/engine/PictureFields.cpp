// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/PictureFields.h"

#include "avlibs/EntryPoints.h"

#include <cstdlib>

bool InterlacedOrder(AVFieldOrder order)
{
    return order == AV_FIELD_TT || order == AV_FIELD_BB || order == AV_FIELD_TB || order == AV_FIELD_BT;
}

namespace {

// Standard-definition DV is interlaced, bottom field first, whatever its stream states.
AVFieldOrder StatedOrder(const TFieldFacts& f)
{
    if (InterlacedOrder(f.SourceOrder) || f.SourceOrder == AV_FIELD_PROGRESSIVE)
        return f.SourceOrder;
    if (f.SourceCodec == AV_CODEC_ID_DVVIDEO && (f.SourceHeight == 480 || f.SourceHeight == 576))
        return AV_FIELD_BB;
    return AV_FIELD_UNKNOWN;
}

// The disc formats whose MPEG-2 pictures may be coded as two fields.
bool InterlacedTarget(const TFieldFacts& f)
{
    return f.OutputCodec == AV_CODEC_ID_MPEG2VIDEO && (f.OutputFormat == "dvd" || f.OutputFormat == "svcd");
}

bool SameRate(AVRational a, AVRational b)
{
    if (a.num <= 0 || a.den <= 0 || b.num <= 0 || b.den <= 0)
        return false;
    const double x = static_cast<double>(a.num) / a.den, y = static_cast<double>(b.num) / b.den;
    return std::abs(x - y) <= x * 0.001;
}

} // namespace

TFieldPlan PlanFields(const TFieldFacts& f)
{
    TFieldPlan plan;
    if (f.FieldBlend)
        return plan;
    const AVFieldOrder order = StatedOrder(f);
    if (!InterlacedOrder(order)) {
        plan.WatchFrames = order == AV_FIELD_UNKNOWN;
        return plan;
    }
    if (InterlacedTarget(f) && !f.Turned && f.OutputHeight == f.SourceHeight && SameRate(f.SourceRate, f.OutputRate)) {
        plan.KeepFields = true;
        // TB: the top field coded first, the bottom one shown first; BT the other way.
        plan.TopFirst = order == AV_FIELD_TT || order == AV_FIELD_BT;
        return plan;
    }
    plan.Deinterlacer = DeinterlacerText(true);
    return plan;
}

std::string DeinterlacerText(bool allFrames)
{
    // Each picture makes one (send_frame): the rate stays the source's. The field order
    // comes from the pictures' flags, top first when they have none.
    const std::string options = std::string("mode=send_frame:parity=auto:deint=") + (allFrames ? "all" : "interlaced");
    if (lav::avfilter_get_by_name("bwdif"))
        return "bwdif=" + options;
    if (lav::avfilter_get_by_name("yadif"))
        return "yadif=" + options;
    return {};
}
