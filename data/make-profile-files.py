#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
"""Writes the two profile parameter files from the profile table below.

    data/make-profile-files.py        # rewrites quobomovflvformat.ini and quobovideoformat.ini

Each profile names its container (file extension and "Format"), its choice lists (the
encoder display names are those the option panel maps to encoder names) and the index of
each default choice. Only encoders of the FFmpeg build the program runs on are used.
"""
import os

VOL = "25%,50%,75%,100%,125%,150%,175%,200%,250%,300%,350%,400%"
CH_ALL = "as source,mono 1 channel,stereo 2 channels"
CH_MS = "mono 1 channel,stereo 2 channels"


def pick(lst, value):
    return lst.split(",").index(value)


def audio(enc, rates, rate, bitrates, bitrate, channels=CH_MS, channel="stereo 2 channels", enc_default=None):
    return {
        "AudioEncoder": enc, "iAudioEncoder": pick(enc, enc_default or enc.split(",")[0]),
        "SampleRate": rates, "iSampleRate": pick(rates, rate),
        "AudioBitRate": bitrates, "iAudioBitRate": pick(bitrates, bitrate),
        "Channel": channels, "iChannel": pick(channels, channel),
        "Volume": VOL, "iVolume": 3,
    }


def aac(bitrate="128", rate="44100", channels=CH_MS):
    return audio("AAC", "22050,32000,44100,48000", rate, "32,48,64,96,128,160,192,256", bitrate, channels)


def mp3(bitrate="128", rate="44100", rates="22050,32000,44100,48000", channels=CH_MS):
    return audio("MP3", rates, rate, "32,48,64,96,128,160,192,224,256,320", bitrate, channels)


def mp2(bitrate="192", rate="44100", rates="32000,44100,48000"):
    return audio("MP2", rates, rate, "64,96,128,160,192,224,256,320,384", bitrate)


def ac3_mp2(bitrate="192", enc_default="AC-3"):
    return audio("AC-3,MP2", "48000", "48000", "128,160,192,224,256,320,384,448", bitrate, CH_ALL,
                 "stereo 2 channels", enc_default)


def wma(bitrate="128", rate="44100"):
    return audio("WMA2,WMA1", "22050,32000,44100,48000", rate, "32,48,64,96,128,160,192", bitrate)


def avi_audio(bitrate="128"):
    return audio("MP3,AC-3", "32000,44100,48000", "44100", "64,96,128,160,192,224,256,320", bitrate)


def video(enc, sizes, size, bitrates, bitrate, rates, rate, enc_default=None):
    return {
        "VideoEncoder": enc, "iVideoEncoder": pick(enc, enc_default or enc.split(",")[0]),
        "VideoSize": sizes, "iVideoSize": pick(sizes, size),
        "VideoBitRate": bitrates, "iVideoBitRate": pick(bitrates, bitrate),
        "FrameRate": rates, "iFrameRate": pick(rates, rate),
    }


FR = "as source,15,23.976,24,25,29.97,30"
FR_MPEG = "23.976,24,25,29.97,30"
BR = "as source,256,384,512,768,1000,1200,1500,2000,2500,3000,4000"
BR_HD = "as source,2000,3000,4000,5000,6000,8000,10000"
SZ_PLAYER = "as source,176x144,220x176,320x240,480x272,480x320,640x480"
SZ_TV = "as source,320x240,640x480,720x480,720x576,1280x720"
SZ_HD = "as source,1280x720,1440x1080,1920x1080"


def h264_extras(level, bitrate, coder=0):
    maxrate = int(int(bitrate) * 1.5)
    return {"paraLevel": level, "paraMaxBitrate": maxrate, "paraBufferSize": maxrate * 2,
            "paraCoder": coder, "paraGop": 250}


def prof(ext, fmt, *parts):
    p = {"FileExt": ext, "Format": fmt}
    for part in parts:
        p.update(part)
    return p


