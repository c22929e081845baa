# Sourced by the sample's scripts before they start isql-fb.
# Debian's server package keeps the embedded engine's shared lock folder to the group
# "firebird"; anyone else uses a private one, as the program does.
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -d /tmp/firebird ] && ! { [ -w /tmp/firebird ] && [ -x /tmp/firebird ]; }; then
    FIREBIRD_LOCK=$HOME/.quarnello/firebird-lock
    mkdir -p -m 700 "$HOME/.quarnello"
    mkdir -p -m 700 "$FIREBIRD_LOCK"
    export FIREBIRD_LOCK
fi
