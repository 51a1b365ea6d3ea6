// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/SizeFitRun.h"

#include "engine/MediaConverter.h"
#include "engine/PassLogNames.h"

#include <QCoreApplication>

#include <filesystem>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

void AppendLine(std::string& lines, const std::string& line)
{
    lines = lines.empty() ? line : lines + "\n" + line;
}

// "<folder>/.<stem>.quobo-fit<n><ext>": hidden, and with the output's extension, which the
// muxer looks at.
std::string TrialName(const std::string& output, int encode)
{
    const fs::path path(output);
    const std::string name = "." + path.stem().string() + ".quobo-fit" + std::to_string(encode) + path.extension().string();
    return path.has_parent_path() ? (path.parent_path() / name).string() : name;
}

void RemoveFile(const std::string& name)
{
    std::error_code ec;
    fs::remove(name, ec);
}

// The pass log and the encoders' statistics beside it all begin with the prefix's name.
void RemovePassFiles(const std::string& prefix)
{
    const fs::path path(prefix);
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), ec))
        if (entry.path().filename().string().rfind(path.filename().string(), 0) == 0)
            fs::remove(entry.path(), ec);
}

// Runs one job of in into output with out's options; the record of how it ended.
TTerminateInfo RunOne(TMediaConverter& converter, const TInputOptions& in, const TOutputOptions& out,
                      const TRunQueuedJobs& run)
{
    TTerminateInfo failed;
    failed.Exception = true;
    const int task = converter.AddTask(in.FileName, &in);
    if (task < 0) {
        failed.ExceptionMsg = converter.LastErrMsg();
        return failed;
    }
    if (!converter.SetOutputFile(task, out.FileName, &out)) {
        failed.ExceptionMsg = converter.LastErrMsg();
        converter.ClearTasks();
        return failed;
    }
    const std::vector<TTerminateInfo> ended = run(converter);
    return ended.empty() ? failed : ended.front();
}

// The rate caps follow the target (the option builder sets them relative to it).
void SetVideoRate(TOutputOptions& out, int64_t rate, int64_t planned)
{
    auto scaled = [&](int32_t value) {
        return value > 0 && planned > 0 ? static_cast<int32_t>(static_cast<double>(value) * static_cast<double>(rate) / static_cast<double>(planned))
                                        : value;
    };
    out.VideoMaxRate = scaled(out.VideoMaxRate);
    out.VideoBufSize = scaled(out.VideoBufSize);
    out.VideoBitrateTolerance = scaled(out.VideoBitrateTolerance);
    out.VideoBitrate = static_cast<int32_t>(rate);
}

} // namespace

bool SupportsTwoPass(const std::string& encoder)
{
    // The encoders whose two passes work through the engine's "pass" option: H.264 (which
    // keeps statistics files of its own), MPEG-4 part 2 (the engine refuses a second pass
    // below the rate its coarsest quantiser reaches, so such a fit ends with a refusal rather
    // than more encodes), VP9 and libaom's AV1 (their first pass gives statistics and no
    // packets). The H.265 and SVT-AV1 encoders of these libraries ignore the option, so they
    // and the others are fitted by checked single encodes.
    static const std::set<std::string> kTwoPass = {"libx264", "mpeg4", "libvpx-vp9", "libaom-av1"};
    return kTwoPass.count(encoder) > 0;
}

TSizeFitSteps::TSizeFitSteps(const TOutputOptions& out, const TSizePlan& plan)
    : m_out(out)
    , m_fit(plan)
    , m_plannedRate(out.VideoBitrate > 0 ? out.VideoBitrate : plan.VideoBitRate)
    , m_prefix(passlog::DefaultPrefix(out.FileName) + "-fit")
{
    m_result.TwoPass = SupportsTwoPass(out.VideoCodec);
    m_firstPassDue = m_result.TwoPass;
}

