// AbstractWaiter: the base of start-up waiters. A subclass starts its work in execute() and reports once
// through complete(result).
//
// The boot sequence runs a waiter through the ActionCommand getWaiter() returns. When it starts, the waiter
// keeps the command's callback and begins a result watch on the main loop, then calls execute(). The watch
// looks at the reported flag when it begins and once per frame after that; the outcome reaches the sequence
// at the first look after complete(), never inside complete() itself, so a waiter that completes inside
// execute() is reported on the next frame. Start, outcome and the time taken are logged:
//   "Waiter {type} (order {n}) started" and "Waiter {type} reported {true|false} after {s} s".
// A waiter is used once.
#pragma once

#include "BootJournal.h"
#include "IWaiter.h"

#include "framework/commands/ActionCommand.h"

#include "rx/MainLoop.h"

#include <memory>
#include <string>

namespace framework {

class AbstractWaiter : public IWaiter {
public:
    AbstractWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
        std::shared_ptr<BootJournal> journal = nullptr);

    std::shared_ptr<AbstractCommand> getWaiter() override;
    virtual std::string name() const;
    bool reported() const { return m_reported; }

protected:
    virtual void execute() = 0;
    void complete(bool result);

private:
    void run(ActionCommand::Callback callback);
    void check();
    void note(std::string line);

    std::shared_ptr<ActionCommand::Factory> m_commandFactory;
    std::shared_ptr<rx::MainLoop> m_loop;
    std::shared_ptr<BootJournal> m_journal;
    ActionCommand::Callback m_completedCallback;
    rx::Subscription m_waitResult;
    double m_startedAt { 0 };
    bool m_completed { false };
    bool m_result { false };
    bool m_reported { false };
};

}
