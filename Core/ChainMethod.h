#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A chain of asynchronous steps run one after another. Each step receives a
// continuation; calling it starts the next step, on whatever thread the call
// is made. A step that never calls its continuation ends the chain early.
// The continuations keep the chain alive, so hold it in a shared_ptr.
class ChainMethod : public std::enable_shared_from_this<ChainMethod> {
public:
    using Continuation = std::function<void()>;
    using Step = std::function<void(const Continuation& next)>;

    // Appends the step unless the chain was started; answers the chain so
    // that additions can be written one after another.
    ChainMethod& addStep(Step step);
    // Starts the chain; a chain runs only once.
    void run();
    // Starts the next step, or releases the steps after the last one.
    void runNextStep();

private:
    std::vector<Step> m_actions;
    int64_t m_actionIndex = -1;
    bool m_wasUsed = false;
};
