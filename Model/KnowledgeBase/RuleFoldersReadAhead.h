#pragma once

#include "Platform/Dispatch/ReadAheadThreads.h"

#include <cstddef>
#include <memory>
#include <vector>

class SearchRule;

// The search rules' folders read ahead on a few threads of their own, into
// the listings kept of folders at rest, from its making until its end: rule
// by rule in the order given, which is the order the rules walk, and below
// a folder only when it was read afresh since the making (a folder found as
// it was at the last scan is not gone into). It keeps the rules it reads
// for; its end drops the reads not started and waits for those under way.
class RuleFoldersReadAhead {
public:
    RuleFoldersReadAhead(std::vector<std::shared_ptr<const SearchRule>> rules, std::size_t threads,
        std::size_t maximumPending);
    ~RuleFoldersReadAhead();
    RuleFoldersReadAhead(const RuleFoldersReadAhead&) = delete;
    RuleFoldersReadAhead& operator=(const RuleFoldersReadAhead&) = delete;

private:
    // Before the threads, which end first and read for these rules.
    const std::vector<std::shared_ptr<const SearchRule>> m_rules;
    Platform::ReadAheadThreads m_threads;
};
