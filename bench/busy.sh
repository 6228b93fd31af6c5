#!/usr/bin/env bash
# Runs a command on a busy machine: twice as many busy processes as the machine has cores run
# beside it, half of them spinning, half copying 64 MiB blocks through memory. They end with the
# command, whatever way it ends.
#
#   bench/busy.sh COMMAND [ARGS...]
#   BUSY_PROCESSES=N bench/busy.sh ...   N busy processes instead
#
# For example, the planners' loads opened in the window on a busy machine:
#   build/bench/hostile_reports --write /tmp/hostile
#   bench/busy.sh build/bench/window_latency --size 1920x1080 /tmp/hostile/hostile_5{3,4,6,7,8,9}.xml
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

count="${BUSY_PROCESSES:-$((2 * $(nproc)))}"
pids=()
stop() {
    if ((${#pids[@]})); then kill "${pids[@]}" 2>/dev/null || true; fi
    wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 1' INT TERM

for i in $(seq "$count"); do
    if ((i % 2)); then
        yes >/dev/null &
    else
        dd if=/dev/zero of=/dev/null bs=64M count=1000000000 status=none &
    fi
    pids+=($!)
done
# The load settles before the command starts.
sleep 2
"$@"
