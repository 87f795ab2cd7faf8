// AbstractCommand: the base of every command; owns the completed flag and the one completion point.
//
// onCompleted(result) sets isCompleted() first and then tells the subscribers in subscription order, so a
// subscriber already reads true. A command completes once: a second onCompleted is refused with a warning
// (a buggy action calling back twice must not run a sequence's next step twice). Commands are shared
// objects: a composite may drop its last reference to a child while that child is still telling its
// subscribers, so the child holds itself alive for the length of its completion.
#pragma once

#include "ICommand.h"

#include "rx/Subject.h"

#include <memory>

namespace framework {

class AbstractCommand : public ICommand, public std::enable_shared_from_this<AbstractCommand> {
public:
    bool isCompleted() const { return m_isCompleted; }
    rx::Subscription subscribeCompleted(CompletedHandler handler) override;

protected:
    void onCompleted(bool result);

private:
    struct Completion {
        ICommand* command;
        bool result;
    };
    rx::Subject<Completion> m_completed;
    bool m_isCompleted { false };
};

}
