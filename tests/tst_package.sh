#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 KAMIRO Project
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build's install rules and checks it as Debian's tools do:
# its files against those of `cmake --install`, its control fields, lintian (no error, no
# warning), the metainfo with appstreamcli; then unpacks it into a scratch root and checks that
# tree and its program as tst_install.sh checks an installed one.
#   tst_package.sh BUILD_DIR DESKTOP_ID VERSION MAINTAINER HOMEPAGE
set -euo pipefail
build=$1
id=$2
version=$3
maintainer=$4
homepage=$5
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/tests/installed.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/out/kamiro_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb")"

# The package holds exactly what `cmake --install` puts under a prefix, under /usr, owned by
# root, with folders and the program that only root may change.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . ! -type d | sed 's|^\.|/usr|' | sort) >"$work/installed"
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "the package's files differ from the installed ones"
dpkg-deb -c "$deb" | awk '
  $2 != "root/root" { print "not owned by root: " $6; bad = 1 }
  $6 !~ /^\.\/usr\// { print "outside /usr: " $6; bad = 1 }
  /^d/ && $1 != "drwxr-xr-x" { print "folder " $6 " is " $1; bad = 1 }
  /^-/ && $1 != "-rw-r--r--" && $6 != "./usr/lib/kamiro/kamiro" { print $6 " is " $1; bad = 1 }
  END { exit bad }' || fail "ownership or modes in the package"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kamiro ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = net ] || fail "Section is $(field Section)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is $(field Maintainer)"
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage is $(field Homepage)"
grep -q 'chat program for a local network' <<<"$(field Description)" || fail "no English description"
grep -q 'チャットプログラム' <<<"$(field Description)" || fail "no Japanese description"
# What the program loads without a link, as install-deps.sh names it, and the libraries that
# dpkg-shlibdeps found, with their versions.
depends=$(field Depends)
IFS=, read -ra loaded <<<"$(bash "$root/tools/install-deps.sh" --depends)"
for package in "${loaded[@]}"; do
  package=${package# }
  case ", $depends," in
    *", $package,"* | *", $package ("*) ;;
    *) fail "Depends lacks $package: $depends" ;;
  esac
done
[ "$(grep -oE 'lib[^ ,]+ \(>= [^)]+\)' <<<"$depends" | wc -l)" -ge 5 ] ||
  fail "Depends lacks the linked libraries: $depends"
grep -qE "(^|, )qt6-base-abi \(= [0-9.]+\)" <<<"$depends" ||
  fail "Depends lacks the Qt whose private text data the program reads: $depends"
[ "$(field Recommends)" = "$(bash "$root/tools/install-deps.sh" --recommends)" ] ||
  fail "Recommends is $(field Recommends)"
# Hosts are announced and found through the responder's client library, linked; the responder
# itself is only recommended: without it, addresses are typed as before.
grep -qE "(^|, )libavahi-client3 \(>= [^)]+\)" <<<"$depends" ||
  fail "Depends lacks the responder's client library: $depends"
grep -qE "(^|, )avahi-daemon(,|$)" <<<"$(field Recommends)" ||
  fail "Recommends lacks the responder: $(field Recommends)"

# Debian's own checks. No lintian warning is kept, so any warning fails (as root, lintian says
# that it does not like to run as root; that line is not a tag).
status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian" || true
[ "$status" -eq 0 ] || fail "lintian"

dpkg -x "$deb" "$work/root"
appstreamcli validate --no-net --strict --pedantic "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo is not valid"
appstreamcli validate-tree --no-net --strict "$work/root" || fail "the metainfo does not fit its tree"
for page in "$work"/root/usr/share/man/man1/kamiro.1.gz "$work"/root/usr/share/man/ja/man1/kamiro.1.gz; do
  MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>"$work/man.err" >/dev/null
  [ ! -s "$work/man.err" ] || fail "$page: $(cat "$work/man.err")"
done

check_installed_tree "$work/root/usr"
check_help_opens "$work/root/usr/bin/kamiro"
echo "PASS: package files, control fields, lintian, metainfo, manual pages and the unpacked program"
