// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/MediaConverter.h"
#include "avlibs/EntryPoints.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "avlibs/MainThread.h"
#include "support/MediaOracle.h"
#include "support/TestMedia.h"
#include "support/WorkFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Pumps the main thread until pred holds; false after the limit (which only catches a hang).
template <class Pred>
bool WaitFor(Pred pred, std::chrono::seconds limit = 60s)
{
    // The deadline is fixed once, before the first check. A predicate that already holds returns
    // true at once without pumping. Each round delivers what is queued for the main thread and
    // then sleeps 2 ms, so reports that the converter sends to the main thread only reach the
    // test's handlers inside this loop.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpMessages();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Unlike WaitFor, it has no condition to stop on. It always pumps for the whole time, which lets
// reports already under way land before the test reads a count.
void PumpFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        PumpMessages();
        std::this_thread::sleep_for(2ms);
    }
}

// What OnTerminate reported, from whichever thread.
struct TTerminateLog {
    // Handlers may run on worker threads while the test thread reads, so every access to the two
    // vectors goes through this mutex.
    std::mutex Lock;
    // One entry per OnTerminate call, in arrival order. Threads holds the calling thread of the
    // entry at the same position.
    std::vector<TTerminateInfo> Infos;           // guarded by Lock
    std::vector<std::thread::id> Threads;        // guarded by Lock

    // Replaces any earlier OnTerminate handler. The log must outlive the converter's run, because
    // the handler keeps `this`.
    void Attach(TMediaConverter& c)
    {
        c.OnTerminate = [this](TCustomMediaConverter*, const TTerminateInfo& info) {
            std::lock_guard<std::mutex> lock(Lock);
            Infos.push_back(info);
            Threads.push_back(std::this_thread::get_id());
        };
    }
    // The tests expect a TaskIndex of -1 as the last report of a batch. So true means the whole
    // batch has reported its end, not just one job.
    bool Ended()
    {
        std::lock_guard<std::mutex> lock(Lock);
        return !Infos.empty() && Infos.back().TaskIndex == -1;
    }
    // Returns a copy taken under the lock, so the caller can compare it with gtest without holding
    // the mutex.
    std::vector<int> Indexes()
    {
        std::lock_guard<std::mutex> lock(Lock);
        std::vector<int> result;
        for (const auto& i : Infos)
            result.push_back(i.TaskIndex);
        return result;
    }
};

class MediaConverterTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. If the converter libraries cannot be loaded, every test here
    // fails, and the message shows the loader's last error.
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    // Each test gets its own temporary folder. The folder and all files written into it are
    // removed when the fixture is destroyed.
    QTemporaryDir dir;
    // Captured when the fixture is built, which happens on the thread gtest runs the test on. The
    // tests compare handler threads against it.
    std::thread::id mainThread = std::this_thread::get_id();

    // Builds an absolute path inside the test's temporary folder, as a std::string for the
    // converter's API.
    std::string Path(const QString& name) const { return dir.filePath(name).toStdString(); }

    // A small source: 160x120 at 25 fps with a tone, `frames` long.
    std::string Source(int frames = 25)
    {
        // One file per frame count, named after it. Later calls with the same count reuse the file
        // instead of writing it again; for example Source(50) always gives "source50.mp4".
        const QString path = dir.filePath(QString("source%1.mp4").arg(frames));
        if (!QFile::exists(path)) {
            testmedia::TMediaSpec spec = testmedia::VideoWithTone("mp4", "mpeg4", "aac");
            spec.Video->Frames = frames;
            // Keeps the tone as long as the picture at 25 fps. For example, 25 frames give 1.0 s
            // of audio and 50 frames give 2.0 s.
            spec.Audio->Seconds = frames / 25.0;
            testmedia::WriteMediaFile(path, spec);
        }
        return path.toStdString();
    }

    // Re-encodes video and audio (no stream copy). `extra` is passed through unchanged as the
    // output's ExtOptions.
    static TOutputOptions Mpeg4(const std::string& extra = {})
    {
        TOutputOptions out;
        out.VideoCodec = "mpeg4";
        out.AudioCodec = "aac";
        out.ExtOptions = extra;
        return out;
    }

    // Counts the progress reports, one each 100 ms of a run.
    static void CountReports(TMediaConverter& c, int& reports)
    {
        // `reports` is captured by reference. It must stay alive as long as the converter may
        // still call this handler.
        c.OnProgress = [&reports](TCustomMediaConverter*, PProgressInfo) { ++reports; };
        // 100 is the lowest interval the converter keeps (see ProgressIntervalHasAFloorOf100).
        c.SetProgressInterval(100);
    }

    // A job that plays at the source's own pace ("re"), so that it is still running when the
    // test acts on it.
    void AddPacedJob(TMediaConverter& c, const std::string& output, int frames = 100)
    {
        // The default 100 frames at 25 fps make a 4 s run when read at the source's pace.
        TInputOptions in;
        in.ExtOptions = "re=1";
        const int index = c.AddTask(Source(frames), &in);
        // A fatal assertion in a helper only leaves the helper. The calling test goes on, with the
        // failure recorded.
        ASSERT_GE(index, 0) << c.LastErrMsg();
        const TOutputOptions out = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(index, output, &out)) << c.LastErrMsg();
    }
};

