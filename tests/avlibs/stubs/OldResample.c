// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// A resampling library with every entry point the loader binds, but of an older major version.
unsigned swresample_version(void)
{
    return 3u << 16;
}
void swr_alloc(void)
{
}
void swr_alloc_set_opts2(void)
{
}
void swr_init(void)
{
}
void swr_is_initialized(void)
{
}
void swr_close(void)
{
}
void swr_free(void)
{
}
void swr_convert(void)
{
}
void swr_convert_frame(void)
{
}
void swr_config_frame(void)
{
}
void swr_get_delay(void)
{
}
void swr_get_out_samples(void)
{
}
void swr_set_compensation(void)
{
}
void swr_next_pts(void)
{
}
void swr_inject_silence(void)
{
}
void swr_drop_output(void)
{
}
