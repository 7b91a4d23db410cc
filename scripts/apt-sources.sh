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
