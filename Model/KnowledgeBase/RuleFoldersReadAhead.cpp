/*
 * Queues the folders of all given rules for reading as soon as it is constructed, with each rule's
 * position as its rank.
 */
#include "Model/KnowledgeBase/RuleFoldersReadAhead.h"

#include "Model/KnowledgeBase/SearchRule.h"

#include <chrono>

RuleFoldersReadAhead::RuleFoldersReadAhead(
    std::vector<std::shared_ptr<const SearchRule>> rules, std::size_t threads, std::size_t maximumPending)
    : m_rules(std::move(rules))
    , m_threads(threads, maximumPending)
{
    // Taken once, before anything is queued, so all rules share one starting moment.
    const auto since = std::chrono::steady_clock::now();
    // The folders of the rule walked first are read first.
    for (std::size_t rank = 0; rank < m_rules.size(); ++rank)
        m_rules[rank]->readFoldersAhead(m_threads, rank, since);
}

RuleFoldersReadAhead::~RuleFoldersReadAhead() = default;