// The tests expect StartTask(1) to run the jobs one at a time on threads other than the caller's,
// and to return before they end.
TEST_F(MediaConverterTest, ThreadedJobsRunOneAfterAnotherAndReportOnOtherThreads)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    std::vector<int> progressTasks;
    bool progressOnMain = true;
    // Runs on the test thread only when a report arrives while WaitFor is pumping. The plain
    // vector and bool therefore need no lock.
    c.OnProgress = [&](TCustomMediaConverter*, PProgressInfo info) {
        progressTasks.push_back(info->TaskIndex);
        progressOnMain = progressOnMain && std::this_thread::get_id() == mainThread;
    };
    c.SetProgressInterval(100);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(c.AddTask(Source(), nullptr), i) << c.LastErrMsg();
        const TOutputOptions out = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(i, Path(QString("out%1.mp4").arg(i)), &out)) << c.LastErrMsg();
    }
    c.StartTask(1);
    // The batch-end report carries index -1. Waiting for it covers all three jobs.
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));

    EXPECT_EQ(log.Indexes(), (std::vector<int>{0, 1, 2, -1}));
    // The loop also covers the batch-end entry, so that report too must be Finished and come from
    // a worker thread.
    for (size_t i = 0; i < log.Infos.size(); ++i) {
        EXPECT_TRUE(log.Infos[i].Finished) << i << " " << log.Infos[i].ExceptionMsg;
        EXPECT_FALSE(log.Infos[i].Exception);
        EXPECT_NE(log.Threads[i], mainThread);
    }
    EXPECT_TRUE(progressOnMain);
    // Task indexes only grow if no job reported after a later one had started. This is how overlap
    // between jobs would show up.
    EXPECT_TRUE(std::is_sorted(progressTasks.begin(), progressTasks.end())) << "jobs overlapped";
    EXPECT_EQ(progressTasks.back(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(oracle::Probe(QString::fromStdString(Path(QString("out%1.mp4").arg(i)))).Ok);
}

// The tests expect StartTask(0) to do all the work on the calling thread before it returns.
// Because of that, nothing here waits or pumps.
TEST_F(MediaConverterTest, SynchronousStartReturnsAfterEveryJobOnTheCallingThread)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(c.AddTask(Source(), nullptr), i);
        const TOutputOptions out = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(i, Path(QString("sync%1.mp4").arg(i)), &out));
    }
    // A job without an output fails at its start and the batch goes on.
    ASSERT_EQ(c.AddTask(Source(), nullptr), 2);
    c.StartTask(0);

    // An ASSERT with no WaitFor: the synchronous start has already delivered every report,
    // including the batch end.
    ASSERT_EQ(log.Indexes(), (std::vector<int>{0, 1, 2, -1}));
    EXPECT_TRUE(log.Infos[0].Finished);
    EXPECT_TRUE(log.Infos[1].Finished);
    EXPECT_FALSE(log.Infos[2].Finished);
    EXPECT_TRUE(log.Infos[2].Exception);
    EXPECT_EQ(log.Infos[2].ExceptionMsg, "At least one output file must be specified");
    // The batch-end entry reports Finished even though job 2 failed. One job's failure does not
    // mark the batch itself as failed.
    EXPECT_TRUE(log.Infos[3].Finished);
    for (const auto& id : log.Threads)
        EXPECT_EQ(id, mainThread);
    EXPECT_TRUE(c.AllDone());
}

// StopTask on a converter that was never started. Both queued jobs still get exactly one end
// report, with neither Finished nor Exception set.
TEST_F(MediaConverterTest, StopBeforeTheStartReportsEveryJobAsNotFinished)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(c.AddTask(Source(), nullptr), i);
        const TOutputOptions out = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(i, Path(QString("never%1.mp4").arg(i)), &out));
    }
    c.StopTask(true);
    // The reports come from other threads, so the test waits for them instead of reading at once.
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    ASSERT_EQ(log.Indexes(), (std::vector<int>{0, 1, -1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(log.Infos[i].Finished);
        EXPECT_FALSE(log.Infos[i].Exception);
    }
    // A stopped job is not started again, and the batch still comes to its end.
    log.Infos.clear();
    // Restarting the same batch runs no job again and only sends the -1 batch-end report.
    c.StartTask(1);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    EXPECT_EQ(log.Indexes(), (std::vector<int>{-1}));
}

// Both jobs are paced 4 s runs. The first is stopped part way through; the second must never
// produce output.
TEST_F(MediaConverterTest, StopDuringARunEndsItWithAPlayableFileAndSkipsTheRest)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    int reports = 0;
    CountReports(c, reports);
    AddPacedJob(c, Path("stopped.mp4"));
    AddPacedJob(c, Path("skipped.mp4"));
    c.StartTask(1);
    // More than two reports at 100 ms each means roughly 300 ms of the first job has been written
    // before the stop.
    ASSERT_TRUE(WaitFor([&] { return reports > 2; }));
    c.StopTask(true);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));

    ASSERT_EQ(log.Indexes(), (std::vector<int>{0, 1, -1}));
    EXPECT_FALSE(log.Infos[0].Finished);
    EXPECT_FALSE(log.Infos[0].Exception) << log.Infos[0].ExceptionMsg;
    EXPECT_FALSE(log.Infos[1].Finished);
    // The stopped file stays playable beside the name only a finished file carries.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("stopped.mp4"))));
    const oracle::TFile file = oracle::Probe(QString::fromStdString(Path("stopped_(partial).mp4")));
    ASSERT_TRUE(file.Ok) << file.Error;
    EXPECT_GT(file.Duration, 0.0);
    // Below 3.5 s of a 4 s source, which shows the file was cut off by the stop rather than
    // written to the end.
    EXPECT_LT(file.Duration, 3.5);
    // Fails only if the skipped job left a non-empty file. No file at all, or an empty one,
    // passes.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("skipped.mp4"))) 
                 && QFile(QString::fromStdString(Path("skipped.mp4"))).size() > 0);
}

