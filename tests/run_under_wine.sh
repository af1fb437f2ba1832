#!/bin/sh
# Runs a program of the Windows build under Wine: the emulator CTest puts in front of every
# test of the windows preset. QtTest writes its log to the Windows debug channel when its
# output is no console, so a test's log goes to a file and is printed from there.
wine=/usr/lib/wine/wine64
exe=$1
shift
case "$(basename "$exe")" in
test_*)
  log=$(mktemp)
  "$wine" "$exe" "$@" -o "Z:$log,txt"
  code=$?
  cat "$log"
  # Each program's closing line, for the count of test functions scripts/windows.sh prints.
  if [ -n "$SANMA_WINE_TOTALS" ]; then
    grep -h '^Totals:' "$log" | sed "s/^/$(basename "$exe") /" >> "$SANMA_WINE_TOTALS"
  fi
  rm -f "$log"
  exit $code
  ;;
*)
  exec "$wine" "$exe" "$@"
  ;;
esac
