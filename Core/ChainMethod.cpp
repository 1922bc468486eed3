#include "Core/ChainMethod.h"

ChainMethod& ChainMethod::addStep(Step step)
{
    if (!m_wasUsed && step)
        m_actions.push_back(std::move(step));
    return *this;
}

void ChainMethod::run()
{
    if (m_wasUsed)
        return;
    m_wasUsed = true;
    runNextStep();
}

void ChainMethod::runNextStep()
{
    ++m_actionIndex;
    if (m_actionIndex >= static_cast<int64_t>(m_actions.size())) {
        m_actions.clear();
        return;
    }

    // The continuation holds the chain; a chain made without a shared_ptr
    // relies on its owner to outlive the steps.
    Continuation next;
    if (std::shared_ptr<ChainMethod> self = weak_from_this().lock())
        next = [self] { self->runNextStep(); };
    else
        next = [this] { runNextStep(); };

    // A copy: a step that continues at once may finish the chain, which
    // releases the list that holds the step being called.
    const Step step = m_actions[static_cast<size_t>(m_actionIndex)];
    step(next);
}