TEST_F(MediaConverterTest, TaskOperationsAreRefusedWhileWorkingUntilCleared)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    // 50 paced frames run for 2 s, long enough to try every operation while the job is running.
    AddPacedJob(c, Path("busy.mp4"), 50);
    c.StartTask(1);
    const TOutputOptions out = Mpeg4();
    // Each entry pairs an operation with the exact std::runtime_error text the converter must
    // raise. The converter must throw, not return an error value.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Cannot AddTask while working.", [&] { c.AddTask(Source(), nullptr); }},
        {"Cannot SetOutputFile while working.", [&] { c.SetOutputFile(0, Path("more.mp4"), &out); }},
        {"Cannot RemoveTask while working.", [&] { c.RemoveTask(0); }},
        {"Cannot StartTask while working.", [&] { c.StartTask(1); }},
    };
    // An operation that returns normally is recorded as a failure. An exception of another type is
    // not caught here and fails the test.
    auto expectRefused = [&](const char* text, const std::function<void()>& op) {
        try {
            op();
            ADD_FAILURE() << "not refused: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    for (const auto& [text, op] : operations)
        expectRefused(text, op);
    // Tried only while the batch is working: after the batch, ClearTasks is the call that must
    // succeed, so it cannot be in the shared list.
    expectRefused("Cannot ClearTasks while working.", [&] { c.ClearTasks(); });

    // After the batch: still refused until ClearTasks.
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    // A batch that has ended still counts as busy. Every change to the task list stays refused
    // until the list is cleared.
    for (const auto& [text, op] : operations)
        expectRefused(text, op);
    c.ClearTasks();
    EXPECT_EQ(c.TasksCount(), 0);
    // After ClearTasks, task indexes start again from 0.
    EXPECT_EQ(c.AddTask(Source(), nullptr), 0) << c.LastErrMsg();
}

TEST_F(MediaConverterTest, AnInputThatIsNotAFileIsRefusedWithoutWaiting)
{
    const std::string fifo = Path("pipe"), socketPath = Path("socket"), folder = Path("folder");
    // Opening a FIFO for reading blocks until a writer appears. This is why each opening below
    // runs on its own thread and has a time limit.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Requiring the size to be strictly less than sun_path leaves room for the terminating zero
    // that strcpy writes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding creates the socket's entry in the file system, which gives the test a path that is
    // neither a file nor a folder.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const struct {
        std::string Name, Reason;
    } cases[] = {
        {fifo, "not a regular file or a device"},
        {socketPath, "not a regular file or a device"},
        {folder, "Is a directory"},
    };
    for (const auto& c : cases) {
        // Refused by the opening itself, whoever calls it: the engine's job as the component's.
        std::promise<std::string> refused;
        // The thread captures the loop's case by reference. It is joined before the iteration
        // ends, so the reference stays valid.
        std::thread opener([&] {
            TCustomFFmpeg job;
            refused.set_value(job.AddInput(c.Name, nullptr) ? std::string("opened") : job.LastError());
        });
        std::future<std::string> result = refused.get_future();
        // Ten seconds is far more than a refusal needs, so running out of time means the opening
        // blocked.
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << c.Name << ": the opening waits";
            // A non-blocking open for writing succeeds because the stuck opener is reading the
            // FIFO. Closing the writer at once ends its wait, so the join below can return.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); // lets it go on
            ::close(writer);
            opener.join();
            continue;
        }
        opener.join();
        // The expected text is the path, then ": ", then the reason, for example "<path>: Is a
        // directory" for the folder.
        EXPECT_EQ(result.get(), c.Name + ": " + c.Reason);
        TMediaConverter converter;
        // The converter gives back -1 from AddTask and keeps the same message as the component's
        // own error.
        EXPECT_EQ(converter.AddTask(c.Name, nullptr), -1);
        EXPECT_EQ(converter.LastErrMsg(), c.Name + ": " + c.Reason);
    }
    ::close(listener);
}

TEST_F(MediaConverterTest, TaskOperationsReportFailuresInLastErrMsg)
{
    TMediaConverter c;
    // A missing file gives -1 and adds no task, so the count stays at 0.
    EXPECT_EQ(c.AddTask(Path("missing.mp4"), nullptr), -1);
    EXPECT_FALSE(c.LastErrMsg().empty());
    EXPECT_EQ(c.TasksCount(), 0);

    // No task exists yet, so index 3 is out of range and the message names that index.
    EXPECT_FALSE(c.SetOutputFile(3, Path("x.mp4"), nullptr));
    EXPECT_EQ(c.LastErrMsg(), "List index out of bounds (3)");

    TInputOptions in;
    ASSERT_EQ(c.AddTask(Source(), &in), 0) << c.LastErrMsg();
    // AVProbe takes the task index first. Here the one task with one input gives a probe, while an
    // index out of range in either position gives null.
    ASSERT_NE(c.AVProbe(0, 0), nullptr);
    EXPECT_EQ(c.AVProbe(0, 0)->VideoStreamCount(), 1);
    EXPECT_EQ(c.AVProbe(0, 1), nullptr);
    EXPECT_EQ(c.AVProbe(1, 0), nullptr);

    TOutputOptions out;
    out.VideoCodec = "no-such-encoder";
    EXPECT_FALSE(c.SetOutputFile(0, Path("bad.mp4"), &out));
    EXPECT_FALSE(c.LastErrMsg().empty());

    // Exactly kMaxFiles outputs are accepted for a single task.
    for (int i = 0; i < kMaxFiles; ++i) {
        const TOutputOptions ok = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(0, Path(QString("o%1.mp4").arg(i)), &ok)) << i << " " << c.LastErrMsg();
    }
    const TOutputOptions ok = Mpeg4();
    // One output past that limit is refused. The expected message names 20, which ties that count
    // to kMaxFiles.
    EXPECT_FALSE(c.SetOutputFile(0, Path("o21.mp4"), &ok));
    EXPECT_EQ(c.LastErrMsg(), "max output files 20 reached");
}

