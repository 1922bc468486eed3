#pragma once

#include <memory>

class AppsListEntry;

// What a caller asks of a removal request for one application.
class SpecificRemoveInfoCustomSelectionDefinition {
    struct PassKey { };

public:
    static std::shared_ptr<SpecificRemoveInfoCustomSelectionDefinition> initWithItem(
        std::shared_ptr<AppsListEntry> item)
    {
        return std::make_shared<SpecificRemoveInfoCustomSelectionDefinition>(PassKey {}, std::move(item));
    }
    SpecificRemoveInfoCustomSelectionDefinition(PassKey, std::shared_ptr<AppsListEntry> item)
        : m_item(std::move(item))
    {
    }

    const std::shared_ptr<AppsListEntry>& item() const { return m_item; }
    // Leave out the related files other applications hold too.
    bool withoutCommonFiles() const { return m_withoutCommonFiles; }
    void setWithoutCommonFiles(bool without) { m_withoutCommonFiles = without; }
    // Reset the application instead of uninstalling it: leave out the
    // groups it needs to run, so that only its service files go.
    bool selectForReset() const { return m_selectForReset; }
    void setSelectForReset(bool reset) { m_selectForReset = reset; }

private:
    const std::shared_ptr<AppsListEntry> m_item;
    bool m_withoutCommonFiles = false;
    bool m_selectForReset = false;
};
