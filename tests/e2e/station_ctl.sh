#!/usr/bin/env bash
# station_lib.sh from another process: station_ctl.sh KELP DIR COMMAND [SERVER]
#   start N | run I | stop I | kill I | pause I | resume I | restart I | url I | urls | token |
#   cleanup
# The servers' state is kept in DIR; `cleanup` stops them all (DIR stays). With STATION_OWNER
# set to a process id, the servers started are killed when that process ends.
set -u
STATION_DIR=$2
mkdir -p "$STATION_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/station_lib.sh"
station_init "$1"
command=$3
shift 3
case $command in
start | run | stop | kill | pause | resume | restart | url | urls | token | cleanup | wait_ready)
    "station_$command" "$@" ;;
*) echo "station_ctl: unknown command $command" >&2; exit 2 ;;
esac
