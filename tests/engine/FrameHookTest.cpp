// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "engine/FrameHook.h"
#include "engine/MediaConverter.h"
#include "engine/PictureConverter.h"
#include "avlibs/FFmpegLoader.h"
#include "avlibs/FFmpegLogger.h"
#include "support/TestMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// A packed 0xRRGGBB value as TBitmap24::Pixel returns it; Channel(kRed, 16) is 255 and the
// channels at shifts 8 and 0 are 0, which is what the red checks below test.
constexpr uint32_t kRed = 0xFF0000;
// Side of the top-left square that PaintCorner fills, so pixels (0,0) to (7,7).
constexpr int kCorner = 8;
// Length of every generated source; the tests expect this many hook calls, and the plug-in test
// expects this many processed frames.
constexpr int kFrames = 20;

// Every decoded video frame of a file, as the decoder gives it.
std::vector<TFramePtr> ReadFrames(const std::string& path)
{
    std::vector<TFramePtr> frames;
    AVFormatContext* raw = nullptr;
    if (lav::avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path);
    TInputContextPtr input(raw);
    if (lav::avformat_find_stream_info(raw, nullptr) < 0)
        throw std::runtime_error("no stream info in " + path);
    const int stream = lav::av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0)
        throw std::runtime_error("no video in " + path);
    const AVCodecParameters* par = raw->streams[stream]->codecpar;
    // The decoder is opened with the stream's own parameters, so the frames come out in the pixel
    // format the file stores, with no conversion. The tests rely on this to compare raw planes.
    TCodecContextPtr decoder(lav::avcodec_alloc_context3(lav::avcodec_find_decoder(par->codec_id)));
    if (!decoder || lav::avcodec_parameters_to_context(decoder.get(), par) < 0
        || lav::avcodec_open2(decoder.get(), nullptr, nullptr) < 0)
        throw std::runtime_error("no decoder for " + path);
    TPacketPtr packet(lav::av_packet_alloc());
    // Pulls every frame the decoder has ready. A negative result ends the loop: the decoder wants
    // more input, or it has been flushed. The frame allocated for that last attempt is dropped.
    auto drain = [&] {
        for (;;) {
            TFramePtr frame(lav::av_frame_alloc());
            if (lav::avcodec_receive_frame(decoder.get(), frame.get()) < 0)
                return;
            frames.push_back(std::move(frame));
        }
    };
    // Packets of other streams are skipped. Every packet is unreferenced, so the one packet can be
    // reused for each read.
    while (lav::av_read_frame(raw, packet.get()) >= 0) {
        if (packet->stream_index == stream && lav::avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            drain();
        lav::av_packet_unref(packet.get());
    }
    // A null packet puts the decoder into draining mode. The drain after it collects the frames
    // the decoder still holds; without it, the last frames would be missing and the frame counts
    // compared in the tests would not match.
    lav::avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return frames;
}

// True when every byte of every plane is the same.
bool SamePicture(const AVFrame* a, const AVFrame* b)
{
    // A different format or size counts as different without looking at any bytes.
    if (a->format != b->format || a->width != b->width || a->height != b->height)
        return false;
    const AVPixFmtDescriptor* d = lav::av_pix_fmt_desc_get(static_cast<AVPixelFormat>(a->format));
    int linesizes[4] = {};
    // Gives the bytes each plane's row actually uses, without padding. The memcmp below therefore
    // ignores alignment padding, which can differ between two frames' linesize.
    lav::av_image_fill_linesizes(linesizes, static_cast<AVPixelFormat>(a->format), a->width);
    for (int plane = 0; plane < lav::av_pix_fmt_count_planes(static_cast<AVPixelFormat>(a->format)); ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        // -((-h) >> s) rounds the division up. For height 121 and log2_chroma_h 1, -121 >> 1 is
        // -61, so 61 chroma rows are compared. Planes 0 and 3 use the full height.
        const int rows = chroma ? -((-a->height) >> d->log2_chroma_h) : a->height;
        for (int y = 0; y < rows; ++y)
            if (std::memcmp(a->data[plane] + y * a->linesize[plane], b->data[plane] + y * b->linesize[plane],
                            static_cast<size_t>(linesizes[plane])) != 0)
                return false;
    }
    return true;
}

