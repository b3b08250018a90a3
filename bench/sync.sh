#!/usr/bin/env bash
# bench/sync.sh ROOT BIN WORK BOOK EXPORT RESULTS: the sync rows of bench/run. A local Radicale
# with a user and password; `quorvane sync` sends the whole BOOK up into an empty address book
# and takes the same cards down into a new book, and syncs again with nothing changed;
# vdirsyncer sends a folder of the same cards (EXPORT split one card a file) into another
# address book of the same server, takes the cards quorvane sent into an empty folder, and
# syncs that again, in the same run. Every figure is a whole
# process timed from outside; the first syncs include the finding of the address book
# (vdirsyncer's discover).
set -euo pipefail
root="$1" bin="$2" work="$3" book="$4" export="$5" results="$6" # bin: where quorvane is
repeat="${ZUK_BENCH_SYNC_REPEAT:-3}"
put() { echo "$*" >>"$results"; }
# seconds of one command, wall clock; what it says on stderr goes to $dir/stderr.log
secs() { python3 -c 'import subprocess,sys,time; log=open(sys.argv[1],"ab"); log.write(("== %s\n" % " ".join(sys.argv[2:])).encode()); log.flush(); t=time.perf_counter(); r=subprocess.run(sys.argv[2:],stdout=subprocess.DEVNULL,stderr=log); print("%.4f"%(time.perf_counter()-t) if r.returncode==0 else "fail")' "$dir/stderr.log" "$@"; }
median() { python3 -c 'import sys,statistics; v=[float(x) for x in sys.argv[1:] if x!="fail"]; print("%.4f"%statistics.median(v) if v else "fail")' "$@"; }

