#!/usr/bin/env bash
# Runs a command on a busy machine: twice as many busy processes as the machine has cores run
# beside it, half of them spinning, half copying 64 MiB blocks through memory. They end with this
# script, whatever way it ends: the command's exit or failure, Ctrl-C, TERM or HUP (passed on to
# the command, which the script then waits for), and even SIGKILL, which no trap sees: the kernel
# kills each busy process once its parent, this script, is gone (setpriv --pdeathsig). The script
# exits as the command did, or by the signal that stopped it.
#
#   bench/busy.sh COMMAND [ARGS...]
#   BUSY_PROCESSES=N bench/busy.sh ...   N busy processes instead
#
# For example, the planners' loads opened in the window on a busy machine:
#   build/bench/hostile_reports --write /tmp/hostile
#   bench/busy.sh build/bench/window_latency --size 1920x1080 /tmp/hostile/hostile_5{3,4,6,7,8,9}.xml
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
setpriv --help 2>/dev/null | grep -q -- --pdeathsig \
    || { echo "$0: needs setpriv with --pdeathsig (util-linux)" >&2; exit 2; }

count="${BUSY_PROCESSES:-$((2 * $(nproc)))}"
script=$$
helpers=()
settling=
command=
caught=

stop() {
    if ((${#helpers[@]})); then
        kill -KILL "${helpers[@]}" 2>/dev/null || true
        wait "${helpers[@]}" 2>/dev/null || true
    fi
    if [ -n "$settling" ]; then kill "$settling" 2>/dev/null || true; fi
    if [ -n "$command" ]; then
        kill -s "${caught:-TERM}" "$command" 2>/dev/null || true
        wait "$command" 2>/dev/null || true
    fi
    # Ends by the signal it caught, so that whoever started it (a shell loop) sees that too.
    if [ -n "$caught" ]; then
        trap - "$caught" EXIT
        kill -s "$caught" "$script"
    fi
}
trap stop EXIT
for signal in INT TERM HUP; do
    # shellcheck disable=SC2064 # each trap names its own signal, expanded now
    trap "caught=$signal; exit" "$signal"
done

# The kernel sends SIGKILL once the parent is gone; a process whose parent went before it asked
# for that (its parent is no longer this script) ends at once instead.
busy() {
    setpriv --pdeathsig KILL -- bash -c '[ "$PPID" = "$1" ] && shift && exec "$@"' busy "$script" "$@" &
    helpers+=($!)
}

for i in $(seq "$count"); do
    if ((i % 2)); then
        busy yes >/dev/null
    else
        busy dd if=/dev/zero of=/dev/null bs=64M count=1000000000 status=none
    fi
done
# The load settles before the command starts. The script waits for both in the background, so
# that a signal's trap runs at once rather than after them.
sleep 2 &
settling=$!
wait "$settling"
settling=
# Started in the background, the command would ignore Ctrl-C: it gets back the default. Like the
# busy processes, it is stopped (TERM) should the script be killed.
(
    trap - INT QUIT
    exec setpriv --pdeathsig TERM -- "$@"
) <&0 &
command=$!
status=0
wait "$command" || status=$?
command=
exit "$status"
