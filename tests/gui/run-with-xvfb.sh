#!/usr/bin/env bash
# Runs a command inside a private Xvfb server on a free display, then stops the server.
# When Xvfb cannot be started at all the command still runs, with ONDREL3_XVFB_UNAVAILABLE=1 and
# no DISPLAY, so that window tests can report themselves as skipped rather than passed.
set -u

xvfb=$(command -v Xvfb || true)
if [ -z "$xvfb" ]; then
  echo "run-with-xvfb: Xvfb is not installed" >&2
  ONDREL3_XVFB_UNAVAILABLE=1 DISPLAY= exec "$@"
fi

for attempt in $(seq 1 20); do
  display=$(( (RANDOM % 400) + 100 ))
  [ -e "/tmp/.X${display}-lock" ] && continue
  [ -e "/tmp/.X11-unix/X${display}" ] && continue
  "$xvfb" ":${display}" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  server=$!
  for wait in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [ -e "/tmp/.X11-unix/X${display}" ] && kill -0 "$server" 2>/dev/null; then
    DISPLAY=":${display}" "$@"
    status=$?
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    exit $status
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
done

echo "run-with-xvfb: could not start Xvfb" >&2
ONDREL3_XVFB_UNAVAILABLE=1 DISPLAY= exec "$@"