dir="$work/sync"
rm -rf "$dir" && mkdir -p "$dir"
# the server's cards in memory when there is room: the disk does not set the pace of either
data="$dir/radicale"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  data="$(mktemp -d /dev/shm/zuk-bench-radicale.XXXXXX)"
fi
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
printf 'bench:bench-pass\n' >"$dir/users"
cat >"$dir/radicale.conf" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $dir/users
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
type = radicale_uidindex
filesystem_folder = $data
[logging]
level = ${ZUK_BENCH_RADICALE_LOG:-warning}
EOF
PYTHONPATH="$root/bench" /usr/bin/radicale --config "$dir/radicale.conf" >"$dir/radicale.log" 2>&1 &
server=$!
cleanup() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; case "$data" in /dev/shm/*) rm -rf "$data" ;; esac; }
trap cleanup EXIT

# the cards an address book of the server holds, counted in its folder (a listing of 115,534
# cards takes the server minutes)
cards_in() { find "$data/collection-root/bench/$1" -maxdepth 1 -type f -name '*.vcf' | wc -l; }
# HTTP to the server, as another client: dav METHOD PATH [BODY] prints the status
dav() {
  python3 - "$port" "$@" <<'PY'
import base64, http.client, sys
port, method, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
body = sys.argv[4] if len(sys.argv) > 4 else None
c = http.client.HTTPConnection("127.0.0.1", port, timeout=3600)
h = {"Authorization": "Basic " + base64.b64encode(b"bench:bench-pass").decode(),
     "Content-Type": "application/xml; charset=utf-8"}
c.request(method, path, body, h)
r = c.getresponse(); r.read(); print(r.status)
PY
}
for _ in $(seq 100); do
  python3 -c 'import socket,sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$port" 2>/dev/null && break
  sleep 0.1
done
mkcol='<?xml version="1.0"?><D:mkcol xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/></D:resourcetype></D:prop></D:set></D:mkcol>'
for name in ours theirs; do
  [ "$(dav MKCOL "/bench/$name/" "$mkcol")" = 201 ] || { echo "sync bench: no address book made" >&2; exit 1; }
done
url="http://127.0.0.1:$port/bench"

# vdirsyncer's folder: the same cards, one a file
python3 - "$export" "$dir/vdir-up" <<'PY'
import hashlib, os, re, sys
os.makedirs(sys.argv[2], exist_ok=True)
text = open(sys.argv[1], encoding="utf-8", newline="").read()
for card in re.findall(r"BEGIN:VCARD\r?\n.*?END:VCARD\r?\n", text, re.S):
    uid = re.search(r"^UID:(.*?)\r?$", card, re.M).group(1)
    with open(os.path.join(sys.argv[2], hashlib.sha1(uid.encode()).hexdigest() + ".vcf"), "w",
              encoding="utf-8", newline="") as f:
        f.write(card)
PY
put "sync_cards $(ls "$dir/vdir-up" | wc -l)"
vdir_config() {
  cat <<EOF
[general]
status_path = "$dir/vdirsyncer-status/"
[pair up]
a = "folder_up"
b = "theirs"
collections = null
[pair down]
a = "ours"
b = "folder_down"
collections = null
[storage folder_up]
type = "filesystem"
path = "$dir/vdir-up/"
fileext = ".vcf"
[storage folder_down]
type = "filesystem"
path = "$dir/vdir-down/"
fileext = ".vcf"
[storage theirs]
type = "carddav"
url = "$url/theirs/"
username = "bench"
password = "bench-pass"
[storage ours]
type = "carddav"
url = "$url/ours/"
username = "bench"
password = "bench-pass"
EOF
}
vdir_config >"$dir/vdirsyncer.conf"
# vdirsyncer as installed, but its HTTP library's cap of 5 minutes a request lifted: the
# server works out a listing of every card for longer than that, and vdirsyncer has no
# setting of its own for it (it gave up with "Unknown error")
cat >"$dir/vdirsyncer" <<'EOF'
#!/usr/bin/python3
import sys
import aiohttp.client
aiohttp.client.DEFAULT_TIMEOUT = aiohttp.client.ClientTimeout(total=None, sock_read=3600)
from vdirsyncer.cli import main
sys.argv[0] = "vdirsyncer"
sys.exit(main())
EOF
chmod +x "$dir/vdirsyncer"
export PATH="$dir:$PATH"
mkdir -p "$dir/vdir-down"
export QUORVANE_SETTINGS="$dir/settings.ini" DBUS_SESSION_BUS_ADDRESS=
ours() { # book [more arguments]
  local b="$1"
  shift
  echo bench-pass | "$bin/quorvane" sync --server "$url/ours/" --user bench --password-stdin "$@" "$b"
}
export -f ours
export bin url

echo "== sync up: the whole book into an empty address book" >&2
rm -rf "$dir/book-up" && cp -r "$book" "$dir/book-up"
put "sync_up_s $(secs bash -c 'ours "$0"' "$dir/book-up")"
put "sync_up_server_cards $(cards_in ours)"
put "vdirsyncer_up_s $(secs bash -c 'vdirsyncer -c "$0" discover up && vdirsyncer -c "$0" sync up' "$dir/vdirsyncer.conf")"
put "vdirsyncer_up_server_cards $(cards_in theirs)"

echo "== sync down: the same cards into a new book" >&2
rm -rf "$dir/book-down" && "$bin/quorvane" --new-book "$dir/book-down" >/dev/null
put "sync_down_s $(secs bash -c 'ours "$0"' "$dir/book-down")"
put "sync_down_records $(sqlite3 "$dir/book-down/ZUK.mdb" 'SELECT (SELECT count(*) FROM Person) + (SELECT count(*) FROM Business) + (SELECT count(*) FROM Dependent)')"
put "vdirsyncer_down_s $(secs bash -c 'vdirsyncer -c "$0" discover down && vdirsyncer -c "$0" sync down' "$dir/vdirsyncer.conf")"
put "vdirsyncer_down_files $(ls "$dir/vdir-down" | wc -l)"

echo "== the next sync of the book that went up: it reads every card's ETag once" >&2
put "sync_up_next_s $(secs "$bin/quorvane" sync "$dir/book-up")"

echo "== sync again with nothing changed, $repeat runs each" >&2
runs=(); vruns=()
for _ in $(seq "$repeat"); do
  runs+=("$(secs "$bin/quorvane" sync "$dir/book-up")")
  vruns+=("$(secs vdirsyncer -c "$dir/vdirsyncer.conf" sync down)")
done
put "sync_again_s $(median "${runs[@]}")"
put "vdirsyncer_again_s $(median "${vruns[@]}")"
"$bin/quorvane" sync "$dir/book-up" >"$dir/again.out" 2>&1 || true
put "sync_again_uploaded $(awk -F': ' '/^Uploaded/ {gsub(",", "", $2); print $2}' "$dir/again.out")"
# the one request an unchanged sync asks, alone: the token of the address book
propfind='<?xml version="1.0"?><D:propfind xmlns:D="DAV:"><D:prop><D:sync-token/></D:prop></D:propfind>'
asked() { # URL [curl options]: seconds of that PROPFIND
  local u="$1"
  shift
  curl -s -o /dev/null -w '%{time_total}\n' "$@" -X PROPFIND -H 'Depth: 0' \
    -H 'Content-Type: application/xml' --data-binary "$propfind" "$u"
}
runs=()
for _ in $(seq "$repeat"); do runs+=("$(asked "$url/ours/" -u bench:bench-pass)"); done
put "radicale_token_s $(median "${runs[@]}")"
cleanup
trap - EXIT

if command -v xandikos >/dev/null; then
  echo "== the same cards in a local Xandikos: the token alone, and an unchanged sync" >&2
  # its address books made from folders of cards in one commit each (a PUT each is a commit
  # each): every card, for the token; $xcards of them for a sync, as its multiget takes
  # seconds for each 250 cards of a large address book
  xcards="${ZUK_BENCH_SYNC_XANDIKOS_CARDS:-2000}"
  xdata="$dir/xandikos"
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    xdata="$(mktemp -d /dev/shm/zuk-bench-xandikos.XXXXXX)"
  fi
  server=""
  cleanup() { [ -z "$server" ] || kill "$server" 2>/dev/null || true; wait 2>/dev/null || true; case "$xdata" in /dev/shm/*) rm -rf "$xdata" ;; esac; }
  trap cleanup EXIT
  xport="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  xbook() { # NAME CARDS
    local b="$xdata/user/contacts/$1"
    mkdir -p "$b"
    git -C "$b" init -q
    printf '[DEFAULT]\ntype = addressbook\n' >"$b/.xandikos"
    find "$dir/vdir-up" -name '*.vcf' | sort | awk -v n="$2" 'NR <= n' | xargs cp -t "$b"
    git -C "$b" add -A .
    git -C "$b" -c user.name=bench -c user.email=bench@localhost commit -qm cards
  }
  xbook all "$(ls "$dir/vdir-up" | wc -l)"
  xbook some "$xcards"
  xandikos -d "$xdata" --autocreate -l 127.0.0.1 -p "$xport" >"$dir/xandikos.log" 2>&1 &
  server=$!
  xurl="http://127.0.0.1:$xport/user/contacts"
  for _ in $(seq 300); do
    curl -s -o /dev/null "$xurl/all/" && break
    sleep 0.2
  done
  asked "$xurl/all/" >/dev/null # the first request reads the new commit
  runs=()
  for _ in $(seq "$repeat"); do runs+=("$(asked "$xurl/all/")"); done
  put "xandikos_token_s $(median "${runs[@]}")"
  rm -rf "$dir/book-xandikos" && "$bin/quorvane" --new-book "$dir/book-xandikos" >/dev/null
  put "xandikos_sync_down_${xcards}_s $(secs "$bin/quorvane" sync --server "$xurl/some/" "$dir/book-xandikos")"
  runs=(); xruns=()
  for _ in $(seq "$repeat"); do
    runs+=("$(secs "$bin/quorvane" sync "$dir/book-xandikos")")
    xruns+=("$(asked "$xurl/some/")")
  done
  put "xandikos_sync_again_${xcards}_s $(median "${runs[@]}")"
  put "xandikos_token_${xcards}_s $(median "${xruns[@]}")"
fi
