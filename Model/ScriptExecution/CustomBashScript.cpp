/*
 * Builds short shell and AppleScript commands and runs them as tasks: opening paths, changing
 * login items, showing preference panes, driving Finder. A failed check of a caller's value
 * reaches make(), which then returns a script holding the refusal instead of the text. Running
 * goes through runScript, which fills a BashTaskFactory; the result comes back to a lambda that
 * may log it, report a refused Apple event and call the caller's completion. From macOS 10.14 on,
 * showing a pane can involve a sheet before the run and another after a refusal.
 */
#include "Model/ScriptExecution/CustomBashScript.h"

#include "Core/AppNotification.h"
#include "Core/MacOSVersion.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/ScriptExecution/AppleScriptInBash.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/PrefPaneAlertPresenter.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Network/PromoManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Views/Texts/SystemAlertRequestWarningAlertsLocalizable.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

#include <cerrno>

namespace {

using Localizable = SystemAlertRequestWarningAlertsLocalizable;

void runScript(const std::shared_ptr<BashScript>& script,
    std::function<void(const BashTaskExecutionResult&)> completion, std::optional<double> timeout = std::nullopt)
{
    BashTaskFactory factory = makeBashTaskFactory(script);
    factory.completion = std::move(completion);
    factory.timeout = timeout;
    factory.runBashTask();
}

// None for a missing list and for an empty one alike, so callers need only one test.
std::optional<Platform::Error> firstError(const BashTaskExecutionResult& result)
{
    if (!result.errors || result.errors->isEmpty())
        return std::nullopt;
    return result.errors->first();
}

// Looks at the first error alone; the same code further down the list does not count.
bool isNotAuthorized(const BashTaskExecutionResult& result)
{
    const auto error = firstError(result);
    return error && error->code() == CustomBashScript::kNotAuthorizedToSendAppleEvents;
}

// What the program asked System Preferences or System Events, and how it
// went, in the program's log: where no window of theirs shows (the
// stand-ins of the demo Mac), the log still says that something happened.
// Finder's answers show as windows of their own: none is logged.
void logAutomation(const QString& request, const BashTaskExecutionResult& result)
{
    // The Finder calls pass an empty request, which keeps them out of the log.
    if (request.isEmpty())
        return;
    QString line = QStringLiteral("Asked ") + request;
    if (const auto error = firstError(result))
        line += QStringLiteral(": failed (%1, %2)").arg(error->localizedDescription()).arg(error->code());
    else if (!result.isSuccess())
        line += QStringLiteral(": it did not run");
    // Without noquote() the quotation marks inside a request, such as those around a pane's id,
    // would be escaped in the log.
    qInfo().noquote() << line;
}

// Runs an automation; a refusal to send Apple events is posted for the main
// window, then the completion is called.
void runAutomation(const QString& request, const QString& text, const std::optional<Platform::Error>& refusal,
    CustomBashScript::Completion completion, std::optional<double> timeout = std::nullopt)
{
    runScript(
        CustomBashScript::make(text, refusal),
        [request, completion](const BashTaskExecutionResult& result) {
            logAutomation(request, result);
            // isNotAuthorized is true only when there is a first error, so the dereference below
            // has a value.
            if (isNotAuthorized(result))
                AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(*firstError(result));
            if (completion)
                completion();
        },
        timeout);
}

// 10.14 is the release from which macOS asks the user before one program may send Apple events to
// another; earlier ones need neither the sheets nor the caution.
bool isTenFourteenOrLater()
{
    return MacOSVersion::GetInstance().is_10_14_orHigher();
}

} // namespace

CustomBashScript::CustomBashScript(QString script, bool requireAdminPrivileges)
    : m_script(std::move(script))
    , m_requireAdminPrivileges(requireAdminPrivileges)
{
}

// m_script stays empty here: a script has either a text or a refusal.
CustomBashScript::CustomBashScript(Platform::Error refusal, bool requireAdminPrivileges)
    : m_requireAdminPrivileges(requireAdminPrivileges)
    , m_refusal(std::move(refusal))
{
}

// The text is dropped when there is a refusal. Callers rely on this: they build the text from a
// value and check the same value in one expression, without branching.
std::shared_ptr<CustomBashScript> CustomBashScript::make(
    const QString& text, const std::optional<Platform::Error>& refusal, bool requireAdminPrivileges)
{
    if (refusal)
        return std::make_shared<CustomBashScript>(*refusal, requireAdminPrivileges);
    return std::make_shared<CustomBashScript>(text, requireAdminPrivileges);
}

// Quotes each word by itself, so a word with a space in it stays one argument. An empty list gives
// an empty line, which changeLaunchAgentByCode refuses.
QString CustomBashScript::commandLine(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted << ShellPath(word).quoted();
    return quoted.join(QLatin1Char(' '));
}

