// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "player/AudioOutput.h"

#include "avlibs/FFmpegLogger.h"
#include "avlibs/Format.h"
#include "player/AudioSystem.h"
#include "player/PlaybackHost.h"
#include "player/PlayerSync.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Seconds before an exact seek's target from which the sound is decoded again: the frames
// before are not decoded at all. Enough for a decoder to settle after the gap (overlapping
// transforms, a bit reservoir, a codec's own pre-roll).
constexpr double kExactAudioPreroll = 0.2;

// A machine without any sound device says so once per run, not at every opening.
std::atomic<bool> g_noDeviceLogged{false};

// Bytes per second of the device's 16-bit interleaved samples: 48000 Hz stereo gives 48000 * 2 * 2
// = 192000.
int BytesPerSecond(const TVideoState& playback)
{
    return playback.AudioRate * 2 * playback.AudioChannels;
}

// Keeps text for the read thread to report; dropped when a note is already waiting or the
// read thread is taking it. Never waits.
void NoteFromCallback(TVideoState& playback, std::string text, bool isError)
{
    // The first note stays until the read thread takes it; later ones are lost meanwhile.
    std::unique_lock<std::mutex> lock(playback.AudioNoteLock, std::try_to_lock);
    if (!lock.owns_lock() || !playback.AudioNote.empty())
        return;
    playback.AudioNote = std::move(text);
    playback.AudioNoteIsError = isError;
}

// (Re)makes the converter from the decoder's format, rate and layout to the device's signed
// 16-bit interleaved samples. False with the reason in error.
bool MakeConverter(TVideoState& playback, int format, int rate, const AVChannelLayout& layout,
                   std::string& error)
{
    // The old converter is dropped first, so after a failure SampleConverter is null. SameSource
    // then fails on the next frame, and the converter is tried again.
    playback.SampleConverter.reset();
    AVChannelLayout outLayout{};
    // The output layout is the default one for the device's channel count (1 or 2), so the
    // converter down- or up-mixes to it.
    lav::av_channel_layout_default(&outLayout, playback.AudioChannels);
    AVChannelLayout inLayout{};
    // An invalid or unspecified input layout is replaced by the default for its channel count,
    // with at least one channel.
    if (layout.nb_channels > 0 && lav::av_channel_layout_check(&layout))
        lav::av_channel_layout_copy(&inLayout, &layout);
    else
        lav::av_channel_layout_default(&inLayout, std::max(1, layout.nb_channels));
    SwrContext* raw = nullptr;
    int result = lav::swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, playback.AudioRate,
                                          &inLayout, static_cast<AVSampleFormat>(format), rate, 0,
                                          nullptr);
    TSwrContextPtr converter(raw);
    if (result >= 0)
        result = lav::swr_init(converter.get());
    // outLayout is always freed. inLayout is freed only on failure; on success it is kept as
    // AudioSourceLayout.
    lav::av_channel_layout_uninit(&outLayout);
    if (result < 0) {
        lav::av_channel_layout_uninit(&inLayout);
        const char* from = lav::av_get_sample_fmt_name(static_cast<AVSampleFormat>(format));
        error = Format("Cannot convert %s sample format to %s sample format", from ? from : "none",
                       lav::av_get_sample_fmt_name(AV_SAMPLE_FMT_S16));
        return false;
    }
    playback.SampleConverter = std::move(converter);
    playback.AudioSourceFormat = format;
    playback.AudioSourceRate = rate;
    // The previous layout is released before it is overwritten, since an AVChannelLayout can own
    // an allocated channel map.
    lav::av_channel_layout_uninit(&playback.AudioSourceLayout);
    playback.AudioSourceLayout = inLayout;
    return true;
}

bool SameSource(const TVideoState& playback, const AVFrame* frame)
{
    // The converter is reused only for the same format, rate and layout. A frame whose layout has
    // no channel count counts as the same.
    return playback.SampleConverter != nullptr && frame->format == playback.AudioSourceFormat
           && frame->sample_rate == playback.AudioSourceRate
           && (frame->ch_layout.nb_channels == 0
               || lav::av_channel_layout_compare(&frame->ch_layout, &playback.AudioSourceLayout)
                      == 0);
}

