#!/usr/bin/env bash
# The peer column of the statistics: the same statements bench_stats runs
# (from the summary and from the lines), timed by the plain SQLite of the
# machine (the sqlite3 tool) on an unencrypted copy of the synthetic shop,
# beside a plain scan of every bill line.
#   bench/peer_stats.sh [lines]     (after bench_stats has made the shop)
set -euo pipefail
cd "$(dirname "$0")/.."
lines="${1:-1000000}"
shop="${TMPDIR:-/tmp}/tarlo-bench-shop-v2-$lines/DataBase/Tarlo.mdb"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
key="$(grep -s '^Password=' build/bin/Config.ini | cut -d= -f2 || true)"
key="${key:-738RW961}"
sqlcipher "$shop" >/dev/null <<SQL
PRAGMA key='$key';
PRAGMA cipher_page_size=4096;
ATTACH DATABASE '$work/plain.db' AS plain KEY '';
SELECT sqlcipher_export('plain');
DETACH DATABASE plain;
SQL
TARLO_PEER_SQL="$work/peer.sql" QT_QPA_PLATFORM=offscreen build/bench/bench_stats "$lines" "没有这个" >/dev/null 2>&1 || true
{
  echo ".timer on"
  echo "PRAGMA cache_size=-262144;"
  for run in 1 2 3; do
    echo ".print baseline (a scan of every bill line)"
    echo ".once /dev/null"
    echo "SELECT goodsCode, colorCode, sizeCode, SUM(q) FROM (SELECT goodsCode, colorCode, sizeCode, number * sign AS q FROM tBillDetail UNION ALL SELECT goodsCode, colorCode, sizeCode, number * sign FROM tRetailDetail) GROUP BY goodsCode, colorCode, sizeCode;"
    cat "$work/peer.sql"
  done
} >"$work/run.sql"
echo "sqlite3 $(sqlite3 --version | cut -d' ' -f1), $lines lines (three runs each):"
sqlite3 "$work/plain.db" <"$work/run.sql" | awk '/^Run Time/ { printf "%8.0f ms  %s\n", $4 * 1000, name; next } { name = $0 }'
