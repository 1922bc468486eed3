/*
 * Builds the scanner for launchd jobs and gives it this group and the group's content path before
 * handing it out.
 */
#include "Model/Extensions/LaunchAgentsExtGroup.h"

#include "Model/Extensions/ExtScannerLaunchAgents.h"

std::shared_ptr<ExtScanner> LaunchAgentsExtGroup::buildScanner()
{
    auto scanner = std::make_shared<ExtScannerLaunchAgents>();
    scanner->setGroup(shared_from_this());
    scanner->setContentPath(contentPath());
    return scanner;
}
