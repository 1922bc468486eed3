/*
 * Builds the inputs of a removal try with both compound scripts already created, while the items
 * and folders stay unset until filled in.
 */
#include "Model/Removal/MultyStepRemoverData.h"

#include "Model/ScriptExecution/CompoundBashScript.h"

std::shared_ptr<MultyStepRemoverData> MultyStepRemoverData::init()
{
    return std::make_shared<MultyStepRemoverData>();
}

MultyStepRemoverData::MultyStepRemoverData()
    : compoundBashScriptBeforeRemove(CompoundBashScript::makeCompoundBashScript())
    , compoundBashScriptAfterRemove(CompoundBashScript::makeCompoundBashScript())
{
}
