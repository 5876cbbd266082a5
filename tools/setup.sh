#!/usr/bin/env bash
# Prepares a Debian 12 machine for the cross build: packages, Debian source lists, and the
# cross-built dependencies (Crypto++, GoogleTest, Google Benchmark, expat) in a cache outside
# the tree; Crypto++ also for 32-bit Windows, for the 32-bit package's programs.
# Idempotent: a second run installs and builds nothing.
set -euo pipefail

CACHE_DIR="${KRV_DEPS_CACHE:-$HOME/.cache/krvhitlume-deps}"
TRIPLE=x86_64-w64-mingw32
TRIPLE32=i686-w64-mingw32
JOBS="$(nproc)"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TOOLCHAIN="$HERE/../cmake/toolchain-mingw64.cmake"

PACKAGES=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 xvfb xauth
  googletest wixl msitools
  python3 python3-jsonschema openssl poppler-utils unzip zip
  cmake ninja-build make dpkg-dev ca-certificates
  clang libclang-rt-dev
)

log() { echo "setup: $*" >&2; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

enable_source_lists() {
  local src=/etc/apt/sources.list.d/debian.sources dst=/etc/apt/sources.list.d/debian-src.sources
  if [ -f "$src" ] && [ ! -f "$dst" ]; then
    log "enabling Debian source lists"
    sed 's/^Types: deb$/Types: deb-src/' "$src" | as_root tee "$dst" >/dev/null
    APT_UPDATED=0
  fi
}

APT_UPDATED=0
apt_update_once() {
  if [ "$APT_UPDATED" = 0 ]; then
    as_root apt-get update -q >/dev/null
    APT_UPDATED=1
  fi
}

install_packages() {
  local missing
  missing="$(missing_packages)"
  if [ -n "$missing" ]; then
    log "installing: $(echo $missing)"
    apt_update_once
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null
  fi
}

source_version() {  # newest version of a Debian source package
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

fetch_source() {  # $1 source package, $2 version, $3 work dir -> prints the unpacked folder
  local pkg="$1" version="$2" work="$3"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source -q "$pkg=$version" >/dev/null 2>&1) || {
    apt_update_once
    (cd "$work" && apt-get source -q "$pkg=$version" >/dev/null)
  }
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# The objects of Crypto++ that its hash functions (MD5 and the SHA family, all the programs
# use) pull into a link, their library start-up included. Both builds compile only these; a
# program that uses more of Crypto++ fails to link until they are listed.
CRYPTOPP_HASH_OBJECTS=(
  algparam allocate asn basecode cpu cryptlib dll ec2n ecp filters fips140 gf2n gf2n_simd
  gfpcrypt hex hmac hrtimer integer iterhash md5 misc modes mqueue nbtheory oaep osrng pubkey
  queue randpool rdtables rijndael rijndael_simd rng sha sha_simd sse_simd
)

# $1 the compiler's target, $2 the cache folder's name prefix, $3 the make target(s).
build_cryptopp_for() {
  local triple="$1" name="$2" version prefix work srcdir; shift 2
  version="$(source_version libcrypto++)"
  [ -n "$version" ] || { apt_update_once; version="$(source_version libcrypto++)"; }
  prefix="$CACHE_DIR/$name-$version"
  [ -f "$prefix/.done" ] && { echo "$prefix"; return; }
  log "cross-building Crypto++ $version for $triple (a few minutes)"
  work="$CACHE_DIR/work/$name"
  srcdir="$(fetch_source libcrypto++ "$version" "$work")"
  make -C "$srcdir" -f GNUmakefile-cross -j"$JOBS" "$@" \
    CXX="$triple-g++-posix" AR="$triple-ar" RANLIB="$triple-ranlib" \
    CXXFLAGS="-DNDEBUG -O2 -pipe" >"$work/build.log" 2>&1 \
    || { tail -n 30 "$work/build.log" >&2; exit 1; }
  [ -f "$srcdir/libcryptopp.a" ] || (cd "$srcdir" && "$triple-ar" rcs libcryptopp.a "$@")
  rm -rf "$prefix" && mkdir -p "$prefix/include/cryptopp" "$prefix/lib"
  cp "$srcdir"/*.h "$prefix/include/cryptopp/"
  cp "$srcdir/libcryptopp.a" "$prefix/lib/"
  touch "$prefix/.done"
  rm -rf "$work"
  echo "$prefix"
}

build_cryptopp() { build_cryptopp_for "$TRIPLE" cryptopp "${CRYPTOPP_HASH_OBJECTS[@]/%/.o}"; }
build_cryptopp32() { build_cryptopp_for "$TRIPLE32" cryptopp-i686 "${CRYPTOPP_HASH_OBJECTS[@]/%/.o}"; }

cmake_cross_install() {  # $1 source dir, $2 prefix, rest: cmake options
  local srcdir="$1" prefix="$2"; shift 2
  local build="$CACHE_DIR/work/build-$(basename "$prefix")"
  rm -rf "$build"
  cmake -S "$srcdir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 \
    && cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 \
    && cmake --install "$build" >>"$build.log" 2>&1 \
    || { tail -n 30 "$build.log" >&2; exit 1; }
  rm -rf "$build" "$build.log"
}

build_googletest() {
  local version prefix
  version="$(dpkg-query -W -f='${Version}' googletest)"
  prefix="$CACHE_DIR/googletest-$version"
  [ -f "$prefix/.done" ] && { echo "$prefix"; return; }
  log "cross-building GoogleTest $version"
  cmake_cross_install /usr/src/googletest "$prefix" -Dgtest_disable_pthreads=OFF
  touch "$prefix/.done"
  echo "$prefix"
}

build_benchmark() {
  local version prefix work srcdir
  version="$(source_version benchmark)"
  [ -n "$version" ] || { apt_update_once; version="$(source_version benchmark)"; }
  prefix="$CACHE_DIR/benchmark-$version"
  [ -f "$prefix/.done" ] && { echo "$prefix"; return; }
  log "cross-building Google Benchmark $version"
  work="$CACHE_DIR/work/benchmark"
  srcdir="$(fetch_source benchmark "$version" "$work")"
  cmake_cross_install "$srcdir" "$prefix" -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF \
    -DGIT_VERSION=0.0.0 -DHAVE_STD_REGEX=ON -DHAVE_STEADY_CLOCK=ON
  rm -rf "$work"
  touch "$prefix/.done"
  echo "$prefix"
}

source_versions() {  # every listed version of a Debian source package, newest first
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V -r -u
}

# expat: a benchmark-only dependency (the XML reader is compared with it); a static library.
build_expat() {
  local versions version prefix work srcdir=""
  versions="$(source_versions expat)"
  [ -n "$versions" ] || { apt_update_once; versions="$(source_versions expat)"; }
  for version in $versions; do
    [ -f "$CACHE_DIR/expat-$version/.done" ] && { echo "$CACHE_DIR/expat-$version"; return; }
  done
  work="$CACHE_DIR/work/expat"
  # A listed version whose files the archive no longer serves is skipped for the next one.
  for version in $versions; do
    rm -rf "$work" && mkdir -p "$work"
    if (cd "$work" && apt-get source -q "expat=$version" >/dev/null 2>&1); then
      srcdir="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
      break
    fi
  done
  [ -n "$srcdir" ] || { log "expat sources not found"; exit 1; }
  log "cross-building expat $version (benchmarks only)"
  prefix="$CACHE_DIR/expat-$version"
  cmake_cross_install "$srcdir/expat" "$prefix" -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF
  rm -rf "$work"
  touch "$prefix/.done"
  echo "$prefix"
}

main() {
  install_packages
  enable_source_lists
  mkdir -p "$CACHE_DIR"
  local cryptopp cryptopp32 gtest bench expat
  cryptopp="$(build_cryptopp)"
  cryptopp32="$(build_cryptopp32)"
  gtest="$(build_googletest)"
  bench="$(build_benchmark)"
  # Only a benchmark needs expat: without it the build goes on and the comparison is skipped.
  expat="$(build_expat)" || { log "expat not built: its benchmark is skipped"; expat=""; }
  # The CMake cache settings that point the build at the dependencies.
  cat >"$CACHE_DIR/deps.cmake" <<CMAKE
set(KRV_CRYPTOPP_DIR "$cryptopp" CACHE PATH "Cross-built Crypto++")
set(KRV_CRYPTOPP_X86_DIR "$cryptopp32" CACHE PATH "Crypto++'s hash functions cross-built for 32-bit Windows")
set(CMAKE_PREFIX_PATH "$gtest;$bench" CACHE STRING "Cross-built GoogleTest and Google Benchmark")
set(KRV_EXPAT_DIR "$expat" CACHE PATH "Cross-built expat, for a benchmark only (empty: none)" FORCE)
CMAKE
  echo "$CACHE_DIR/deps.cmake"
}

main "$@"
