#!/bin/sh
# What our CMake files ask for (find_package, pkg_check_modules,
# find_library, find_path, find_program) and the configure step found on this
# machine must come from a package that `tools/install-deps` brings to a fresh
# machine: one it lists, or one that apt installs along with those. A package
# installed here by hand, or by `install-deps bench`, passes the build here
# and fails it there.
#   packagesInstalled.sh SOURCE_DIR FOUND_FILES
# FOUND_FILES holds one "NAME=PATH" a line of the configure step's cache.
# The fuzz targets build with what `install-deps fuzz` adds, so they are not
# asked about here.
set -eu
source=$1
found=$2
installDeps=$source/tools/install-deps

command -v dpkg-query >/dev/null 2>&1 || { echo "no dpkg here: nothing to compare"; exit 0; }

listed=$(sh "$installDeps" --list)

# The closure of the listed packages over Depends and Pre-Depends, through
# what each installed package provides.
closure=$(dpkg-query -W -f='${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' 2>/dev/null |
    awk -F'\t' -v listed="$listed" '
    function names(field, out,    n, i, alts, m, j, name) {
        n = split(field, alts, /[,|]/)
        m = 0
        for (i = 1; i <= n; i++) {
            name = alts[i]
            sub(/\(.*\)/, "", name); sub(/:.*/, "", name); gsub(/[ \t]/, "", name)
            if (name != "") out[++m] = name
        }
        return m
    }
    {
        pkg = $1; deps[pkg] = $3
        k = names($2, prov)
        for (j = 1; j <= k; j++) provider[prov[j]] = provider[prov[j]] " " pkg
    }
    END {
        n = split(listed, start, /[ \t\n]+/)
        for (i = 1; i <= n; i++) if (start[i] != "") { want[start[i]] = 1; queue[++q] = start[i] }
        for (h = 1; h <= q; h++) {
            k = names(deps[queue[h]], dep)
            for (j = 1; j <= k; j++) {
                cand = dep[j] " " provider[dep[j]]
                c = split(cand, each, / +/)
                for (e = 1; e <= c; e++)
                    if (each[e] != "" && !(each[e] in want)) { want[each[e]] = 1; queue[++q] = each[e] }
            }
        }
        for (p in want) print p
    }')


# The cache entries our own CMake files make: package configs (a Qt module per
# component), pkg-config libraries, and the results of our own finds.
calls=$(find "$source" -path "$source/build*" -prune -o -path "$source/tests/fuzz" -prune -o \
        \( -name CMakeLists.txt -o -name '*.cmake' \) -type f -print |
    xargs cat | tr '\n' ' ' |
    grep -oE '(find_package|pkg_check_modules|find_library|find_path|find_program)\([^)]*\)' || true)
wanted=$(printf '%s\n' "$calls" | awk '
    {
        line = $0; sub(/\(/, " ", line); sub(/\)$/, "", line)
        n = split(line, w, /[ \t]+/)
        call = w[1]; name = w[2]
        if (call == "find_package") {
            components = 0
            for (i = 3; i <= n; i++) {
                if (w[i] == "COMPONENTS" || w[i] == "REQUIRED" && components) { components = 1; continue }
                if (components && w[i] ~ /^[A-Z][A-Za-z0-9]*$/) print "^" name w[i] "_DIR="
            }
            if (name != "PkgConfig") print "^" name "_DIR="
        } else if (call == "pkg_check_modules") {
            print "^pkgcfg_lib_" name "_"
        } else {
            print "^" name "="
        }
    }' | sort -u)


entries=$(grep -E "$(printf '%s\n' "$wanted" | paste -sd'|')" "$found" || true)

# A config folder is told by the config file inside it.
probes=$(printf '%s\n' "$entries" | while IFS='=' read -r name path; do
    [ -n "$path" ] && [ -e "$path" ] || continue
    if [ -d "$path" ]; then
        config=$(ls "$path"/*Config.cmake "$path"/*-config.cmake 2>/dev/null | head -n 1 || true)
        [ -n "$config" ] && path=$config
    fi
    printf '%s=%s\n' "$name" "$path"
done)

# One dpkg call for all: "owner, owner: path" a line. A development
# package owns the unversioned link, its library package the file it names;
# the link's owner is the one to ask for, the file's is asked when no
# package owns the link itself.
owners=$(printf '%s\n' "$probes" | cut -d= -f2- | while read -r p; do
        printf '%s\n%s\n' "$p" "$(readlink -f "$p")"; done | sort -u |
    xargs dpkg -S 2>/dev/null | grep -v '^diversion' || true)

lacking=$(printf '%s\n' "$probes" | awk -v owners="$owners" -v closure="$closure" '
    BEGIN {
        n = split(closure, c, "\n"); for (i = 1; i <= n; i++) have[c[i]] = 1
        n = split(owners, o, "\n")
        for (i = 1; i <= n; i++) {
            at = index(o[i], ": "); if (!at) continue
            path = substr(o[i], at + 2); who[path] = substr(o[i], 1, at - 1)
        }
    }
    $0 != "" {
        at = index($0, "="); name = substr($0, 1, at - 1); path = substr($0, at + 1)
        if (!(path in who)) { cmd = "readlink -f \"" path "\""; cmd | getline real; close(cmd); if (real in who) path = real }
        if (!(path in who)) { print "  " name "=" path " (in no package)"; next }
        k = split(who[path], each, /, */); ok = 0
        for (j = 1; j <= k; j++) { p = each[j]; sub(/:.*/, "", p); if (p in have) ok = 1 }
        if (!ok) print "  " name "=" path " (" who[path] ")"
    }')

if [ -n "$lacking" ]; then
    echo "The build uses files that tools/install-deps does not bring to a fresh machine:"
    printf '%s\n' "$lacking"
    exit 1
fi
echo "$(printf '%s\n' "$probes" | grep -c .) found files, each from a package tools/install-deps brings"
