// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "editing/FrameDrawing.h"
#include "editing/WatermarkPicture.h"
#include "jobs/FileRecord.h"
#include "platform/FileNames.h"

#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TBitmap24 Filled(int width, int height, uint32_t rgb)
{
    TBitmap24 b;
    b.SetSize(width, height);
    b.FillRect(0, 0, width, height, rgb);
    return b;
}

TBitmap24 Noise(int width, int height, unsigned seed = 7)
{
    TBitmap24 b;
    b.SetSize(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, random() & 0xFFFFFF);
    return b;
}

bool SamePixels(const TBitmap24& a, const TBitmap24& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * 3) != 0)
            return false;
    return true;
}

uint32_t Grey(int v)
{
    return uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v);
}

bool IsGrey(uint32_t rgb)
{
    return (rgb >> 16 & 0xFF) == (rgb >> 8 & 0xFF) && (rgb >> 8 & 0xFF) == (rgb & 0xFF);
}

// The worked values: each channel value (or pixel) in, the value out.
struct TColourCase {
    const char* Name;
    int Brightness, Contrast, Saturation;
    uint32_t In, Out;
};

// Each row is traced through the rules written out in the reference of
// EffectsMatchTheRulesPixelByPixel. Take pure red under saturation 0: the grey mean is 255 / 3 =
// 85, and saturation 0 scales every channel to it. Brightness 255 gives (1 + 255 × 85) >> 8 = 84,
// and contrast 0 leaves 84. Brightness 512 on 100 gives (256 − 512 + 512 × 100) >> 8 = 199.
// Saturation 512 on 200, 100, 50 gives 284, 84 and −16, clamped and then toned to 254, 83 and 0,
// which is 0xFE5300.
TEST(FrameDrawing, AdjustColorsWorkedValues)
{
    const TColourCase cases[] = {
        {"saturation 0 turns pure red grey 84", 255, 0, 0, 0xFF0000, Grey(84)},
        {"contrast 50 keeps black", 255, 50, 255, Grey(0), Grey(0)},
        {"contrast 50 keeps white", 255, 50, 255, Grey(255), Grey(255)},
        {"contrast 50 takes grey 170 to 169", 255, 50, 255, Grey(170), Grey(169)},
        {"contrast -100 flattens black", 255, -100, 255, Grey(0), Grey(170)},
        {"contrast -100 flattens a colour", 255, -100, 255, 0x20E040, Grey(170)},
        {"contrast 100 counts as 99", 255, 100, 255, Grey(160), Grey(0)},
        {"256, 0, 256 changes nothing", 256, 0, 256, 0x3A7FC2, 0x3A7FC2},
        {"brightness 0 leaves grey 1", 0, 0, 255, 0xFFFFFF, Grey(1)},
        {"brightness 512 doubles", 512, 0, 256, Grey(100), Grey(199)},
        {"saturation 512 is limited to 0..255", 255, 0, 512, 0xC86432, 0xFE5300},
    };
    for (const TColourCase& k : cases) {
        // A filled bitmap checks every pixel, not just one, so a rule that differs by position or
        // by row shows up.
        TBitmap24 b = Filled(5, 3, k.In);
        AdjustColors(b, k.Brightness, k.Contrast, k.Saturation);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(b.Pixel(x, y), k.Out) << k.Name << std::hex << " got " << b.Pixel(x, y);
    }
}

// Exposure 100 on 64: k = round((1 − e^(−0.5 × 100 / 128)) × 256) = 83, and 64 + ((83 × 191) >> 8)
// = 125. Exposure −100 on 64 gives k = −122, and 64 − 91 clamps to 0. 255 never moves, because
// (255 − i) is then zero.
TEST(FrameDrawing, AdjustExposureWorkedValues)
{
    const struct {
        float Exposure;
        int In, Out;
    } cases[] = {{100, 0, 0},   {100, 64, 125}, {100, 128, 196}, {100, 255, 255}, {-100, 0, 0},
                 {-100, 64, 0}, {-100, 128, 0}, {-100, 255, 255}, {0, 77, 77}};
    for (const auto& k : cases) {
        TBitmap24 b = Filled(3, 2, Grey(k.In));
        AdjustExposure(b, k.Exposure);
        EXPECT_EQ(b.Pixel(2, 1), Grey(k.Out)) << k.Exposure << " on " << k.In;
    }
}

