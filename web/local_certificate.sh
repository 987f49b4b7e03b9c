#!/usr/bin/env bash
# https for a phone on the local network (service workers and the motion
# sensor need a secure origin): a certificate authority made on this machine
# once, which the phone is told to trust (README.md), and a server
# certificate it signs for localhost and the addresses given, made again
# when they change. The keys stay in DIR, readable by this user alone.
#   web/local_certificate.sh DIR [ADDRESS...]
set -euo pipefail
dir=$1
shift
mkdir -p "$dir" && chmod 700 "$dir"
host=$(hostname)
if [ ! -f "$dir/ca.crt" ]; then
  # 825 days: the longest a phone (iOS) accepts.
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=Tavlomir local CA ($host)" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$dir/ca.key" -out "$dir/ca.crt" 2>/dev/null
fi
names="DNS:localhost,DNS:$host,IP:127.0.0.1"
for address in "$@"; do names+=",IP:$address"; done
[ -f "$dir/server.crt" ] && [ "$(cat "$dir/names" 2>/dev/null)" = "$names" ] && exit 0
openssl req -newkey rsa:2048 -nodes -subj "/CN=Tavlomir on $host" \
  -keyout "$dir/server.key" -out "$dir/server.csr" 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
  "$names" >"$dir/server.ext"
openssl x509 -req -days 825 -in "$dir/server.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" -CAcreateserial \
  -extfile "$dir/server.ext" -out "$dir/server.crt" 2>/dev/null
echo "$names" >"$dir/names"
