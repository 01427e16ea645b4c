# Sourced (bash) by test.sh, cmake/wine-run and tools/screenshots/*.sh: the
# build tree's own Wine prefix, made once and set up the same way for all.
#   wine_prefix PREFIX
# exports WINEPREFIX=PREFIX, WINEDEBUG (-all unless set) and WINEDLLOVERRIDES
# (no Mono or Gecko prompts unless set), and creates the prefix when it has
# no system.reg yet, under a lock, so tests that start together make it once.
wine_prefix() {
  export WINEPREFIX=$1
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "creating the Wine prefix $WINEPREFIX" >&2
      wineboot -i >/dev/null 2>&1
      # One virtual desktop for every program: Wine draws the frames itself and
      # no window waits for a window manager (plain Xvfb has none).
      wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
      # A program started while the creating server lingers shares it without a
      # running RpcSs (no running-object table for COM): wait for it to end.
      timeout 60 wineserver -w || true
    fi
  ) 9>"$WINEPREFIX.lock"
}
