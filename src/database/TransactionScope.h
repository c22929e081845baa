#pragma once

#include "database/DatabaseConnection.h"

// The connection's current transaction held as a scope: started when the scope is
// made, committed by commit(), and rolled back when the scope ends without a
// successful commit (an exception, an early return, a failed commit), so that no way
// out of a run or a write-back leaves the transaction open.
//
//     TransactionScope scope(DatabaseConnection::getInstance());
//     writeRows();
//     scope.commit();   // last: a throw before it rolls back
class TransactionScope
{
public:
    explicit TransactionScope(DatabaseConnection& connection,
                              IBPP::TAM access = IBPP::amWrite)
        : connection(connection)
    {
        connection.startTransaction(access);
        active = true;
    }

    ~TransactionScope()
    {
        if (!active)
            return;
        try
        {
            connection.rollbackTransaction();
        }
        catch (...)
        {
            // Nothing more can be done for it here; the connection drops it on reset.
        }
    }

    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Commits; when the commit fails the scope stays active and rolls back on release.
    void commit()
    {
        connection.commitTransaction();
        active = false;
    }

    void rollback()
    {
        connection.rollbackTransaction();
        active = false;
    }

    bool isActive() const { return active; }

private:
    DatabaseConnection& connection;
    bool active = false;
};
