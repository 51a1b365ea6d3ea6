// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "jobs/BatchBudget.h"
#include "jobs/SizeTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

TEST(SizeTargetTest, ParsesSizeTexts)
{
    const struct {
        const char* Text;
        int64_t Bytes; // -1: refused
    } cases[] = {
        {"25M", 25'000'000},         {"25 MB", 25'000'000},      {"25mb", 25'000'000},
        {"4.7G", 4'700'000'000},     {"4.7 GB", 4'700'000'000},  {"700MB", 700'000'000},
        {"500k", 500'000},           {"1.5GiB", 1'610'612'736}, {"8 MiB", 8'388'608},
        {"25", 25'000'000},          {"0.5", 500'000},           {" 10M ", 10'000'000},
        {"", -1},                    {"abc", -1},                {"25X", -1},
        {"1.5Gi", -1},               {"25iB", -1},               {"25B", -1},
        {"-5M", -1},                 {"0", -1},                  {"1e3M", -1},
        {"999", 999'000'000},        {"0.9k", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int64_t> bytes = ParseSizeText(QString::fromLatin1(c.Text));
        EXPECT_EQ(bytes.value_or(-1), c.Bytes) << c.Text;
    }
}

TEST(SizeTargetTest, WritesSizesWithThreeDigits)
{
    EXPECT_EQ(SizeText(12'400'000), "12.4 MB");
    EXPECT_EQ(SizeText(999), "999 B");
    EXPECT_EQ(SizeText(1'500), "1.50 kB");
    EXPECT_EQ(SizeText(999'600), "1.00 MB");
    EXPECT_EQ(SizeText(4'700'000'000), "4.70 GB");
    EXPECT_EQ(SizeText(250'000'000), "250 MB");
}

TEST(SizeTargetTest, RateModesAndQualityScales)
{
    for (TRateMode mode : {TRateMode::rmBitRate, TRateMode::rmQuality, TRateMode::rmFileSize})
        EXPECT_EQ(RateModeFromText(RateModeText(mode)), mode);
    EXPECT_EQ(RateModeFromText("whatever"), TRateMode::rmBitRate);
    EXPECT_EQ(QualityScaleOf("libx264").Default, 23);
    EXPECT_EQ(QualityScaleOf("libx265").Default, 28);
    EXPECT_EQ(QualityScaleOf("libvpx-vp9").High, 63);
    EXPECT_EQ(QualityScaleOf("libsvtav1").Option, "crf");
    EXPECT_EQ(QualityScaleOf("mpeg4").Option, "qscale");
}

TEST(SizeTargetTest, PlansTheVideoRateFromLimitLengthSoundAndContainer)
{
    // A hand-computed case: 25 MB, one minute, 128 kbit/s sound, 30 fps, MP4. Aim 24.625 MB;
    // sound 960000 bytes, header 4096, packets 60 * (30 + 47) * 12 = 55440 bytes.
    TSizeRequest r{25'000'000, 60'000'000, 128'000, 30, 47, "mp4"};
    TSizePlan plan = PlanSize(r);
    ASSERT_TRUE(plan.Possible) << plan.Refusal.toStdString();
    EXPECT_EQ(plan.VideoBitRate, static_cast<int64_t>((24'625'000.0 - 1'019'536) * 8 / 60));

    // Every container: the planned file is expected at the aim, under the limit; a container
    // with more overhead leaves the picture less.
    const struct {
        const char* Container;
        int64_t Limit, Duration, Audio;
        double Fps;
    } cases[] = {
        {"mp4", 1'000'000, 10'000'000, 64'000, 25},      {"matroska", 10'000'000, 180'000'000, 128'000, 30},
        {"avi", 25'000'000, 60'000'000, 128'000, 29.97}, {"flv", 10'000'000, 30'000'000, 96'000, 25},
        {"vob", 4'700'000'000, 7'200'000'000, 192'000, 25}, {"mpegts", 25'000'000, 120'000'000, 128'000, 50},
        {"webm", 1'000'000, 10'000'000, 0, 24},          {"", 10'000'000, 20'000'000, 128'000, 25},
    };
    for (const auto& c : cases) {
        r = {c.Limit, c.Duration, c.Audio, c.Fps, 47, c.Container};
        plan = PlanSize(r);
        ASSERT_TRUE(plan.Possible) << c.Container;
        const int64_t estimate = EstimateBytes(r, plan.VideoBitRate);
        EXPECT_LE(estimate, c.Limit) << c.Container;
        EXPECT_NEAR(static_cast<double>(estimate), c.Limit * kAimShare, c.Limit * 0.0005) << c.Container;
    }
    // The overhead of a transport stream is above that of MP4 for the same streams.
    TSizeRequest mp4{25'000'000, 60'000'000, 128'000, 30, 47, "mp4"};
    TSizeRequest ts = mp4;
    ts.Container = "mpegts";
    EXPECT_LT(PlanSize(ts).VideoBitRate, PlanSize(mp4).VideoBitRate * 0.97);

    // Trimming to half the length doubles the video's share of the bits.
    TSizeRequest half = mp4;
    half.Duration /= 2;
    EXPECT_GT(PlanSize(half).VideoBitRate, 2 * PlanSize(mp4).VideoBitRate);
}

TEST(SizeTargetTest, RefusesImpossibleTargets)
{
    const struct {
        TSizeRequest Request;
        const char* Says;
    } cases[] = {
        // Two minutes of 128 kbit/s sound alone are 1.92 MB.
        {{1'000'000, 120'000'000, 128'000, 25, 47, "mp4"}, "sound alone"},
        // Ten minutes into 1 MB leave 13 kbit/s for the picture.
        {{1'000'000, 600'000'000, 0, 25, 47, "mp4"}, "leaves only"},
        {{1'000'000, 0, 0, 25, 47, "mp4"}, "length"},
        {{0, 10'000'000, 0, 25, 47, "mp4"}, "No file size"},
    };
    for (const auto& c : cases) {
        const TSizePlan plan = PlanSize(c.Request);
        EXPECT_FALSE(plan.Possible) << c.Says;
        EXPECT_TRUE(plan.Refusal.contains(QLatin1String(c.Says))) << plan.Refusal.toStdString();
    }
}

// Runs the fit against an encoder whose file is size(rate); returns the fit after it stops.
TSizeFit Fit(int64_t limit, const std::function<int64_t(int64_t)>& size)
{
    const TSizeRequest r{limit, 60'000'000, 128'000, 25, 47, "mp4"};
    TSizeFit fit(PlanSize(r));
    while (fit.Record(size(fit.Rate()))) {
    }
    return fit;
}

TEST(SizeTargetTest, EncodesAgainOnlyWhenOverOrFarUnder)
{
    const int64_t limit = 10'000'000;
    const double fixed = 128'000.0 / 8 * 60 + 4096 + 12.0 * 60 * 72;
    // An encoder that writes its rate times k (plus the sound and the container).
    auto encoder = [&](double k) { return [=](int64_t rate) { return static_cast<int64_t>(fixed + k * rate / 8 * 60); }; };
    const struct {
        double K;
        int Encodes;
    } cases[] = {
        {1.0, 1},  // on target
        {1.03, 2}, // 3% over: once more, with less
        {0.8, 2},  // 20% under (a still picture): once more, with more
        {1.004, 1},
    };
    for (const auto& c : cases) {
        const TSizeFit fit = Fit(limit, encoder(c.K));
        EXPECT_EQ(fit.Encodes(), c.Encodes) << c.K;
        ASSERT_TRUE(fit.Best().has_value()) << c.K;
        EXPECT_LE(fit.SizeOf(*fit.Best()), limit) << c.K;
        EXPECT_GE(fit.SizeOf(*fit.Best()), limit * kLowShare) << c.K;
        EXPECT_FALSE(fit.Missed());
        EXPECT_TRUE(fit.Note().isEmpty());
    }
}

TEST(SizeTargetTest, StopsAfterTwoExtraEncodesAndKeepsNothingOver)
{
    // A picture the encoder cannot make smaller than 12 MB whatever the rate.
    const TSizeFit stubborn = Fit(10'000'000, [](int64_t) { return 12'000'000; });
    EXPECT_EQ(stubborn.Encodes(), 1 + kMaxExtraEncodes);
    EXPECT_FALSE(stubborn.Best().has_value());
    EXPECT_TRUE(stubborn.Missed());
    EXPECT_TRUE(stubborn.Note().contains("nothing was kept"));

    // One that swings around the limit: the largest under it is kept, never one over.
    int call = 0;
    const int64_t sizes[] = {10'400'000, 9'000'000, 10'100'000};
    const TSizeFit swinging = Fit(10'000'000, [&](int64_t) { return sizes[call++]; });
    EXPECT_EQ(swinging.Encodes(), 3);
    EXPECT_EQ(swinging.Best(), 1);
    EXPECT_TRUE(swinging.Missed()); // 9 MB is more than 5% under
    EXPECT_FALSE(swinging.Note().isEmpty());
}

TEST(SizeTargetTest, ARetryStaysBetweenTheRatesThatFitAndThatMissed)
{
    int call = 0;
    std::vector<int64_t> rates;
    const int64_t sizes[] = {11'000'000, 8'000'000, 9'800'000};
    Fit(10'000'000, [&](int64_t rate) {
        rates.push_back(rate);
        return sizes[call++];
    });
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_LT(rates[1], rates[0]);
    EXPECT_GT(rates[2], rates[1]);
    EXPECT_LT(rates[2], rates[0]);
}

// Encoders that answer a change of rate far from in proportion (the AV1 encoder on short files):
// after two misses on one side the third encode follows the line through them and lands in
// the band, where a proportional step would miss again.
TEST(SizeTargetTest, TwoMissesOnOneSideTeachTheEncodersAnswer)
{
    const int64_t limit = 10'000'000;
    const double fixed = 128'000.0 / 8 * 60 + 4096 + 12.0 * 60 * 72;
    const double planned = PlanSize({limit, 60'000'000, 128'000, 25, 47, "mp4"}).VideoBitRate;
    const struct {
        double Power; // the video's bytes grow as the rate to this power
        double Start; // the first encode's video against the aim
    } cases[] = {
        {0.6, 1.5}, // answers little: the proportional step is too small, three times over
        {2.0, 0.6}, // answers much: steps up past the limit
        {0.6, 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Power);
        const double aim = limit * kAimShare - fixed;
        const TSizeFit fit = Fit(limit, [&](int64_t rate) {
            return static_cast<int64_t>(fixed + c.Start * aim * std::pow(static_cast<double>(rate) / planned, c.Power));
        });
        ASSERT_TRUE(fit.Best().has_value());
        EXPECT_FALSE(fit.Missed()) << fit.Note().toStdString();
        EXPECT_LE(fit.Encodes(), 1 + kMaxExtraEncodes);
    }
}

// A file far under its estimate of sound and container (a source without sound) tells nothing
// of its picture: the retry steps no more than four times up, where the proportional step would
// ask the encoder for a rate it refuses to open with.
TEST(SizeTargetTest, ARetryStepsAtMostFourTimes)
{
    const TSizePlan plan = PlanSize({1'000'000, 10'000'000, 128'000, 25, 47, "mp4"});
    TSizeFit fit(plan);
    ASSERT_TRUE(fit.Record(plan.FixedBytes / 2));
    EXPECT_EQ(fit.Rate(), plan.VideoBitRate * 4);
    ASSERT_TRUE(fit.Record(2'000'000));
    EXPECT_GE(fit.Rate(), plan.VideoBitRate);
}

} // namespace

namespace {

TSizeRequest Clip(int seconds, int64_t soundRate = 128'000)
{
    return TSizeRequest{0, int64_t{seconds} * 1'000'000, soundRate, 25, 47, "mpeg"};
}

} // namespace

// A batch limit shared by length, and shared again as each file ends with what it wrote: the
// share of each file at its turn, after the files before it wrote what the table says.
TEST(SizeTargetTest, BatchLimitIsSharedByLengthAndSharedAgainAfterEachFile)
{
    constexpr int64_t kMB = 1'000'000;
    const struct {
        const char* Case;
        std::vector<int> Seconds;
        std::vector<int64_t> Written;   // by each file as it ends
        std::vector<int64_t> Shares;    // of each file at its turn
    } cases[] = {
        // Each file writes its share: the shares stay as they were at the start.
        {"on share", {60, 120, 60}, {25 * kMB, 50 * kMB, 25 * kMB}, {25 * kMB, 50 * kMB, 25 * kMB}},
        // The first comes in 10 MB under: the 10 MB go to the other two by their length.
        {"under-run", {60, 120, 60}, {15 * kMB, 50 * kMB, 30 * kMB}, {25 * kMB, 56'666'666, 35 * kMB}},
        // A file that failed leaves nothing: all of its share goes to the rest.
        {"failure", {30, 30, 60}, {0, 25 * kMB, 45 * kMB}, {25 * kMB, 33'333'333, 75 * kMB}},
        // The last file takes all that is left.
        {"last", {10, 90}, {1 * kMB, 99 * kMB}, {10 * kMB, 99 * kMB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TBatchBudget budget(100 * kMB);
        for (const int seconds : c.Seconds)
            budget.Add(QString::number(seconds), Clip(seconds));
        EXPECT_TRUE(budget.Refusal().isEmpty()) << budget.Refusal().toStdString();
        int64_t sum = 0;
        for (size_t i = 0; i < c.Seconds.size(); ++i) {
            EXPECT_EQ(budget.ShareOf(i), c.Shares[i]) << "file " << i;
            const TSizePlan plan = budget.PlanOf(i);
            EXPECT_TRUE(plan.Possible);
            EXPECT_EQ(plan.LimitBytes, c.Shares[i]);
            budget.Ended(i, c.Written[i]);
            EXPECT_EQ(budget.ShareOf(i), 0); // an ended file has no share left
            sum += c.Written[i];
        }
        EXPECT_LE(sum, 100 * kMB);
        EXPECT_EQ(budget.Left(), 100 * kMB - sum);
    }
}

// Files that each take their whole share, of lengths that do not divide the limit evenly:
// together they never pass the limit.
TEST(SizeTargetTest, BatchSharesNeverAddUpPastTheLimit)
{
    TBatchBudget budget(4'700'000'000);
    for (const int seconds : {1234, 777, 3, 4999, 61})
        budget.Add(QString(), Clip(seconds));
    int64_t sum = 0;
    for (size_t i = 0; i < budget.Count(); ++i) {
        const int64_t share = budget.ShareOf(i);
        sum += share;
        budget.Ended(i, share);
    }
    EXPECT_LE(sum, 4'700'000'000);
    EXPECT_GE(sum, 4'700'000'000 - 5);
}

TEST(SizeTargetTest, BatchLimitsThatCannotBeMadeAreRefused)
{
    // Three minutes of 256 kbit/s sound are 5.76 MB: a 5 MB disc cannot hold it.
    TBatchBudget sound(5'000'000);
    for (const int seconds : {60, 60, 60})
        sound.Add(QString(), Clip(seconds, 256'000));
    EXPECT_TRUE(sound.Refusal().contains("sound of the batch's files alone")) << sound.Refusal().toStdString();
    EXPECT_TRUE(sound.Refusal().contains("5.00 MB")) << sound.Refusal().toStdString();

    // Room for the sound, but the share of each file leaves its picture under the floor; the
    // text names the first such file.
    TBatchBudget picture(3'400'000);
    picture.Add("a.mpg", Clip(60, 128'000));
    picture.Add("b.mpg", Clip(120, 128'000));
    const QString refusal = picture.Refusal();
    EXPECT_TRUE(refusal.contains("a.mpg")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("kbit/s for its picture")) << refusal.toStdString();

    // The same files with a limit that leaves the pictures enough.
    TBatchBudget enough(20'000'000);
    enough.Add("a.mpg", Clip(60, 128'000));
    enough.Add("b.mpg", Clip(120, 128'000));
    EXPECT_TRUE(enough.Refusal().isEmpty()) << enough.Refusal().toStdString();
    EXPECT_GE(enough.PlanOf(1).VideoBitRate, enough.PlanOf(0).VideoBitRate * 99 / 100);
}

// A disc's encoder refuses rates above its cap: neither the plan nor a retry after a file came
// far under goes past it, and once at the cap a file under the limit stays as it is.
TEST(SizeTargetTest, ADiscsRateCapBoundsThePlanAndItsRetries)
{
    const TSizeRequest svcd{1'000'000, 1'000'000, 192'000, 25, 47, "mpeg", 2'516'000};
    const TSizePlan capped = PlanSize(svcd);
    ASSERT_TRUE(capped.Possible);
    EXPECT_EQ(capped.VideoBitRate, 2'516'000);
    TSizeFit atCap(capped);
    EXPECT_FALSE(atCap.Record(400'000)); // far under, but no higher rate is allowed
    EXPECT_EQ(atCap.Best(), 0);

    const TSizeRequest dvd{1'000'000, 1'000'000, 192'000, 25, 47, "mpeg", 9'000'000};
    TSizeFit below(PlanSize(dvd));
    EXPECT_LT(below.Rate(), 9'000'000);
    EXPECT_TRUE(below.Record(100'000)); // a still picture: the proportional step would pass the cap
    EXPECT_EQ(below.Rate(), 9'000'000);
    EXPECT_FALSE(below.Record(150'000));

    // The VCD's encoder takes its constant rate only: a size that leaves less is refused.
    TSizeRequest vcd{1'000'000, 2'000'000, 224'000, 25, 47, "mpeg", 1'150'000, 1'150'000};
    EXPECT_EQ(PlanSize(vcd).VideoBitRate, 1'150'000);
    vcd.LimitBytes = 300'000;
    EXPECT_TRUE(PlanSize(vcd).Refusal.contains("no less than 1150 kbit/s")) << PlanSize(vcd).Refusal.toStdString();
}