// The effects written out pixel by pixel as the rules read, against the table-driven ones
// (tone and exposure folded into one pass, saturations that cancel, values far out of range).
TEST(FrameDrawing, EffectsMatchTheRulesPixelByPixel)
{
    // Writes every rule out plainly, one pixel at a time, as the yardstick for DrawEdits. It
    // clamps, rounds and shifts in the same places as the code it checks, so any difference in any
    // byte fails.
    auto reference = [](TBitmap24& b, int brightness, int contrast, int saturation, int exposure) {
        // 0.015707963267948967 is π / 200, so contrast 100 would reach cos(π / 2) = 0 and an
        // infinite factor. That is why 100 is taken as 99.
        const int c = contrast == 100 ? 99 : contrast;
        // Positive contrast divides by the cosine and steepens the curve about 170. Negative
        // contrast multiplies by it: at −100 the factor is about 0, so every value lands on 170.
        const double f = c > 0 ? 1 / std::cos(c * 0.015707963267948967) : std::cos(c * 0.015708);
        auto curve = [&](int i) { return std::clamp(int(std::nearbyint((i - 170) * f + 170)), 0, 255); };
        auto tone = [&](int j) {
            int64_t v = 256 - int64_t(brightness) + int64_t(brightness) * j;
            // A negative sum is biased by 255 before the shift, so the shift rounds toward zero as
            // a division would.
            v = v < 0 ? v + 255 : v;
            return curve(int(std::clamp<int64_t>(v >> 8, 0, 255)));
        };
        // g − w(g) + w(v) moves a channel away from the grey mean by saturation / 256. Saturation
        // 256 gives exactly v (the +1 terms cancel), and 0 gives the grey mean g.
        auto w = [&](int m) { return (int64_t(m + 1) * saturation) >> 8; };
        auto expose = [&](int i) {
            const auto k = int64_t(std::nearbyint((1 - std::exp((i / -128.0) * (exposure / 128.0))) * 256));
            return int(std::clamp<int64_t>(exposure >= 0 ? i + ((k * (255 - i)) >> 8) : i - ((-k * (255 - i)) >> 8),
                                           0, 255));
        };
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                uint8_t* p = b.ScanLine(y) + x * 3;
                // The grey mean is taken once from the pixel as it came in, before any of its
                // three channels is rewritten.
                const int g = (p[0] + p[1] + p[2]) / 3;
                for (int k = 0; k < 3; ++k) {
                    int v = p[k];
                    // Brightness 255, contrast 0 and saturation 255 together skip the tone pass.
                    // Any other value runs it, even one such as 256, 0, 256 whose result matches
                    // the input.
                    if (brightness != 255 || contrast != 0 || saturation != 255)
                        v = tone(int(std::clamp<int64_t>(g - w(g) + w(v), 0, 255)));
                    p[k] = uint8_t(exposure != 0 ? expose(v) : v);
                }
            }
    };
    const struct {
        int Brightness, Contrast, Saturation, Exposure;
    } cases[] = {{280, 20, 300, 30}, {255, 0, 256, -40}, {200, -30, 255, 0}, {255, 0, 255, 512},
                 {-300, 250, 100000, 0}, {512, -100, -7, -255}, {1, 99, 0, 1}};
    for (const auto& k : cases) {
        // Noise with a fixed seed gives every channel value a chance to appear and makes a failure
        // repeat on the next run.
        TBitmap24 expected = Noise(33, 9);
        TBitmap24 drawn = expected;
        reference(expected, k.Brightness, k.Contrast, k.Saturation, k.Exposure);
        TlvFilesRecord record;
        record.Brightness = k.Brightness;
        record.Contrast = k.Contrast;
        record.Saturation = k.Saturation;
        record.Exposure = k.Exposure;
        // A null picture means no overlay, so only the effects are compared.
        DrawEdits(drawn, record, nullptr);
        EXPECT_TRUE(SamePixels(drawn, expected))
            << k.Brightness << " " << k.Contrast << " " << k.Saturation << " " << k.Exposure;
    }
}

