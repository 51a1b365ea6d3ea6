// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

#include <map>

// Source files with the properties that files from phones, cameras, discs and downloads have
// (turned pictures, HDR, 10-bit, anamorphic discs, cover art, chapters, several tracks), made
// with the ffmpeg program. Small and two seconds long; each is made once, on first use.
namespace realfiles {

enum class TSource {
    soTurned90,   // phone clip whose display matrix turns the stored picture 90 degrees clockwise
    soTurned180,
    soTurned270,
    soHdr10,      // HEVC 10-bit, BT.2020, PQ, with HDR10 mastering values
    soHlg,        // the same pictures in HLG, in Matroska
    soTenBit,     // H.264 High 10, 4:2:0 10-bit, BT.709
    soFourTwoTwo, // H.264 High 4:2:2, 8-bit
    soDvdWide,    // NTSC DVD programme stream, MPEG-2 720x480 flagged 16:9, AC-3
    soDvdNarrow,  // the same flagged 4:3
    soCoverMp3,   // MP3 with a JPEG cover picture
    soChapters,   // Matroska with three chapters, a title and a creation time
    soTracks,     // Matroska with two sound tracks (the second the default) and two subtitles
};

const char* Name(TSource source);

// What the pictures hold, as grey levels a decoder shows (full range, 0-255).
//
// The phone clips' upright picture: a band over the top quarter, white on its left half and
// light grey on its right half, above a darker grey body. Turned 90 or 270 it is 180x320 upright
// (320x180 stored); turned 180 it is 320x180 both ways.
constexpr int kBandWhite = 255, kBandLight = 176, kBody = 80;
constexpr double kBandHeight = 0.25; // of the upright picture
// The HDR, 10-bit and 4:2:2 clips (320x180): three columns of equal width, left to right black,
// grey and white. HDR clips: black, 100 nits and 1000 nits. SDR clips: black, mid grey, white.
constexpr int kMidGrey = 128;
// The DVD clips: one grey over the whole frame.
constexpr int kDvdGrey = 180;
// The two tracks' tones: the first (English, not default) and the second (German, default).
constexpr double kEnglishHz = 440, kGermanHz = 880;
// The chapter file's chapters start at these seconds.
constexpr double kChapterStarts[] = {0.0, 0.7, 1.4};
inline const char* const kTitle = "Holiday Trip";
inline const char* const kCreationTime = "2020-05-17T10:20:30";

// 10-bit limited-range code of a luminance in nits under PQ (SMPTE ST 2084), and under HLG
// (ARIB STD-B67) on a 1000-nit display (system gamma 1.2).
int PqCode(double nits);
int HlgCode(double nits);

// Makes the sources in a folder. Not thread-safe.
class TRealFiles {
public:
    explicit TRealFiles(QString folder);

    // The source's path, made on the first call; empty when it could not be made (see Error).
    QString Path(TSource source);
    const QString& Error() const { return m_error; }

    // What the ffmpeg program on this machine lacks to make the sources; empty when nothing.
    static QString Missing();

private:
    bool Make(TSource source, const QString& path);
    bool MakeTurned(int degrees, const QString& path);
    bool MakeHdr(bool hlg, const QString& path);
    bool MakeDvd(bool wide, const QString& path);
    bool MakeTracks(const QString& path);
    bool Ffmpeg(QStringList args);
    bool Fail(const QString& error);
    QString File(const QString& name) const;

    QString m_folder;
    QString m_error;
    std::map<TSource, QString> m_made;
};

} // namespace realfiles
