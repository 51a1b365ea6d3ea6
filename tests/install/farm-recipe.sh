#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 Quobo developers
#
# The README's recipe for a folder across machines, over ssh to this machine: GNU parallel
# sends each file, runs quobo-convert with exact output names and brings the output back. A
# first run is interrupted, a second resumes it with --resume-failed. Every file must be
# converted exactly once and completely, no unfinished file may be left, and parallel's exit
# status must be the number of files that failed.
#
#   farm-recipe.sh QUOBO-CONVERT WORK-FOLDER
# Exit status 77 (skipped) when no ssh server can be started here.
set -u
convert=$1
work=$2
rm -rf "$work"
mkdir -p "$work/ssh" "$work/music"
cd "$work" || exit 1

skip() { echo "farm recipe not tested: $*"; exit 77; }
fail() { echo "FAIL: $*"; cat "$work/farm.log" 2>/dev/null; exit 1; }
for program in /usr/sbin/sshd ssh parallel rsync ffmpeg ffprobe; do
  command -v "$program" >/dev/null || skip "$program is not installed (scripts/install-deps)"
done

# An ssh server of our own on a free port, for this user, with a key made here.
ssh-keygen -q -t ed25519 -N '' -f ssh/host_key && ssh-keygen -q -t ed25519 -N '' -f ssh/key || skip "no ssh-keygen"
cp ssh/key.pub ssh/authorized_keys && chmod 600 ssh/authorized_keys
port=$((20000 + $$ % 20000))
cat > ssh/sshd_config <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/ssh/host_key
AuthorizedKeysFile $work/ssh/authorized_keys
PasswordAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
PidFile $work/ssh/sshd.pid
CONFIG
[ "$(id -u)" -eq 0 ] && mkdir -p /run/sshd
/usr/sbin/sshd -f "$work/ssh/sshd_config" -E "$work/ssh/sshd.log" || skip "sshd does not start: $(cat ssh/sshd.log)"
trap 'kill "$(cat "$work/ssh/sshd.pid" 2>/dev/null)" 2>/dev/null' EXIT
sshcmd="ssh -p $port -i $work/ssh/key -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  $sshcmd 127.0.0.1 true 2>/dev/null && break
  sleep 0.5
done
$sshcmd 127.0.0.1 true || skip "ssh to this machine fails: $(cat ssh/sshd.log)"

# Four songs of different lengths, and a file that is no song.
for i in 1 2 3 4; do
  ffmpeg -v error -f lavfi -i "sine=f=$((300 + i * 100)):d=$((3 + i))" "music/song $i.wav" || fail "ffmpeg"
done
echo "not a song" > music/bad.wav

# The recipe, as in the README (a remote folder of its own, since the "remote" is this machine).
export RSYNC_OLD_ARGS=1
recipe=(parallel --will-cite --ssh "$sshcmd" -S 1/127.0.0.1 --workdir "$work/remote"
        --transferfile {} --return out/{/.}.mp3 --cleanup --joblog farm.log)
command=("$convert" --profile 2700 --outdir out --output-name '{base}.{ext}' --skip-existing {} ::: music/*.wav)

# Interrupted while the second song is under way: its hidden part file is there on the remote,
# or, since a short song's part file lives only a moment, the first song has come back.
"${recipe[@]}" "${command[@]}" >first.out 2>&1 &
pid=$!
for _ in $(seq 1200); do
  ls -a "$work/remote/out" 2>/dev/null | grep -q 'song 2\.quobo-part' && break
  [ -f "out/song 1.mp3" ] && break
  sleep 0.05
done
kill -TERM $pid; sleep 0.2; kill -TERM $pid
wait $pid
[ -f "out/song 1.mp3" ] && [ ! -e "out/song 2.mp3" ] || fail "the interruption did not come while song 2 converted: $(ls out)"

"${recipe[@]}" --resume-failed "${command[@]}" >second.out 2>&1
status=$?
[ "$status" -eq 1 ] || fail "parallel's exit status is $status, not the one file that failed"

for i in 1 2 3 4; do
  song="song $i"
  successes=$(awk -F'\t' -v name="music/$song.wav" 'NR > 1 && $7 == 0 && index($9, name) { n++ } END { print n + 0 }' farm.log)
  [ "$successes" -eq 1 ] || fail "$song converted $successes times"
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "out/$song.mp3") || fail "out/$song.mp3 does not read"
  awk -v d="$duration" -v want=$((3 + i)) 'BEGIN { exit !(d > want - 0.2 && d < want + 0.2) }' \
    || fail "out/$song.mp3 lasts $duration s, not $((3 + i))"
done
leftovers=$(find out "$work/remote" -name '*.quobo-part*' -o -name '*(*' 2>/dev/null)
[ -z "$leftovers" ] || fail "left behind: $leftovers"
[ "$(ls out | wc -l)" -eq 4 ] || fail "out holds $(ls out)"
echo "farm recipe: interrupted and resumed, every song converted once"