// Converts the decoder's frame into AudioBuffer2. Bytes, or -1 when the frame is skipped.
int ConvertFrame(TVideoState& playback, AVFrame* frame)
{
    std::string error;
    if (!SameSource(playback, frame)
        && !MakeConverter(playback, frame->format, frame->sample_rate, frame->ch_layout, error)) {
        NoteFromCallback(playback, std::move(error), true);
        return -1;
    }
    // One interleaved frame of 16-bit samples takes 2 bytes per channel: 4 for stereo.
    const int frameBytes = 2 * playback.AudioChannels;
    std::uint8_t* out[1] = {playback.AudioBuffer2.data()};
    // The output room is given in frames: kAudioBufferBytes divided by frameBytes. The result
    // counts frames per channel at the device rate.
    const int samples = lav::swr_convert(playback.SampleConverter.get(), out,
                                         kAudioBufferBytes / frameBytes,
                                         const_cast<const std::uint8_t**>(frame->extended_data),
                                         frame->nb_samples);
    if (samples < 0) {
        NoteFromCallback(playback, "av_audio_convert() failed", true);
        return -1;
    }
    const int bytes = samples * frameBytes;
    // The clock becomes the end of the converted block. For example, pts 90000 in a 1/90000 time
    // base is 1.0 s; adding 1024 samples at 48000 Hz gives about 1.0213 s.
    if (frame->pts != AV_NOPTS_VALUE)
        playback.AudioClock = static_cast<double>(frame->pts) * av_q2d(playback.AudioSt->time_base)
                              + static_cast<double>(samples) / playback.AudioRate;
    else
        playback.AudioClock = playback.AudioClock + static_cast<double>(bytes) / BytesPerSecond(playback);
    return bytes;
}

// Decodes the next block of samples into AudioBuffer2 without waiting for the read thread.
// Bytes, or -1 when nothing is ready.
int AudioDecodeFrame(TVideoState& playback)
{
    AVCodecContext* decoder = playback.AudioDecoder.get();
    AVFrame* frame = playback.AudioFrame.get();
    AVPacket* packet = playback.AudioPacket.get();
    for (;;) {
        // Frames the decoder already holds are taken before any new packet is sent.
        const int received = lav::avcodec_receive_frame(decoder, frame);
        if (received == 0) {
            // After an exact seek the sound starts where the picture does.
            if (playback.AudioExact && frame->pts != AV_NOPTS_VALUE && frame->sample_rate > 0) {
                const double end = static_cast<double>(frame->pts) * av_q2d(playback.AudioSt->time_base)
                                   + static_cast<double>(frame->nb_samples) / frame->sample_rate;
                // Frames that end at or before the target are dropped whole. The first frame that
                // reaches past it clears AudioExact and plays from its own start.
                if (end <= playback.ExactTarget) {
                    lav::av_frame_unref(frame);
                    continue;
                }
                playback.AudioExact = false;
            }
            const int bytes = ConvertFrame(playback, frame);
            lav::av_frame_unref(frame);
            // A conversion that gave no bytes, or was skipped, does not end the search; decoding
            // goes on.
            if (bytes > 0) {
                playback.AudioData = playback.AudioBuffer2.data();
                return bytes;
            }
            continue;
        }
        // Any error other than EAGAIN, end of stream included, gives -1 and the callback plays
        // silence.
        if (received != AVERROR(EAGAIN))
            return -1; // drained: nothing until the next flush
        if (playback.Paused || playback.AudioQueue.AbortRequested())
            return -1;
        // The queue is read without blocking; an empty queue means silence for now.
        if (playback.AudioQueue.Get(packet, false) <= 0)
            return -1;
        if (IsFlushPacket(packet)) {
            // The decoder's state is cleared and decoding continues with the packets after the
            // flush packet.
            lav::avcodec_flush_buffers(decoder);
            packet->data = nullptr;
            continue;
        }
        // After an exact seek, what ends well before the target is left undecoded.
        if (playback.AudioExact && packet->pts != AV_NOPTS_VALUE && packet->duration > 0
            && static_cast<double>(packet->pts + packet->duration) * av_q2d(playback.AudioSt->time_base)
                   < playback.ExactTarget - kExactAudioPreroll) {
            lav::av_packet_unref(packet);
            continue;
        }
        if (lav::avcodec_send_packet(decoder, packet) < 0)
            NoteFromCallback(playback, "avcodec_decode_audio2() failed", false);
        lav::av_packet_unref(packet);
    }
}

