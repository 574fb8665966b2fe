# A private PostgreSQL server for the tests: its own data folder under the
# build tree, run by a non-root user, on a free loopback port.  Sourced.
# Tests run it without fsync; benchmarks set ZEPRA_PG_FSYNC=on.  The
# superuser is "zepra", trusted on the loopback; `zepra-db create` makes the
# plant's databases and roles on it.  ./run --plant sets ZEPRA_PG_DIR to a
# folder of its own.

ZEPRA_PG_DIR="${ZEPRA_PG_DIR:-$ZEPRA_BUILD/pgtest}"

zepra_pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
  echo "$dir"
}

zepra_pg_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

zepra_pg_as() {
  # Runs a server command as the owner of the data folder.
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$ZEPRA_PG_USER" -- "$@"
  else
    "$@"
  fi
}

zepra_pg_start() {
  local bin
  bin=$(zepra_pg_bin)
  if [ "$(id -u)" -eq 0 ]; then
    ZEPRA_PG_USER=postgres
    id -u "$ZEPRA_PG_USER" >/dev/null 2>&1 || useradd --system --no-create-home "$ZEPRA_PG_USER"
  else
    ZEPRA_PG_USER=$(id -un)
  fi
  rm -rf "$ZEPRA_PG_DIR"
  mkdir -p "$ZEPRA_PG_DIR"
  if [ "$(id -u)" -eq 0 ]; then
    # The server user must reach its folder through the build tree; where a
    # parent folder keeps it out, the server lives in a private temporary
    # folder instead.
    chmod o+x "$ZEPRA_ROOT" "$ZEPRA_BUILD" 2>/dev/null || true
    chown "$ZEPRA_PG_USER" "$ZEPRA_PG_DIR"
    if ! runuser -u "$ZEPRA_PG_USER" -- test -w "$ZEPRA_PG_DIR"; then
      ZEPRA_PG_DIR=$(mktemp -d /tmp/zepra-pgtest.XXXXXX)
      chown "$ZEPRA_PG_USER" "$ZEPRA_PG_DIR"
    fi
  fi
  zepra_pg_as "$bin/initdb" -D "$ZEPRA_PG_DIR/data" -U zepra --auth=trust -E UTF8 --locale=C.UTF-8 >"$ZEPRA_PG_DIR/initdb.log" 2>&1 \
    || { cat "$ZEPRA_PG_DIR/initdb.log" >&2; return 1; }
  ZEPRA_PG_PORT=$(zepra_pg_free_port)
  zepra_pg_as "$bin/pg_ctl" -D "$ZEPRA_PG_DIR/data" -l "$ZEPRA_PG_DIR/server.log" -w -t 60 \
    -o "-p $ZEPRA_PG_PORT -k $ZEPRA_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=${ZEPRA_PG_FSYNC:-off} -c max_connections=200" start >/dev/null \
    || { cat "$ZEPRA_PG_DIR/server.log" >&2; return 1; }
  echo "PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$ZEPRA_PG_PORT"
  export ZEPRA_PG_PORT
}

zepra_pg_stop() {
  local bin
  bin=$(zepra_pg_bin) || return 0
  [ -d "$ZEPRA_PG_DIR/data" ] && zepra_pg_as "$bin/pg_ctl" -D "$ZEPRA_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  case "$ZEPRA_PG_DIR" in /tmp/zepra-pgtest.*) rm -rf "$ZEPRA_PG_DIR" ;; esac
}
