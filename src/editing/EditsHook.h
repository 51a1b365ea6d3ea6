// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "editing/WatermarkPicture.h"
#include "engine/JobRecords.h"
#include "jobs/FileRecord.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class TCustomMediaConverter;

// The converter's frame hook handler during a batch: draws the edits of each job's list row
// into every frame the converter hands to OnCustomHook. At the first frame of a job it takes a
// copy of the row's record and that row's watermark picture (read from its file only when the
// path or the file changed since a job last read it); the later frames of the job draw from
// those. A picture that cannot be read ends the job with the reader's message; the batch goes on
// with the next job. It does not decide which jobs are hooked: the batch asks for the hook only
// for rows with something to draw.
class TFrameEditsHook {
public:
    // The record of the row that job taskIndex converts, or null for a job without a row. Called
    // on the job's worker thread at the first frame of each job; the record must not change
    // while that call runs.
    using TRecordOfTask = std::function<const TlvFilesRecord*(int taskIndex)>;

    explicit TFrameEditsHook(TRecordOfTask recordOfTask);

    // Makes this the converter's OnCustomHook. Detach it (or free the converter) before this goes.
    void Attach(TCustomMediaConverter& converter);

    // OnCustomHook: on the job's worker thread. Leaves Update and StopHook as they are, so the
    // drawn bitmap goes back into the frame. Throws THookJobError for an unreadable picture.
    void CCAVCCustomHook(TCustomMediaConverter* sender, PHookInfo info);

    TWatermarkPictures& Pictures() { return m_pictures; }

private:
    struct TJob {
        int LastFrame = 0; // a frame number not above it starts a new job in that slot
        std::unique_ptr<TlvFilesRecord> Record;
        std::shared_ptr<const TOverlayPicture> Picture;
    };
    // Takes the row and its picture for a job's first frame.
    void BeginJob(int taskIndex, TJob& job);

    TRecordOfTask m_recordOfTask;
    TWatermarkPictures m_pictures;
    std::mutex m_lock;
    std::map<int, TJob> m_jobs; // guarded by m_lock
};
