// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "engine/EngineOptions.h"
#include "engine/FrameHook.h"
#include "engine/JobRecords.h"
#include "avlibs/AVHeaders.h"
#include "avlibs/AVResources.h"
#include "avlibs/FFBaseComponent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TInputFile;
struct TInputStream;
struct TOutputFile;
struct TOutputStream;

// One subtitle track of an input going into an output: encoded with Codec (empty: the
// container's own), or copied.
struct TSubtitlePlan {
    TInputStream* Source = nullptr;
    std::string Codec;
    bool Copy = false;
};

// Priorities of a worker thread.
enum class TThreadPriority { tpIdle, tpNormal, tpLower, tpLowest };

// The callbacks a job reports through; the converter component registers them. They are
// called on the thread that runs the job (a worker, or the caller of a synchronous start).
struct TJobCallbacks {
    // (file index, total duration, current duration, current size, bit rate, quality, fps, frame number)
    std::function<void(const TProgressInfo&)> Progress;
    // The job ended (stopped, failed or finished); never called twice for one job.
    std::function<void()> Terminate;
    // A decoded video frame on its way to the encoder (frame hook), and its time in microseconds.
    // Returns false when the frame hook asks for no further calls.
    std::function<bool(AVFrame* frame, int64_t pts, int frameNumber)> VideoFrame;
    // A picture that was just encoded, for a preview (time in microseconds).
    std::function<void(const AVFrame* frame, int64_t pts, int frameNumber)> Preview;
};

// One conversion job: one or more input files and output files, the option state that
// describes them, and the run that converts them.
//
// Set-up (AddInput/AddOutput with their options) runs on the caller's thread before the job
// starts. The run (Start) runs the transcode loop on a worker thread of its own or on the
// calling thread; Stop ends it at the next packet, also inside a blocking read. A stopped or
// failed run still writes the trailers it can, closes every file and frees everything; a
// source file is only ever opened for reading.
class TCustomFFmpeg : public TFFBaseComponent, public TOptionHost {
public:
    TCustomFFmpeg();
    ~TCustomFFmpeg() override;
    TCustomFFmpeg(const TCustomFFmpeg&) = delete;
    TCustomFFmpeg& operator=(const TCustomFFmpeg&) = delete;

    TJobOptions Options{*this};
    TJobCallbacks Callbacks;

    // Back to the defaults, dropping opened inputs and outputs.
    void ResetOptions();

    // Opens an input file with the options in force; false with LastError() set on failure.
    bool OpenInputFile(const std::string& name);
    // Creates an output file and its streams; the new output count, or -1 with LastError().
    int OpenOutputFile(const std::string& name);

    // Convenience over the records: apply the options in their fixed order, then open.
    bool AddInput(const std::string& name, const TInputOptions* options);
    bool AddOutput(const std::string& name, const TOutputOptions* options);

    // Closes the descriptors of the inputs and outputs until the run (which opens them again
    // where they stood), so that a long list of queued jobs holds no file open, and drops the
    // encoders' private state, which their opening makes again. Inputs that are not plain
    // files stay open. Set-up thread, before the run.
    void ParkFiles();
    // Closes the inputs that are plain files completely until the run, which opens them again
    // with what this opening learned (format, streams): a queued job then keeps a few
    // kilobytes of what it read, not its buffers. Their contexts (and probes) are gone until
    // the run; the run fails, naming the file, when the file changed meanwhile. Set-up thread,
    // once the job's outputs are set.
    virtual void ReleaseInputs();

    int InputCount() const;
    int OutputCount() const;
    AVFormatContext* InputContext(int index) const;
    AVFormatContext* OutputContext(int index) const;

    // Runs the job: on a worker thread when threaded, else before returning. Refused (false)
    // while it runs or after it has ended.
    bool Start(bool threaded, TThreadPriority priority = TThreadPriority::tpNormal);
    // Asks the run to stop; with wait, returns once the run has ended.
    void StopJob(bool wait);
    // Stops a running job; a job that never ran is told it ended (Terminate is called).
    void TerminateJob(bool wait);
    // Waits until a notification that TerminateJob(false) handed to a thread has been made.
    void WaitForTerminateThread();
    // Holds the run at the next packet until Resume.
    void Pause();
    void Resume();
    bool Paused() const;