TEST(FrameDrawing, OverlayIsCutAtEveryEdgeOfTheFrame)
{
    // The overlay is 30 by 6 white on a 40 by 20 black frame, so covered pixels are white and all
    // others stay black.
    const TBitmap24 white = Filled(30, 6, 0xFFFFFF);
    const struct {
        const char* Name;
        int X, Y;
        int Left, Top, Right, Bottom; // the covered rectangle, end exclusive
    } cases[] = {
        {"right edge: the first 10 columns", 40 - 10, 2, 30, 2, 40, 8},
        {"bottom edge: the first 2 rows", 4, 20 - 2, 4, 18, 34, 20},
        {"left and top edges", -25, -4, 0, 0, 5, 2},
        {"wholly outside", 40, 0, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        TBitmap24 frame = Filled(40, 20, 0x000000);
        // The arguments here run frame, picture, x, style, alpha, y: y comes last, after the style
        // and the alpha.
        OverlayPicture(frame, white, k.X, 1, 256, k.Y);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // The left and top case starts at −25 and −4, so only columns 0 to 4 and rows 0 to
                // 1 of the picture land inside the frame.
                const bool inside = x >= k.Left && x < k.Right && y >= k.Top && y < k.Bottom;
                ASSERT_EQ(frame.Pixel(x, y), inside ? 0xFFFFFFu : 0u) << k.Name << " at " << x << "," << y;
            }
    }
}

TEST(FrameDrawing, OverlayStylesBlendMultiplyAndHonourOpacity)
{
    // The frame is 0x806040 and only its first pixel is checked, so each case below is one worked
    // blend.
    const TBitmap24 frame = Filled(4, 1, 0x806040);
    const struct {
        const char* Name;
        uint32_t Picture;
        int Style, Alpha;
        uint32_t Out;
    } cases[] = {
        // ((256 - 168) x 0x80 + 168 x 0xFF) >> 8 = 0xD3; 0x60 -> 0xC8; 0x40 -> 0xBD for white.
        {"style 1 blends by alpha", 0xFFFFFF, 1, 168, 0xD3C8BD},
        {"style 1 alpha 0 keeps the frame", 0x00FF00, 1, 0, 0x806040},
        {"style 2 white leaves the frame", 0xFFFFFF, 2, 168, 0x806040},
        {"style 2 black blacks it out", 0x000000, 2, 168, 0x000000},
        {"style 2 multiplies", 0x80FF00, 2, 0, 0x406000},
    };
    for (const auto& k : cases) {
        TBitmap24 out = frame;
        OverlayPicture(out, Filled(4, 1, k.Picture), 0, k.Style, k.Alpha, 0);
        EXPECT_EQ(out.Pixel(0, 0), k.Out) << k.Name << std::hex << " got " << out.Pixel(0, 0);
    }

    // Per-pixel opacity: opaque, half, transparent, in both styles.
    TOverlayPicture black;
    // A picture with per-pixel opacity: 255, 128 and 0 across three pixels, all black.
    black.Pixels = Filled(3, 1, 0x000000);
    black.Opacity = {255, 128, 0};
    for (int style : {1, 2}) {
        TBitmap24 out = Filled(3, 1, Grey(200));
        OverlayPicture(out, black, 0, style, 256, 0);
        EXPECT_EQ(out.Pixel(0, 0), 0u) << style;
        // Black at opacity 128 over grey 200 leaves about 200 × 127 / 255 ≈ 100, so a step of a
        // couple either way is allowed.
        EXPECT_NEAR(int(out.Pixel(1, 0) & 0xFF), 100, 2) << style;
        EXPECT_EQ(out.Pixel(2, 0), Grey(200)) << style;
    }
}

