#pragma once

#include <QString>

#include <memory>

class DomainIdentifier;

// What the finders of a selection stage ask: whether a candidate stands for
// the application of the recognised disk image.
class AutoSelectByDmgDataSource {
public:
    virtual ~AutoSelectByDmgDataSource() = default;
    // The candidate's lower-casing is one of the stage's names, whole.
    virtual bool acceptsName(const QString& name) const = 0;
    virtual bool acceptsBundleIdentifier(const QString& bundleIdentifier) const = 0;
    // The candidate's unique identifier is one of the stage's domains'.
    virtual bool acceptsDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const = 0;
};
