/* SPDX-License-Identifier: GPL-2.0-or-later */
/* SPDX-FileCopyrightText: 2026 Quobo developers */
/* A frame-hook plug-in for the tests: "<path>|<label>|<value>" paints the top-left 4x4 pixels
 * of the first plane with value; label "fail" makes Configure fail. It counts its calls. */
#include "engine/FrameHookPlugin.h"

#include <stdlib.h>
#include <string.h>

typedef struct TPluginState {
    int value;
} TPluginState;

static char g_label[256];
static int g_processed;
static int g_released;

int Configure(void** context, int argc, char* argv[])
{
    if (argc < 3 || strcmp(argv[1], "fail") == 0)
        return -1;
    strncpy(g_label, argv[1], sizeof g_label - 1);
    TPluginState* state = calloc(1, sizeof *state);
    if (state == NULL)
        return -1;
    state->value = atoi(argv[2]);
    *context = state;
    return 0;
}

void Process(void* context, TFrameHookPicture* picture, int pixelFormat, int width, int height, int64_t pts)
{
    (void)pixelFormat;
    (void)pts;
    const TPluginState* state = context;
    for (int y = 0; y < 4 && y < height; ++y)
        memset(picture->data[0] + y * picture->linesize[0], state->value, width < 4 ? width : 4);
    ++g_processed;
}

void Release(void* context)
{
    free(context);
    ++g_released;
}

/* For the tests: what the plug-in saw. */
const char* PluginStats(int* processed, int* released)
{
    *processed = g_processed;
    *released = g_released;
    return g_label;
}