QString CustomBashScript::appleScriptCommand(
    Application application, const std::optional<QString>& value, const QString& bodyLine, bool activate)
{
    return AppleScriptInBash::makeScript([&](AppleScriptInBash& script) {
        // Set ahead of the try and tell blocks, so that bodyLine can refer to the value as param
        // and need not contain it. The value stands between double quotes and therefore goes
        // through appleScriptValue() first.
        if (value)
            script.appendLine(
                QStringLiteral("set param to \"") + ShellPath(*value).appleScriptValue() + QLatin1Char('"'));
        script.tryCatch([&] {
            const auto body = [&] {
                // The request comes before the activation, so the application is brought forward
                // after it was told what to show.
                script.appendLine(bodyLine);
                if (activate)
                    script.activate();
            };
            switch (application) {
            case Application::Finder:
                script.tellFinder(body);
                break;
            case Application::SystemPreferences:
                script.tellSystemPreferences(body);
                break;
            case Application::SystemEvents:
                script.tellSystemEvents(body);
                break;
            }
        });
    });
}

std::shared_ptr<CustomBashScript> CustomBashScript::waitSeconds(const QString& seconds)
{
    // "10" and "0.5" match; ".5", "5.", "-1" and "1e3" do not and are refused with EINVAL. The
    // number goes into the command unquoted, so this pattern is its only check.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})?$"));
    const std::optional<Platform::Error> refusal
        = number.match(seconds).hasMatch() ? std::nullopt : std::optional(Platform::Error::posix(EINVAL, seconds));
    return make(QStringLiteral("sleep ") + seconds, refusal);
}

std::shared_ptr<CustomBashScript> CustomBashScript::open(const QString& path)
{
    // The "--" ends the options, so a path that begins with a dash is still taken as a path.
    return make(QStringLiteral("open -- ") + ShellPath(path).quoted(), ShellPath::refusalForPath(path));
}

void CustomBashScript::runCommandScript(const std::shared_ptr<CustomBashScript>& script, BoolCompletion completion)
{
    // The caller learns only yes or no: a reported error, a time-out and a script that was not run
    // all give false.
    runScript(script, [completion](const BashTaskExecutionResult& result) {
        if (completion)
            completion(result.isSuccess());
    });
}

void CustomBashScript::runBashTaskToSynchronizeDockDefaultsUsingPlistAtPath(
    const QString& path, BoolCompletion completion)
{
    runCommandScript(make(QStringLiteral("defaults import com.apple.dock ") + ShellPath(path).quoted(),
                         ShellPath::refusalForPath(path)),
        std::move(completion));
}

void CustomBashScript::runKillAllPreferences()
{
    // cfprefsd keeps preferences in memory, and macOS starts it again when it is needed. There is
    // no completion, so the caller gets no word of the outcome.
    runScript(std::make_shared<CustomBashScript>(QStringLiteral("killall cfprefsd"), false), nullptr);
}

void CustomBashScript::changeLoginItemsByCode(const QStringList& command, BoolCompletion completion)
{
    changeLaunchAgentByCode(command, false, std::move(completion));
}

void CustomBashScript::changeLaunchAgentByCode(
    const QStringList& command, bool usingPrivileges, BoolCompletion completion)
{
    // An empty command is refused before any word is looked at. The loop then keeps the first
    // refusal, so with two bad words the earlier one is reported.
    std::optional<Platform::Error> refusal
        = command.isEmpty() ? std::optional(Platform::Error::posix(EINVAL)) : std::nullopt;
    for (const QString& word : command) {
        if (!refusal)
            refusal = ShellPath::refusalForWord(word);
    }
    runCommandScript(make(commandLine(command), refusal, usingPrivileges), std::move(completion));
}

void CustomBashScript::removeUserLoginItemWithName(
    const QString& name, std::function<void(bool success, std::optional<Platform::Error> error)> completion)
{
    // For the name "Foo" the script sets param to "Foo" and then tells System Events to delete
    // login item param.
    const QString text
        = appleScriptCommand(Application::SystemEvents, name, QStringLiteral("delete login item param"), false);
    runScript(make(text, ShellPath::refusalForWord(name)), [name, completion](const BashTaskExecutionResult& result) {
        logAutomation(QStringLiteral("System Events to remove the login item \"%1\"").arg(name), result);
        // Success can be false with no error beside it, when the script did not run and reported
        // nothing; callers must test the flag, not the error.
        if (completion)
            completion(result.isSuccess(), firstError(result));
    });
}