TEST_F(MediaConverterTest, ProgressIntervalHasAFloorOf100)
{
    TMediaConverter c;
    // A new converter starts with 500.
    EXPECT_EQ(c.ProgressInterval(), 500);
    // Pairs of (value set, value read back): anything below 100, including negative values,
    // becomes 100, and larger values are kept as given.
    const std::pair<int, int> cases[] = {{50, 100}, {100, 100}, {-5, 100}, {101, 101}, {2000, 2000}};
    for (const auto& [given, stored] : cases) {
        c.SetProgressInterval(given);
        EXPECT_EQ(c.ProgressInterval(), stored) << given;
    }
}

TEST_F(MediaConverterTest, PauseHoldsProgressAndResumeContinues)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    // Atomic, although every read and increment here happens on the test thread.
    std::atomic<int> reports{0};
    c.OnProgress = [&](TCustomMediaConverter*, PProgressInfo) { ++reports; };
    c.SetProgressInterval(100);
    AddPacedJob(c, Path("paused.mp4"));
    c.StartTask(1);
    ASSERT_TRUE(WaitFor([&] { return reports > 1; }));
    c.PauseTask();
    // Pumping for 300 ms lets a report that had already been sent before the pause arrive before
    // the count is taken.
    PumpFor(300ms); // a report under way may still arrive
    const int held = reports;
    // With no report in 800 ms, about eight intervals go by with nothing arriving, which shows the
    // pause holds.
    PumpFor(800ms);
    EXPECT_EQ(reports, held);
    // The paused job has not ended, because only 1.5 s or so of its 4 s have run.
    EXPECT_FALSE(log.Ended());
    c.ResumeTask();
    // At least two new reports are needed, so a single late one cannot pass as the resume.
    EXPECT_TRUE(WaitFor([&] { return reports > held + 1; }));
    // Stops the rest of the 4 s run instead of waiting for it.
    c.StopTask(true);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
}

TEST_F(MediaConverterTest, PreviewBitmapsArriveOnTheMainThreadAndForbidStreamCopy)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    // With preview bitmaps on, each job gets pictures of its frames. The copy job below shows this
    // rules out stream copy.
    c.SetPreviewBitmap(true);
    std::vector<int> frames;
    int width = 0, height = 0;
    bool onMain = true;
    c.OnPreviewBitmap = [&](TCustomMediaConverter*, const TPreviewInfo& info) {
        frames.push_back(info.FrameNumber);
        width = info.Bitmap->Width();
        height = info.Bitmap->Height();
        onMain = onMain && std::this_thread::get_id() == mainThread;
    };
    TInputOptions in;
    in.ExtOptions = "re=1";
    ASSERT_EQ(c.AddTask(Source(), &in), 0);
    TOutputOptions out = Mpeg4();
    // The bitmaps must come out 96x64, so the pictures are taken after the output scaling, not
    // from the 160x120 source.
    out.FrameSize = "96x64";
    ASSERT_TRUE(c.SetOutputFile(0, Path("preview.mp4"), &out));
    ASSERT_EQ(c.AddTask(Source(), nullptr), 1);
    // This job copies both streams without decoding. With preview bitmaps on, the tests expect it
    // to fail at its start.
    TOutputOptions copy;
    copy.VideoCodec = "copy";
    copy.AudioCodec = "copy";
    ASSERT_TRUE(c.SetOutputFile(1, Path("copy.mp4"), &copy)) << c.LastErrMsg();
    c.StartTask(1);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));

    // One second at the source's pace, a picture at most every 100 ms.
    EXPECT_GE(frames.size(), 3u);
    EXPECT_LE(frames.size(), 11u);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);
    EXPECT_TRUE(onMain);
    // Three reports: the preview job, the refused copy job, and the batch end.
    ASSERT_EQ(log.Infos.size(), 3u);
    EXPECT_TRUE(log.Infos[0].Finished);
    EXPECT_TRUE(log.Infos[1].Exception);
    EXPECT_EQ(log.Infos[1].ExceptionMsg, "-vcodec copy and PostHooks are incompatible (frames are not decoded)");
}

// A preview window that the user closes after two pictures.
class TClosingWindow : public TPreviewWindow {
public:
    explicit TClosingWindow(int& shown) : m_shown(shown) {}
    // Returning false tells the converter that the window was closed. The first call gives 1 < 2
    // (true), the second gives 2 < 2 (false).
    bool Show(const TBitmap24&, int, int64_t) override { return ++m_shown < 2; }

private:
    // Refers to a counter owned by the test, which must outlive the window.
    int& m_shown;
};