// The band is two pixels wide and drawn on the inside of the rectangle, clipped to the bitmap. For
// −4, −4, 30, 30 the band falls wholly off the frame and every pixel stays white. For 5, 5, 6, 20
// the one-column rectangle is all band down to the bitmap's last row.
TEST(FrameDrawing, CropFrameIsTwoGreenPixelsInsideTheRectangle)
{
    const struct {
        int Left, Top, Right, Bottom;
    } cases[] = {{3, 2, 17, 9}, {-4, -4, 30, 30}, {5, 5, 6, 20}};
    for (const auto& k : cases) {
        TBitmap24 b = Filled(20, 12, 0xFFFFFF);
        DrawCropFrame(b, k.Left, k.Top, k.Right, k.Bottom);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= k.Left && x < k.Right && y >= k.Top && y < k.Bottom;
                const bool band = x < k.Left + 2 || x >= k.Right - 2 || y < k.Top + 2 || y >= k.Bottom - 2;
                ASSERT_EQ(b.Pixel(x, y), inside && band ? 0x008000u : 0xFFFFFFu) << k.Left << " at " << x << "," << y;
            }
    }
}

// Pixels the text inks strongly when drawn alone on white.
std::vector<std::pair<int, int>> Inked(const TBitmap24& drawn, const TBitmap24& blank)
{
    // Any change from the background counts as ink, so antialiased edges count too, not only solid
    // pixels.
    std::vector<std::pair<int, int>> inked;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            if (drawn.Pixel(x, y) != blank.Pixel(x, y))
                inked.emplace_back(x, y);
    return inked;
}

QFont TestFont(int size)
{
    // DejaVu Sans is named so that metrics and ink counts do not depend on whichever font a
    // machine offers first.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(size);
    return font;
}

TEST(FrameDrawing, TextGoesAtItsTopLeftCornerOnATransparentBackground)
{
    // A noisy background makes even a text pixel drawn in the background's own colour stand out
    // only where it actually changed. A flat colour could hide a wrongly filled box.
    const TBitmap24 blank = Noise(200, 80);
    TBitmap24 b = blank;
    const QFont font = TestFont(14);
    DrawWatermarkText(b, QStringLiteral("Hxg"), font, QColor(255, 0, 0), 30, 20);
    const auto inked = Inked(b, blank);
    ASSERT_FALSE(inked.empty());
    // The metrics are taken against a one-pixel image so that they use the resolution a raster
    // drawing gets, not the screen's.
    QImage probe(1, 1, QImage::Format_BGR888);
    const QFontMetrics metrics(font, &probe);
    int left = 999, top = 999, bottom = 0, right = 0;
    for (auto [x, y] : inked) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
    // The ink starts at the corner (within the glyphs' own side bearing and leading) and stays
    // inside the line box; everything else keeps the background.
    EXPECT_GE(left, 30);
    EXPECT_LE(left, 33);
    EXPECT_GE(top, 20);
    // The first ink may sit below the corner by the space above the capitals: ascent minus cap
    // height, plus two pixels of slack.
    EXPECT_LE(top, 20 + metrics.ascent() - metrics.capHeight() + 2);
    EXPECT_LT(bottom, 20 + metrics.height());
    EXPECT_LE(right, 30 + metrics.horizontalAdvance(QStringLiteral("Hxg")));
    EXPECT_TRUE(std::any_of(inked.begin(), inked.end(), [&](auto p) { return b.Pixel(p.first, p.second) == 0xFF0000; }))
        << "no solid ink"; // the stems are drawn in the colour itself

    // A text at the frame's corner or beyond it is cut, not a fault.
    DrawWatermarkText(b, QStringLiteral("edge"), font, Qt::blue, 190, 70);
    // Both positions are far outside a 200 by 80 frame. The test only asks that drawing there
    // returns without a fault.
    DrawWatermarkText(b, QStringLiteral("gone"), font, Qt::blue, 500, -300);
}

