/*
 * Creates the document types row with a list of its own, taken by value and moved into place; the
 * group name is a fixed key, while the localized name comes from AppModelLocalizable.
 */
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"

#include "Views/Texts/AppModelLocalizable.h"

std::shared_ptr<SupportedFileTypesGroup> SupportedFileTypesGroup::initWithFileTypes(
    const AppItemSupportedFileType::List& fileTypes)
{
    return std::make_shared<SupportedFileTypesGroup>(fileTypes);
}

SupportedFileTypesGroup::SupportedFileTypesGroup(AppItemSupportedFileType::List fileTypes)
    : m_fileTypes(std::move(fileTypes))
{
}

QString SupportedFileTypesGroup::groupName()
{
    return QStringLiteral("Supported Document Types");
}

QString SupportedFileTypesGroup::localizedGroupName()
{
    return AppModelLocalizable::supportedFileTypesGroupName();
}
