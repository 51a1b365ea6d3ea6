// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include "avlibs/AVHeaders.h"

// Rational and integer helpers the library headers define inline, written on our side so that
// they need no library symbol. D2Q needs the avutil slots bound (it reduces with av_reduce).

// Sign of a.num * b.den - b.num * a.den: -1, 0 or 1.
int CompareQ(AVRational a, AVRational b);
// num / den.
double Q2D(AVRational a);
// value clamped to [low, high].
int ClipInt(int value, int low, int high);
// The fraction nearest to d with terms of at most max. NaN gives 0/0, values beyond the int
// range give +-1/0.
AVRational D2Q(double d, int max);