TEST(FrameDrawing, EachFontStyleChangesTheInk)
{
    // A white background makes the ink count the number of pixels the glyphs touch.
    const TBitmap24 blank = Filled(220, 60, 0xFFFFFF);
    auto draw = [&](const QFont& font) {
        TBitmap24 b = blank;
        DrawWatermarkText(b, QStringLiteral("Quobo"), font, Qt::black, 5, 5);
        return b;
    };
    const QFont plain = TestFont(20);
    const TBitmap24 plainInk = draw(plain);
    const size_t plainCount = Inked(plainInk, blank).size();
    // Each pass starts again from the plain 20 point font, so only one style differs from the
    // plain ink at a time.
    for (int style = 0; style < 4; ++style) {
        QFont font = plain;
        switch (style) {
        case 0: font.setBold(true); break;
        case 1: font.setItalic(true); break;
        case 2: font.setUnderline(true); break;
        case 3: font.setStrikeOut(true); break;
        }
        const TBitmap24 styled = draw(font);
        EXPECT_FALSE(SamePixels(styled, plainInk)) << style;
        // Italic only slants the same strokes, so its ink count may equal or fall below the plain
        // one. Only a change of pixels is required of it.
        if (style != 1) { // bold, underline and strike-out all add ink
            EXPECT_GT(Inked(styled, blank).size(), plainCount) << style;
        }
    }
    // A bigger size inks more.
    EXPECT_GT(Inked(draw(TestFont(30)), blank).size(), plainCount);
}

TEST(FrameDrawing, ARecordAtItsAddValuesLeavesTheFrameByteIdentical)
{
    // 97 × 3 = 291 bytes per row is not a multiple of four. SamePixels compares only Width × 3
    // bytes of each scan line, so the padding never counts.
    const TBitmap24 before = Noise(97, 31); // odd width: rows carry padding
    TBitmap24 after = before;
    TlvFilesRecord record;
    TOverlayPicture picture;
    picture.Pixels = Filled(8, 8, 0);
    // All four combinations of the process flags are drawn into the same bitmap in turn. Any
    // change made by any of them would remain and fail the comparison.
    for (bool text : {false, true})
        for (bool image : {false, true}) {
            record.ProcessText = text;
            record.ProcessImage = image;
            DrawEdits(after, record, &picture); // no WatermarkImage: the picture is not drawn
        }
    EXPECT_TRUE(SamePixels(after, before));
}

// The process flags choose what the effects reach: a red text and a blue picture under
// saturation 0 turn grey exactly when their flag is set.
TEST(FrameDrawing, ProcessFlagsDecideWhatTheEffectsReach)
{
    TOverlayPicture picture;
    // The blue picture is 20 by 20 at 60, 10, so pixel 70, 20 lies inside it and 90, 45 lies
    // outside it and away from the text.
    picture.Pixels = Filled(20, 20, 0x0000FF);
    TlvFilesRecord record;
    record.WatermarkText = QStringLiteral("H");
    record.WatermarkFont = TestFont(24);
    record.WatermarkColor = QColor(255, 0, 0);
    record.TextX = 4;
    record.TextY = 4;
    record.WatermarkImage = QStringLiteral("picture.bmp");
    record.ImageX = 60;
    record.ImageY = 10;
    record.ImageAlpha = 256;
    // Saturation 0 greys pure red and pure blue alike to 84: the mean 85 toned by brightness 255
    // gives (1 + 255 × 85) >> 8 = 84.
    record.Saturation = 0;

    const TBitmap24 blank = Filled(100, 50, 0xFFFFFF);
    TBitmap24 textAlone = blank;
    DrawWatermarkText(textAlone, record.WatermarkText, record.WatermarkFont, Qt::red, 4, 4);
    std::vector<std::pair<int, int>> solid; // pixels the text covers fully
    for (auto [x, y] : Inked(textAlone, blank))
        if (textAlone.Pixel(x, y) == 0xFF0000)
            solid.emplace_back(x, y);
    // Only pixels drawn wholly in the text colour are checked, since antialiased edges mix with
    // the background and cannot be expected to be exactly 84.
    ASSERT_GT(solid.size(), 20u);

    const struct {
        bool ProcessText, ProcessImage, TextGrey, PictureGrey;
    } cases[] = {{true, false, true, false}, {false, true, false, true}, {true, true, true, true},
                 {false, false, false, false}};
    for (const auto& k : cases) {
        record.ProcessText = k.ProcessText;
        record.ProcessImage = k.ProcessImage;
        // Green 0x40C040 is never grey, so a grey pixel at 90, 45 shows the effect ran in every
        // case.
        TBitmap24 b = Filled(100, 50, 0x40C040); // green: the effect always greys it
        DrawEdits(b, record, &picture);
        const std::string name = std::to_string(k.ProcessText) + "/" + std::to_string(k.ProcessImage);
        EXPECT_TRUE(IsGrey(b.Pixel(90, 45))) << name;
        for (auto [x, y] : solid)
            ASSERT_EQ(b.Pixel(x, y), k.TextGrey ? Grey(84) : 0xFF0000u) << name << " text at " << x << "," << y;
        EXPECT_EQ(b.Pixel(70, 20), k.PictureGrey ? Grey(84) : 0x0000FFu) << name;
    }
}