    bool Running() const { return m_running; }
    bool Terminated() const { return m_terminated; }
    bool Finished() const { return m_finished; }
    bool Failed() const { return m_error; }
    const std::string& LastError() const { return m_lastError; }
    // After a stopped run: what became of its output (kept as a partial file beside the final
    // name, or removed), and of a file of the final name that was there.
    const std::string& StopNote() const { return m_stopNote; }

    // Least time between progress reports, microseconds.
    int64_t ProgressInterval = 500000;
    // Expected total duration in microseconds; -1 unknown.
    int64_t TotalDuration() const { return m_totalDuration; }

    // Whether pictures are wanted for a preview (stream copy of video then cannot run).
    virtual bool PreviewOn() const { return static_cast<bool>(Callbacks.Preview); }

    // TOptionHost
    std::vector<AVRational> InputVideoRates() const override;
    void AddStreamToLastOutput(char kind) override;
    void AddVideoHook(const std::string& line) override;

protected:
    void RunJob();

private:
    void SetError(const std::string& text);
    bool FindCodec(const std::string& name, AVMediaType kind, bool encoder, int strictness,
                   int& codecId, const AVCodec** codec);
    // A new stream of a kind on out: the record, stream copy or the encoder named (or the
    // container's own), then configure for what the kind adds; the kind's options are reset.
    // A new stream of the output file, counted and placed; the caller sets it up.
    TOutputStream& AppendStream(TOutputFile& out, AVMediaType type);
    TOutputStream& NewStream(TOutputFile& out, AVMediaType type, const std::function<void(TOutputStream&)>& configure);
    void NewVideoStream(TOutputFile& out);
    void NewAudioStream(TOutputFile& out);
    void NewSubtitleStream(TOutputFile& out);
    // A stream for every attached file of the inputs (fonts) where out's container keeps them.
    void NewAttachmentStreams(TOutputFile& out);
    void CheckInputKinds(bool& hasVideo, bool& hasAudio, bool& hasSubtitle) const;
    // The subtitle tracks of the inputs that can go into a file of format, and how.
    std::vector<TSubtitlePlan> PlanSubtitles(const AVOutputFormat& format);
    // The cover picture of the inputs that out keeps as its own; null when it keeps none.
    TInputStream* CoverToKeep(const TOutputFile& out);
    void NewCoverStream(TOutputFile& out, TInputStream& cover);
    void Transcode();
    // Reopens what ParkFiles closed; throws with the file's name when it cannot.
    void ResumeFiles();
    void ReopenInput(TInputFile& in);
    void FreeJob();
    // Gives a closed output file its final name, or keeps it out of the way of an existing file
    // (stopped run) or removes it (failed run); note gets the words for the run's message.
    void SettleOutputFile(TOutputFile& out, std::string& note);
    void DoTerminate();
    void WaitWhilePaused();
    static int InterruptCallback(void* opaque);

