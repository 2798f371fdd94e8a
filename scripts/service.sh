# Sourced by the scripts that need a running ovenda-service.
# start_service BUILD_DIR PORT [DATA_DIR]: starts it (PORT 0 takes a free port), sets
# SERVICE_URL (scheme, host and port) and SERVICE_PID; its log goes to SERVICE_LOG.
# stop_service ends it.
start_service() {
  local build="$1" port="$2" line
  local data_args=()
  [ -n "${3:-}" ] && data_args=(--data "$3")
  SERVICE_LOG="$(mktemp -t ovenda-service-log.XXXXXX)"
  coproc SERVICE { exec "$build/bin/ovenda-service" --port "$port" "${data_args[@]}" 2>>"$SERVICE_LOG"; }
  SERVICE_PID=$SERVICE_PID
  if ! read -r -t 30 line <&"${SERVICE[0]}"; then
    echo "ovenda-service did not start; its log: $SERVICE_LOG" >&2
    return 1
  fi
  # Whatever it prints later goes to the log, so a full pipe can never hold it up.
  # (a copy of the descriptor: bash keeps a coprocess's own ones from background jobs)
  local drain
  exec {drain}<&"${SERVICE[0]}"
  cat <&"$drain" >>"$SERVICE_LOG" &
  exec {drain}<&-
  # "ovenda-service: serving http://127.0.0.1:PORT/index.php/Zubeka"
  SERVICE_URL="${line#*serving }"
  SERVICE_URL="${SERVICE_URL%/index.php/Zubeka}"
}

stop_service() {
  if [ -n "${SERVICE_PID:-}" ]; then
    kill "$SERVICE_PID" 2>/dev/null || true
    wait "$SERVICE_PID" 2>/dev/null || true
  fi
  return 0
}
