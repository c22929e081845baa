// Stands in for an engine call that holds the program's calling thread for a while in an
// uninterruptible wait, as a detach or a commit of the engine may under load (a flush to
// a busy disk): a signal that comes meanwhile is not handled on that thread until the
// call returns. Loaded into the program by LD_PRELOAD; it then holds the first call of
// one kind made once the test has armed it, and calls the client library's own
// afterwards.
//
//   HELD_ENGINE_CALL       "detach" (isc_detach_database) or "commit"
//                          (isc_commit_transaction); anything else: nothing is held
//   HELD_ENGINE_CALL_ARM   a file that the test makes once the call to hold is the next
//                          one of its kind (the program commits and detaches on its own
//                          before: its connection test)
//   HELD_ENGINE_CALL_MARK  a file made as the hold begins, for the test to time its signal
//   HELD_ENGINE_CALL_MS    how long the hold lasts (2000 when unset)
#include <ibase.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::atomic<bool> held{false};

// Whether this call is the one to hold: the first of the kind that the environment
// names once the test has armed the hold.
bool holdsThisCall(const char* kind)
{
    const char* chosen = std::getenv("HELD_ENGINE_CALL");
    const char* arm = std::getenv("HELD_ENGINE_CALL_ARM");
    return chosen && std::strcmp(chosen, kind) == 0 && arm && access(arm, F_OK) == 0
        && !held.exchange(true);
}

// The calling thread waits for a child that shares its memory (vfork) until the child
// ends: a wait that only a fatal signal interrupts. The child blocks every signal first,
// so that none of the program's handlers runs in it (it gets what is sent to the process
// group as well), and makes system calls alone, which touch no memory of the program's.
void holdUninterruptibly()
{
    if (const char* mark = std::getenv("HELD_ENGINE_CALL_MARK"))
    {
        const int made = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0)
            close(made);
    }
    const char* given = std::getenv("HELD_ENGINE_CALL_MS");
    const long ms = given ? std::atol(given) : 2000;
    const pid_t child = vfork();
    if (child == 0)
    {
        const unsigned long all = ~0ul;  // the kernel's signal set
        syscall(SYS_rt_sigprocmask, SIG_SETMASK, &all, nullptr, sizeof all);
        timespec left = {ms / 1000, (ms % 1000) * 1000000};
        while (syscall(SYS_nanosleep, &left, &left) != 0)
        {
        }
        syscall(SYS_exit, 0);
    }
    if (child > 0)
        waitpid(child, nullptr, __WALL);
}

template <class Call>
Call clientLibrarys(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle* database)
{
    using Detach = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*);
    static const Detach detach = clientLibrarys<Detach>("isc_detach_database");
    if (holdsThisCall("detach"))
        holdUninterruptibly();
    return detach(status, database);
}

extern "C" ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status,
                                                        isc_tr_handle* transaction)
{
    using Commit = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const Commit commit = clientLibrarys<Commit>("isc_commit_transaction");
    if (holdsThisCall("commit"))
        holdUninterruptibly();
    return commit(status, transaction);
}