void CustomBashScript::runPane(const QString& paneId, QObject* parentWindow, Completion completion)
{
    const QString text = appleScriptCommand(
        Application::SystemPreferences, paneId, QStringLiteral("   set current pane to pane param"), true);
    // The result arrives later, when the window may be gone; QPointer is then null, where a plain
    // pointer would dangle.
    QPointer<QObject> window(parentWindow);
    const bool hadWindow = parentWindow != nullptr;
    runScript(make(text, ShellPath::refusalForWord(paneId)),
        [paneId, completion, window, hadWindow](const BashTaskExecutionResult& result) {
            logAutomation(QStringLiteral("System Preferences to show the pane \"%1\"").arg(paneId), result);
            // Called before the sheet is considered, so it does not wait for the user's answer.
            // The window is tested only afterwards, which also covers a completion that closes it.
            if (completion)
                completion();
            if (!isNotAuthorized(result) || !hadWindow || !window || !isTenFourteenOrLater())
                return;
            const QString appName = PromoManager::getAppName();
            PrefPaneAlert alert { Localizable::errorAlertTitleWithAppName(appName),
                Localizable::errorAlertDescriptionWithAppName(appName),
                { Localizable::errorAlertAcceptButtonTitle(), Localizable::errorAlertReadMoreButtonTitle() }, QString(),
                false };
            PrefPaneAlertPresenter::shared()->runSheet(alert, window, [](int response, bool) {
                // The second button is the one that reads more; any other response just ends the
                // sheet.
                if (response == PrefPaneAlertPresenter::SecondButtonResponse)
                    PrefPaneAlertPresenter::shared()->openGrantAccessHelp();
            });
        });
}

void CustomBashScript::openPrefPaneInSystemPreferencesById(
    const QString& paneId, QObject* parentWindow, Completion completion)
{
    // The warning comes first only when there is a window to hold it, the system asks for consent
    // and the user has not switched the warning off. Otherwise the pane is requested at once.
    if (!parentWindow || !isTenFourteenOrLater()
        || !NSUserDefaultsSettings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert())
        return runPane(paneId, parentWindow, std::move(completion));
    const QString appName = PromoManager::getAppName();
    PrefPaneAlert alert { Localizable::warningAlertTitleWithAppName(appName),
        Localizable::warningAlertDescriptionWithAppName(appName),
        { Localizable::warningAlertAcceptButtonTitle(), Localizable::warningAlertDeclineButtonTitle() },
        Localizable::warningAlertSuppressionCheckboxTitle(), true };
    QPointer<QObject> window(parentWindow);
    PrefPaneAlertPresenter::shared()->runSheet(
        alert, parentWindow, [paneId, window, completion](int response, bool suppressionChecked) {
            // Declining still calls the completion, so a caller waiting for it is not left
            // hanging. The checkbox is ignored in this case, and the warning will show again next
            // time.
            if (response != PrefPaneAlertPresenter::FirstButtonResponse) {
                if (completion)
                    completion();
                return;
            }
            if (suppressionChecked)
                NSUserDefaultsSettings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(false);
            // If the window has gone meanwhile, null is passed: the pane is still requested, but a
            // refusal then shows no sheet.
            runPane(paneId, window, completion);
        });
}

void CustomBashScript::openInFinderFolderWithPath(const QString& path, Completion completion)
{
    // "as POSIX file" turns the slash-separated path into a file reference, which Finder needs; a
    // plain text would not name a file to it.
    runAutomation(QString(),
        appleScriptCommand(Application::Finder, path, QStringLiteral("   open (param as POSIX file)"), true),
        ShellPath::refusalForPath(path), std::move(completion));
}

void CustomBashScript::revealInFinderPath(const QString& path, Completion completion)
{
    // Unlike open, reveal selects the item in the window of its enclosing folder.
    runAutomation(QString(),
        appleScriptCommand(Application::Finder, path, QStringLiteral("   reveal (param as POSIX file)"), true),
        ShellPath::refusalForPath(path), std::move(completion));
}

void CustomBashScript::openLoginItemsInSystemPreferencesWithCompletion(Completion completion)
{
    // The script is fixed text with no caller's value in it, hence no param line and no refusal.
    runAutomation(QStringLiteral("System Preferences to show the login items"),
        appleScriptCommand(Application::SystemPreferences, std::nullopt,
            QStringLiteral("   reveal anchor \"startupItemsPref\" of pane id \"com.apple.preferences.users\""), true),
        std::nullopt, std::move(completion));
}

void CustomBashScript::preloadPreferencesLoginItemsWithCompletion(Completion completion)
{
    // Here the completion runs before this method returns, and no Apple event is sent that could
    // make the system ask for consent.
    if (isTenFourteenOrLater()) {
        if (completion)
            completion();
        return;
    }
    // The properties themselves are not used, since the completion takes no argument. This is the
    // one automation here with a time-out, 5 seconds, so that a slow answer need not hold up the
    // caller.
    runAutomation(QStringLiteral("System Events for the login items"),
        appleScriptCommand(Application::SystemEvents, std::nullopt,
            QStringLiteral("   get the properties of every login item"), false),
        std::nullopt, std::move(completion), 5.0);
}