TEST_F(MediaConverterTest, ClosingThePreviewWindowSwitchesThePreviewOff)
{
    int shown = 0;
    int made = 0;
    bool madeOnMain = true;
    // A process-wide factory. The test puts it back to nullptr afterwards so that later tests do
    // not get this window.
    SetPreviewWindowFactory([&]() -> std::unique_ptr<TPreviewWindow> {
        ++made;
        madeOnMain = madeOnMain && std::this_thread::get_id() == mainThread;
        return std::make_unique<TClosingWindow>(shown);
    });
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    c.SetPreview(true);
    AddPacedJob(c, Path("window.mp4"), 25);
    c.StartTask(1);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    SetPreviewWindowFactory(nullptr);
    // After the window reports it was closed, no more pictures are shown, even though the 1 s job
    // goes on.
    EXPECT_EQ(shown, 2);
    // One window for the whole run. It is not created again for each frame.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(madeOnMain);
    // Closing the window only turns the preview off. The conversion itself still finishes.
    EXPECT_TRUE(log.Infos[0].Finished);
}

TEST_F(MediaConverterTest, ProbingOnTheMainThreadWhileAWorkerLogsUnderTheCodecLockDoesNotHang)
{
    const std::string source = Source();
    // Only catches a hang: a dead-lock would never end the test otherwise.
    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
    // Calls abort if the main thread has not signalled within 60 s. A real dead-lock would
    // otherwise leave the test hanging instead of failing.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(doneLock);
        if (!doneChanged.wait_for(lock, 60s, [&] { return done; })) {
            std::fprintf(stderr, "dead-lock: the probe and the logging worker wait for each other\n");
            std::abort();
        }
    });

    int logged = 0;
    // Counts only the worker's own message, so other library logging during the probe does not
    // change the count.
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel, const std::string& text) {
        if (text == "worker holds the codec lock")
            ++logged;
    };
    TMediaConverter c;
    std::atomic<bool> holding{false};
    std::thread worker([&] {
        // The worker takes the codec lock first and holds it while it logs. The main thread's
        // probe must meanwhile wait for this same lock.
        std::lock_guard<TCodecLock> lock(CodecLock());
        holding = true;
        std::this_thread::sleep_for(100ms); // the main thread is now waiting for the lock
        // Logs while still holding the lock. Delivery of this message must not wait for the main
        // thread, which is itself waiting for the lock.
        FFLogger().Log(nullptr, TLogLevel::llQuiet, "worker holds the codec lock");
    });
    // Spins until the worker holds the lock, so the probe below is sure to arrive second and wait.
    while (!holding)
        std::this_thread::yield();
    const bool opened = c.Probe().OpenFile(QString::fromStdString(source));
    worker.join();
    // Cleared before `logged` goes out of scope, because the global logger would otherwise keep a
    // handler with a dangling reference.
    FFLogger().OnLog = nullptr;
    {
        // `done` is set under the watchdog's mutex before the notify, so the watchdog either sees
        // it in its predicate or is woken by the notify.
        std::lock_guard<std::mutex> lock(doneLock);
        done = true;
    }
    doneChanged.notify_all();
    watchdog.join();
    EXPECT_TRUE(opened) << c.Probe().LastError();
    // Exactly one delivery of the worker's message by the time the worker has been joined, with no
    // pumping in between.
    EXPECT_EQ(logged, 1);
}

} // namespace

namespace {

int OpenDescriptors()
{
    // Counts this process's open descriptors by listing a Linux-only folder. QDir::System makes
    // links to pipes, sockets and other non-file targets count too.
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

TEST_F(MediaConverterTest, QueuedJobsHoldNoFileOpenAndReopenTheirInputWhereItStood)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    const std::string source = Source(50);
    const int before = OpenDescriptors();
    // The third starts 1 s in: the seek done when it was queued holds after the reopening.
    for (int i = 0; i < 3; ++i) {
        TInputOptions in;
        if (i == 2)
            in.StartTime = 1000000;
        ASSERT_EQ(c.AddTask(source, &in), i) << c.LastErrMsg();
        const TOutputOptions out = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(i, Path(QString("held%1.mp4").arg(i)), &out)) << c.LastErrMsg();
    }
    // Queuing three jobs opens no descriptor that is still open afterwards, so each input is
    // closed until its run.
    EXPECT_EQ(OpenDescriptors(), before);
    // Hidden files are included in the listing, so a dot-named part file would also be found.
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).join(' ').contains("quobo-part"))
        << "queued jobs leave no part file";

    c.StartTask(1);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    ASSERT_EQ(log.Indexes(), (std::vector<int>{0, 1, 2, -1}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.Infos[i].Finished) << i << " " << log.Infos[i].ExceptionMsg;
    const auto whole = oracle::Probe(QString::fromStdString(Path("held0.mp4")));
    const auto trimmed = oracle::Probe(QString::fromStdString(Path("held2.mp4")));
    ASSERT_TRUE(whole.Ok && trimmed.Ok);
    // The untrimmed job keeps the source's 2 s of 50 frames at 25 fps, within 0.15 s.
    EXPECT_NEAR(whole.Duration, 2.0, 0.15);
    // 2 s of source minus the 1 s start leaves 1 s. The start therefore survived the reopening at
    // run time.
    EXPECT_NEAR(trimmed.Duration, 1.0, 0.15);
}