// Both flags on: text first, then the picture over it; image only: the text over the picture.
TEST(FrameDrawing, OverlappingTextAndPictureFollowTheOrder)
{
    TOverlayPicture picture;
    // The picture covers the whole 60 by 40 frame, so the white background (red channel 0xFF) is
    // hidden. A red channel above 0xC0 can then only come from text drawn above the picture.
    picture.Pixels = Filled(60, 40, 0x0000FF);
    TlvFilesRecord record;
    record.WatermarkText = QStringLiteral("H");
    record.WatermarkFont = TestFont(24);
    record.WatermarkColor = QColor(255, 0, 0);
    record.WatermarkImage = QStringLiteral("picture.bmp");
    record.ImageAlpha = 256;
    // Contrast 1 differs from 0, so the effect pass runs and the order of drawing is exercised.
    record.Contrast = 1; // an effect that leaves both colours as they are
    const struct {
        bool ProcessText, ProcessImage, TextOnTop;
    } cases[] = {{true, false, false}, {false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& k : cases) {
        record.ProcessText = k.ProcessText;
        record.ProcessImage = k.ProcessImage;
        TBitmap24 b = Filled(60, 40, 0xFFFFFF);
        DrawEdits(b, record, &picture);
        bool red = false;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                red = red || (b.Pixel(x, y) >> 16) > 0xC0;
        EXPECT_EQ(red, k.TextOnTop) << k.ProcessText << "/" << k.ProcessImage;
    }
}

TEST(WatermarkPictures, ReadOnceWhileTheFileStaysTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mark.png");
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    // A fully transparent pixel with colour red, and a half transparent green one.
    image.setPixel(1, 0, qRgba(255, 0, 0, 0));
    image.setPixel(2, 1, qRgba(0, 255, 0, 128));
    ASSERT_TRUE(image.save(path));

    TWatermarkPictures pictures;
    const auto first = pictures.Get(path);
    EXPECT_EQ(pictures.Get(path), first);
    EXPECT_EQ(pictures.Reads(), 1);
    ASSERT_EQ(first->Pixels.Width(), 4);
    EXPECT_EQ(first->Pixels.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(first->Pixels.Pixel(1, 0), 0xFF0000u); // straight colour kept under alpha 0
    EXPECT_EQ(first->Pixels.Pixel(2, 1), 0x00FF00u);
    // Opacity runs row by row, 4 per row: index 1 is pixel 1, 0 (alpha 0) and index 6 is pixel 2,
    // 1 (alpha 128).
    EXPECT_EQ(first->Opacity, (std::vector<uint8_t>{255, 0, 255, 255, 255, 255, 128, 255}));

    // A changed file (new time and size) is read again; a BMP has no opacity.
    QImage bmp(3, 3, QImage::Format_RGB32);
    bmp.fill(qRgb(10, 20, 30));
    // Saving over the same path as a 3 by 3 BMP changes both the modification time and the size,
    // so Get must read the file again.
    ASSERT_TRUE(bmp.save(path, "BMP"));
    const auto second = pictures.Get(path);
    EXPECT_EQ(pictures.Reads(), 2);
    EXPECT_EQ(second->Pixels.Width(), 3);
    EXPECT_EQ(second->Pixels.Pixel(2, 2), 0x0A141Eu);
    EXPECT_TRUE(second->Opacity.empty());
    // The first picture stays 4 wide after the reread. A pointer already handed out keeps the
    // picture it was given.
    EXPECT_EQ(first->Pixels.Width(), 4); // a picture handed out never changes

    // Missing and unreadable files name the file and the reason.
    const QString garbage = dir.filePath("garbage.bmp");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // A missing file and a file of text both raise TPictureLoadError. Its message starts with the
    // quoted path followed by a colon and the reason.
    for (const QString& bad : {dir.filePath("missing.bmp"), garbage}) {
        try {
            pictures.Get(bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const TPictureLoadError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Cannot load the picture \"") + bad + "\": "))
                << e.what();
        }
    }

    // A name that is not UTF-8 is read by its bytes.
    const std::string byteName = QFile::encodeName(dir.filePath("mark")).toStdString() + "\xe9.bmp";
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(small.save(dir.filePath("small.bmp"), "BMP"));
    // The file is renamed through the C library so that its name holds a byte that is not valid
    // UTF-8. FileNameFromBytes then has to carry that byte through to the reader.
    ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("small.bmp")).constData(), byteName.c_str()), 0);
    EXPECT_EQ(pictures.Get(FileNameFromBytes(byteName))->Pixels.Pixel(1, 1), 0x010203u);
    ::unlink(byteName.c_str());
}