std::optional<TOutputOptions> TSizeFitSteps::Next()
{
    if (!m_current.empty())
        return std::nullopt;
    if (m_firstPassDue) {
        // The first pass writes into the output's own container (its frame timing decides
        // which frames are doubled or dropped, and the second pass must see the same ones),
        // beside the pass log, and without sound.
        m_firstPassDue = false;
        m_inFirstPass = true;
        TOutputOptions first = m_out;
        first.FileName = m_prefix + "-pass1" + fs::path(m_out.FileName).extension().string();
        first.DisableAudio = true;
        first.DisableSubtitle = true;
        AppendLine(first.ExtOptions, "pass=1\npasslogfile=" + m_prefix);
        m_current = first.FileName;
        return first;
    }
    if (m_inFirstPass || !m_more)
        return std::nullopt; // a first pass that did not finish leaves nothing to encode
    TOutputOptions encode = m_out;
    encode.FileName = TrialName(m_out.FileName, m_fit.Encodes());
    SetVideoRate(encode, m_fit.Rate(), m_plannedRate);
    if (m_result.TwoPass)
        AppendLine(encode.ExtOptions, "pass=2\npasslogfile=" + m_prefix);
    m_current = encode.FileName;
    return encode;
}

void TSizeFitSteps::Ended(const TTerminateInfo& info)
{
    if (m_current.empty())
        return;
    const std::string file = std::exchange(m_current, std::string());
    m_result.Info = info;
    if (m_inFirstPass) {
        if (info.Finished)
            m_inFirstPass = false;
        return;
    }
    ++m_result.Encodes;
    if (!info.Finished) {
        RemoveFile(file);
        m_more = false;
        return;
    }
    std::error_code ec;
    const auto written = fs::file_size(file, ec);
    m_more = m_fit.Record(ec ? INT64_MAX : static_cast<int64_t>(written));
    // Only the largest file under the limit stays on the disc.
    const std::optional<int> best = m_fit.Best();
    if (best && *best == m_fit.Encodes() - 1) {
        if (!m_kept.empty())
            RemoveFile(m_kept);
        m_kept = file;
    } else {
        RemoveFile(file);
    }
}

TSizeFitResult TSizeFitSteps::Finish()
{
    if (!m_current.empty()) {
        TTerminateInfo stopped;
        stopped.TaskIndex = m_result.Info.TaskIndex;
        Ended(stopped);
    }
    RemovePassFiles(m_prefix);
    TSizeFitResult result = m_result;
    const std::string kept = std::exchange(m_kept, std::string());
    if (m_inFirstPass || result.Encodes == 0)
        return result;
    if (!result.Info.Finished) {
        // A stop or a failure during a later encode keeps an earlier one that fitted.
        std::error_code ec;
        if (!kept.empty() && (fs::rename(kept, m_out.FileName, ec), !ec)) {
            result.Size = m_fit.SizeOf(*m_fit.Best());
            result.Note = QCoreApplication::translate("SizeTarget", "an earlier encode under the limit was kept (%1)")
                              .arg(SizeText(result.Size));
        } else if (!kept.empty()) {
            RemoveFile(kept);
        }
        return result;
    }
    result.Note = m_fit.Note();
    if (kept.empty()) {
        result.Info.Finished = false;
        result.Info.Exception = true;
        result.Info.ExceptionMsg = result.Note.toStdString();
        return result;
    }
    std::error_code ec;
    fs::rename(kept, m_out.FileName, ec);
    if (ec) {
        RemoveFile(kept);
        result.Info.Finished = false;
        result.Info.Exception = true;
        result.Info.ExceptionMsg = "cannot name the output " + m_out.FileName + ": " + ec.message();
        return result;
    }
    result.Size = m_fit.SizeOf(*m_fit.Best());
    return result;
}

TSizeFitResult RunSizeFit(TMediaConverter& converter, const TInputOptions& in, const TOutputOptions& out,
                          const TSizePlan& plan, const TRunQueuedJobs& run)
{
    TSizeFitSteps steps(out, plan);
    while (const std::optional<TOutputOptions> encode = steps.Next())
        steps.Ended(RunOne(converter, in, *encode, run));
    return steps.Finish();
}