TEST_F(MediaConverterTest, AnInputRemovedOrReplacedAfterQueueingFailsItsRunWithItsName)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    const std::string removed = Path("removed.mp4"), replaced = Path("replaced.mp4"),
                      rewritten = Path("rewritten.mp4"), kept = Path("kept.mp4");
    // Four copies of the same 1 s source, each with its own name and output, so each can be
    // changed differently after queuing.
    for (const std::string& name : {removed, replaced, rewritten, kept})
        QFile::copy(QString::fromStdString(Source(25)), QString::fromStdString(name));
    for (const std::string& name : {removed, replaced, rewritten, kept}) {
        const int task = c.AddTask(name, nullptr);
        ASSERT_GE(task, 0) << c.LastErrMsg();
        const TOutputOptions out = Mpeg4();
        ASSERT_TRUE(c.SetOutputFile(task, name + ".out.mp4", &out)) << c.LastErrMsg();
        // Queued: the input is closed until the run, and so is its probe.
        EXPECT_EQ(c.AVProbe(task, 0), nullptr);
    }
    // `removed` disappears. `replaced` gets a new file with the 2 s source under the old name,
    // which differs in size.
    QFile::remove(QString::fromStdString(removed));
    QFile::remove(QString::fromStdString(replaced));
    QFile::copy(QString::fromStdString(Source(50)), QString::fromStdString(replaced));
    {
        // Written again in place: same file, same size, a later time.
        QFile file(QString::fromStdString(rewritten));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        file.seek(0);
        file.write(bytes);
        // Writing the same bytes keeps the size, so only the modification time shows the change.
        // Moving it 10 s ahead keeps the change visible even with coarse timestamps.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }

    c.StartTask(1);
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
    ASSERT_EQ(log.Indexes(), (std::vector<int>{0, 1, 2, 3, -1}));
    EXPECT_TRUE(log.Infos[2].Exception);
    // rfind(prefix, 0) == 0 is a starts-with test. The message may go on after the expected text.
    EXPECT_EQ(log.Infos[2].ExceptionMsg.rfind(rewritten + ": the file changed after it was added to the batch", 0), 0u)
        << log.Infos[2].ExceptionMsg;
    // The unchanged input still converts, so one bad job does not stop the others in the batch.
    EXPECT_TRUE(log.Infos[3].Finished) << log.Infos[3].ExceptionMsg;
    const auto facts = oracle::Probe(QString::fromStdString(kept + ".out.mp4"));
    ASSERT_TRUE(facts.Ok);
    EXPECT_NEAR(facts.Duration, 1.0, 0.15);
    EXPECT_TRUE(log.Infos[0].Exception);
    // A deleted input fails with the system's text for a missing file, prefixed by its path.
    EXPECT_EQ(log.Infos[0].ExceptionMsg.rfind(removed + ": No such file or directory", 0), 0u) << log.Infos[0].ExceptionMsg;
    EXPECT_TRUE(log.Infos[1].Exception);
    EXPECT_EQ(log.Infos[1].ExceptionMsg.rfind(replaced + ": the file changed after it was added to the batch", 0), 0u)
        << log.Infos[1].ExceptionMsg;
    // A job whose input vanished creates no output file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(removed + ".out.mp4")));
}

TEST_F(MediaConverterTest, TwoTwoPassX264JobsAtOnceEachReadTheirOwnStatistics)
{
    // Two sources of other sizes and lengths, coded with and without B-frames: the encoder's
    // pass 2 refuses statistics of the other kind, so reading the other job's fails the job.
    // Both take the default pass log prefix.
    const std::filesystem::path root = dir.path().toStdString();
    struct TSource {
        std::string Path;
        int Width, Height, Frames;
        std::string Params;
    };
    // ExtOptions entries are separated by a newline. Only source a gets x264-params without
    // B-frames, so the two jobs write statistics of different kinds.
    std::vector<TSource> sources = {{Path("a.mp4"), 320, 240, 50, "\nx264-params=bframes=0"},
                                    {Path("b.mp4"), 176, 144, 30, ""}};
    for (const TSource& s : sources) {
        testmedia::TMediaSpec spec = testmedia::VideoOnly("mp4", "mpeg4");
        spec.Video->Width = s.Width;
        spec.Video->Height = s.Height;
        spec.Video->Frames = s.Frames;
        testmedia::WriteMediaFile(QString::fromStdString(s.Path), spec);
    }
    {
        // Both passes run with these two folders as the working and temporary folders. The checks
        // after the scope look at what was left in the working folder.
        const TScopedWorkFolders folders(root / "cwd", root / "tmp");
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            // A new converter for each pass. Pass 2 can only use the statistics that pass 1 left
            // behind.
            TMediaConverter c;
            TTerminateLog log;
            log.Attach(c);
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(c.AddTask(sources[i].Path, nullptr), i) << c.LastErrMsg();
                TOutputOptions out;
                out.VideoCodec = "libx264";
                out.VideoBitrate = 150000;
                out.ExtOptions = "pass=" + std::to_string(pass) + sources[i].Params;
                ASSERT_TRUE(c.SetOutputFile(i, Path(QString("x264-%1-%2.mp4").arg(i).arg(pass)), &out))
                    << c.LastErrMsg();
            }
            // Two jobs at once, so both passes of both jobs run side by side with the same default
            // prefix.
            c.StartTask(2);
            ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
            // Two job reports plus the batch end.
            ASSERT_EQ(log.Infos.size(), 3u);
            for (const TTerminateInfo& info : log.Infos)
                EXPECT_TRUE(info.Finished) << info.TaskIndex << " " << info.ExceptionMsg;
        }
    }
    // Neither job's statistics are left behind in the working folder.
    EXPECT_EQ(FilesUnder(root / "cwd"), std::vector<std::string>{});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const oracle::TFile file = oracle::Probe(QString::fromStdString(Path(QString("x264-%1-2.mp4").arg(i))), true);
        ASSERT_TRUE(file.Ok) << file.Error;
        const oracle::TStream* video = file.First("video");
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->Codec, "h264");
        EXPECT_EQ(video->Width, sources[i].Width);
        EXPECT_EQ(video->Height, sources[i].Height);
        // Each pass-2 output keeps its own source's size and frame count. A job that read the
        // other job's statistics would not show this.
        EXPECT_EQ(video->Frames, sources[i].Frames);
    }
}

