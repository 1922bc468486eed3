/*
 * Sorts a job's rows into five lists by row type and, for application rows, by remove type and
 * leftover flag, then works out whether only one list is in use. addTo() and
 * buildPurposeViewData() read what the last addItemsFrom() stored, so that call comes first;
 * before it, the lists are empty and the size is unset. Application names are escaped before they
 * go into the title.
 */
#include "Model/Removal/SelectedFilesGroupsByType.h"

#include "Model/Removal/CustomPurposeViewData.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayItemsContainer.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <array>

namespace {

// The text made safe for the marked-up title: "&" first, then "<".
QString preparedForMarkup(QString text)
{
    // Replacing "<" first would add a new "&" that the other step escapes again, so the title
    // would show the entity's text instead of the sign.
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
}

// The cached name of the first row when it is an application row; null
// otherwise.
QString firstApplicationName(const SelectedFilesGroupsByType::Items& items)
{
    const auto app = items.empty() ? nullptr : std::dynamic_pointer_cast<RemoveDisplayAppItem>(items.front());
    const QString name = app ? app->getCachedName() : QString();
    return name.isNull() ? QString() : preparedForMarkup(name);
}

} // namespace

void SelectedFilesGroupsByType::addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    const uint64_t size = info ? info->calculateTotalSize() : 0;
    m_selectedSize = size != 0 ? std::optional<uint64_t>(size) : std::nullopt;
    // Taken from the job's isPossibleToRemove(), not from the size: a job of total size 0 can have
    // this true while m_selectedSize is unset.
    m_isSizeCalculated = info && info->isPossibleToRemove();

    Items uninstall;
    Items cleanUp;
    Items remains;
    Items extensions;
    Items files;
    if (info) {
        info->iterateItemsWithBlock([&](const std::shared_ptr<RemoveDisplayItem>& item) {
            const auto app = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item);
            // The order of the tests decides: an application row whose remove type is not Files
            // goes to uninstall even when it is a leftover, since the leftover flag is read only
            // for rows of the Files type.
            if (item->type() == RemoveDisplayItemTypeExtension)
                extensions.push_back(item);
            else if (item->type() == RemoveDisplayItemTypeApp && app
                && app->removeType() != RemoveDisplayAppItemRemoveTypeFiles)
                uninstall.push_back(item);
            else if (item->type() == RemoveDisplayItemTypeApp && app && app->getCachedIsLeftover())
                remains.push_back(item);
            else if (item->type() == RemoveDisplayItemTypeApp && app)
                cleanUp.push_back(item);
            else
                // A related file on its own (a group taken apart after a
                // try), or any other row: shown, since it is removed.
                files.push_back(item);
        });
    }
    m_applicationsForUninstall = std::move(uninstall);
    m_applicationsForCleanUp = std::move(cleanUp);
    m_remains = std::move(remains);
    m_extensions = std::move(extensions);
    m_files = std::move(files);

    // The members must be filled by now, as the pointers refer to them. With 3 rows to uninstall
    // and nothing else, nonEmpty is 1 and those rows are copied to m_oneGroupItems; with 1
    // extension as well it is 2 and m_oneGroupItems is emptied.
    const std::array<const Items*, 5> groups { &m_applicationsForUninstall, &m_applicationsForCleanUp, &m_extensions,
        &m_remains, &m_files };
    const Items* onlyGroup = nullptr;
    int nonEmpty = 0;
    for (const Items* group : groups) {
        if (!group->empty()) {
            ++nonEmpty;
            onlyGroup = group;
        }
    }
    m_onlyOneGroup = nonEmpty == 1;
    m_oneGroupItems = m_onlyOneGroup ? *onlyGroup : Items();
}

void SelectedFilesGroupsByType::addTo(RemoveDisplayItemsContainer& container) const
{
    // A job without rows has no non-empty group, so it takes the path below and passes five empty
    // groups with their names.
    if (m_onlyOneGroup) {
        container.addFileGroupItems(m_oneGroupItems);
        return;
    }
    container.addFileGroupWithName(SelectedFilesLocalizable::groupApplicationsUninstall(), m_applicationsForUninstall);
    container.addFileGroupWithName(SelectedFilesLocalizable::groupApplicationsCleanup(), m_applicationsForCleanUp);
    container.addFileGroupWithName(SelectedFilesLocalizable::groupExtensions(), m_extensions);
    container.addFileGroupWithName(SelectedFilesLocalizable::groupRemains(), m_remains);
    container.addFileGroupWithName(SelectedFilesLocalizable::groupFiles(), m_files);
}

std::shared_ptr<PurposeViewData> SelectedFilesGroupsByType::buildPurposeViewData() const
{
    auto data = std::make_shared<CustomPurposeViewData>();
    data->setSelectedSize(m_selectedSize);
    data->setIsSizeCalculated(m_isSizeCalculated);
    data->setPurposeText(SelectedFilesLocalizable::dialogTitleWithAppsCountForUninstalling(
        static_cast<int64_t>(m_applicationsForUninstall.size()), static_cast<int64_t>(m_applicationsForCleanUp.size()),
        static_cast<int64_t>(m_extensions.size()), static_cast<int64_t>(m_remains.size()),
        firstApplicationName(m_applicationsForUninstall), firstApplicationName(m_applicationsForCleanUp)));
    return data;
}
