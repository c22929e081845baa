#!/bin/sh
# Makes the empty database that the sample file people.csv is imported into: a
# Firebird database file with one table, PEOPLE, whose columns have the names of the
# file's header line. It is opened through the embedded engine (no server needed).
#
#   sample/make-database.sh                 makes sample/people.fdb
#   sample/make-database.sh /some/where.fdb makes that file instead
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/firebird-env.sh"
database=${1:-$here/people.fdb}
if [ -e "$database" ]; then
    echo "make-database: $database already exists; remove it first to start again" >&2
    exit 1
fi
isql-fb -q -user SYSDBA <<SQL
create database '$database' default character set UTF8;
create table people (
    id     integer not null primary key,
    name   varchar(40) not null,
    city   varchar(40),
    born   date,
    salary numeric(9,2)
);
commit;
SQL
echo "made $database (table PEOPLE): in the wizard, empty Server and give this Database path"
