// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "core/IniFile.h"

#include <QString>

class TMessageBoxes;
class QWidget;

// Names and defaults of section "settings" of the settings file. Several readers use
// defaults of their own; those are named after the reader.
namespace settings {
inline const QString kSection = QStringLiteral("settings");

inline const QString kOutPutDir = QStringLiteral("OutPutDir");
inline const QString kOutPutFormat = QStringLiteral("OutPutFormat");
inline const QString kFormatCode = QStringLiteral("FormatCode");
inline const QString kFormatName = QStringLiteral("FormatName");
inline const QString kSkinIndex = QStringLiteral("skinIndex");
inline const QString kVolume = QStringLiteral("volume");
inline const QString kMute = QStringLiteral("mute");
inline const QString kPriority = QStringLiteral("priority");
inline const QString kSnapOutPutDir = QStringLiteral("SnapOutPutDir");
inline const QString kSnapFullSize = QStringLiteral("snapFullSize");
inline const QString kSnapSmallSize = QStringLiteral("snapSmallSize");
inline const QString kSnapBmp = QStringLiteral("snapBmp");
inline const QString kSnapJpg = QStringLiteral("snapJpg");
inline const QString kJpgCmp = QStringLiteral("jpgCmp");
inline const QString kAudioLanguage = QStringLiteral("AudioLanguage");
inline const QString kCheckUpdates = QStringLiteral("CheckUpdates"); // 1: the update check runs at start
inline const QString kLanguage = QStringLiteral("language"); // the windows' language; empty: the system's

inline constexpr int kOutPutFormatDefault = 0;
inline const QString kFormatCodeShowDefault = QStringLiteral("1"); // main window show
inline constexpr int kFormatCodeDefault = 1;                        // Add, Start, option panel
inline constexpr int kFormatCodeProfileBoxDefault = 0;              // one handler of the profile box
inline const QString kFormatNameShowDefault = QStringLiteral("iPod Video MPEG-4");
inline const QString kFormatNameProfileBoxDefault = QStringLiteral("Apple iPod Video MPEG-4 Movie (*.mp4)");
// "skinIndex": 0..6 a built-in theme; missing, -1 or anything else the desktop's own ("System").
inline constexpr int kSkinIndexSystem = -1;
inline constexpr int kSkinIndexCreateDefault = kSkinIndexSystem; // main window creation
inline constexpr int kSkinIndexMenuDefault = kSkinIndexSystem;   // Skin menu check mark
inline constexpr int kVolumeDefault = 128;
inline constexpr int kVolumeOutOfRange = 64;
inline constexpr int kVolumeMax = 128;
inline constexpr bool kMuteDefault = false;
inline constexpr int kPriorityDefault = 1;
inline constexpr bool kSnapFullSizeDefault = true;
inline constexpr bool kSnapSmallSizeDefault = true;
inline constexpr bool kSnapBmpDefault = true;
inline constexpr bool kSnapJpgDefault = true;
inline constexpr int kJpgCmpDefault = 30;
inline constexpr bool kCheckUpdatesDefault = true;

// The default folder for output files and snapshots: $HOME/videoconverter.
QString DefaultFolder();

// A stored folder (key "OutPutDir" or "SnapOutPutDir"): the default folder when the value
// is missing, empty or not an absolute path (a relative one would depend on whatever the
// current folder happens to be).
QString ReadFolder(const TIniFile& ini, const QString& key);

// The stored volume: 0 when missing, 64 when outside 0..128.
int ReadVolume(const TIniFile& ini);

// A list of preferred sound languages ("AudioLanguage", quobo-convert's --audio-lang): language
// codes of two or three letters, separated by commas, in order of preference. Sets normalized
// to the form the converter takes, lower case without spaces (" GER, eng" -> "ger,eng");
// false, leaving normalized alone, for any other text. An empty or blank text is the empty
// list (the file's default track).
bool NormalizeAudioLanguages(const QString& text, QString& normalized);
// The stored "AudioLanguage", normalized; empty when missing. A value that is not such a list
// is ignored: empty, with a text for the user in warning (which is cleared otherwise).
QString ReadAudioLanguage(const TIniFile& ini, QString* warning = nullptr);
} // namespace settings

// When folder does not exist and cannot be created (with its parents), warns the user,
// creates the default folder and stores it under key, so it takes effect from the next read.
// The caller goes on with the folder it read. Returns whether folder exists afterwards.
bool EnsureFolderOrFallback(TIniFile& ini, const QString& key, const QString& folder,
                            TMessageBoxes& messages, QWidget* parent = nullptr);
