// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/EditsHook.h"

#include "engine/MediaConverter.h"
#include "avlibs/FFmpegException.h"

TFrameEditsHook::TFrameEditsHook(TRecordOfTask recordOfTask)
    : m_recordOfTask(std::move(recordOfTask))
{
}

void TFrameEditsHook::Attach(TCustomMediaConverter& converter)
{
    converter.OnCustomHook = [this](TCustomMediaConverter* sender, PHookInfo info) { CCAVCCustomHook(sender, info); };
}

void TFrameEditsHook::BeginJob(int taskIndex, TJob& job)
{
    // Both are cleared first, so a task index reused by a job without a row draws nothing rather
    // than the last job's edits.
    job.Record.reset();
    job.Picture.reset();
    const TlvFilesRecord* record = m_recordOfTask ? m_recordOfTask(taskIndex) : nullptr;
    if (!record)
        return;
    // A copy: the row's record is the main thread's, and the job draws from it for minutes.
    job.Record = std::make_unique<TlvFilesRecord>(*record);
    if (!job.Record->WatermarkImage.isEmpty()) {
        try {
            job.Picture = m_pictures.Get(job.Record->WatermarkImage);
        } catch (const TPictureLoadError& error) {
            // Without its record, the slot draws nothing for the rest of this job's frames.
            job.Record.reset();
            throw THookJobError(error.what());
        }
    }
}

void TFrameEditsHook::CCAVCCustomHook(TCustomMediaConverter*, PHookInfo info)
{
    if (!info || !info->Bitmap)
        return;
    // One lock covers both the lookup and the drawing, so frames of different jobs are drawn one
    // at a time.
    std::lock_guard<std::mutex> lock(m_lock);
    TJob& job = m_jobs[info->TaskIndex];
    // Example: frames 1, 2 and 3 of one job, then frame 1 of the next job in the same slot; 1 is
    // not above 3, so the job begins anew.
    const bool first = info->FrameNumber <= job.LastFrame || job.LastFrame == 0;
    job.LastFrame = info->FrameNumber;
    if (first)
        BeginJob(info->TaskIndex, job);
    if (job.Record)
        DrawEdits(*info->Bitmap, *job.Record, job.Picture.get());
}