def mp4_mpeg4(size, bitrate, fmt="null", sizes=SZ_PLAYER, rate="29.97", audio_part=None):
    return prof("mp4", fmt, video("MPEG-4,H264", sizes, size, BR, bitrate, FR, rate), audio_part or aac())


def mp4_h264(size, bitrate, level, fmt="null", sizes=SZ_PLAYER, rate="29.97", audio_part=None, coder=0):
    return prof("mp4", fmt, video("H264,MPEG-4", sizes, size, BR, bitrate, FR, rate), audio_part or aac(),
                h264_extras(level, bitrate, coder))


def avi_mpeg4(size, bitrate, enc="MPEG-4,XVID,MSMPEG4V2", sizes=SZ_PLAYER, rate="29.97", audio_part=None):
    return prof("avi", "avi", video(enc, sizes, size, BR, bitrate, FR, rate), audio_part or mp3())


def wmv(size, bitrate, sizes=SZ_PLAYER, rate="29.97", audio_part=None):
    return prof("wmv", "null", video("WMV2,WMV1", sizes, size, BR, bitrate, FR, rate), audio_part or wma())


def audio_only(ext, part, fmt="null"):
    p = prof(ext, fmt, {"VideoEncoder": "null", "VideoSize": "null", "VideoBitRate": "null", "FrameRate": "null"})
    p.update(part)
    return p


FLV = prof("flv", "flv", video("FLV,H264", "as source,320x240,400x300,480x360,640x480,854x480,1280x720",
                               "320x240", BR, "512", FR, "25"),
           mp3("96", "44100", "11025,22050,44100"), h264_extras(30, "512"))

GENERAL_VIDEO = [
    prof("mpg", "null", video("MPEG1VIDEO", "320x240,352x240,352x288,640x480,720x480,720x576", "352x288",
                              "1150,1500,2000,3000,4000", "1150", FR_MPEG, "25"), mp2("224")),
    prof("mpg", "null", video("MPEG2VIDEO", "352x288,480x480,640x480,720x480,720x576,1280x720,1920x1080",
                              "720x576", "2000,3000,4000,5000,6000,8000", "4000", FR_MPEG, "25"),
         mp2("224", "48000")),
    mp4_mpeg4("640x480", "1200", sizes=SZ_TV),
    mp4_h264("640x480", "1000", 30, sizes=SZ_TV),
    avi_mpeg4("640x480", "1200", "MPEG-4,XVID,MSMPEG4V2,MJPEG,H264", SZ_TV, audio_part=avi_audio()),
    wmv("640x480", "1000", SZ_TV),
    avi_mpeg4("640x480", "1200", "MPEG-4,XVID", SZ_TV),
    avi_mpeg4("640x480", "1200", "XVID,MPEG-4", SZ_TV),
    prof("dv", "null", video("DVVIDEO", "720x480", "720x480", "25000", "25000", "29.97", "29.97"),
         audio("PCM_S16", "48000", "48000", "as source", "as source", "stereo 2 channels", "stereo 2 channels")),
    prof("dv", "null", video("DVVIDEO", "720x576", "720x576", "25000", "25000", "25", "25"),
         audio("PCM_S16", "48000", "48000", "as source", "as source", "stereo 2 channels", "stereo 2 channels")),
]

GENERAL_AUDIO = [
    audio_only("mp3", mp3("128", "44100", "8000,11025,16000,22050,32000,44100,48000")),
    audio_only("aac", audio("AAC", "as source,8000,11025,16000,22050,32000,44100,48000", "44100",
                            "32,48,64,96,128,160,192,256,320", "128", CH_ALL)),
    audio_only("m4a", audio("AAC", "as source,8000,11025,16000,22050,32000,44100,48000", "44100",
                            "32,48,64,96,128,160,192,256,320", "128", CH_ALL)),
    audio_only("wma", wma("128")),
    audio_only("wav", audio("PCM_S16,PCM_ALAW,PCM_MULAW,ADPCM_MS,ADPCM_IMA_WAV",
                            "as source,8000,11025,16000,22050,32000,44100,48000", "44100",
                            "as source", "as source", CH_ALL)),
    audio_only("ogg", audio("OGG", "as source,22050,32000,44100,48000", "44100",
                            "64,96,128,160,192,256,320", "128", CH_ALL)),
    audio_only("ac3", audio("AC-3", "32000,44100,48000", "48000",
                            "96,128,160,192,224,256,320,384,448,640", "192", CH_ALL)),
]