void CopyToSampleArray(TVideoState& playback, const std::uint8_t* data, int bytes)
{
    const auto* samples = reinterpret_cast<const std::int16_t*>(data);
    // Writes into a ring of kSampleArraySize samples, wrapping to 0. The next call goes on from
    // the saved index.
    int index = playback.SampleArrayIndex;
    for (int i = 0; i < bytes / 2; ++i) {
        playback.SampleArray[index].store(samples[i], std::memory_order_relaxed);
        if (++index == kSampleArraySize)
            index = 0;
    }
    playback.SampleArrayIndex = index;
}

// Pulls the callback at the pace of a device while none is there; the samples are dropped.
void RunSilentDevice(TVideoState& playback)
{
    NameCurrentThread("quobo-silence");
    // One device buffer: kAudioDeviceSamples frames of 2 bytes per channel.
    std::vector<std::uint8_t> block(static_cast<size_t>(kAudioDeviceSamples) * 2
                                    * static_cast<size_t>(playback.AudioChannels));
    // One buffer's duration: 1024 samples at 48000 Hz give 21333 microseconds.
    const auto period = std::chrono::microseconds(static_cast<std::int64_t>(kAudioDeviceSamples)
                                                  * 1000000 / playback.AudioRate);
    auto next = std::chrono::steady_clock::now();
    while (!playback.SilentDeviceStop) {
        AudioCallback(&playback, block.data(), static_cast<int>(block.size()));
        // Sleeps until an absolute time, so a late wake-up does not add up into drift.
        next += period;
        std::this_thread::sleep_until(next);
    }
}

} // namespace

bool OpenAudioDevice(TVideoState& playback, AVCodecContext* decoder)
{
    TPlaybackHost& player = *playback.Player;
    // Mono sources get a mono device and all others stereo; the converter mixes more channels down
    // to two.
    const int channels = decoder->ch_layout.nb_channels == 1 ? 1 : 2;
    SDL_AudioSpec desired{};
    desired.freq = decoder->sample_rate;
    desired.format = AUDIO_S16SYS;
    desired.channels = static_cast<Uint8>(channels);
    desired.silence = 0;
    desired.samples = kAudioDeviceSamples;
    desired.callback = &AudioCallback;
    desired.userdata = &playback;
    SDL_AudioSpec obtained{};
    std::string error;
    bool noDriver = false;
    const SDL_AudioDeviceID device = OpenSoundDevice(desired, obtained, error, noDriver);
    if (device == 0) {
        // A device that failed to open is reported as an error. A missing driver is only logged as
        // a warning, once per process.
        if (!noDriver)
            player.ReportError("SDL_OpenAudio() failed: " + error, false);
        else if (!g_noDeviceLogged.exchange(true))
            FFLogger().Log(&player, TLogLevel::llWarning,
                           "no sound device, playing without sound: " + error);
        // Without a device, playback goes on silently only when that is allowed and the rate is
        // usable; the rate sets the silent thread's pace.
        if (!playback.SilentAudioAllowed || decoder->sample_rate <= 0)
            return false;
    }
    playback.AudioDevice = device;
    // The obtained buffer size is used when a device opened; otherwise the same constant that
    // RunSilentDevice uses.
    playback.AudioDeviceSamples = device != 0 && obtained.samples > 0 ? obtained.samples
                                                                       : kAudioDeviceSamples;
    // The stamp is cleared so GetAudioClock uses the decoded clock until the first callback
    // publishes one.
    playback.AudioStamp.Clear();
    playback.AudioRate = decoder->sample_rate;
    playback.AudioChannels = channels;
    playback.AudioFrame.reset(lav::av_frame_alloc());
    playback.AudioPacket.reset(lav::av_packet_alloc());
    if (playback.AudioFrame == nullptr || playback.AudioPacket == nullptr
        || !MakeConverter(playback, decoder->sample_fmt, decoder->sample_rate, decoder->ch_layout,
                          error)) {
        // Only a failed converter has a reason in error; failed allocations close the device
        // without a report.
        if (playback.AudioFrame != nullptr && playback.AudioPacket != nullptr)
            player.ReportError(error, false);
        // Frees whatever was made, the device included.
        CloseAudioDevice(playback);
        return false;
    }
    // Size and index 0 make the first callback decode at once.
    playback.AudioData = playback.AudioBuffer1.data();
    playback.AudioDataSize = 0;
    playback.AudioDataIndex = 0;
    return true;
}

