#!/bin/sh
# Shows the rows of the sample's table PEOPLE, after the program has let go of the
# database (the embedded engine keeps a database file to one program at a time).
#
#   sample/show-people.sh                 reads sample/people.fdb
#   sample/show-people.sh /some/where.fdb reads that file instead
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/firebird-env.sh"
database=${1:-$here/people.fdb}
echo "select id, name, city, born, salary from people order by id;" \
    | isql-fb -q -user SYSDBA "$database"
