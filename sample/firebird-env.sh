# Sourced by the sample's scripts before they start isql-fb.
# Debian's server package keeps the embedded engine's shared lock folder to the group
# "firebird"; anyone else uses a private one, as the program does, but only where that is
# safe: in ServerMode Super, the engine's default, the engine keeps a database file to
# itself. In SuperClassic and Classic other engines may open the same file at once and
# only a lock folder that all of them use keeps them apart: the shared folder is then
# left to fail, and this says why and what to do.
quarnello_shared_lock=${quarnello_shared_lock:-/tmp/firebird}  # a test names another one

# The firebird.conf the engine reads: in the folder FIREBIRD names, else the system's.
quarnello_firebird_conf() {
    if [ -n "${FIREBIRD:-}" ]; then
        echo "$FIREBIRD/firebird.conf"
    else
        echo /etc/firebird/3.0/firebird.conf
    fi
}

# Its ServerMode as written there, empty when it sets none. The engine takes the first
# setting; a comment, blanks and quotes around the value do not count.
quarnello_server_mode() {
    conf=$(quarnello_firebird_conf)
    [ -r "$conf" ] || return 0
    sed -n 's/^[[:space:]]*[Ss][Ee][Rr][Vv][Ee][Rr][Mm][Oo][Dd][Ee][[:space:]]*=//p' "$conf" \
        | head -n 1 \
        | sed 's/#.*//; s/^[[:space:]]*//; s/[[:space:]]*$//; s/^"\(.*\)"$/\1/'
}

# Whether the engine keeps a database file to itself in ServerMode $1: everything but
# the names of SuperClassic and Classic, whatever the case (a name it does not know, it
# runs as Super).
quarnello_opens_files_alone() {
    case $(printf '%s' "$1" | tr '[:upper:]' '[:lower:]') in
        superclassic | threadedshared | classic | multiprocess) return 1 ;;
    esac
    return 0
}

if [ -z "${FIREBIRD_LOCK:-}" ] && [ -e "$quarnello_shared_lock" ] \
    && ! { [ -d "$quarnello_shared_lock" ] && [ -r "$quarnello_shared_lock" ] \
        && [ -w "$quarnello_shared_lock" ] && [ -x "$quarnello_shared_lock" ]; }; then
    quarnello_mode=$(quarnello_server_mode)
    if quarnello_opens_files_alone "$quarnello_mode"; then
        FIREBIRD_LOCK=$HOME/.quarnello/firebird-lock
        mkdir -p -m 700 "$HOME/.quarnello"
        mkdir -p -m 700 "$FIREBIRD_LOCK"
        export FIREBIRD_LOCK
    else
        echo "${0##*/}: the embedded Firebird engine may not use the shared lock folder" \
             "$quarnello_shared_lock, and a lock folder of your own is not safe here:" \
             "$(quarnello_firebird_conf) sets ServerMode = $quarnello_mode, in which other" \
             "engines may open a database file at the same time, and only a lock folder" \
             "that all of them use keeps them from damaging it. Join the group firebird" \
             "(sudo adduser \$USER firebird, then log in again), or set FIREBIRD_LOCK to the" \
             "lock folder that every engine using the database file uses." >&2
    fi
fi