// Extracts one 8-bit channel: Channel(0xFF0000, 16) is 255 and Channel(0xFF0000, 8) is 0.
int Channel(uint32_t rgb, int shift)
{
    return static_cast<int>((rgb >> shift) & 0xFF);
}

class FrameHookTest : public ::testing::Test {
protected:
    // Runs once for the suite; when the libraries don't load, it reports the loader's last error.
    static void SetUpTestSuite() { ASSERT_TRUE(testmedia::RequireConverterLibraries()) << FFLoader().LastError(); }

    // Each test gets its own folder, so sources and outputs never mix between tests.
    QTemporaryDir dir;

    std::string Path(const QString& name) const { return dir.filePath(name).toStdString(); }

    // A lossless source of kFrames moving-pattern frames in the given picture format.
    std::string Source(int width, int height, const std::string& pixelFormat)
    {
        // The name holds the size and format, so a second call with the same arguments in one test
        // reuses the file instead of building it again.
        const QString name = QString("src-%1x%2-%3.nut").arg(width).arg(height).arg(QString::fromStdString(pixelFormat));
        const std::string path = Path(name);
        if (QFile::exists(QString::fromStdString(path)))
            return path;
        // The pattern is first written as FFV1, which is lossless, and then converted to raw video
        // in pixelFormat. The source frames are therefore exactly what the decoder later reads
        // back.
        const QString yuv = dir.filePath(QString("ffv1-%1x%2.nut").arg(width).arg(height));
        testmedia::TMediaSpec spec = testmedia::VideoOnly("nut", "ffv1");
        spec.Video->Width = width;
        spec.Video->Height = height;
        spec.Video->Frames = kFrames;
        testmedia::WriteMediaFile(yuv, spec);
        TMediaConverter c;
        EXPECT_EQ(c.AddTask(yuv.toStdString(), nullptr), 0) << c.LastErrMsg();
        const TOutputOptions out = Raw(pixelFormat);
        EXPECT_TRUE(c.SetOutputFile(0, path, &out)) << c.LastErrMsg();
        // The file is used as soon as this returns, so the conversion has to be complete by then.
        c.StartTask(0);
        return path;
    }

    // Uncompressed output in the given picture format, so that what the hook did is what the
    // file holds.
    static TOutputOptions Raw(const std::string& pixelFormat, const std::string& extra = {})
    {
        TOutputOptions out;
        out.VideoCodec = "rawvideo";
        // ExtOptions holds one key=value per line; extra adds further lines. For example,
        // Raw("yuv420p", "deinterlace=1") gives "pix_fmt=yuv420p\ndeinterlace=1".
        out.ExtOptions = "pix_fmt=" + pixelFormat + "\n" + extra;
        return out;
    }

    // Converts source to output with the hook on and handler as OnCustomHook (may be empty).
    TTerminateInfo Run(const std::string& source, const std::string& output, const TOutputOptions& options,
                       TCustomHookEvent handler)
    {
        TMediaConverter c;
        // The handler can be empty when only ExtOptions-driven processing is tested, such as
        // deinterlacing or plug-ins.
        c.OnCustomHook = std::move(handler);
        TTerminateInfo result;
        // Only task 0's outcome is kept. result is filled through a reference, so it shows the run
        // only if OnTerminate has fired before StartTask returns.
        c.OnTerminate = [&](TCustomMediaConverter*, const TTerminateInfo& info) {
            if (info.TaskIndex == 0)
                result = info;
        };
        EXPECT_EQ(c.AddTask(source, nullptr), 0) << c.LastErrMsg();
        EXPECT_TRUE(c.SetOutputFile(0, output, &options)) << c.LastErrMsg();
        c.StartTask(0);
        return result;
    }