// Files that cannot serve as a watermark picture are refused by the check when chosen and by
// the reader, with the reason; a named pipe neither blocks the check nor the reader.
TEST(WatermarkPictures, UnusableFilesAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.png");
    // A named pipe would block an ordinary open. Checking it proves the check and the reader look
    // at the file type first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = dir.filePath("text.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    // 8000 × 8000 one-bit pixels make a small PNG that is still too large. The reason is expected
    // to quote the size.
    const QString huge = dir.filePath("huge.png"); // 64 million pixels, one bit each
    QImage big(8000, 8000, QImage::Format_Mono);
    big.fill(0);
    ASSERT_TRUE(big.save(huge));
    const QString good = dir.filePath("good.jpg");
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(qRgb(200, 10, 10));
    ASSERT_TRUE(small.save(good));

    const struct {
        QString Path;
        // An empty reason marks the file that should pass the check and load at its 8 by 8 size.
        const char* Reason; // empty: usable
    } cases[] = {
        {fifo, "it is not a regular file"},
        {dir.path(), "it is a folder"},
        {text, "it is not a picture"},
        {huge, "it is too large (8000 x 8000 pixels"},
        {dir.filePath("missing.png"), "No such file"},
        {good, ""},
    };
    for (const auto& k : cases) {
        const QString why = WatermarkPictureProblem(k.Path);
        if (*k.Reason == 0) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            EXPECT_EQ(LoadOverlayPicture(k.Path).Pixels.Width(), 8);
            continue;
        }
        // The check's reason must begin with the expected words, while the reader's error need
        // only contain them somewhere, after the quoted path.
        EXPECT_TRUE(why.startsWith(QString::fromLatin1(k.Reason))) << k.Path.toStdString() << ": " << why.toStdString();
        try {
            LoadOverlayPicture(k.Path);
            ADD_FAILURE() << "read " << k.Path.toStdString();
        } catch (const TPictureLoadError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(k.Reason))) << e.what();
        }
    }
    // The open dialog offers the types Qt reads, not only BMP.
    const QString filter = WatermarkPictureFilter();
    for (const char* type : {"*.bmp", "*.png", "*.jpg", "*.jpeg"})
        EXPECT_TRUE(filter.contains(QString::fromLatin1(type))) << filter.toStdString();
}

} // namespace
