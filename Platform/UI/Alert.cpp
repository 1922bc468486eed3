/*
 * Builds alerts and hands them to the shared ModalRunner, which runs them. One factory takes the
 * classic texts, the other reads an error's description and user info; both fill the same list of
 * buttons, as do callers adding their own. A button's tag is set when it is appended, and
 * indexOfButtonWithTag turns an answered tag back into a position.
 */
#include "Platform/UI/Alert.h"

#include "Platform/UI/ModalRunner.h"

namespace Platform {

std::shared_ptr<Alert> Alert::alertWithMessageText(const QString& message, const QString& defaultButton,
    const QString& alternateButton, const QString& otherButton, const QString& informativeText)
{
    auto alert = std::make_shared<Alert>();
    alert->messageText = message;
    alert->informativeText = informativeText;
    alert->m_buttons.append(
        { defaultButton.isNull() ? QStringLiteral("OK") : defaultButton, DefaultReturn, QStringLiteral("\r"), {} });
    if (!alternateButton.isNull()) {
        // The alternate button of a classic alert is its way out.
        alert->m_buttons.append({ alternateButton, AlternateReturn, QStringLiteral("\x1b"), {} });
    }
    // With a null alternate title this button sits at position 1 instead of 2, so tell the buttons
    // apart by tag.
    if (!otherButton.isNull())
        alert->m_buttons.append({ otherButton, OtherReturn, {}, {} });
    return alert;
}

std::shared_ptr<Alert> Alert::alertWithError(const Error& error)
{
    auto alert = std::make_shared<Alert>();
    alert->messageText = error.localizedDescription();
    const QVariant suggestion = error.userInfo().value(QStringLiteral("NSLocalizedRecoverySuggestion"));
    if (suggestion.typeId() == QMetaType::QString)
        alert->informativeText = suggestion.toString();
    QStringList options;
    const QVariant given = error.userInfo().value(QStringLiteral("NSLocalizedRecoveryOptions"));
    if (given.typeId() == QMetaType::QVariantList || given.typeId() == QMetaType::QStringList) {
        for (const QVariant& option : given.toList()) {
            // Skipped options leave no gap in the tags: "Retry", "", "Cancel" gives Retry 1000 and
            // Cancel 1001.
            if (option.typeId() == QMetaType::QString && !option.toString().isEmpty())
                options << option.toString();
        }
    }
    if (options.isEmpty())
        options << QStringLiteral("OK");
    for (const QString& option : options)
        alert->addButtonWithTitle(option);
    return alert;
}

QString Alert::shownSuppressionButtonTitle() const
{
    return suppressionButtonTitle.isEmpty() ? defaultSuppressionButtonTitle() : suppressionButtonTitle;
}

AlertButton& Alert::addButtonWithTitle(const QString& title)
{
    AlertButton button;
    button.title = title;
    // Counted before the append, so the third button gets 1000 + 2 = 1002.
    button.tag = FirstButtonReturn + m_buttons.size();
    // The first button takes Return even when it is titled "Cancel".
    if (m_buttons.isEmpty())
        button.keyEquivalent = QStringLiteral("\r");
    else if (title == QLatin1String("Cancel"))
        button.keyEquivalent = QStringLiteral("\x1b");
    m_buttons.append(button);
    // The reference points into the list; a later append may move the buttons, so finish with it
    // first.
    return m_buttons.last();
}

qsizetype Alert::indexOfButtonWithTag(long tag) const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].tag == tag)
            return i;
    }
    return -1;
}

long Alert::runModal()
{
    return ModalRunner::shared()->runModal(*this);
}

void Alert::beginSheetModalForWindow(QObject* window, std::function<void(long response)> completion)
{
    ModalRunner::shared()->beginSheet(*this, window, std::move(completion));
}

} // namespace Platform