IPOD = [
    mp4_mpeg4("320x240", "768", "ipod"),
    mp4_h264("320x240", "768", 13, "ipod"),
    mp4_mpeg4("320x240", "1000", "ipod"),
    mp4_mpeg4("320x240", "768", "ipod", audio_part=aac("96")),
    mp4_mpeg4("320x240", "384", "ipod", rate="15", audio_part=aac("64", "22050")),
    mp4_mpeg4("480x320", "1500", "ipod"),
    mp4_mpeg4("480x320", "1000", "ipod"),
    mp4_mpeg4("320x240", "768", "ipod"),
    mp4_mpeg4("480x272", "1000", "ipod"),
]
IPHONE = [
    mp4_mpeg4("480x320", "1500", "ipod"),
    mp4_mpeg4("480x272", "1000", "ipod"),
    mp4_mpeg4("480x320", "1000", "ipod"),
    mp4_mpeg4("640x480", "1500", "ipod", SZ_TV),
    mp4_mpeg4("720x576", "2000", "ipod", SZ_TV, "25"),
]
APPLE_TV = [
    mp4_mpeg4("640x480", "2500", sizes=SZ_TV),
    mp4_mpeg4("640x480", "1500", sizes=SZ_TV),
    mp4_mpeg4("640x480", "768", sizes=SZ_TV, audio_part=aac("96")),
    mp4_h264("320x240", "768", 13),
    mp4_h264("640x480", "1500", 30, sizes=SZ_TV),
    mp4_h264("1280x720", "4000", 31, sizes=SZ_TV, audio_part=aac("160"), coder=1),
]

# Modern formats: 720p and the source's frame rate by default (a default frame size of "as
# source" would be stored as no size at all); the encoders' speed settings are the option
# builder's.
SZ_MODERN = "as source,640x360,854x480,1280x720,1920x1080,2560x1440,3840x2160"
BR_MODERN = "as source,500,750,1000,1500,2000,2500,3000,4000,6000,8000,12000"
FR_MODERN = "as source,23.976,24,25,29.97,30,50,59.94,60"
OPUS_RATES = "8000,12000,16000,24000,48000"


def opus(bitrate="128", enc="OPUS", bitrates="32,48,64,96,128,160,192,256"):
    return audio(enc, OPUS_RATES, "48000", bitrates, bitrate, CH_ALL)


def modern_video(ext, enc, bitrate, audio_part):
    return prof(ext, "null", video(enc, SZ_MODERN, "1280x720", BR_MODERN, bitrate, FR_MODERN, "as source"),
                audio_part)


MODERN = [
    modern_video("mp4", "H265", "2000", aac("160", "48000")),
    modern_video("webm", "VP9,AV1", "2000", opus()),
    modern_video("webm", "AV1,VP9", "1500", opus()),
    modern_video("mkv", "AV1,H265,VP9", "1500", opus(enc="OPUS,AAC,FLAC")),
    audio_only("opus", opus(bitrates="16,24,32,48,64,96,128,160,192,256,320")),
    audio_only("flac", audio("FLAC", "as source,8000,11025,16000,22050,32000,44100,48000,88200,96000", "as source",
                             "as source", "as source", CH_ALL, "as source")),
]