    // Fills the kCorner by kCorner square at the bitmap's origin with kRed.
    static void PaintCorner(PHookInfo info) { info->Bitmap->FillRect(0, 0, kCorner, kCorner, kRed); }
};

struct TCornerCase {
    const char* Name;
    int Width, Height;
    const char* PixelFormat;
    bool Exact; // packed BGR makes no trip through the scaler
};

TEST_F(FrameHookTest, PaintingACornerChangesThatCornerOnly)
{
    // The odd size checks chroma rounding: 161x121 yuv420p has 81x61 chroma samples.
    const TCornerCase cases[] = {
        {"bgr24", 160, 120, "bgr24", true},
        {"yuv420p", 160, 120, "yuv420p", false},
        {"odd size", 161, 121, "yuv420p", false},
    };
    for (const TCornerCase& k : cases) {
        SCOPED_TRACE(k.Name);
        const std::string source = Source(k.Width, k.Height, k.PixelFormat);
        const std::string output = Path(QString("corner-%1.nut").arg(k.Name));
        TOutputOptions out = Raw(k.PixelFormat);
        out.CustomHook = true;
        int calls = 0;
        const TTerminateInfo end = Run(source, output, out, [&](TCustomMediaConverter*, PHookInfo info) {
            ++calls;
            // FrameNumber counts from 1: the first call sees 1, and it matches calls just after
            // the increment.
            EXPECT_EQ(info->FrameNumber, calls);
            EXPECT_EQ(info->Bitmap->Width(), k.Width);
            EXPECT_EQ(info->Bitmap->Height(), k.Height);
            // Rows are padded to 4 bytes: 161 pixels at 3 bytes make 483, which is stored as 484.
            EXPECT_EQ(info->Bitmap->BytesPerLine() % 4, 0);
            PaintCorner(info);
        });
        ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
        EXPECT_EQ(calls, kFrames);

        const auto before = ReadFrames(source);
        const auto after = ReadFrames(output);
        ASSERT_EQ(after.size(), before.size());
        // Both converters are reused for every frame. Bitmap() is read right after each ToBitmap,
        // before the next conversion.
        TPictureConverter was, now;
        for (size_t i = 0; i < after.size(); ++i) {
            ASSERT_TRUE(was.ToBitmap(before[i].get()));
            ASSERT_TRUE(now.ToBitmap(after[i].get()));
            const TBitmap24& a = was.Bitmap();
            const TBitmap24& b = now.Bitmap();
            int worst = 0;
            double total = 0;
            int count = 0;
            for (int y = 0; y < k.Height; ++y) {
                for (int x = 0; x < k.Width; ++x) {
                    const uint32_t p = b.Pixel(x, y), q = a.Pixel(x, y);
                    // Inside the square, bgr24 must be exactly kRed. yuv420p checks only the inner
                    // 6x6, and only that it is clearly red.
                    if (x < kCorner && y < kCorner) {
                        if (k.Exact) {
                            ASSERT_EQ(p, kRed) << x << "," << y;
                        } else if (x < kCorner - 2 && y < kCorner - 2) { // chroma is shared with the next pixel
                            ASSERT_TRUE(Channel(p, 16) > 200 && Channel(p, 8) < 60 && Channel(p, 0) < 60) << std::hex << p;
                        }
                        continue;
                    }
                    // Outside the square, yuv420p skips a 2-pixel band, where shared chroma
                    // carries red into the neighbours. For example, (9,3) is skipped and (10,3) is
                    // compared.
                    if (!k.Exact && x < kCorner + 2 && y < kCorner + 2)
                        continue;
                    // Each channel of each compared pixel adds to the largest difference and to
                    // the sum the mean is taken from.
                    for (int shift : {0, 8, 16})
                    {
                        worst = std::max(worst, std::abs(Channel(p, shift) - Channel(q, shift)));
                        total += std::abs(Channel(p, shift) - Channel(q, shift));
                        ++count;
                    }
                }
            }
            // The scaler's trip to BGR and back is close, not exact (colours outside the BGR
            // cube come back clipped).
            if (k.Exact)
                EXPECT_EQ(worst, 0) << "frame " << i;
            else
                EXPECT_LE(total / count, 2.5) << "frame " << i;
        }
    }
}

