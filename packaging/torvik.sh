#!/bin/sh
# torvik: starts the installed workbench in the user's own program directory.
#
# The workbench works in its current directory: it reads its description
# files there, writes TORVIK.MAT, TORVIKTM.MAT and the hand-off files there and
# starts ./int2147.com and ./matlab-s.exe from there. An installed copy is
# shared and read-only, so every user gets a program directory of their own,
# $XDG_DATA_HOME/torvik (~/.local/share/torvik by default). On every start
# this command
#   - copies each shipped file the directory lacks;
#   - refreshes a shipped file that changed since it was copied, but only
#     where the user's copy is still the one shipped: the manifest .shipped
#     keeps the SHA-256 sum of what was copied, so an untouched copy can be
#     told from one the user or the program changed, which is never replaced;
#   - copies nothing through a folder of the directory that is a link (ADD/
#     or EXAMPLES/ pointing elsewhere), and says so;
#   - removes the copies in progress that a start killed midway left;
#   - links the calculation module and the launcher into the directory;
#   - changes into it and replaces itself with the workbench.
# The programs are found beside this command (../lib/torvik), the shipped
# files in ../share/torvik, so an unpacked tree works wherever it lies.
set -eu

if [ $# -ne 0 ]; then
  echo 'usage: torvik   (no arguments: the workbench works in $XDG_DATA_HOME/torvik, by default ~/.local/share/torvik)' >&2
  exit 2
fi

self=$(readlink -f -- "$0")
prefix=$(dirname -- "$(dirname -- "$self")")
programs=$prefix/lib/torvik
shipped=$prefix/share/torvik

if [ ! -x "$programs/torvik" ] || [ ! -d "$shipped" ]; then
  echo "torvik: the installation is incomplete: $programs/torvik or $shipped is missing" >&2
  exit 1
fi

# A relative XDG_DATA_HOME is no valid setting and is ignored.
data_home=${XDG_DATA_HOME:-}
case $data_home in
  /*) ;;
  *)
    if [ -z "${HOME:-}" ]; then
      echo "torvik: neither XDG_DATA_HOME nor HOME is set: no place for the program directory" >&2
      exit 1
    fi
    data_home=$HOME/.local/share
    ;;
esac
dir=$data_home/torvik
manifest=$dir/.shipped

if ! mkdir -p -- "$dir"; then
  echo "torvik: cannot make the program directory $dir" >&2
  exit 1
fi

sum_of() {
  # Read from standard input: sha256sum would escape an odd file name.
  s=$(sha256sum <"$1") || return 1
  printf '%s\n' "${s%% *}"
}

# The sum recorded for a relative path in the manifest, or nothing.
recorded_sum() {
  [ -f "$manifest" ] || return 0
  while read -r sum path; do
    if [ "$path" = "$1" ]; then
      printf '%s\n' "$sum"
      return 0
    fi
  done <"$manifest"
}

# Whether every folder on the way from the program directory to the relative
# path $1 is a folder of its own there: a folder that is a link would lead
# the copy out of the program directory, into whatever it points to.
no_folder_link() {
  d=$(dirname -- "$1")
  while [ "$d" != . ]; do
    [ -L "$dir/$d" ] && return 1
    d=$(dirname -- "$d")
  done
  return 0
}

# Removes the files of interrupted starts that match "$1.$2.*", where * is
# the process id of the start that made them and that start is gone.
remove_stale() {
  for stale in "$1.$2".*; do
    [ -e "$stale" ] || [ -L "$stale" ] || continue
    pid=${stale##*.}
    case $pid in
      '' | *[!0-9]*) continue ;;
    esac
    kill -0 "$pid" 2>/dev/null || rm -f -- "$stale"
  done
  return 0
}

# Copies through a file of its own beside the target, so that an interrupted
# copy never leaves half a file under the target's name.
copy_in() {
  if mkdir -p -- "$(dirname -- "$2")" && cp -- "$1" "$2.torvik-new.$$" &&
    mv -f -- "$2.torvik-new.$$" "$2"; then
    return 0
  fi
  rm -f -- "$2.torvik-new.$$"
  echo "torvik: cannot copy $1 to $2" >&2
  return 1
}

remove_stale "$dir/.shipped" list
remove_stale "$dir/.shipped" new
list=$dir/.shipped.list.$$
new_manifest=$dir/.shipped.new.$$
trap 'rm -f -- "$list" "$new_manifest"' EXIT
(cd -- "$shipped" && find . -type f) | sed 's|^\./||' | LC_ALL=C sort >"$list"
: >"$new_manifest"

while IFS= read -r rel; do
  source=$shipped/$rel
  target=$dir/$rel
  new=$(sum_of "$source")
  old=$(recorded_sum "$rel")
  keep=$old
  if ! no_folder_link "$rel"; then
    echo "torvik: a folder on the way to $target is a link: $rel is not copied through it" >&2
    if [ -n "$keep" ]; then printf '%s  %s\n' "$keep" "$rel" >>"$new_manifest"; fi
    continue
  fi
  remove_stale "$target" torvik-new
  if [ ! -e "$target" ] && [ ! -L "$target" ]; then
    if copy_in "$source" "$target"; then keep=$new; fi
  else
    have=$(sum_of "$target" 2>/dev/null) || have=
    if [ "$have" = "$new" ]; then
      keep=$new
    elif [ -n "$old" ] && [ "$have" = "$old" ]; then
      if copy_in "$source" "$target"; then keep=$new; fi
    fi
    # Otherwise changed by the user or by the program: theirs. The sum
    # shipped before stays, so the file counts as changed until it is that
    # again.
  fi
  if [ -n "$keep" ]; then printf '%s  %s\n' "$keep" "$rel" >>"$new_manifest"; fi
done <"$list"
mv -f -- "$new_manifest" "$manifest"

# The workbench starts ./int2147.com and ./matlab-s.exe. A link of ours
# follows the installation; a file the user put in its place stays.
for program in matlab-s.exe int2147.com; do
  if [ -L "$dir/$program" ] || [ ! -e "$dir/$program" ]; then
    ln -sfn -- "$programs/$program" "$dir/$program"
  fi
done

rm -f -- "$list"
trap - EXIT
cd -- "$dir"
exec "$programs/torvik"