void StartAudioDevice(TVideoState& playback)
{
    if (playback.AudioDevice != 0) {
        lav::SDL_PauseAudioDevice(playback.AudioDevice, 0);
        return;
    }
    playback.SilentDeviceStop = false;
    // The thread holds playback by reference; CloseAudioDevice joins it before playback's audio
    // members are released.
    playback.SilentDevice = std::thread([&playback] { RunSilentDevice(playback); });
}

void CloseAudioDevice(TVideoState& playback)
{
    // The silent thread calls AudioCallback, so it is stopped and joined before the converter,
    // frame and packet are freed.
    if (playback.SilentDevice.joinable()) {
        playback.SilentDeviceStop = true;
        playback.SilentDevice.join();
    }
    CloseSoundDevice(playback.AudioDevice);
    playback.AudioDevice = 0;
    playback.SampleConverter.reset();
    playback.AudioFrame.reset();
    playback.AudioPacket.reset();
}

void ReportAudioNotes(TVideoState& playback)
{
    std::string text;
    bool isError = false;
    {
        std::lock_guard<std::mutex> lock(playback.AudioNoteLock);
        if (playback.AudioNote.empty())
            return;
        // The swap empties AudioNote so the callback can leave a new note. The report itself is
        // made outside the lock, so the callback never waits on it.
        text.swap(playback.AudioNote);
        isError = playback.AudioNoteIsError;
    }
    if (isError)
        playback.Player->ReportError(text, false);
    else
        playback.Player->ReportInfo(text);
}

void AudioCallback(void* opaque, std::uint8_t* stream, int length)
{
    TVideoState& playback = *static_cast<TVideoState*>(opaque);
    TPlaybackHost& player = *playback.Player;
    // Taken before decoding, so the stamp is the moment the device asked for data.
    const std::int64_t callbackTime = lav::av_gettime();
    player.AudioCallbackTime = callbackTime;
    // SDL_MixAudioFormat adds into the stream, so it starts as silence; muted or paused output
    // stays silent.
    std::memset(stream, 0, static_cast<size_t>(length));
    // Paused: silence at once, and the samples not yet played wait where they are, so the
    // clock stands still and resuming goes on from the same sample.
    if (playback.Paused)
        return;
    while (length > 0) {
        if (playback.AudioDataIndex >= playback.AudioDataSize) {
            const int size = AudioDecodeFrame(playback);
            // On abort the callback returns with silence and publishes no stamp.
            if (playback.AudioQueue.AbortRequested())
                return;
            if (size < 0) {
                // Nothing decoded: 1024 zero bytes play instead, and AudioClock does not move.
                std::memset(playback.AudioBuffer1.data(), 0, 1024);
                playback.AudioData = playback.AudioBuffer1.data();
                playback.AudioDataSize = 1024;
            } else {
                // The scope ring is fed only while an audio display mode is on.
                if (playback.AudioDisplayMode != 0)
                    CopyToSampleArray(playback, playback.AudioData, size);
                playback.AudioDataSize = size;
            }
            playback.AudioDataIndex = 0;
        }
        const int index = playback.AudioDataIndex;
        // Copies until either the decoded block or the device's request runs out.
        const int count = std::min(playback.AudioDataSize - index, length);
        if (!player.Mute)
            lav::SDL_MixAudioFormat(stream, playback.AudioData + index, AUDIO_S16SYS,
                                    static_cast<Uint32>(count),
                                    std::clamp(player.AudioVolume.load(), 0, 128));
        playback.AudioDataIndex = index + count;
        stream += count;
        length -= count;
    }
    // Bytes decoded but not yet handed over. AudioClock is the end of the decoded block, so their
    // duration is taken off: clock 5.0 s with 19200 bytes pending at 192000 B/s gives 4.9 s.
    const int pending = playback.AudioDataSize - playback.AudioDataIndex;
    playback.AudioStamp.Publish(
        playback.AudioClock - static_cast<double>(pending) / BytesPerSecond(playback), callbackTime);
}