TEST_F(FrameHookTest, UpdateFalseLeavesTheFrameExactlyAsDecoded)
{
    const std::string source = Source(160, 120, "yuv420p");
    const std::string output = Path("untouched.nut");
    TOutputOptions out = Raw("yuv420p");
    out.CustomHook = true;
    // Starting at -1 lets a first PTS of 0 pass the strictly-greater check.
    int64_t lastPts = -1;
    const TTerminateInfo end = Run(source, output, out, [&](TCustomMediaConverter*, PHookInfo info) {
        // Each call starts with Update true and StopHook false, so setting Update to false on the
        // previous frame does not carry over.
        EXPECT_TRUE(info->Update);
        EXPECT_FALSE(info->StopHook);
        EXPECT_GT(info->PTS, lastPts);
        lastPts = info->PTS;
        PaintCorner(info);
        // The painted bitmap is discarded, so every output frame must be byte-for-byte the decoded
        // source frame.
        info->Update = false;
    });
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    const auto before = ReadFrames(source);
    const auto after = ReadFrames(output);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(SamePicture(before[i].get(), after[i].get())) << "frame " << i;
}

TEST_F(FrameHookTest, StopHookAndAThrowingHandlerAffectOnlyTheirFrames)
{
    // bgr24 avoids the scaler, so a painted corner reads back as exactly kRed and an unpainted
    // frame as exactly the source.
    const std::string source = Source(160, 120, "bgr24");
    std::vector<std::string> errors;
    // Collects error-level log lines. The handler captures errors by reference, so it is cleared
    // before errors leaves scope.
    FFLogger().OnLog = [&](TFFBaseComponent*, std::uint32_t, TLogLevel level, const std::string& text) {
        if (level == TLogLevel::llError)
            errors.push_back(text);
    };
    struct TCase {
        const char* Name;
        std::function<void(PHookInfo)> Act; // after painting
        int Calls;
        std::function<bool(int frame)> Painted; // frame numbers from 1
    };
    // Stopping at frame 10 means 10 calls and only frames 1 to 10 painted. Throwing at frame 3
    // still gives all 20 calls, but frame 3's painting is dropped and one error is logged.
    const TCase cases[] = {
        {"stop on frame 10", [](PHookInfo i) { i->StopHook = i->FrameNumber == 10; }, 10,
         [](int n) { return n <= 10; }},
        {"throws on frame 3",
         [](PHookInfo i) {
             // The throw comes after PaintCorner has run, so the converter must discard the bitmap
             // the hook already changed.
             if (i->FrameNumber == 3)
                 throw std::runtime_error("boom");
         },
         kFrames, [](int n) { return n != 3; }},
    };
    const auto before = ReadFrames(source);
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // Cleared for each case, so the check after the loop sees only the last case's errors.
        errors.clear();
        // Named after Calls (10.nut and 20.nut), which differs between the cases.
        const std::string output = Path(QString("%1.nut").arg(k.Calls));
        TOutputOptions out = Raw("bgr24");
        out.CustomHook = true;
        int calls = 0;
        const TTerminateInfo end = Run(source, output, out, [&](TCustomMediaConverter*, PHookInfo info) {
            ++calls;
            PaintCorner(info);
            k.Act(info);
        });
        EXPECT_TRUE(end.Finished) << end.ExceptionMsg;
        EXPECT_EQ(calls, k.Calls);
        const auto after = ReadFrames(output);
        // Stopping the hook or a throw in it drops no frames: every frame is still written.
        ASSERT_EQ(after.size(), before.size());
        TPictureConverter now;
        for (size_t i = 0; i < after.size(); ++i) {
            ASSERT_TRUE(now.ToBitmap(after[i].get()));
            // A frame counts as painted when both opposite corners of the square are kRed.
            const bool painted = now.Bitmap().Pixel(0, 0) == kRed && now.Bitmap().Pixel(kCorner - 1, kCorner - 1) == kRed;
            EXPECT_EQ(painted, k.Painted(static_cast<int>(i) + 1)) << "frame " << i + 1;
            if (!k.Painted(static_cast<int>(i) + 1)) {
                EXPECT_TRUE(SamePicture(before[i].get(), after[i].get())) << "frame " << i + 1;
            }
        }
    }
    FFLogger().OnLog = nullptr;
    EXPECT_EQ(errors, std::vector<std::string>{"Error occurs OnCustomHook: boom"});
}

