#!/usr/bin/env bash
# ./run --plant: two weighing stations of the demo plant on one private
# PostgreSQL server.  The server keeps its data in build/plant-pg (made anew
# at every start, fsync on), the plant is the database "plant" made by
# zepra-db demo, and the stations LINHA1 and LINHA2 each run a host (the
# stations' login, zepra_user) with a scale-sim on 127.0.0.1:4001 / :4002 in
# line mode.  Open the same lot on both, press "&Abrir Pesagem", F6, and the
# side numbers of the two lines interleave; the weighing list shows the
# lot's figures.  The plant panel (zepra-panel, the read-only login
# zepra_leitura) serves 127.0.0.1:8088 (ZEPRA_PANEL_LISTEN).  Closing both
# windows (or Ctrl+C) stops everything.
set -euo pipefail
source "$(dirname "$0")/common.sh"
ZEPRA_PG_DIR="$ZEPRA_BUILD/plant-pg"
source "$ZEPRA_ROOT/scripts/postgres.sh"
export ZEPRA_PG_FSYNC=on

pids=()
parar() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  zepra_pg_stop
}
trap parar EXIT
trap "exit 130" INT TERM
zepra_pg_start
admin="postgres:host=127.0.0.1 port=$ZEPRA_PG_PORT user=zepra dbname=plant"
estacoes="postgres:host=127.0.0.1 port=$ZEPRA_PG_PORT user=zepra_user dbname=plant"
echo "Creating the demo plant in the database \"plant\""
ClientName=LINHA1 "$ZEPRA_BUILD/bin/zepra-db" demo "$admin"
"$ZEPRA_BUILD/bin/zepra-db" station "$admin" LINHA2 4002

logs="$ZEPRA_ROOT/demo/plant"
mkdir -p "$logs"
n=0
for estacao in LINHA1 LINHA2; do
  n=$((n + 1))
  mkdir -p "$logs/$estacao/labels"
  "$ZEPRA_BUILD/bin/scale-sim" --tcp "127.0.0.1:400$n" --line --line-settle 500 --line-stable 1000 --line-empty 400 --seed "$n" --interval 100 >"$logs/$estacao/scale-sim.log" 2>&1 &
  pids+=($!)
done
sleep 0.3
for pid in "${pids[@]}"; do
  kill -0 "$pid" 2>/dev/null || { echo "run: a scale simulator did not start (ports 4001/4002 in use?); see demo/plant/" >&2; exit 4; }
done
echo "The scales (scale-sim, line mode) serve 127.0.0.1:4001 (LINHA1) and 127.0.0.1:4002 (LINHA2)."
# The plant panel, as the panel's read-only login; it prints its address.
"$ZEPRA_BUILD/bin/zepra-panel" "postgres:host=127.0.0.1 port=$ZEPRA_PG_PORT user=zepra_leitura dbname=plant" \
  --listen "${ZEPRA_PANEL_LISTEN:-127.0.0.1:8088}" 2>"$logs/panel.log" &
pids+=($!)
hosts=()
for estacao in LINHA1 LINHA2; do
  ClientName=$estacao ZEPRA_PORTS="LPT1=$logs/$estacao/labels;LPT2=$logs/$estacao/LPT2.prn;LPT3=$logs/$estacao/LPT3.prn" \
    "$ZEPRA_BUILD/bin/zepra-host" --database "$estacoes" "$@" &
  hosts+=($!)
  pids+=($!)
done
for pid in "${hosts[@]}"; do wait "$pid" || true; done