double GetAudioClock(const TVideoState& playback)
{
    // Without an audio stream or a rate, the decoded clock as it stands.
    if (playback.AudioStream < 0 || playback.AudioRate <= 0)
        return playback.AudioClock;
    const TAudioClockStamp::TValue stamp = playback.AudioStamp.Read();
    // Before the first callback there is no device time; the decoded clock minus what is pending
    // is used.
    if (stamp.CallbackTime == 0) {
        const int pending = playback.AudioDataSize - playback.AudioDataIndex;
        return playback.AudioClock - static_cast<double>(pending) / BytesPerSecond(playback);
    }
    // av_gettime counts microseconds.
    const double since = static_cast<double>(lav::av_gettime() - stamp.CallbackTime) / 1000000.0;
    // The device buffer length in seconds: 1024 samples at 48000 Hz give about 0.0213 s.
    return DeviceClock(stamp.EndClock,
                       static_cast<double>(playback.AudioDeviceSamples) / playback.AudioRate, since);
}

void AudioDisplay(TVideoState& playback, TBitmap24& bitmap)
{
    const int width = playback.Width;
    const int height = playback.Height;
    const int channels = std::max(1, playback.AudioChannels);
    if (width <= 0 || height <= 0)
        return;
    auto sample = [&playback](int index) {
        return static_cast<int>(playback.SampleArray[index].load(std::memory_order_relaxed));
    };
    int start = playback.LastStartIndex;
    if (!playback.Paused) {
        // Frames still pending, less the frames the device has played since the last callback.
        int delay = (playback.AudioDataSize - playback.AudioDataIndex) / (2 * channels);
        const std::int64_t callbackTime = playback.Player->AudioCallbackTime;
        if (callbackTime != 0)
            delay -= static_cast<int>(((lav::av_gettime() - callbackTime) * playback.AudioRate)
                                      / 1000000);
        // Two widths are added, with one width at least, so the drawn window starts that many
        // frames back in the ring.
        delay += 2 * width;
        if (delay < width)
            delay = width;
        start = (playback.SampleArrayIndex - delay * channels) % kSampleArraySize;
        if (start < 0)
            start += kSampleArraySize;
        // Searches up to 1000 samples back for a trigger point: a sign change between the 5th and
        // 6th frame after it, with the largest drop from the first to the 10th. This keeps the
        // trace still from one draw to the next.
        const int start0 = start;
        int best = INT_MIN;
        for (int i = 0; i < 1000; i += channels) {
            const int idx = (kSampleArraySize + start0 - i) % kSampleArraySize;
            const int a = sample(idx);
            const int b = sample((idx + 4 * channels) % kSampleArraySize);
            const int c = sample((idx + 5 * channels) % kSampleArraySize);
            const int d = sample((idx + 9 * channels) % kSampleArraySize);
            if (best < a - d && (b ^ c) < 0) {
                best = a - d;
                start = idx;
            }
        }
        // Remembered, so a paused display redraws the same window.
        playback.LastStartIndex = start;
    }
    bitmap.SetSize(width, height);
    bitmap.FillRect(0, 0, width, height, 0x000000);
    const int bandHeight = height / channels;
    // h2 is 45% of a band. A full-scale sample of 32767 times h2, shifted right by 15, gives about
    // h2, so peaks stay inside the band: a 200-pixel band gives h2 = 90.
    const int h2 = bandHeight * 9 / 20;
    for (int ch = 0; ch < channels; ++ch) {
        // Samples are interleaved, so channel ch starts ch places after start.
        int i = start + ch;
        if (i >= kSampleArraySize)
            i -= kSampleArraySize;
        const int y1 = ch * bandHeight + bandHeight / 2;
        for (int x = 0; x < width; ++x) {
            // Negative samples are drawn upward from the band's middle line, positive ones
            // downward.
            const int y = (sample(i) * h2) >> 15;
            if (y < 0)
                bitmap.FillRect(x, y1 + y, 1, -y, 0xFFFFFF);
            else
                bitmap.FillRect(x, y1, 1, y, 0xFFFFFF);
            i += channels;
            if (i >= kSampleArraySize)
                i -= kSampleArraySize;
        }
    }
    // One-pixel lines separate the channel bands.
    for (int ch = 1; ch < channels; ++ch)
        bitmap.FillRect(0, ch * bandHeight, width, 1, 0xFFFFFF);
}
