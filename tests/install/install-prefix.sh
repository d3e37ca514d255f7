#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop expects there: both programs
# (they run from the prefix), the desktop entry and AppStream metadata (validated by their own tools),
# icons, MIME types (compiled by update-mime-database), and manual pages.
#   install-prefix.sh BUILD_FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=org.lumeroc.Lumeroc
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/lumeroc bin/lumeroc-cli share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
  share/icons/hicolor/256x256/apps/$id.png share/mime/packages/$id.xml \
  share/man/man1/lumeroc.1 share/man/man1/lumeroc-cli.1; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" || fail "AppStream metadata"
grep -q "<release version=\"[0-9]" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo without the version"

XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$prefix/share/mime" || fail "MIME types"
for type in x-lumeroc-workspace x-lumeroc-adf; do
  [ -f "$prefix/share/mime/application/$type.xml" ] || fail "MIME type $type not compiled"
done
grep -q "application/x-lumeroc-adf" "$prefix/share/mime/magic" || fail "ADF magic not compiled"
grep -q ":application/x-lumeroc-adf:\*\.adf" "$prefix/share/mime/globs2" || fail "ADF pattern not compiled"
grep -q ":application/x-lumeroc-workspace:\*\.lmr" "$prefix/share/mime/globs2" || fail "workspace pattern not compiled"
grep -q "^application/x-lumeroc-workspace application/zip" "$prefix/share/mime/subclasses" ||
  fail "workspace not below the zip type"

# Both programs answer from the prefix, the window program without a display.
for program in lumeroc lumeroc-cli; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version) || fail "$program --version"
  case "$version" in "$program "[0-9]*) ;; *) fail "$program --version printed \"$version\"" ;; esac
done

for page in lumeroc lumeroc-cli; do
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null) || fail "man $page"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

[ "$failures" -eq 0 ]
