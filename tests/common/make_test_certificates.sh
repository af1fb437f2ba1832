#!/bin/sh
# The test certificates of tls_files.h made on the Linux side, for the Windows build's tests
# under Wine (which cannot start openssl): a CA and a server certificate for 127.0.0.1 in DIR.
set -e
dir=$1
mkdir -p "$dir"
cd "$dir"
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > server.ext
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=sanma-test-CA 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1 2>/dev/null
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile server.ext 2>/dev/null
