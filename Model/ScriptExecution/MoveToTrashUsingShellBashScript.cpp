/*
 * Produces a bash function that moves entries to the Trash, followed by one call of it for each
 * path. The constructor fixes the function's text from the current user's data, and buildScript()
 * only adds the calls. The shell variable "failed" ties the calls together: a failure sets it, no
 * later call clears it, and each call ends by testing it. The status of the last call therefore
 * speaks for all the calls before it, and the remaining paths are still tried after a failure.
 */
#include "Model/ScriptExecution/MoveToTrashUsingShellBashScript.h"

#include "Core/PathsGenerator.h"
#include "Model/ScriptExecution/ShellPath.h"

#include <unistd.h>

// Picks the Trash from the path's text: with uid 501, "/Volumes/Data/a.txt" goes to
// "/Volumes/Data/.Trashes/501/", unless "/Volumes/Data" is a link to "/". When the name is taken,
// "report.txt" becomes "report 1.txt", "archive.tar.gz" becomes "archive.tar 1.gz", and a folder
// "report.d" becomes "report.d 1". The name is what follows the last slash, so a path must not end
// in one. A caller that wants "here" must set it after this text, which resets it to empty.
QString MoveToTrashUsingShellBashScript::functionText(
    uint32_t uid, const QString& homeDirectory, const QString& trashDirectory)
{
    // Only the uid line goes through arg(); the others contain "%" for bash and must stay
    // unformatted. quoted() brings its own quotes, while value() is placed between double quotes
    // written in the line. "-L" stands beside "-e" because "-e" follows links and is false for a
    // dangling one. mkdir has no "-p", so a volume without a ".Trashes" folder counts as a
    // failure. "mv -n" can leave the entry in place without an error, hence the tests that the
    // source is gone and the target is there.
    const QStringList lines = {
        QStringLiteral("uid=%1").arg(uid),
        QStringLiteral("home=") + ShellPath(homeDirectory).quoted(),
        // Set only by a caller that entered the entry's folder itself.
        QStringLiteral("here="),
        QStringLiteral("function movetotrash () {"),
        QStringLiteral("  local path from"),
        QStringLiteral("  for path in \"$@\"; do"),
        QStringLiteral("    # with \"here\" set the entry is taken by its name in the working folder"),
        QStringLiteral("    from=$path"),
        QStringLiteral("    [[ -n \"$here\" ]] && from=\"./${path##*/}\""),
        QStringLiteral(
            "    # determine whether we should be putting this in a volume-specific .Trashes or user's .Trash"),
        QStringLiteral("    vol=${path#/Volumes/}"),
        QStringLiteral("    vol=${vol%%/*}"),
        QStringLiteral(
            "    if [[ (\"${path:0:9}\" == \"/Volumes/\") && (-n \"$vol\") && ($(readlink -- \"/Volumes/$vol\") != "
            "\"/\") ]]; then"),
        QStringLiteral("        trash=\"/Volumes/${vol}/.Trashes/${uid}/\""),
        QStringLiteral("        # the volume's Trash folders, not a place a link leads to"),
        QStringLiteral("        if [ -L \"/Volumes/${vol}/.Trashes\" ]; then"),
        QStringLiteral("            failed=1"),
        QStringLiteral("            continue"),
        QStringLiteral("        fi"),
        QStringLiteral("    else"),
        QStringLiteral("        trash=\"") + ShellPath(trashDirectory).value() + QStringLiteral("/\""),
        QStringLiteral("    fi"),
        QStringLiteral("    # create the trash folder if necessary, the user's own"),
        QStringLiteral("    if [ -L \"${trash%/}\" ]; then"),
        QStringLiteral("        failed=1"),
        QStringLiteral("        continue"),
        QStringLiteral("    fi"),
        QStringLiteral("    if [ ! -d \"$trash\" ]; then"),
        QStringLiteral("        if ! mkdir -m 0700 -- \"$trash\" || ! chown --reference=\"$home\" -- \"$trash\"; then"),
        QStringLiteral("            failed=1"),
        QStringLiteral("            continue"),
        QStringLiteral("        fi"),
        QStringLiteral("    fi"),
        QStringLiteral("    # move the file to the trash"),
        QStringLiteral("    lastPathComponent=${path##*/}"),
        QStringLiteral("    new=\"${trash}$lastPathComponent\""),
        QStringLiteral("    if [ -e \"$new\" ] || [ -L \"$new\" ]; then"),
        QStringLiteral("        # determine if the filename has an extension: a last dot that"),
        QStringLiteral("        # neither begins nor ends the name (\".hidden\" has none)"),
        QStringLiteral("        ext=false"),
        QStringLiteral("        if [ ! -d \"$from\" ]; then"),
        QStringLiteral("            case \"$lastPathComponent\" in"),
        QStringLiteral("                ?*.?*) [[ -n \"${lastPathComponent%.*}\" && -n \"${lastPathComponent##*.}\" ]] "
                       "&& ext=true ;;"),
        QStringLiteral("            esac"),
        QStringLiteral("        fi"),
        QStringLiteral("    "),
        QStringLiteral("        # keep incrementing a number to append to the filename to mimic Finder"),
        QStringLiteral("        i=1"),
        QStringLiteral("        if $ext; then"),
        QStringLiteral("            new=\"${trash}${lastPathComponent%.*} ${i}.${lastPathComponent##*.}\""),
        QStringLiteral("        else"),
        QStringLiteral("            new=\"${trash}$lastPathComponent $i\""),
        QStringLiteral("        fi"),
        QStringLiteral("        while [ -e \"$new\" ] || [ -L \"$new\" ]; do"),
        QStringLiteral("            ((i=$i + 1))"),
        QStringLiteral("            if $ext; then"),
        QStringLiteral("                new=\"${trash}${lastPathComponent%.*} ${i}.${lastPathComponent##*.}\""),
        QStringLiteral("            else"),
        QStringLiteral("                new=\"${trash}$lastPathComponent $i\""),
        QStringLiteral("            fi"),
        QStringLiteral("        done"),
        QStringLiteral("    fi"),
        QStringLiteral("    "),
        QStringLiteral("    # move the file to the trash, never over anything, and check it went"),
        QStringLiteral("    if ! mv -n -- \"$from\" \"$new\" || [ -e \"$from\" ] || [ -L \"$from\" ] || { [ ! -e "
                       "\"$new\" ] && [ ! -L "
                       "\"$new\" ]; }; then"),
        QStringLiteral("        failed=1"),
        QStringLiteral("    fi"),
        QStringLiteral("  done"),
        QStringLiteral("  [[ -z \"$failed\" ]]"),
        QStringLiteral("}"),
    };
    return lines.join(QLatin1Char('\n'));
}

// geteuid() is asked here, in this process; asked inside the script it would give root's id under
// sudo, and the volume Trash folder would be the wrong one.
MoveToTrashUsingShellBashScript::MoveToTrashUsingShellBashScript(QStringList paths)
    : m_contents(functionText(geteuid(), PathsGenerator::GetInstance().getHomeDirectory(),
        PathsGenerator::GetInstance().buildTrashDirectory()))
    , m_paths(std::move(paths))
{
}

// The list should name each path once: a second call for the same path finds nothing to move and
// sets "failed". Without paths the text only defines the function.
QString MoveToTrashUsingShellBashScript::buildScript()
{
    QString text = m_contents + QLatin1Char('\n');
    for (const QString& path : m_paths)
        text += QStringLiteral("\nmovetotrash ") + ShellPath(path).quoted();
    return text;
}

std::optional<Platform::Error> MoveToTrashUsingShellBashScript::scriptRefusal() const
{
    return ShellPath::refusalForPaths(m_paths);
}

std::shared_ptr<MoveToTrashUsingShellBashScript> makeMoveToTrashUsingShellBashScript(const QStringList& paths)
{
    return std::make_shared<MoveToTrashUsingShellBashScript>(paths);
}