namespace {

// Shows which jobs the converter still holds.
class TConverterWithJobs : public TMediaConverter {
public:
    // JobSnapshot is reachable from a subclass. Its size is how many job objects the converter
    // still holds, which can differ from TasksCount.
    size_t HeldJobs() const { return JobSnapshot().size(); }
};

} // namespace

TEST_F(MediaConverterTest, AFeedingRunTakesJobsWhileItRunsFreesThoseEndedAndEndsAfterEndFeeding)
{
    TConverterWithJobs c;
    TTerminateLog log;
    log.Attach(c);
    std::mutex progressLock;
    std::set<int> progressing; // tasks that reported progress, guarded by progressLock
    // With this off, OnProgress and OnTerminate run on worker threads. Hence the mutex around
    // `progressing`, and WaitFor's pumping does not deliver them.
    c.TriggerEventInMainThread = false;
    c.OnProgress = [&](TCustomMediaConverter*, PProgressInfo info) {
        std::lock_guard<std::mutex> lock(progressLock);
        progressing.insert(info->TaskIndex);
    };
    c.SetProgressInterval(100);
    auto reported = [&](int task) {
        std::lock_guard<std::mutex> lock(progressLock);
        return progressing.count(task) > 0;
    };
    // Two slots run at once. The batch counts as working at once, before any job exists.
    c.StartFeeding(2);
    EXPECT_TRUE(c.Working());
    EXPECT_THROW(c.StartTask(1), std::runtime_error);
    EXPECT_THROW(c.StartFeeding(1), std::runtime_error);
    // With no job yet, and with every job ended, the batch goes on until EndFeeding.
    AddPacedJob(c, Path("fed0.mp4"), 50);
    // FeedTasks hands the jobs added so far to the running batch.
    c.FeedTasks();
    ASSERT_TRUE(WaitFor([&] { return reported(0); }));
    // A free slot takes a job as soon as it is handed over: two run at once.
    AddPacedJob(c, Path("fed1.mp4"), 50);
    c.FeedTasks();
    ASSERT_TRUE(WaitFor([&] { return reported(1); }));
    // Job 0 is a paced 2 s run, so nothing has ended yet when job 1 starts.
    EXPECT_EQ(log.Indexes(), std::vector<int>{}) << "the first job was still running";
    // Both slots busy: the third waits.
    AddPacedJob(c, Path("fed2.mp4"), 25);
    c.FeedTasks();
    // Both slots are busy, so job 2 is handed over but waits for a slot.
    EXPECT_EQ(c.WaitingTasks(), 1);
    // A job not handed over yet may be taken back; one handed over may not.
    AddPacedJob(c, Path("taken-back.mp4"), 25);
    // Job 3 was added but never handed over, so it can be removed. Job 2 has been handed over and
    // cannot.
    c.RemoveTask(3);
    EXPECT_THROW(c.RemoveTask(2), std::runtime_error);
    // Jobs 0, 1 and 2 have ended, yet with no EndFeeding the batch does not send its -1 report.
    ASSERT_TRUE(WaitFor([&] { return log.Indexes().size() == 3; }));
    EXPECT_FALSE(log.Ended());
    // The ended jobs are let go at the next hand-over; their indexes stay taken.
    c.FeedTasks();
    EXPECT_EQ(c.HeldJobs(), 0u);
    EXPECT_EQ(c.TasksCount(), 3);
    EXPECT_EQ(c.AVProbe(0, 0), nullptr);
    AddPacedJob(c, Path("fed3.mp4"), 25);
    // EndFeeding also hands over fed3, which was never passed to FeedTasks, and lets the batch end
    // once it is done.
    c.EndFeeding();
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));

    std::vector<int> indexes = log.Indexes();
    ASSERT_EQ(indexes.back(), -1);
    // Jobs in the two slots end in any order, so everything but the final -1 is sorted before
    // comparing.
    std::sort(indexes.begin(), indexes.end() - 1);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, -1}));
    for (const TTerminateInfo& info : log.Infos)
        EXPECT_TRUE(info.Finished) << info.TaskIndex << " " << info.ExceptionMsg;
    for (const char* name : {"fed0.mp4", "fed1.mp4", "fed2.mp4", "fed3.mp4"})
        EXPECT_TRUE(oracle::Probe(QString::fromStdString(Path(name))).Ok) << name;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("taken-back.mp4"))));
    // A fed batch that has ended refuses AddTask, like a started one, until ClearTasks.
    EXPECT_THROW(c.AddTask(Source(), nullptr), std::runtime_error) << "a finished batch takes no more jobs";
    c.ClearTasks();
    EXPECT_EQ(c.TasksCount(), 0);
}