COMMON = {
    3: [mp4_mpeg4("480x320", "1000")],
    4: [mp4_mpeg4("320x240", "1000", "psp", "as source,320x240,368x208,480x272"),
        mp4_mpeg4("320x240", "768", "psp", "as source,320x240,368x208,480x272"),
        mp4_mpeg4("320x240", "384", "psp", "as source,320x240,368x208,480x272", "15", aac("64", "44100")),
        mp4_h264("480x272", "768", 21, "psp", "as source,320x240,480x272,720x480"),
        mp4_h264("720x480", "1500", 30, "psp", "as source,480x272,720x480")],
    5: [mp4_mpeg4("720x480", "2000", "ps3", SZ_TV),
        mp4_mpeg4("720x480", "3000", "ps3", SZ_TV, audio_part=aac("192")),
        prof("mp4", "ps3", video("MPEG-4,H264", SZ_HD, "1280x720", BR_HD, "4000", FR, "29.97"), aac("192")),
        prof("mp4", "ps3", video("MPEG-4,H264", SZ_HD, "1920x1080", BR_HD, "8000", FR, "29.97"), aac("192"))],
    6: [mp4_mpeg4("320x240", "768"), mp4_h264("320x240", "768", 30), wmv("320x240", "768")],
    7: [mp4_mpeg4("320x240", "768"), mp4_h264("320x240", "768", 13), wmv("320x240", "768")],
    8: [mp4_h264("640x480", "1000", 30, sizes=SZ_TV), mp4_mpeg4("640x480", "1000", sizes=SZ_TV),
        wmv("160x128", "256", "as source,160x128,176x144,220x176", "15", wma("64", "22050")),
        avi_mpeg4("320x240", "768"), avi_mpeg4("480x272", "1000"),
        avi_mpeg4("800x480", "1500", sizes="as source,480x272,640x480,800x480"),
        avi_mpeg4("480x272", "1000", sizes="as source,480x272,640x480,800x480")],
    9: [mp4_h264("320x240", "768", 13), mp4_mpeg4("320x240", "768"), avi_mpeg4("320x240", "768", "XVID,MPEG-4"),
        avi_mpeg4("320x240", "768"), avi_mpeg4("320x240", "768"), avi_mpeg4("320x240", "768"),
        avi_mpeg4("480x272", "1000")],
    10: [mp4_h264("320x240", "768", 13), mp4_mpeg4("320x240", "768"), wmv("320x240", "768"),
         avi_mpeg4("320x240", "768", "XVID,MPEG-4"),
         avi_mpeg4("176x144", "256", sizes="as source,128x128,160x128,176x144", rate="15", audio_part=mp3("96")),
         avi_mpeg4("320x240", "512", rate="15"), avi_mpeg4("320x240", "512", rate="15"),
         avi_mpeg4("320x240", "512", rate="15"), avi_mpeg4("320x240", "768"), avi_mpeg4("320x240", "768")],
    11: [avi_mpeg4("220x176", "384", rate="15", audio_part=mp3("96")),
         wmv("320x240", "512"), mp4_mpeg4("320x240", "512")],
    12: [wmv("640x480", "2000", SZ_TV), avi_mpeg4("640x480", "2000", sizes=SZ_TV, audio_part=avi_audio("192")),
         mp4_mpeg4("640x480", "2000", sizes=SZ_TV, audio_part=aac("160"))],
    13: [prof("avi", "avi", video("MJPEG", "as source,320x240,640x480", "640x480", BR, "3000", FR, "29.97"),
              audio("PCM_S16,ADPCM_IMA_WAV", "22050,32000,44100,48000", "44100", "as source", "as source")),
         prof("mov", "mov", video("MJPEG,MPEG-4", "as source,320x240,640x480", "640x480", BR, "3000", FR, "29.97"),
              audio("PCM_S16,AAC", "22050,32000,44100,48000", "44100", "as source,64,96,128,160",
                    "as source"))],
    14: [prof("3gp", "3gp", video("H263", "128x96,176x144,352x288", "176x144", "as source,64,128,192,256,384",
                                  "128", "as source,10,12,15,20,25,29.97", "15"),
              aac("32", "22050", CH_MS) | {"iChannel": 0}),
         prof("3gp", "3gp", video("MPEG-4,H263", "as source,176x144,320x240", "176x144",
                                  "as source,64,128,192,256,384,512", "192", "as source,10,12,15,20,25,29.97", "15"),
              aac("32", "22050", CH_MS) | {"iChannel": 0}),
         prof("3gp", "3g2", video("H263", "128x96,176x144,352x288", "176x144", "as source,64,128,192,256,384",
                                  "128", "as source,10,12,15,20,25,29.97", "15"),
              aac("32", "22050", CH_MS) | {"iChannel": 0}),
         prof("3gp", "3g2", video("MPEG-4,H263", "as source,176x144,320x240", "176x144",
                                  "as source,64,128,192,256,384,512", "192", "as source,10,12,15,20,25,29.97", "15"),
              aac("32", "22050", CH_MS) | {"iChannel": 0}),
         mp4_mpeg4("320x240", "512", rate="15", audio_part=aac("96")),
         mp4_mpeg4("320x240", "768", sizes="as source,320x240,640x360")],
    15: [mp4_mpeg4("480x320", "768", sizes="as source,320x240,480x320,480x360", audio_part=aac("96"))],
    16: [mp4_mpeg4("320x240", "768", sizes="as source,320x240,640x360")],
    17: [wmv("320x240", "512"), wmv("640x480", "1000", SZ_TV), wmv("240x240", "384", "as source,240x240,320x240"),
         wmv("320x240", "512"), wmv("640x480", "1000", SZ_TV), wmv("320x240", "384", "as source,240x240,320x240,320x320"),
         wmv("640x480", "768", SZ_TV), wmv("320x240", "512")],
    18: [prof("mov", "mov", video("MPEG-4,H264,MJPEG", SZ_TV, "640x480", BR, "1500", FR, "29.97"), aac("128"))],
    19: [FLV,
         prof("swf", "null", video("FLV", "as source,320x240,400x300,480x360,640x480", "320x240", BR, "512",
                                   FR, "25"), mp3("96", "44100", "11025,22050,44100"))],
    20: [wmv("320x240", "768")],
    21: [prof("avi", "avi", video("MPEG-4,XVID,MSMPEG4V2", SZ_HD, "1280x720", BR_HD, "5000", FR, "29.97"),
              avi_audio("192")),
         prof("avi", "avi", video("MPEG-4,XVID", SZ_HD, "1280x720", BR_HD, "5000", FR, "29.97"), avi_audio("192")),
         prof("mp4", "null", video("H264,MPEG-4", SZ_HD, "1280x720", BR_HD, "4000", FR, "29.97"), aac("192"),
              h264_extras(40, "4000", 1)),
         prof("mov", "mov", video("H264,MPEG-4", SZ_HD, "1280x720", BR_HD, "4000", FR, "29.97"), aac("192"),
              h264_extras(40, "4000", 1)),
         prof("wmv", "null", video("WMV2,WMV1", SZ_HD, "1280x720", BR_HD, "5000", FR, "29.97"), wma("192")),
         prof("mp4", "null", video("MPEG-4,H264", SZ_HD, "1280x720", BR_HD, "5000", FR, "29.97"), aac("192")),
         prof("avi", "avi", video("XVID,MPEG-4", SZ_HD, "1280x720", BR_HD, "5000", FR, "29.97"), avi_audio("192")),
         # MPEG-2 video always runs under the DVD target, whose rate ceiling is 9000 kbit/s.
         prof("mpg", "vob", video("MPEG2VIDEO", "1280x720,1440x1080,1920x1080", "1920x1080", "6000,8000,10000,15000",
                                  "8000", FR_MPEG, "29.97"), ac3_mp2("384")),
         prof("ts", "mpegts", video("MPEG2VIDEO,H264", "1280x720,1440x1080,1920x1080", "1920x1080",
                                    "6000,8000,10000,15000", "8000", FR_MPEG, "29.97"), ac3_mp2("384"),
              h264_extras(40, "10000", 1))],
    22: [prof("mpg", "ntsc-dvd", video("MPEG2VIDEO", "720x480,704x480,352x480,352x240", "720x480",
                                       "4000,5000,6000,8000", "6000", "29.97", "29.97"), ac3_mp2("192")),
         prof("mpg", "pal-dvd", video("MPEG2VIDEO", "720x576,704x576,352x576,352x288", "720x576",
                                      "4000,5000,6000,8000", "6000", "25", "25"), ac3_mp2("192"))],
    23: [prof("mpg", "ntsc-svcd", video("MPEG2VIDEO", "480x480", "480x480", "1500,2000,2500", "2000",
                                        "29.97", "29.97"), mp2("224", "44100", "44100")),
         prof("mpg", "pal-svcd", video("MPEG2VIDEO", "480x576", "480x576", "1500,2000,2500", "2000", "25", "25"),
              mp2("224", "44100", "44100"))],
    24: [prof("mpg", "ntsc-vcd", video("MPEG1VIDEO", "352x240", "352x240", "1150", "1150", "29.97", "29.97"),
              mp2("224", "44100", "44100")),
         prof("mpg", "pal-vcd", video("MPEG1VIDEO", "352x288", "352x288", "1150", "1150", "25", "25"),
              mp2("224", "44100", "44100"))],
    25: [prof("mkv", "null", video("H264,MPEG-4,XVID", SZ_TV + ",1920x1080", "1280x720", BR_HD, "3000", FR,
                                   "as source"),
              audio("AAC,MP3,AC-3,OGG,FLAC", "as source,32000,44100,48000", "as source",
                    "as source,96,128,160,192,256,320", "192", CH_ALL, "as source"),
              h264_extras(31, "3000", 1))],
    26: GENERAL_VIDEO,
    27: GENERAL_AUDIO,
    # Added after both editions' categories; served by both files.
    28: MODERN,
}

