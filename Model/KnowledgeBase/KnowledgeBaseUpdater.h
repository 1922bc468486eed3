#pragma once

// Finds, fetches and stores newer copies of the knowledge base.
class KnowledgeBaseUpdater {
public:
    // The version of the knowledge base packed into the application bundle.
    static constexpr int EmbededKnowledgeBaseVersion() { return 66; }
};