    // Run: set-up, packet loop, output of decoded data.
    void PrepareRun();
    void CopyFileTags(const TInputFile& in, TOutputFile& out);
    void CopyChapters(const TInputFile& in, TOutputFile& out);
    // The input stream an output stream of a kind takes when no map says: among those no
    // other output took yet (untakenOnly), or among all.
    TInputStream* AutoSource(AVMediaType type, bool untakenOnly);
    // The stream of a kind that a file gives an output without a map; null when it has none.
    TInputStream* FileSource(TInputFile& file, AVMediaType type, bool untakenOnly);
    static int SourceScore(const TInputFile& file, const TInputStream& ist, int bestVideo);
    // The options that stand for "as source" (picture size, shape, rate; sound channels,
    // rate, format) from the streams of file that are converted.
    void TakeSourceFacts(TInputFile& file);
    void SetUpStreamCopy(TOutputStream& ost);
    void SetUpEncoding(TOutputStream& ost);
    // The colours a video output is converted to and tagged with.
    void SetUpColours(TOutputStream& ost);
    // Deinterlaces, keeps or watches the source's fields (sourceHeight: shown, less the crop).
    void SetUpFields(TOutputStream& ost, int sourceHeight);
    void ConfigureFilters(TOutputStream& ost, const AVFrame* frame);
    void OpenEncoders();
    // Refuses a second pass the encoder could not open safely (RateControlLog.h).
    void CheckSecondPass(const TOutputStream& ost, const AVDictionary* privateOptions) const;
    void OpenDecoders();
    void WriteHeaders();
    void DumpMapping();
    int DecodePacket(TInputStream& ist, AVPacket* pkt);
    // Moves the file's offset where its clock jumps (transport streams); pkt's times, already
    // offset, move with it.
    void FollowClockJump(TInputFile& file, TInputStream& ist, AVPacket* pkt);
    void CopyPacket(TOutputStream& ost, TInputStream& ist, const AVPacket* pkt);
    void HandleDecodedVideo(TInputStream& ist, AVFrame* frame);
    // The picture just decoded lies before the mark its seeked input starts at: a seeked
    // input starts at its first picture at or after the mark.
    bool BeforeStartMark(const TInputStream& ist) const;
    void HandleDecodedAudio(TInputStream& ist, AVFrame* frame);
    // Cuts the samples of a decoded sound frame that lie outside the converted range (before
    // the start a seeked input or "ss" asks for, after "t"); false when none are left.
    bool CutSoundToRange(TInputStream& ist, AVFrame* frame) const;
    void HandleDecodedSubtitle(TInputStream& ist, AVSubtitle& sub, int64_t pktPts);
    void DoAudioOut(TOutputStream& ost, TInputStream& ist, AVFrame* frame);
    void EncodeAudioFifo(TOutputStream& ost, bool flush);
    // Silence after the sound of ost up to the end of the picture of its file.
    void PadSoundToPicture(TOutputStream& ost);
    void DoVideoOut(TOutputStream& ost, TInputStream& ist, AVFrame* picture);
    void DoSubtitleOut(TOutputStream& ost, TInputStream& ist, AVSubtitle& sub, int64_t pktPts);
    void EncodeFrame(TOutputStream& ost, AVFrame* frame);
    void WriteFrame(TOutputStream& ost, AVPacket* pkt);
    void FlushEncoders(TInputStream& ist);
    void PrintReport(bool last, int fileIndex);
    void WriteVideoStats(TOutputStream& ost, int frameSize);
    // Appends the encoder's new pass-1 statistics, if any, to the stream's log.
    void AppendPassStatistics(TOutputStream& ost);
    void CloseCodecs();
    // Fails, naming the stream, when a video or audio stream of an output got no packet.
    void CheckEveryStreamWritten() const;
    void FinishOutputFiles();
    double SyncInputTime(const TOutputStream& ost) const;
    TOutputStream* FirstOutputStreamOf(const TInputStream& ist);
    bool Stopping() const { return m_stopRequested.load(std::memory_order_relaxed); }

    // Run counters; worker thread only while running.
    struct TRunCounters {
        int64_t VideoBytes = 0, AudioBytes = 0, ExtraBytes = 0;
        int DupFrames = 0, DropFrames = 0;
        bool DupDropChanged = false;
        int64_t StartTime = 0;      // wall clock, microseconds
        int64_t LastReportTime = 0;
        bool Prepared = false;
    } m_run;
    TStdFilePtr m_vstats;
    // Deinterlacing, frame hook and hook plug-ins; plug-ins are added during set-up, the rest
    // is run thread only.
    TFrameHookStage m_hookStage;
    std::vector<uint8_t> m_subtitleBuffer;

    std::vector<std::unique_ptr<TInputFile>> m_inputs;
    std::vector<std::unique_ptr<TOutputFile>> m_outputs;
    int64_t m_totalDuration = -1;
    // The first input's length is not believable (time stamps of spliced recordings): progress
    // follows the bytes read of it instead.
    bool m_progressByBytes = false;

    // Job state: written by the run, read by any thread.
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_error{false};
    std::string m_lastError; // set before m_running clears; read after the run ended
    std::string m_stopNote;  // likewise

    // The pause gate; guarded by m_pauseLock.
    mutable std::mutex m_pauseLock;
    std::condition_variable m_pauseChanged;
    bool m_paused = false;

    // The run's end; guarded by m_doneLock.
    std::mutex m_doneLock;
    std::condition_variable m_doneChanged;
    bool m_runDone = true;
    std::thread m_thread;
    std::thread m_terminateThread;          // tells a job that never ran that it ended
    std::atomic<bool> m_terminateDone{false};
};