KEY_ORDER = ["FileExt", "Format", "VideoSize", "iVideoSize", "VideoEncoder", "iVideoEncoder",
             "VideoBitRate", "iVideoBitRate", "FrameRate", "iFrameRate", "AudioEncoder", "iAudioEncoder",
             "SampleRate", "iSampleRate", "AudioBitRate", "iAudioBitRate", "Channel", "iChannel",
             "Volume", "iVolume", "paraMaxBitrate", "paraBufferSize", "paraLevel", "paraCoder", "paraGop"]


def write(path, title, table):
    with open(path, "w") as out:
        out.write(f"; {title}: one section per profile code (category * 100 + index).\n")
        out.write("; Generated by make-profile-files.py; edit the table there.\n")
        for code in sorted(table):
            out.write(f"\n[formatInfo{code}]\n")
            p = table[code]
            for key in KEY_ORDER:
                if key in p and not (key.startswith("i") and p.get(key[1:]) in (None, "null")):
                    out.write(f"{key}={p[key]}\n")


def table_of(categories):
    table = {}
    for number, profiles in categories.items():
        for index, p in enumerate(profiles):
            table[number * 100 + index] = p
    return table


here = os.path.dirname(os.path.abspath(__file__))
video_edition = COMMON | {0: IPOD, 1: IPHONE, 2: APPLE_TV}
# The edition in effect: its categories 0 to 2 replace the first entries of the
# video-converter edition's categories 0 to 2 with Flash video, general video and audio.
movflv_edition = COMMON | {0: [FLV] + IPOD[1:], 1: GENERAL_VIDEO, 2: GENERAL_AUDIO}
write(os.path.join(here, "quobovideoformat.ini"), "Quobo Video Converter profiles", table_of(video_edition))
write(os.path.join(here, "quobomovflvformat.ini"), "Quobo MOV to FLV Converter profiles", table_of(movflv_edition))