TEST_F(FrameHookTest, DeinterlacingBlendsTheFields)
{
    const std::string source = Source(160, 120, "yuv420p");
    const std::string output = Path("blended.nut");
    // No hook handler runs here; only deinterlace=1 changes the frames.
    const TTerminateInfo end = Run(source, output, Raw("yuv420p", "deinterlace=1"), nullptr);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    const auto before = ReadFrames(source);
    const auto after = ReadFrames(output);
    ASSERT_EQ(after.size(), before.size());
    // A single frame is reused. av_frame_unref empties it, so av_frame_get_buffer can allocate
    // again for the format and size set after it.
    TFramePtr expected(lav::av_frame_alloc());
    for (size_t i = 0; i < after.size(); ++i) {
        lav::av_frame_unref(expected.get());
        expected->format = before[i]->format;
        expected->width = before[i]->width;
        expected->height = before[i]->height;
        ASSERT_GE(lav::av_frame_get_buffer(expected.get(), 0), 0);
        // Checks the converter's output against BlendFields applied directly to the same decoded
        // frame.
        ASSERT_TRUE(BlendFields(expected.get(), before[i].get()));
        EXPECT_TRUE(SamePicture(expected.get(), after[i].get())) << "frame " << i;
        // The output must also differ from the source, so the blend really changed the picture.
        EXPECT_FALSE(SamePicture(before[i].get(), after[i].get())) << "frame " << i;
    }
    // Line 1 of a picture whose lines alternate 0 and 200 becomes (0 + 400 + 0 + 2) / 4.
    TFramePtr stripes(lav::av_frame_alloc());
    stripes->format = AV_PIX_FMT_GRAY8;
    stripes->width = 3;
    stripes->height = 4;
    ASSERT_GE(lav::av_frame_get_buffer(stripes.get(), 0), 0);
    for (int y = 0; y < 4; ++y)
        std::memset(stripes->data[0] + y * stripes->linesize[0], y % 2 ? 200 : 0, 3);
    // The clone shares stripes' buffer. av_frame_make_writable gives blended its own copy, so
    // writing into it leaves stripes, the source, unchanged.
    TFramePtr blended(lav::av_frame_clone(stripes.get()));
    ASSERT_TRUE(lav::av_frame_make_writable(blended.get()) >= 0);
    // Each row becomes (above + 2 * itself + below + 2) / 4, and an edge row stands in for its own
    // missing neighbour. Row 3 (200) therefore uses row 2 (0) above and itself below.
    ASSERT_TRUE(BlendFields(blended.get(), stripes.get()));
    EXPECT_EQ(blended->data[0][0], 50);                            // (0 + 0 + 200 + 2) / 4
    EXPECT_EQ(blended->data[0][1 * blended->linesize[0]], 100);
    EXPECT_EQ(blended->data[0][3 * blended->linesize[0]], 150);    // (0 + 400 + 200 + 2) / 4
    // Packed formats are not blended.
    TFramePtr packed(lav::av_frame_alloc());
    // The same packed frame is passed as both arguments; BlendFields refuses it and returns false.
    packed->format = AV_PIX_FMT_BGR24;
    packed->width = 4;
    packed->height = 4;
    ASSERT_GE(lav::av_frame_get_buffer(packed.get(), 0), 0);
    EXPECT_FALSE(BlendFields(packed.get(), packed.get()));
}

