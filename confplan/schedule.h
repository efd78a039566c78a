// Who of the waiting methods gets a core, for how long and with how much
// memory.
//
// The time limit is the whole run's. With two or more jobs a method that
// keeps its core (exact) runs to the end. Other methods that start while
// others wait for a core get a share of the remaining time by their weights;
// a method that starts with no weighted method waiting gets all of it. The
// memory limit is split evenly among the children that may run at once.
//
// Without a time limit no method may hold a core for ever: while methods
// wait, the searches take turns (round robin, in the order of the
// schedule), each for a slice that doubles at each of its turns (1 s, 2 s,
// 4 s, ...). A search whose slice ends is suspended (SIGSTOP) and resumed
// where it stood at its next turn (SIGCONT), so nothing is lost; one that
// waits for the translation gives up its core the same way, and the
// translation is suspended while no one waits for it. A method that keeps
// its core keeps it here too, with two or more jobs. A suspended process
// keeps its memory, so the memory limit holds for all of them together:
// each process has a share of what the others do not hold (a suspended one
// holds the address space it had), and when that leaves a new one less than
// half its share, the suspended process holding the most is ended, to start
// again from the beginning at its next turn. A search that runs out of a
// limit cut so starts again at its next turn with its whole share.
#pragma once

#include <cstddef>
#include <vector>

#include "confplan/process.h"
#include "confplan/run_state.h"

namespace confplan {

class Schedule {
public:
    explicit Schedule(RunState& state);

    // A run that gets a free core now, and the time it gets if it starts
    // from the beginning.
    struct Turn {
        Run* run;
        double share;
    };
    // The runs that wait for a core and get one now, in the order of their
    // turns, with `remaining` seconds left for the searches; `to_the_end`:
    // each gets all of them.
    std::vector<Turn> turns(double remaining, bool to_the_end) const;

    bool takes_turns() const;
    bool holds_core(const Run& run) const;
    double slice(const Run& run) const;
    void take_turns();
    // The run gets its core back and goes on where it stood; a search's
    // process runs again, one that waited for the translation waits on.
    void resume(Run& run);
    // The run goes to the end of the queue of turns.
    void requeue(Run& run);
    // The translation runs while a method that has a core waits for it.
    void pace_translation();

    std::size_t memory_for_start(double floor = 0);
    bool free_memory();
    std::size_t child_memory() const;
    Limits limits(double deadline);

    // Ends what has run past its deadline.
    void enforce_deadlines();

private:
    void suspend(Run& run);
    bool translator_needed() const;
    void suspend_translator();
    void resume_translator();
    std::size_t memory_held() const;

    RunState& m_state;
    std::size_t m_turns_taken = 0;  // slices that ended while others waited: the queue's order
};

// The time a method of `weight` gets when it starts with `remaining` seconds
// left and methods of total weight `waiting_weight` still wait for a core: a
// share by weight, where a weight of 0 counts as 1 for the method itself.
double time_share(double remaining, int weight, int waiting_weight);

// Without a time limit: the first slice of a method's turns, in seconds;
// each later one is twice the one before.
constexpr double FIRST_SLICE = 1.0;

// The smallest address space, in MiB, in which a planner starts (its
// program and libraries mapped, its tables begun).
constexpr std::size_t SMALLEST_CHILD_MIB = 8;

}  // namespace confplan
