#pragma once

#include <memory>

class RemoveDataCollector;

// The program's side of the statistics server. For now it holds what the
// removal code hands over: the records of removed items.
class ServerCommunication {
public:
    static ServerCommunication& shared();

    // Created with the instance and never replaced.
    const std::shared_ptr<RemoveDataCollector>& removeDataCollector() const { return m_removeDataCollector; }

private:
    ServerCommunication();

    const std::shared_ptr<RemoveDataCollector> m_removeDataCollector;
};
