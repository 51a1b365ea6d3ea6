// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/PlaybackHost.h"

#include "avlibs/FFmpegLogger.h"
#include "player/PacketQueue.h"
#include "player/VideoOutput.h"

// Keeps the player's last error under a lock, logs errors and notes through the library logger
// with this player as the sender, and makes FlushPacket the flush packet when the host is built.
TPlaybackHost::TPlaybackHost()
{
    InitFlushPacket(FlushPacket);
}

TPlaybackHost::~TPlaybackHost() = default;

std::string TPlaybackHost::LastErrMsg() const
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_lastErrMsg;
}

void TPlaybackHost::SetLastErrMsg(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_lastErrMsg = text;
}

void TPlaybackHost::ReportError(const std::string& text, bool keep)
{
    FFLogger().Log(this, TLogLevel::llError, text);
    // Without keep, the text is only logged and the last error keeps its earlier text.
    if (keep)
        SetLastErrMsg(text);
}

void TPlaybackHost::ReportInfo(const std::string& text)
{
    FFLogger().Log(this, TLogLevel::llInfo, text);
}

void TPlaybackHost::PostRefresh(TVideoState& playback)
{
    VideoRefresh(playback, true);
    RefreshDone(playback);
}
