# Shared by ./run and ./test: installs what is missing and builds.
# Sourced, not run.

ZEPRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# ZEPRA_BUILD may name another build folder (one per developer working in
# parallel); ZEPRA_BUILD_TARGETS may restrict the build to some targets.
ZEPRA_BUILD="${ZEPRA_BUILD:-$ZEPRA_ROOT/build}"
# What ./run starts: the host and the module it loads, the database tool,
# the plant panel and the scale simulator (./test builds everything).
ZEPRA_RUN_TARGETS="pesagemabate zepra-host zepra-db zepra-panel scale-sim"

# Debian packages the build, the module and the tests need.
ZEPRA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-serialport-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql postgresql-contrib libpq-dev openssl sqlite3 libsqlite3-dev
  libcups2-dev cups poppler-utils
  xvfb xauth
  nodejs chromium
)

zepra_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

zepra_install_packages() {
  local missing=()
  for pkg in "${ZEPRA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    zepra_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    zepra_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  zepra_install_web
}

# The plant panel's page: its chart library and its browser test's driver,
# from the npm lockfile (npm comes with the machine's Node.js), installed
# again when the lockfile changes.
zepra_install_web() {
  local web="$ZEPRA_ROOT/erp/panel/web"
  if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "Installing the panel's npm packages (npm ci)"
    (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
  fi
}

zepra_build() {
  local generator=()
  [ -f "$ZEPRA_BUILD/CMakeCache.txt" ] || generator=(-G Ninja)
  # A compiler cache, when the machine has one, serves every checkout.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ZEPRA_ROOT")}" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$ZEPRA_ROOT" -B "$ZEPRA_BUILD" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local targets=()
  for t in ${ZEPRA_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$ZEPRA_BUILD" -j "$(nproc)" "${targets[@]}"
}
