#!/usr/bin/env bash
# Runs one command with a private PostgreSQL test server (and a private CUPS
# server), for working on a
# part of the tree:  ZEPRA_BUILD=$PWD/build-x scripts/with-postgres.sh build-x/tests/x_tests
# The build folder must hold bin/zepra-db.  The server stops when the command ends.
# Benchmarks: ZEPRA_PG_FSYNC=on scripts/with-postgres.sh build/bin/bench_station
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$ZEPRA_ROOT/scripts/postgres.sh"
source "$ZEPRA_ROOT/scripts/cups.sh"
zepra_pg_start >/dev/null
trap 'zepra_cups_stop; zepra_pg_stop' EXIT
zepra_cups_start >/dev/null || true
export ZEPRA_TEST_PG="host=127.0.0.1 port=$ZEPRA_PG_PORT user=zepra"
"$ZEPRA_BUILD/bin/zepra-db" create "postgres:$ZEPRA_TEST_PG dbname=zepra_template"
# The devices' settings folder of every test stays in the build tree, out
# of the user's configuration folder.
export XDG_CONFIG_HOME="$ZEPRA_BUILD/tests/config"
"$@"