TEST_F(FrameHookTest, HookWordsSplitAtBarsOrSpaces)
{
    // Words split at spaces unless the value has a bar; then they split at bars only, so spaces
    // stay inside a word. Empty words are dropped, and "" gives no words.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a.so b  c", {"a.so", "b", "c"}},
        {" a.so ", {"a.so"}},
        {"a.so|with space|x", {"a.so", "with space", "x"}},
        {"|a.so||b|", {"a.so", "b"}},
        {"", {}},
    };
    for (const auto& [value, words] : cases)
        EXPECT_EQ(SplitHookWords(value), words) << value;
    // One path plus 62 words makes 63, which is accepted; adding one more word throws.
    std::string many = "a.so";
    for (int i = 0; i < 62; ++i)
        many += " w";
    EXPECT_EQ(SplitHookWords(many).size(), 63u);
    EXPECT_THROW(SplitHookWords(many + " w"), std::exception);
}

TEST_F(FrameHookTest, PluginsProcessEveryFrameWithTheirArguments)
{
    const std::string plugin = QUOBO_TEST_HOOK_PLUGIN;
    const std::string source = Source(160, 120, "yuv420p");
    const std::string output = Path("plugin.nut");
    // The words reach the plug-in's Configure as argv: the path, then "label with spaces", then
    // "77", which atoi makes the paint value.
    const TTerminateInfo end = Run(source, output, Raw("yuv420p", "vhook=" + plugin + "|label with spaces|77"), nullptr);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    // Column 3 of rows 0 to 3 of plane 0 is the last column of the plug-in's 4x4 square. Raw
    // output keeps the value exactly 77.
    for (const TFramePtr& frame : ReadFrames(output))
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(frame->data[0][y * frame->linesize[0] + 3], 77);

    // RTLD_NOLOAD returns a handle only when the module is already loaded, so this shows the
    // converter still has it. The dlclose below drops only this call's reference.
    void* module = dlopen(plugin.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << "the module stays loaded";
    auto stats = reinterpret_cast<const char* (*)(int*, int*)>(dlsym(module, "PluginStats"));
    ASSERT_NE(stats, nullptr);
    int processed = 0, released = 0;
    EXPECT_STREQ(stats(&processed, &released), "label with spaces");
    EXPECT_EQ(processed, kFrames);
    // Release ran exactly once for the single Configure.
    EXPECT_EQ(released, 1);
    dlclose(module);

    // Refusals: at set-up for a plug-in that cannot be added, at the start for stream copy.
    const std::pair<std::string, std::string> refusals[] = {
        {"vhook=/no/such/plugin.so", "Failed to add video hook function: /no/such/plugin.so"},
        {"vhook=" + plugin + "|fail|1", "Failed to add video hook function: " + plugin + "|fail|1"},
    };
    // Both are refused by SetOutputFile itself: the missing file cannot be loaded, and the label
    // "fail" makes Configure return -1. The message repeats the whole vhook value.
    for (const auto& [line, message] : refusals) {
        TMediaConverter c;
        ASSERT_EQ(c.AddTask(source, nullptr), 0);
        const TOutputOptions out = Raw("yuv420p", line);
        EXPECT_FALSE(c.SetOutputFile(0, Path("refused.nut"), &out));
        EXPECT_EQ(c.LastErrMsg(), message);
    }
    // Stream copy passes set-up but ends the run with an exception, because no frames are decoded
    // for the hook to see.
    TOutputOptions copy;
    copy.VideoCodec = "copy";
    copy.ExtOptions = "vhook=" + plugin + "|label|1";
    const TTerminateInfo refused = Run(source, Path("copied.nut"), copy, nullptr);
    EXPECT_TRUE(refused.Exception);
    EXPECT_EQ(refused.ExceptionMsg, "-vcodec copy and -vhook are incompatible (frames are not decoded)");
}

} // namespace
