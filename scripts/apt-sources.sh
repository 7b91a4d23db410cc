# Sourced by install-deps.sh (and by its test, on fixture folders): gives
# Debian's own package lists the source entries that `apt-get source` needs.
#
# add_source_entries APT_DIR
#   Debian writes its lists in one of two forms: one-line (APT_DIR/sources.list,
#   as debootstrap and the installer leave it) or deb822
#   (APT_DIR/sources.list.d/debian.sources, as cloud images have it). For each
#   form present whose list has `deb` entries but no `deb-src` one, it writes the
#   same entries as `deb-src` into a file of its own beside them
#   (sources.list.d/debian-src.list or debian-src.sources) and prints that
#   file's path. A list that already has source entries, or whose source file
#   was written before, is left alone. Third-party lists are never touched: their
#   servers often publish no sources, and apt-get update would then fail.

add_source_entries() {
  apt_dir=$1
  one_line=$apt_dir/sources.list
  one_line_src=$apt_dir/sources.list.d/debian-src.list
  if [ -f "$one_line" ] && [ ! -e "$one_line_src" ] &&
     ! grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$one_line"; then
    # Every active deb line, options and all, as deb-src; a CD has no sources.
    entries=$(sed -n -E '/^[[:space:]]*deb[[:space:]]/{/cdrom:/d;s/^[[:space:]]*deb([[:space:]])/deb-src\1/p}' "$one_line")
    if [ -n "$entries" ]; then
      mkdir -p "$apt_dir/sources.list.d"
      printf '# Debian source packages, beside the binary ones of ../sources.list.\n%s\n' "$entries" >"$one_line_src"
      echo "$one_line_src"
    fi
  fi

  deb822=$apt_dir/sources.list.d/debian.sources
  deb822_src=$apt_dir/sources.list.d/debian-src.sources
  if [ -f "$deb822" ] && [ ! -e "$deb822_src" ]; then
    # Stanzas are separated by blank lines; continuation lines (a key block
    # in Signed-By) start with a space and stay with their field.
    entries=$(awk '
      function flush() {
        if (n > 0 && types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no") {
          if (out != "") out = out "\n"
          for (i = 1; i <= n; i++) out = out field[i] "\n"
        }
        if (types ~ /(^|[[:space:]])deb-src([[:space:]]|$)/ && enabled != "no") has_src = 1
        n = 0; types = ""; enabled = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      {
        line = $0
        if (tolower($1) == "types:") { types = substr($0, index($0, ":") + 1); line = "Types: deb-src" }
        if (tolower($1) == "enabled:") enabled = tolower($2)
        field[++n] = line
      }
      END { flush(); if (!has_src) printf "%s", out }' "$deb822")
    if [ -n "$entries" ]; then
      printf '# Debian source packages, beside the binary ones of debian.sources.\n%s\n' "$entries" >"$deb822_src"
      echo "$deb822_src"
    fi
  fi
}

# add_backports_entries APT_DIR SUITE
#   Gives Debian's own list the SUITE-backports entries where no active entry
#   has them: in the form the machine keeps (one-line or deb822, as above),
#   into a file of its own beside it (sources.list.d/debian-backports.list or
#   debian-backports.sources), copied from the entry of SUITE itself so that it
#   names the same mirror and key. Prints that file's path where it wrote one.
#   Backports are only ever installed by name (PACKAGE/SUITE-backports).
add_backports_entries() {
  apt_dir=$1
  suite=$2
  backports=$suite-backports
  # An active entry for the backports already, in any of Debian's lists.
  for list in "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    grep -Eq "^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+$backports([[:space:]]|$)" "$list" &&
      return 0
  done
  for list in "$apt_dir"/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    awk -v want="$backports" '
      function flush() {
        if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no" && (" " suites " ") ~ (" " want " ")) found = 1
        types = ""; enabled = ""; suites = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" { types = substr($0, index($0, ":") + 1) }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      tolower($1) == "suites:" { suites = substr($0, index($0, ":") + 1); gsub(/[[:space:]]+/, " ", suites) }
      END { flush(); exit !found }' "$list" && return 0
  done

  one_line=$apt_dir/sources.list
  if [ -f "$one_line" ]; then
    entry=$(sed -n -E "/cdrom:/d;s/^[[:space:]]*deb([[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+)$suite([[:space:]].*)$/deb\1$backports\3/p" \
      "$one_line" | head -1)
    if [ -n "$entry" ]; then
      mkdir -p "$apt_dir/sources.list.d"
      printf '# Debian backports, beside the release of ../sources.list; installed by name only.\n%s\n' "$entry" \
        >"$apt_dir/sources.list.d/debian-backports.list"
      echo "$apt_dir/sources.list.d/debian-backports.list"
      return 0
    fi
  fi

  deb822=$apt_dir/sources.list.d/debian.sources
  if [ -f "$deb822" ]; then
    # The first enabled stanza that names SUITE, with that suite alone as its
    # backports; every other field (mirror, key, architectures) as it is.
    entry=$(awk -v suite="$suite" -v backports="$backports" '
      function flush() {
        if (!done && n > 0 && types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no" && (" " suites " ") ~ (" " suite " ")) {
          for (i = 1; i <= n; i++) print field[i]
          done = 1
        }
        n = 0; types = ""; enabled = ""; suites = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      {
        line = $0
        if (tolower($1) == "types:") { types = substr($0, index($0, ":") + 1); line = "Types: deb" }
        if (tolower($1) == "enabled:") enabled = tolower($2)
        if (tolower($1) == "suites:") {
          suites = substr($0, index($0, ":") + 1); gsub(/[[:space:]]+/, " ", suites); line = "Suites: " backports
        }
        field[++n] = line
      }
      END { flush() }' "$deb822")
    if [ -n "$entry" ]; then
      printf '# Debian backports, beside the release of debian.sources; installed by name only.\n%s\n' "$entry" \
        >"$apt_dir/sources.list.d/debian-backports.sources"
      echo "$apt_dir/sources.list.d/debian-backports.sources"
    fi
  fi
}
