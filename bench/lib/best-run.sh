# Sourced by the bench scripts that time a whole process: best_of RUNS MAX_STATUS OUT ERR
# COMMAND... runs COMMAND RUNS times (stdout to OUT, stderr to ERR) and sets best_wall and best_cpu
# to the fastest run's wall and CPU seconds, to the millisecond (GNU time cuts its wall time to
# hundredths), and peak_mib to the peak memory of one more run under GNU time. A run that exits
# above MAX_STATUS ends it with that status. The machine is shared: a single run measures its
# neighbours as much as the command.
best_of() {
  local runs=$1 max_status=$2 out=$3 err=$4
  shift 4
  local timing status wall user sys TIMEFORMAT="%3R %3U %3S"
  best_wall="" best_cpu=""
  for _ in $(seq 1 "$runs"); do
    status=0
    timing=$({ time "$@" >"$out" 2>"$err"; } 2>&1) || status=$?
    [ "$status" -le "$max_status" ] || return "$status"
    read -r wall user sys <<<"$timing"
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
      best_wall=$wall
      best_cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    fi
  done
  local memory
  memory=$(mktemp)
  status=0
  /usr/bin/time -f '%M' -o "$memory" "$@" >"$out" 2>"$err" || status=$?
  peak_mib=$(($(tail -1 "$memory") / 1024))
  rm -f "$memory"
  [ "$status" -le "$max_status" ] || return "$status"
}
