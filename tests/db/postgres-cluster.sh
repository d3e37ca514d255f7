#!/usr/bin/env bash
# Starts or stops the throw-away PostgreSQL 15 cluster of the database tests.
#   postgres-cluster.sh start POINTER   creates the cluster in a new folder under /tmp, starts it on a free
#                                       port, loads collar-database.sql and writes "FOLDER PORT" to POINTER
#   postgres-cluster.sh stop POINTER    stops the cluster POINTER names and removes its folder
# initdb and postgres refuse to run as root: as root they run as the postgres user.
set -euo pipefail

action=$1
pointer=$2
bin=/usr/lib/postgresql/15/bin
here=$(cd "$(dirname "$0")" && pwd)

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  [ -f "$pointer" ] || return 0
  read -r folder _ < "$pointer"
  if [ -n "$folder" ] && [ -d "$folder" ]; then
    if [ -f "$folder/data/postmaster.pid" ]; then
      (cd "$folder" && as_server_user "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1) || true
    fi
    rm -rf "$folder"
  fi
  rm -f "$pointer"
}

start_cluster() {
  stop_cluster
  folder=$(mktemp -d /tmp/lumeroc-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$folder"
  fi
  chmod 700 "$folder"
  cd "$folder"
  # Written before the start, so that a failed start is still cleaned up.
  echo "$folder 0" > "$pointer"
  as_server_user bash -c "echo superuser-password > '$folder/pwfile'"
  as_server_user "$bin/initdb" -D "$folder/data" -U postgres --pwfile="$folder/pwfile" -E UTF8 \
    --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 --no-sync >/dev/null
  as_server_user bash -c "printf \"listen_addresses='127.0.0.1'\nunix_socket_directories='%s'\nfsync=off\n\" '$folder' >> '$folder/data/postgresql.conf'"
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 40000))
    if as_server_user "$bin/pg_ctl" -D "$folder/data" -o "-p $port" -l "$folder/server.log" -w start >/dev/null; then
      echo "$folder $port" > "$pointer"
      env -u PGDATABASE -u PGUSER -u PGPASSWORD -u PGOPTIONS \
        "$bin/psql" -q -X -h "$folder" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
        -f "$here/collar-database.sql" >/dev/null
      return 0
    fi
  done
  echo "PostgreSQL did not start; see $folder/server.log" >&2
  return 1
}

case "$action" in
  start) start_cluster ;;
  stop) stop_cluster ;;
  *) echo "usage: $0 start|stop POINTER" >&2; exit 2 ;;
esac
