// Ends the program in order on SIGTERM, SIGINT or SIGHUP, as Exit would without its
// questions, and at the latest endLimitSeconds after the first one (and a second more
// to write its line) whatever the display, the toolkit, the database or the network
// does. A SIGHUP ignored when the program starts (nohup) stays ignored.
//
// A thread of its own takes the signals as they arrive (every other thread blocks
// them), so that a signal counts from its arrival even while the GUI thread is held in
// a call that nothing interrupts (a detach or a commit of the engine on a busy disk). It
// notes the first signal, has the client library refuse from then on every
// attach, transaction start or commit, statement prepare, execute or fetch, and blob
// create or open (IBPP::StopNewCalls), arms a timer that ends the process at the time
// limit, and wakes a thread that cancels a statement's execute or fetch which has run
// for a second or more (a commit is never cancelled). A timer on
// the GUI thread acts on the noted signal from whichever event loop runs (the main
// loop, a prompt's or a box's, a progress window's refresh): it rolls back the work in
// progress, detaches (a few seconds at most once the rollback has answered), says on
// stderr what became of the work and ends the process.
//
// The status follows every commit since the program started: 128 + the signal's number
// when nothing was committed, otherwise the status that closing the window would give
// then (noteStatusAtClose, and a run's commit through RunCommit). Every commit of a
// transaction that may have written is watched (a plain SELECT's commits nothing; see
// IBPP::CommitWatch): a signal noted before it is asked for ends the process, rolled
// back, instead; one that comes while it runs waits for its answer, and if the time
// limit comes first the status is commitOutcomeUnknownStatus.
//
// Signals within sameRequestMs of the first are the same request (coreutils timeout
// sends two at once); a later one ends the process at once, except during a commit.
// While an attach waits with nothing started, a signal ends the process at once.
//
// A lost display ends the program by the same steps and within the same limit: by the
// signal's rule when a signal arrived before the loss was found (the display of
// xvfb-run goes with the signal sent to its process group, and its hang-up may be seen
// before the signal has been taken), or within a moment after it while the program has
// not ended yet; otherwise with status 1 and a line that names the display, which a
// later signal only hastens. A watch over the display's connection notices the loss as
// it happens (noteLostDisplay), so that from then on it is acted on as a signal is,
// even while the GUI thread waits in a database call: nothing new begins and nothing
// more is committed, a long call is cancelled, and the time limit runs.
#pragma once

#include <memory>

namespace IBPP
{
class CommitWatch;
}
class HangUpWatch;

class SignalShutdown
{
public:
    // The exit status when the process had to end before a commit under way answered.
    static constexpr int commitOutcomeUnknownStatus = 3;
    // How long after the first signal the process ends at the latest.
    static constexpr int endLimitSeconds = 10;
    // Signals this close to the first one repeat it.
    static constexpr int sameRequestMs = 1000;

    SignalShutdown();
    ~SignalShutdown();
    SignalShutdown(const SignalShutdown&) = delete;
    SignalShutdown& operator=(const SignalShutdown&) = delete;

    // Starts the thread that cancels long calls and the GUI thread's watch for a noted
    // signal, and keeps the database library from shutting its engine down on these
    // signals, and watches the display's connection so that its loss is noticed as it
    // happens, whatever the GUI thread is doing (noteLostDisplay); call once the toolkit
    // is up and before any database is attached. A signal noted before is acted on at the
    // watch's first tick, or at the next attach. (A lost display is handed to
    // endOnLostDisplay from before the toolkit starts: LostDisplay.h.)
    void start();

    // Starts the thread that takes the signals as they arrive (also SIGTERM or SIGINT
    // ignored from the start) and blocks them in the calling thread, and installs the
    // time limit and the watch over commits. Call first thing in the process, before any
    // other thread starts (each inherits the mask of the thread that starts it), so that
    // no signal goes unseen, none waits on a thread that is held elsewhere, and the time
    // limit holds while the program starts. Every process that the program starts
    // begins without them blocked all the same (LaunchSignals).
    static void catchSignals();
    // Notes the first of these signals from before the libraries initialise (tens of
    // ms, in which one would otherwise end the process without a word, or be dropped
    // when whoever started it ignores it: a script's background job ignores SIGINT);
    // catchSignals acts on it. Only the note: nothing else is in place that early (not
    // even the objects of the program's own files). SIGHUP ignored stays ignored.
    static void noteEarlySignals();
    // The first signal caught, or 0.
    static int caughtSignal();
    // The same, once every signal that arrived before the call has been noted: one may
    // be on its way to the thread that takes them (waits for it, briefly).
    static int signalTakenSoFar();

    // While one lives, the work in progress is a run (an import or a comparison)
    // rather than other changes (a write-back, a statement).
    class RunInProgress
    {
    public:
        RunInProgress();
        ~RunInProgress();
        RunInProgress(const RunInProgress&) = delete;
        RunInProgress& operator=(const RunInProgress&) = delete;
    };
    // While one lives, the commit made is a run's; once committed, closing the window
    // gives statusAtCloseIfCommitted (-1: what it gave before).
    class RunCommit
    {
    public:
        explicit RunCommit(int statusAtCloseIfCommitted);
        ~RunCommit();
        RunCommit(const RunCommit&) = delete;
        RunCommit& operator=(const RunCommit&) = delete;
    };
    // The status the program would end with if its window were closed now (0 unless an
    // unattended run says otherwise).
    static void noteStatusAtClose(int status);
    // How many commits have answered "committed" since the program started.
    static int commitsMade();
    // What they were, as the lines of the end say it: "a run", "changes" or "a run and
    // other changes"; nullptr while nothing was committed.
    static const char* whatWasCommitted();
    // What the transactions tell of their commits (installed by catchSignals).
    static IBPP::CommitWatch& commitWatch();

    // What ending on a caught signal does, once the GUI thread has noticed it; never
    // returns. rolledBack: the work in progress has been rolled back already (its call
    // failed). signal 0: the display was lost (endOnLostDisplay).
    [[noreturn]] static void endProcess(int signal, bool rolledBack = false);
    // What losing the display does, on the thread whose call found it gone (the GUI
    // thread, from whichever event loop runs): a signal that arrived before the loss, or
    // within a moment after it, ends the program by its rule; otherwise the program ends
    // in order all the same, within the time limit, with status 1 and a line that names
    // the display. Never returns.
    [[noreturn]] static void endOnLostDisplay(const char* displayName);
    // The display is gone, as found on any thread (the watch over its connection): from
    // now on the loss is acted on as a signal is, the GUI thread's end included, unless
    // a signal arrived first (one still on its way to the thread that takes them too).
    // Returns at once, except while an attach waits with nothing started, which ends the
    // process (by the signal's rule all the same when a signal arrived first).
    static void noteLostDisplay(const char* displayName);

private:
    class Canceller;
    class Watch;
    std::unique_ptr<Canceller> canceller;
    std::unique_ptr<Watch> watch;
    std::unique_ptr<HangUpWatch> displayWatch;
};
