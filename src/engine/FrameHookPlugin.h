// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// The C interface of a frame-hook plug-in: a shared object named by the "vhook" option that
// exports these three functions under the names "Configure", "Process" and "Release".
// A plug-in includes this header only; it needs none of the program's other headers.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A picture: up to four planes with their line sizes in bytes.
typedef struct TFrameHookPicture {
    uint8_t* data[4];
    int linesize[4];
} TFrameHookPicture;

// Optional when the plug-in takes no arguments. argv[0] is the plug-in's path, argv[1..] its
// arguments; *context receives the plug-in's own state. 0 means success.
typedef int (*TFrameHookConfigure)(void** context, int argc, char* argv[]);
// Required. Changes the picture in place. pixelFormat is the codec library's pixel format
// number; pts is the frame's time in microseconds.
typedef void (*TFrameHookProcess)(void* context, TFrameHookPicture* picture, int pixelFormat,
                                  int width, int height, int64_t pts);
// Optional. Frees the plug-in's state at the end of the job.
typedef void (*TFrameHookRelease)(void* context);

#ifdef __cplusplus
}
#endif
