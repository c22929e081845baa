// Triggers that make the commit of a transaction that inserted into a table take a
// while, for what must happen while a commit is under way: one trigger marks the
// transaction, and the commit of a marked transaction runs for the given time.
//
//   tdb.run(testing_support::slowCommitTriggers("people", 5));
#pragma once

#include <string>
#include <vector>

namespace testing_support
{

inline std::vector<std::string> slowCommitTriggers(const std::string& table, int seconds)
{
    return {"create or alter trigger " + table + "_mark for " + table + " after insert as "
            "declare marked integer; "
            "begin marked = rdb$set_context('USER_TRANSACTION', 'slow', '1'); end",
            "create or alter trigger slow_commit on transaction commit as "
            "declare started timestamp; "
            "begin "
            "  if (rdb$get_context('USER_TRANSACTION', 'slow') = '1') then "
            "  begin "
            "    started = cast('now' as timestamp); "
            "    while (datediff(second from started to cast('now' as timestamp)) < "
                + std::to_string(seconds) + ") do "
            "      started = started; "
            "  end "
            "end"};
}

} // namespace testing_support