TEST_F(MediaConverterTest, AStopWhileFeedingEndsEveryJobOnceAndStartsNoneHandedOverLater)
{
    TMediaConverter c;
    TTerminateLog log;
    log.Attach(c);
    int reports = 0;
    CountReports(c, reports);
    // One slot: "running" takes it. "handed" is handed over and waits; "added" and "after" are
    // never passed to FeedTasks before EndFeeding.
    c.StartFeeding(1);
    AddPacedJob(c, Path("running.mp4"));
    AddPacedJob(c, Path("handed.mp4"));
    c.FeedTasks();
    AddPacedJob(c, Path("added.mp4"));
    ASSERT_TRUE(WaitFor([&] { return reports > 2; }));
    // Stopping while jobs are running, waiting, and not yet handed over. The job added afterwards
    // must not start either.
    c.StopTask(true);
    AddPacedJob(c, Path("after.mp4"));
    c.EndFeeding();
    ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));

    // Indexes 0 to 3 are running, handed, added and after, each reported exactly once.
    std::vector<int> indexes = log.Indexes();
    ASSERT_EQ(indexes.back(), -1);
    std::sort(indexes.begin(), indexes.end() - 1);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, -1}));
    // The last entry is the batch end, so only the four jobs are checked for Finished and
    // Exception both being false.
    for (size_t i = 0; i + 1 < log.Infos.size(); ++i) {
        EXPECT_FALSE(log.Infos[i].Finished) << log.Infos[i].TaskIndex;
        EXPECT_FALSE(log.Infos[i].Exception) << log.Infos[i].ExceptionMsg;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("running.mp4"))));
    // Only the running job wrote anything: its partial file, which can be played.
    EXPECT_TRUE(oracle::Probe(QString::fromStdString(Path("running_(partial).mp4"))).Ok);
    for (const char* name : {"handed.mp4", "added.mp4", "after.mp4"})
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path(name)))) << name;
}

namespace {

// Counts the openings of inputs and outputs and the stream probes, through the library slots.
struct TOpenCounter {
    // The wrappers below are lambdas with no captures so that they convert to plain function
    // pointers, which is why the counters and the saved originals are static.
    static inline std::atomic<int> Inputs{0}, Probes{0}, Outputs{0};
    // Has the type of the library slot, so the original function can be saved and called with the
    // same signature.
    static inline decltype(lav::avformat_open_input) OpenInput = nullptr;
    static inline decltype(lav::avformat_find_stream_info) FindStreamInfo = nullptr;
    static inline decltype(lav::avio_open) OpenOutput = nullptr;

    TOpenCounter()
    {
        // Each new counter starts from zero, so each case in a loop counts only its own run.
        Inputs = Probes = Outputs = 0;
        // Puts a counting wrapper into the slot and keeps the previous function. The wrapper
        // passes every argument and the result through unchanged.
        OpenInput = std::exchange(lav::avformat_open_input, [](AVFormatContext** ps, const char* url,
                                                              const AVInputFormat* fmt, AVDictionary** options) {
            ++Inputs;
            return OpenInput(ps, url, fmt, options);
        });
        FindStreamInfo = std::exchange(lav::avformat_find_stream_info, [](AVFormatContext* ic, AVDictionary** options) {
            ++Probes;
            return FindStreamInfo(ic, options);
        });
        OpenOutput = std::exchange(lav::avio_open, [](AVIOContext** s, const char* url, int flags) {
            ++Outputs;
            return OpenOutput(s, url, flags);
        });
    }
    // Puts back the functions saved at construction. The slots then return to what they held
    // before this counter was built.
    ~TOpenCounter()
    {
        lav::avformat_open_input = OpenInput;
        lav::avformat_find_stream_info = FindStreamInfo;
        lav::avio_open = OpenOutput;
    }
};

} // namespace

// A job set up for a feeding run keeps what its set-up opened: each input is opened and probed
// once and each output file created once. Queued ahead of a run, a job closes its files until
// its turn and opens them again then.
TEST_F(MediaConverterTest, AFedJobOpensAndProbesItsInputOnceAndCreatesItsOutputOnce)
{
    const std::string source = Source(25);
    const struct {
        const char* Name;
        bool Feeding;
        // 1 for a fed run. 2 for a queued run, where set-up opens a job's files and the run opens
        // them again.
        int Openings; // of each input, each probe and each output
    } cases[] = {{"fed", true, 1}, {"queued", false, 2}};
    for (const auto& run : cases) {
        SCOPED_TRACE(run.Name);
        TMediaConverter c;
        TTerminateLog log;
        log.Attach(c);
        // Built after the converter but before any AddTask, so the openings done at set-up are
        // counted too.
        const TOpenCounter counter;
        if (run.Feeding)
            c.StartFeeding(1);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(c.AddTask(source), i) << c.LastErrMsg();
            const TOutputOptions out = Mpeg4();
            ASSERT_TRUE(c.SetOutputFile(i, Path(QString("%1%2.mp4").arg(run.Name).arg(i)), &out)) << c.LastErrMsg();
            if (run.Feeding)
                c.FeedTasks();
        }
        if (run.Feeding)
            c.EndFeeding();
        else
            c.StartTask(1);
        ASSERT_TRUE(WaitFor([&] { return log.Ended(); }));
        // Skips the last entry, which is the batch-end report.
        for (size_t i = 0; i + 1 < log.Infos.size(); ++i)
            EXPECT_TRUE(log.Infos[i].Finished) << log.Infos[i].ExceptionMsg;
        // Three jobs: 3 openings when fed and 6 when queued. The same holds for probes and output
        // files below.
        EXPECT_EQ(TOpenCounter::Inputs, 3 * run.Openings);
        EXPECT_EQ(TOpenCounter::Probes, 3 * run.Openings);
        EXPECT_EQ(TOpenCounter::Outputs, 3 * run.Openings);
        // Empties the converter before the loop's next case, and before the next counter is
        // installed.
        c.ClearTasks();
    }
    // Checks only the fed case's outputs.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(oracle::Probe(QString::fromStdString(Path(QString("fed%1.mp4").arg(i)))).Ok) << i;
}
