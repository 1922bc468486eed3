/*
 * Narrows the given ids to processes the base class finds, and builds the script from those
 * records.
 */
#include "Model/Removal/UserPkillBashScript.h"

std::shared_ptr<UserPkillBashScript> UserPkillBashScript::initWithPIDs(const QStringList& pids)
{
    const auto recorded = PkillBashScript::initWithPIDs(pids);
    if (recorded->processes().isEmpty())
        return nullptr;
    return std::make_shared<UserPkillBashScript>(recorded->processes());
}
