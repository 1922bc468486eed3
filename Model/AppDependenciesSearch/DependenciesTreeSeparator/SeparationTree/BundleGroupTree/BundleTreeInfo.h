#pragma once

#include <QString>

// What the group tree remembers of one registered application: the
// knowledge-base group it was listed in when its bundle was registered.
class BundleTreeInfo {
public:
    // Null when the knowledge base lists the application in no group.
    QString xmlGroupId;
};
