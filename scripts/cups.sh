# A private CUPS server for the tests: its own configuration, spool and
# state folders under the build tree, listening on a local socket only,
# run as the 'lp' user when started by root.  Sourced.  The tests make
# their own raw queues on it (whose devices are socket peers they run).

ZEPRA_CUPS_DIR="$ZEPRA_BUILD/cupstest"

zepra_cups_as() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u lp -- "$@"
  else
    "$@"
  fi
}

zepra_cups_start() {
  if ! command -v cupsd >/dev/null 2>&1 || [ ! -x /usr/lib/cups/backend/socket ]; then
    echo "CUPS not started: cupsd or its socket backend is missing (packages cups, cups-daemon)" >&2
    return 1
  fi
  local user group
  if [ "$(id -u)" -eq 0 ]; then user=lp; group=lp; else user=$(id -un); group=$(id -gn); fi
  rm -rf "$ZEPRA_CUPS_DIR"
  mkdir -p "$ZEPRA_CUPS_DIR"
  if [ "$(id -u)" -eq 0 ]; then
    chmod o+x "$ZEPRA_ROOT" "$ZEPRA_BUILD" 2>/dev/null || true
    chown "$user:$group" "$ZEPRA_CUPS_DIR"
    if ! runuser -u "$user" -- test -w "$ZEPRA_CUPS_DIR"; then
      ZEPRA_CUPS_DIR=$(mktemp -d /tmp/zepra-cupstest.XXXXXX)
      chown "$user:$group" "$ZEPRA_CUPS_DIR"
    fi
  fi
  # A local socket's path is short.
  if [ ${#ZEPRA_CUPS_DIR} -gt 80 ]; then
    ZEPRA_CUPS_DIR=$(mktemp -d /tmp/zepra-cupstest.XXXXXX)
    [ "$(id -u)" -eq 0 ] && chown "$user:$group" "$ZEPRA_CUPS_DIR"
  fi
  chmod 0755 "$ZEPRA_CUPS_DIR"
  local d="$ZEPRA_CUPS_DIR"
  zepra_cups_as mkdir -p "$d/conf/ppd" "$d/spool/tmp" "$d/cache" "$d/state/certs" "$d/log" "$d/tmp"
  zepra_cups_as sh -c "cat > '$d/conf/cupsd.conf'" <<CONF
LogLevel warn
Listen $d/cups.sock
Browsing Off
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  zepra_cups_as sh -c "cat > '$d/conf/cups-files.conf'" <<CONF
User $user
Group $group
SystemGroup $group
ServerRoot $d/conf
RequestRoot $d/spool
CacheDir $d/cache
StateDir $d/state
TempDir $d/tmp
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
  zepra_cups_as sh -c "echo \$\$ > '$d/cupsd.pid'; exec cupsd -f -c '$d/conf/cupsd.conf' -s '$d/conf/cups-files.conf'" \
    >"$d/cupsd.out" 2>&1 &
  ZEPRA_CUPS_PID=$!
  local i
  for i in $(seq 1 50); do
    if CUPS_SERVER="$d/cups.sock" lpstat -r 2>/dev/null | grep -q "is running"; then
      export CUPS_SERVER="$d/cups.sock" ZEPRA_TEST_CUPS="$d/cups.sock"
      echo "CUPS on $d/cups.sock"
      return 0
    fi
    if ! kill -0 "$ZEPRA_CUPS_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "CUPS not started:" >&2
  cat "$d/cupsd.out" "$d/log/error_log" 2>/dev/null | tail -n 5 >&2
  zepra_cups_stop
  return 1
}

zepra_cups_stop() {
  if [ -n "${ZEPRA_CUPS_PID:-}" ]; then
    # The server itself (under runuser when started by root), then its starter.
    [ -f "$ZEPRA_CUPS_DIR/cupsd.pid" ] && kill "$(cat "$ZEPRA_CUPS_DIR/cupsd.pid")" 2>/dev/null || true
    kill "$ZEPRA_CUPS_PID" 2>/dev/null || true
    wait "$ZEPRA_CUPS_PID" 2>/dev/null || true
    ZEPRA_CUPS_PID=
  fi
  case "$ZEPRA_CUPS_DIR" in /tmp/zepra-cupstest.*) rm -rf "$ZEPRA_CUPS_DIR" ;; esac
}
