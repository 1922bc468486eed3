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
    if (!otherButton.isNull())
        alert->m_buttons.append({ otherButton, OtherReturn, {}, {} });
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
    button.tag = FirstButtonReturn + m_buttons.size();
    if (m_buttons.isEmpty())
        button.keyEquivalent = QStringLiteral("\r");
    else if (title == QLatin1String("Cancel"))
        button.keyEquivalent = QStringLiteral("\x1b");
    m_buttons.append(button);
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
