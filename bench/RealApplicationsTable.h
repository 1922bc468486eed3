#pragma once

// Widely used Mac applications and the files they leave, one application a
// line: "bundle id|name|vendor|files|info". Written from how these
// applications lay out their files on a Mac; RealApplications.h lays the
// table out and explains the file tokens.
//
// files, separated by ";" ("$id" is the bundle identifier, "$name" the name;
// a path ending in "/" is a folder):
//   P  ~/Library/Preferences/$id.plist (P:x)  PL  …/$id.plist.lockfile
//   SSX Saved Application State/$id.SavedState (another spelling)
//   BH ~/Library/Preferences/ByHost/$id.<host>.plist
//   C  ~/Library/Caches/$id/                  C:x  ~/Library/Caches/x/
//   AS:x ~/Library/Application Support/x/     SS  Saved Application State (SS:x)
//   HS ~/Library/HTTPStorages/$id/            WK  ~/Library/WebKit/$id/
//   CT ~/Library/Containers/$id/ (CT:x)       ASC Application Scripts/$id/
//   GC:x ~/Library/Group Containers/x/        L:x ~/Library/Logs/x/ (LF:x a file)
//   LA:x ~/Library/LaunchAgents/x.plist       GA:x /Library/LaunchAgents/x.plist
//   LD:x /Library/LaunchDaemons/x.plist       PH:x /Library/PrivilegedHelperTools/x
//   GS:x /Library/Application Support/x/      GCA:x /Library/Caches/x/
//   GL:x /Library/Logs/x/                     GP:x /Library/Preferences/x.plist
//   RD / RD3  the recent-documents list $id.sfl2 / $id.sfl3
//   CR  ~/Library/Caches/com.plausiblelabs.crashreporter.data/$id/
//   SC:x ~/Library/Caches/SentryCrash/x/      CRP:x Application Support/CrashReporter/x_<uuid>.plist
//   DR:x ~/Library/Logs/DiagnosticReports/x-<date>.ips (DRR:x in its Retired folder)
//   H:x ~/x                                   LIB:x ~/Library/x/ (GLIB:x /Library/x/)
//   HB:x ~/Library/Caches/com.apple.helpd/Generated/x/ (a help book's cache)
//   HI:x …/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/x
//   CRF:x Application Support/CrashReporter/x/  DG:x Logs/DiagnosticReports/x_<date>_<host>.cpu_resource.diag
//   NMH:x Application Support/x/NativeMessagingHosts/$id.json (a browser's)
//   US:x /Users/Shared/x/
// info, separated by ";": exe=<executable>, helpers=<ids> (the Info.plist's
// privileged executables), urls=<ids> (its URL-type names), folder=<folder
// of the bundle>, removed (the files are there, the bundle is not),
// inner=<id>@<path in the bundle> (an application inside it, such as a
// login item "Contents/Library/LoginItems/X.app"; several separated by ",").
inline const char* const RealApplicationsTable = R"TABLE(
com.google.Chrome|Google Chrome|Google|AS:Google/Chrome;C:Google/Chrome;P;SS;HS;RD;C:com.google.Chrome;LIB:Application Support/Google/Chrome/Crashpad;PL;BH;DR:Google Chrome;DRR:Google Chrome Helper;DG:Google Chrome|exe=Google Chrome
com.google.Chrome.canary|Google Chrome Canary|Google|AS:Google/Chrome Canary;C:Google/Chrome Canary;P;SS|exe=Google Chrome Canary
org.mozilla.firefox|Firefox|Mozilla|AS:Firefox;C:Firefox;P;SS;RD;AS:Mozilla/updates;LIB:Mozilla/updates;DR:firefox;CRP:firefox|exe=firefox
org.mozilla.thunderbird|Thunderbird|Mozilla|LIB:Thunderbird;C:Thunderbird;P;SS|exe=thunderbird
com.brave.Browser|Brave Browser|Brave Software|AS:BraveSoftware/Brave-Browser;C:BraveSoftware/Brave-Browser;P;SS;HS;RD;PL;DR:Brave Browser|exe=Brave Browser
com.microsoft.edgemac|Microsoft Edge|Microsoft|AS:Microsoft Edge;C:Microsoft Edge;P;SS;HS;RD;C;BH;DRR:Microsoft Edge|exe=Microsoft Edge
com.operasoftware.Opera|Opera|Opera|AS:com.operasoftware.Opera;C:com.operasoftware.Opera;P;SS;HS
com.operasoftware.OperaGX|Opera GX|Opera|AS:com.operasoftware.OperaGX;C:com.operasoftware.OperaGX;P;SS
com.vivaldi.Vivaldi|Vivaldi|Vivaldi Technologies|AS:Vivaldi;C:Vivaldi;P;SS;HS
company.thebrowser.Browser|Arc|The Browser Company|AS:Arc;C;P;SS;HS;WK;SC:Arc|exe=Arc
org.torproject.torbrowser|Tor Browser|Tor Project|AS:TorBrowser-Data;P;SS|exe=firefox
com.kagi.kagimacOS|Orion|Kagi|AS:Orion;C;P;SS;WK;HS|exe=Orion
org.chromium.Chromium|Chromium|Chromium|AS:Chromium;C:Chromium;P;SS
org.waterfoxproject.waterfox|Waterfox|Waterfox|AS:Waterfox;C:Waterfox;P;SS
com.duckduckgo.macos.browser|DuckDuckGo|DuckDuckGo|CT;ASC;GC:HKE973VLUW.com.duckduckgo.macos.browser;P;GC:HKE973VLUW.com.duckduckgo.macos.vpn
com.microsoft.VSCode|Visual Studio Code|Microsoft|AS:Code;C;C:com.microsoft.VSCode.ShipIt;P;SS;HS;H:.vscode/;RD;PL;DR:Code Helper (Renderer);RD3|exe=Code;urls=vscode
com.microsoft.VSCodeInsiders|Visual Studio Code - Insiders|Microsoft|AS:Code - Insiders;C;C:com.microsoft.VSCodeInsiders.ShipIt;P;SS;H:.vscode-insiders/|exe=Code - Insiders
com.vscodium|VSCodium|VSCodium|AS:VSCodium;C;P;SS;HS;H:.vscode-oss/|exe=Electron
com.todesktop.230313mzl4w4u92|Cursor|Anysphere|AS:Cursor;C;C:com.todesktop.230313mzl4w4u92.ShipIt;P;SS;HS;H:.cursor/|exe=Cursor
dev.zed.Zed|Zed|Zed Industries|AS:Zed;C:Zed;P;SS;L:Zed;H:.config/zed/|exe=zed
com.sublimetext.4|Sublime Text|Sublime HQ|AS:Sublime Text;C;P;SS;RD;BH;DR:sublime_text|exe=sublime_text
com.sublimemerge|Sublime Merge|Sublime HQ|AS:Sublime Merge;C;P;SS|exe=sublime_merge
com.panic.Nova|Nova|Panic|AS:Nova;C;P;SS;HS;RD;CR;PL
com.barebones.bbedit|BBEdit|Bare Bones Software|AS:BBEdit;C;P;SS;RD;LIB:BBEdit;HB:BBEdit Help*15.1
com.macromates.TextMate|TextMate|MacroMates|AS:TextMate;C;P;SSX;RD;CR
com.coteditor.CotEditor|CotEditor|CotEditor|CT;ASC;RD
org.vim.MacVim|MacVim|MacVim|C;P;SS;RD
org.gnu.Emacs|Emacs|GNU|P;SS;H:.emacs.d/|exe=Emacs
com.jetbrains.intellij|IntelliJ IDEA|JetBrains|AS:JetBrains/IntelliJIdea2025.1;C:JetBrains/IntelliJIdea2025.1;L:JetBrains/IntelliJIdea2025.1;P;SS;DR:idea;PL|exe=idea
com.jetbrains.pycharm|PyCharm|JetBrains|AS:JetBrains/PyCharm2025.1;C:JetBrains/PyCharm2025.1;L:JetBrains/PyCharm2025.1;P;SS;DRR:pycharm|exe=pycharm
com.jetbrains.pycharm.ce|PyCharm CE|JetBrains|AS:JetBrains/PyCharmCE2024.3;C:JetBrains/PyCharmCE2024.3;L:JetBrains/PyCharmCE2024.3;P;SS|exe=pycharm
com.jetbrains.WebStorm|WebStorm|JetBrains|AS:JetBrains/WebStorm2025.1;C:JetBrains/WebStorm2025.1;L:JetBrains/WebStorm2025.1;P;SS|exe=webstorm
com.jetbrains.goland|GoLand|JetBrains|AS:JetBrains/GoLand2024.3;C:JetBrains/GoLand2024.3;L:JetBrains/GoLand2024.3;P;SS|exe=goland
com.jetbrains.CLion|CLion|JetBrains|AS:JetBrains/CLion2025.1;C:JetBrains/CLion2025.1;L:JetBrains/CLion2025.1;P;SS|exe=clion
com.jetbrains.rider|Rider|JetBrains|AS:JetBrains/Rider2024.3;C:JetBrains/Rider2024.3;L:JetBrains/Rider2024.3;P;SS|exe=rider
com.jetbrains.PhpStorm|PhpStorm|JetBrains|AS:JetBrains/PhpStorm2025.1;C:JetBrains/PhpStorm2025.1;L:JetBrains/PhpStorm2025.1;P;SS|exe=phpstorm
com.jetbrains.rubymine|RubyMine|JetBrains|AS:JetBrains/RubyMine2024.3;C:JetBrains/RubyMine2024.3;P;SS|exe=rubymine
com.jetbrains.datagrip|DataGrip|JetBrains|AS:JetBrains/DataGrip2025.1;C:JetBrains/DataGrip2025.1;L:JetBrains/DataGrip2025.1;P;SS|exe=datagrip
com.jetbrains.toolbox|JetBrains Toolbox|JetBrains|AS:JetBrains/Toolbox;C:JetBrains/Toolbox;L:JetBrains/Toolbox;P;SS|exe=jetbrains-toolbox
com.jetbrains.fleet|Fleet|JetBrains|AS:JetBrains/Fleet;P;SS;H:.fleet/|exe=Fleet
com.google.android.studio|Android Studio|Google|AS:Google/AndroidStudio2024.3;C:Google/AndroidStudio2024.3;L:Google/AndroidStudio2024.3;P;SS;H:.android/|exe=studio
com.github.GitHubClient|GitHub Desktop|GitHub|AS:GitHub Desktop;C;C:com.github.GitHubClient.ShipIt;P;SS;HS|exe=GitHub Desktop
com.fournova.Tower3|Tower|fournova|AS:com.fournova.Tower3;C;P;SS;HS|exe=Tower
com.torusknot.SourceTreeNotMAS|Sourcetree|Atlassian|AS:SourceTree;C;P;SS;HS|exe=Sourcetree
com.axosoft.gitkraken|GitKraken|Axosoft|AS:GitKraken;C;C:com.axosoft.gitkraken.ShipIt;P;SS;H:.gitkraken/
com.postmanlabs.mac|Postman|Postman|AS:Postman;C;C:com.postmanlabs.mac.ShipIt;P;SS;HS;DR:Postman;SC:Postman;C:com.electron.postman
com.insomnia.app|Insomnia|Kong|AS:Insomnia;C;P;SS;WK
com.docker.docker|Docker|Docker|AS:Docker Desktop;C;P;SS;HS;H:.docker/;GC:group.com.docker;PH:com.docker.vmnetd;LD:com.docker.vmnetd;PH:com.docker.socket;LD:com.docker.socket;PL;DR:com.docker.backend;DRR:Docker;C:com.docker.helper|exe=Docker;helpers=com.docker.vmnetd,com.docker.socket
com.tinyapp.TablePlus|TablePlus|TablePlus|AS:com.tinyapp.TablePlus;C;P;SS;HS;SC:TablePlus;RD
com.sequel-ace.sequel-ace|Sequel Ace|Sequel Ace|CT;ASC;RD
com.dbeaver.product|DBeaver|DBeaver|LIB:DBeaverData;P;SS|exe=dbeaver
com.mongodb.compass|MongoDB Compass|MongoDB|AS:MongoDB Compass;C;P;SS
com.googlecode.iterm2|iTerm|iTerm2|AS:iTerm2;C;P;SS;HS;H:.iterm2/;BH;DR:iTerm2;CRP:iTerm2|exe=iTerm2
dev.warp.Warp-Stable|Warp|Warp|AS:dev.warp.Warp-Stable;C;P;SS;H:.warp/;LF:warp.log|exe=stable
net.kovidgoyal.kitty|kitty|Kovid Goyal|C;P;SS;H:.config/kitty/;DR:kitty
org.alacritty|Alacritty|Alacritty|P;SS;H:.config/alacritty/|exe=alacritty
com.mitchellh.ghostty|Ghostty|Ghostty|AS:com.mitchellh.ghostty;C;P;SS;H:.config/ghostty/|exe=ghostty
co.zeit.hyper|Hyper|Vercel|AS:Hyper;C;C:co.zeit.hyper.ShipIt;P;SS;H:.hyper_plugins/
com.github.wez.wezterm|WezTerm|Wez Furlong|P;SS;H:.config/wezterm/|exe=wezterm-gui
org.tabby|Tabby|Eugeny|AS:tabby;C;P;SS
org.rstudio.RStudio|RStudio|Posit|P;SS;H:.config/rstudio/;H:.local/share/rstudio/
org.jupyter.jupyterlab-desktop|JupyterLab|Project Jupyter|AS:jupyterlab-desktop;P;SS;H:.jupyter/
com.unity3d.unityhub|Unity Hub|Unity Technologies|AS:UnityHub;C;P;SS;L:Unity Hub|exe=Unity Hub
com.unity3d.UnityEditor5.x|Unity|Unity Technologies|LIB:Unity;C:com.unity3d.UnityEditor5.x;P;SS|folder=/Applications/Unity/Hub/Editor/6000.0.40f1;exe=Unity
com.epicgames.EpicGamesLauncher|Epic Games Launcher|Epic Games|AS:Epic;C;P;SS;HS|exe=EpicGamesLauncher
org.godotengine.godot|Godot|Godot Engine|AS:Godot;C:Godot;P;SS|exe=Godot
com.microsoft.azuredatastudio|Azure Data Studio|Microsoft|AS:azuredatastudio;C;C:com.microsoft.azuredatastudio.ShipIt;P;SS;H:.azuredatastudio/|exe=Electron
io.rancherdesktop.app|Rancher Desktop|SUSE|AS:rancher-desktop;C:rancher-desktop;L:rancher-desktop;P;SS;H:.rd/|exe=Rancher Desktop
io.podmandesktop.PodmanDesktop|Podman Desktop|Red Hat|AS:Podman Desktop;C;P;SS
com.postgresapp.Postgres2|Postgres|Postgres.app|AS:Postgres;P;SS|exe=Postgres
com.termius-dmg.mac|Termius|Termius|AS:Termius;C;P;SS
com.panic.Transmit|Transmit 5|Panic|AS:Transmit;C;P;SS;HS;HB:com.panic.Transmit.help*5.10|exe=Transmit
ch.sudo.cyberduck|Cyberduck|iterate|AS:Cyberduck;C;P;SS;HS
org.filezilla-project.filezilla|FileZilla|FileZilla|P;SS;H:.config/filezilla/|exe=filezilla
com.binarynights.ForkLift|ForkLift|BinaryNights|AS:ForkLift;C;P;SSX
com.cocoatech.PathFinder|Path Finder|Cocoatech|AS:Path Finder;C;P;SS
org.m0k.transmission|Transmission|Transmission Project|AS:Transmission;C;P;SSX
org.qbittorrent.qBittorrent|qBittorrent|qBittorrent|P;SS;H:.config/qBittorrent/;H:.local/share/qBittorrent/
com.kapeli.dashdoc|Dash|Kapeli|AS:Dash;C;P;SS;HS;CR;PL|exe=Dash
com.xk72.Charles|Charles|XK72|AS:Charles;C;P;SS;PH:com.xk72.charles.ProxyHelper;LD:com.xk72.charles.ProxyHelper|helpers=com.xk72.charles.ProxyHelper
com.proxyman.NSProxy|Proxyman|Proxyman|AS:com.proxyman.NSProxy;C;P;SS;PH:com.proxyman.NSProxy.HelperTool;LD:com.proxyman.NSProxy.HelperTool;SC:Proxyman;PL|exe=Proxyman;helpers=com.proxyman.NSProxy.HelperTool
org.wireshark.Wireshark|Wireshark|Wireshark Foundation|P;SS;H:.config/wireshark/;LD:org.wireshark.ChmodBPF
io.httpie.desktop|HTTPie|HTTPie|AS:HTTPie;P;SS
com.usebruno.app|Bruno|Bruno|AS:bruno;P;SS
io.beekeeperstudio.desktop|Beekeeper Studio|Beekeeper|AS:beekeeper-studio;C;P;SS
com.ScooterSoftware.BeyondCompare|Beyond Compare|Scooter Software|AS:Beyond Compare;C;P;SS|exe=BCompare
app.kaleidoscope.v4|Kaleidoscope|Kaleidoscope|AS:Kaleidoscope;C;P;SS;P:com.blackpixel.kaleidoscope
com.tinyspeck.slackmacgap|Slack|Slack|AS:Slack;C;C:com.tinyspeck.slackmacgap.ShipIt;P;SS;HS;GC:BQR82RBBHL.com.tinyspeck.slackmacgap;L:Slack;BH;DR:Slack;CRP:Slack;CRF:Slack 2;DG:Slack|exe=Slack
com.hnc.Discord|Discord|Discord|AS:discord;C;C:com.hnc.Discord.ShipIt;P;SS;HS;SC:Discord;PL;DRR:Discord|exe=Discord
ru.keepcoder.Telegram|Telegram|Telegram|CT;ASC;GC:6N38VWS5BX.ru.keepcoder.Telegram
org.telegram.desktop|Telegram Desktop|Telegram|AS:Telegram Desktop;C;P;SS|exe=Telegram
net.whatsapp.WhatsApp|WhatsApp|Meta|CT;ASC;GC:group.net.whatsapp.WhatsApp.shared;GC:57T9237FN3.net.whatsapp.WhatsApp
org.whispersystems.signal-desktop|Signal|Signal|AS:Signal;C;C:org.whispersystems.signal-desktop.ShipIt;P;SS;HS;DRR:Signal|exe=Signal
com.microsoft.teams2|Microsoft Teams|Microsoft|CT;ASC;GC:UBF8T346G9.com.microsoft.teams;C;L:com.microsoft.teams2|exe=MSTeams
us.zoom.xos|zoom.us|Zoom|AS:zoom.us;C;P;SS;HS;L:zoom.us;H:.zoomus/;PH:us.zoom.ZoomDaemon;LD:us.zoom.ZoomDaemon;BH;DR:zoom.us;SC:zoom.us;LA:us.zoom.updater;LA:us.zoom.updater.login.check;GC:BJ4HAAB9B3.ZoomClient3rd|helpers=us.zoom.ZoomDaemon
com.skype.skype|Skype|Microsoft|AS:Microsoft/Skype for Desktop;C;C:com.skype.skype.ShipIt;P;SS|removed
com.viber.osx|Viber|Viber|AS:ViberPC;C;P;SS
im.riot.app|Element|Element|AS:Element;C;C:im.riot.app.ShipIt;P;SS;HS;WK
com.mattermost.desktop|Mattermost|Mattermost|AS:Mattermost;C;P;SS
com.tencent.xinWeChat|WeChat|Tencent|CT;ASC;GC:5A4RE8SF68.com.tencent.xinWeChat
jp.naver.line.mac|LINE|LY Corporation|CT;ASC;GC:VUTU7AKEUR.jp.naver.line.mac
com.loom.desktop|Loom|Loom|AS:Loom;C;C:com.loom.desktop.ShipIt;P;SS
com.microsoft.Outlook|Microsoft Outlook|Microsoft|CT;ASC;RD
com.readdle.SparkDesktop|Spark Desktop|Readdle|AS:Spark Desktop;C;P;SS;HS
com.mimestream.Mimestream|Mimestream|Mimestream|C;P;SS;HS;WK
com.freron.MailMate|MailMate|Freron Software|AS:MailMate;C;P;SS
com.microsoft.rdc.macos|Windows App|Microsoft|CT;ASC;GC:UBF8T346G9.com.microsoft.rdc
com.anydesk.anydeskosx|AnyDesk|AnyDesk|C;P;SS;H:.anydesk/;PH:com.philandro.anydesk.Helper;LD:com.philandro.anydesk.Helper;LD:com.philandro.anydesk.service|exe=AnyDesk;helpers=com.philandro.anydesk.Helper
com.teamviewer.TeamViewer|TeamViewer|TeamViewer|AS:TeamViewer;C;P;SS;L:TeamViewer;PH:com.teamviewer.Helper;LD:com.teamviewer.Helper;LD:com.teamviewer.teamviewer_service;GA:com.teamviewer.teamviewer;GA:com.teamviewer.teamviewer_desktop;BH;DR:TeamViewer|helpers=com.teamviewer.Helper
com.microsoft.Word|Microsoft Word|Microsoft|CT;ASC;RD;DR:Microsoft Word;RD3
com.microsoft.Excel|Microsoft Excel|Microsoft|CT;ASC;RD;DRR:Microsoft Excel;RD3
com.microsoft.Powerpoint|Microsoft PowerPoint|Microsoft|CT;ASC;RD
com.microsoft.onenote.mac|Microsoft OneNote|Microsoft|CT;ASC
com.microsoft.to-do-mac|Microsoft To Do|Microsoft|CT;ASC
com.microsoft.OneDrive|OneDrive|Microsoft|AS:OneDrive;C;P;L:OneDrive;CT:com.microsoft.OneDrive.FinderSync;ASC:com.microsoft.OneDrive.FinderSync;GC:UBF8T346G9.OneDriveStandaloneSuite;HS
org.libreoffice.script|LibreOffice|The Document Foundation|AS:LibreOffice;C;P;SS;RD;DR:soffice;RD3|exe=soffice
asc.onlyoffice.ONLYOFFICE|ONLYOFFICE|Ascensio System|AS:asc.onlyoffice.ONLYOFFICE;C;P;SS
notion.id|Notion|Notion Labs|AS:Notion;C;C:notion.id.ShipIt;P;SS;HS;L:Notion;PL;DR:Notion;SC:Notion|exe=Notion
md.obsidian|Obsidian|Obsidian|AS:obsidian;C;P;SS;HS;DRR:Obsidian;P:com.electron.obsidian;SS:com.electron.obsidian|exe=Obsidian
com.evernote.Evernote|Evernote|Evernote|AS:Evernote;C;P;SS;HS
com.culturedcode.ThingsMac|Things 3|Cultured Code|CT;ASC;GC:JLMPQHK86H.com.culturedcode.ThingsMac|exe=Things3
com.flexibits.fantastical2.mac|Fantastical|Flexibits|CT;ASC;GC:85C27NK92C.com.flexibits.fantastical2.mac;GC:85C27NK92C.fantastical
com.todoist.mac.Todoist|Todoist|Doist|CT;ASC;GC:VLZ58HC65B.com.todoist
com.omnigroup.OmniFocus3|OmniFocus 3|The Omni Group|CT;ASC;GC:34YW5XSRB7.com.omnigroup.OmniFocus3;HB:com.omnigroup.OmniFocus3.help*3.15;HI:com.omnigroup.OmniFocus3.help*3.15|exe=OmniFocus
com.omnigroup.OmniGraffle7|OmniGraffle 7|The Omni Group|CT;ASC|exe=OmniGraffle
com.1password.1password|1Password|AgileBits|GC:2BUA8C4S2C.com.1password;C;P;SS;HS;DR:1Password;PL;C:com.1password.browser-support;GC:2BUA8C4S2C.com.agilebits;NMH:Google/Chrome;NMH:Mozilla;NMH:BraveSoftware/Brave-Browser;NMH:Microsoft Edge|exe=1Password;inner=com.1password.browser-support@Contents/Library/LoginItems/1Password Browser Helper.app
com.bitwarden.desktop|Bitwarden|Bitwarden|AS:Bitwarden;C;P;SS
com.agiletortoise.Drafts-OSX|Drafts|Agile Tortoise|CT;ASC;GC:GTFQ98J4YG.com.agiletortoise.Drafts|exe=Drafts
com.literatureandlatte.scrivener3|Scrivener 3|Literature and Latte|AS:Scrivener;C;P;SS;HB:Scrivener Help 2*3.3|exe=Scrivener
com.ulyssesapp.mac|Ulysses|Ulysses|CT;ASC;GC:X5K5D3F5Z7.com.ulyssesapp.mac|exe=Ulysses
abnerworks.Typora|Typora|Typora|AS:abnerworks.Typora;C;P;SS;HS
net.shinyfrog.bear|Bear|Shiny Frog|CT;ASC;GC:9K33E3U3T4.net.shinyfrog.bear
com.electron.logseq|Logseq|Logseq|AS:Logseq;P;SS;H:.logseq/
com.figma.Desktop|Figma|Figma|AS:Figma;C;C:com.figma.Desktop.ShipIt;P;SS;HS;DR:Figma;SC:Figma;LA:com.figma.agent;P:com.figma.agent|exe=Figma
com.bohemiancoding.sketch3|Sketch|Sketch|AS:com.bohemiancoding.sketch3;C;P;SS;HS;CR;BH;DR:Sketch|exe=Sketch
com.adobe.Reader|Adobe Acrobat Reader|Adobe|C;P;SS;HS|exe=AdobeReader
com.adobe.Photoshop|Adobe Photoshop 2025|Adobe|AS:Adobe/Adobe Photoshop 2025;LIB:Preferences/Adobe Photoshop 2025 Settings;P;SS;C;DR:Adobe Photoshop 2025;CRP:Adobe Photoshop 2025|folder=/Applications/Adobe Photoshop 2025;exe=Adobe Photoshop 2025
com.adobe.illustrator|Adobe Illustrator 2025|Adobe|AS:Adobe/Adobe Illustrator 29;LIB:Preferences/Adobe Illustrator 29 Settings;P;SS|folder=/Applications/Adobe Illustrator 2025;exe=Adobe Illustrator
com.adobe.LightroomClassicCC7|Adobe Lightroom Classic|Adobe|AS:Adobe/Lightroom;C;P;SS|folder=/Applications/Adobe Lightroom Classic;exe=Adobe Lightroom Classic
com.seriflabs.affinitydesigner2|Affinity Designer 2|Serif|AS:Affinity Designer 2;C;P;SS
com.seriflabs.affinityphoto2|Affinity Photo 2|Serif|AS:Affinity Photo 2;C;P;SS
com.pixelmatorteam.pixelmator.x|Pixelmator Pro|Pixelmator Team|CT;ASC
com.blackmagic-design.DaVinciResolve|DaVinci Resolve|Blackmagic Design|AS:Blackmagic Design/DaVinci Resolve;GS:Blackmagic Design/DaVinci Resolve;P;SS;L:DaVinci Resolve|folder=/Applications/DaVinci Resolve;exe=Resolve
org.blenderfoundation.blender|Blender|Blender Foundation|AS:Blender;P;SS;RD;DR:Blender;RD3|exe=Blender
org.inkscape.Inkscape|Inkscape|Inkscape|P;SS;H:.config/inkscape/|exe=inkscape
org.gimp.gimp-2.10|GIMP-2.10|GIMP|AS:GIMP/2.10;P;SS|exe=gimp
com.canva.CanvaDesktop|Canva|Canva|AS:Canva;C;P;SS;HS
org.audacityteam.audacity|Audacity|Audacity|AS:audacity;P;SS
com.ableton.live|Ableton Live 12 Suite|Ableton|LIB:Preferences/Ableton/Live 12.1;C:Ableton;P;SS|exe=Live
com.obsproject.obs-studio|OBS|OBS Project|AS:obs-studio;P;SS;DR:OBS|exe=OBS
org.videolan.vlc|VLC|VideoLAN|AS:org.videolan.vlc;LIB:Preferences/org.videolan.vlc;C;P;SS;RD;BH;DR:VLC
com.colliderli.iina|IINA|IINA|AS:com.colliderli.iina;C;P;SS;WK;RD;RD3;BH
io.mpv|mpv|mpv|P;SS;H:.config/mpv/
com.spotify.client|Spotify|Spotify|AS:Spotify;C;P;SS;HS;CR;BH;DR:Spotify;CRP:Spotify;P:com.spotify.client.startuphelper;CRF:Spotify|exe=Spotify
com.tidal.desktop|TIDAL|TIDAL|AS:TIDAL;C;P;SS;PL
tv.plex.desktop|Plex|Plex|AS:Plex;C;P;SS
com.amazon.Lassen|Kindle|Amazon|CT;ASC
com.elgato.StreamDeck|Elgato Stream Deck|Elgato|AS:com.elgato.StreamDeck;P;L:ElgatoStreamDeck;LA:com.elgato.StreamDeck|exe=Stream Deck
com.logi.optionsplus|Logi Options+|Logitech|AS:LogiOptionsPlus;P;GA:com.logi.optionsplus;LD:com.logi.optionsplus.updater
com.valvesoftware.steam|Steam|Valve|AS:Steam;LIB:Application Support/Steam/Steam.AppBundle;P;SS;DR:steam_osx;CRP:Steam;CRF:Steam|exe=steam_osx
org.handbrake.HandBrake|HandBrake|HandBrake|AS:HandBrake;C;P;SS
com.getdropbox.dropbox|Dropbox|Dropbox|H:.dropbox/;AS:Dropbox;C;P;GC:G7HH3F8CAK.com.getdropbox.dropbox.sync;LA:com.dropbox.DropboxMacUpdate.agent;L:Dropbox;BH;DR:Dropbox;CRP:Dropbox|exe=Dropbox
com.google.drivefs|Google Drive|Google|AS:Google/DriveFS;C;P;GC:EQHXZ8M8AV.group.com.google.drivefs|exe=Google Drive
com.box.desktop|Box|Box|AS:Box;C;P;L:Box
com.cloudflare.1dot1dot1dot1.macos|Cloudflare WARP|Cloudflare|C;P;GS:Cloudflare;LD:com.cloudflare.1dot1dot1dot1.macos.warp.daemon
com.nordvpn.macos|NordVPN|Nord Security|AS:com.nordvpn.macos;C;P;PH:com.nordvpn.macos.helper;LD:com.nordvpn.macos.helper|helpers=com.nordvpn.macos.helper
com.expressvpn.ExpressVPN|ExpressVPN|ExpressVPN|AS:com.expressvpn.ExpressVPN;C;P;PH:com.expressvpn.ExpressVPN.helper;LD:com.expressvpn.ExpressVPN.helper|helpers=com.expressvpn.ExpressVPN.helper
net.tunnelblick.tunnelblick|Tunnelblick|Tunnelblick|AS:Tunnelblick;P;GS:Tunnelblick;LD:net.tunnelblick.tunnelblick.tunnelblickd
com.wireguard.macos|WireGuard|WireGuard|CT;ASC;GC:L7GZ4K9BKQ.group.com.wireguard.macos
net.mullvad.vpn|Mullvad VPN|Mullvad|AS:Mullvad VPN;P;SS;GCA:mullvad-vpn;GL:Mullvad VPN;LD:net.mullvad.daemon
io.tailscale.ipn.macos|Tailscale|Tailscale|CT;ASC;GC:W5364U7YZB.io.tailscale.ipn.macos;CT:io.tailscale.ipn.macos.network-extension
com.raycast.macos|Raycast|Raycast|AS:com.raycast.macos;C;P;SS;HS;H:.config/raycast/;PL;SC:Raycast|exe=Raycast
com.runningwithcrayons.Alfred|Alfred 5|Running with Crayons|AS:Alfred;C;P;BH;CR;P:com.runningwithcrayons.Alfred-Preferences;SS:com.runningwithcrayons.Alfred-Preferences|exe=Alfred;inner=com.runningwithcrayons.Alfred-Preferences@Contents/Preferences/Alfred Preferences.app
com.surteesstudios.Bartender|Bartender 5|Surtees Studios|AS:Bartender;C;P;CR;BH|exe=Bartender 5
com.hegenberg.BetterTouchTool|BetterTouchTool|folivora.AI|AS:BetterTouchTool;C;P;SS;CR;BH;DR:BetterTouchTool
com.knollsoft.Rectangle|Rectangle|Ryan Hanson|AS:Rectangle;C;P;BH;PL;P:com.knollsoft.RectangleLauncher
com.crowdcafe.windowmagnet|Magnet|CrowdCafe|CT;ASC
com.lwouis.alt-tab-macos|AltTab|lwouis|C;P
com.if.Amphetamine|Amphetamine|William Gustafson|CT;ASC
cx.c3.theunarchiver|The Unarchiver|MacPaw|CT;ASC;GC:U6SC8PMEN7.cx.c3.theunarchiver
com.aone.keka|Keka|aone|CT;ASC;GC:5XFJPR8BMG.com.aone.keka
org.pqrs.Karabiner-Elements.Settings|Karabiner-Elements|pqrs.org|P;SS;H:.config/karabiner/;GS:org.pqrs;GA:org.pqrs.karabiner.karabiner_console_user_server;LD:org.pqrs.karabiner.karabiner_grabber;P:org.pqrs.Karabiner-Menu|exe=Karabiner-Elements
com.stairways.keyboardmaestro.editor|Keyboard Maestro|Stairways Software|AS:Keyboard Maestro;C;P;SS;HB:Keyboard Maestro Help*11.0
com.objective-see.lulu.app|LuLu|Objective-See|P;C;CT;GS:Objective-See/LuLu|exe=LuLu
com.objective-see.oversight|OverSight|Objective-See|P;GS:Objective-See/OverSight|exe=OverSight
at.obdev.littlesnitch|Little Snitch|Objective Development|AS:Little Snitch;P;C;GS:Little Snitch;HB:Little Snitch Help*6.1|exe=Little Snitch
at.obdev.LaunchBar|LaunchBar|Objective Development|AS:LaunchBar;C;P
com.parallels.desktop.console|Parallels Desktop|Parallels|AS:com.parallels.desktop.console;C;P;SS;LIB:Parallels;GS:Parallels;LD:com.parallels.desktop.launchdaemon;BH;DR:prl_client_app|exe=prl_client_app
com.vmware.fusion|VMware Fusion|Broadcom|AS:VMware Fusion;C;P;SS;GS:VMware Fusion;GP:VMware Fusion;DR:VMware Fusion|exe=VMware Fusion
org.virtualbox.app.VirtualBox|VirtualBox|Oracle|LIB:VirtualBox;P;SS|exe=VirtualBox
com.utmapp.UTM|UTM|UTM|CT;ASC;GC:WDNLXAD4W8.com.utmapp.UTM
dev.kdrag0n.MacVirt|OrbStack|Orbital Labs|C;P;SS;H:.orbstack/|exe=OrbStack
com.grammarly.ProjectLlama|Grammarly Desktop|Grammarly|AS:com.grammarly.ProjectLlama;C;P;SS;HS|exe=Grammarly Desktop
com.linguee.DeepLCopyTranslator|DeepL|DeepL|AS:DeepL;C;P;SS;HS|exe=DeepL
com.openai.chat|ChatGPT|OpenAI|AS:com.openai.chat;C;P;SS;HS;SC:ChatGPT;DR:ChatGPT;PL|exe=ChatGPT
com.anthropic.claudefordesktop|Claude|Anthropic|AS:Claude;C;C:com.anthropic.claudefordesktop.ShipIt;P;SS;HS;L:Claude;DR:Claude;RD3|exe=Claude
com.electron.ollama|Ollama|Ollama|AS:Ollama;C;P;SS;H:.ollama/|exe=Ollama
ai.elementlabs.lmstudio|LM Studio|Element Labs|AS:LM Studio;P;SS;H:.lmstudio/;H:.cache/lm-studio/|exe=LM Studio
net.xmind.vana.app|Xmind|Xmind|AS:Xmind;C;P;SS;DR:Xmind;RD
com.clickup.desktop-app|ClickUp|ClickUp|AS:ClickUp;C;C:com.clickup.desktop-app.ShipIt;P;SS
com.linear|Linear|Linear|AS:Linear;C;P;SS;SC:Linear
com.fogcreek.trello|Trello|Atlassian|CT;ASC
info.eurocomp.Timing2|Timing|Timing Software|AS:info.eurocomp.Timing2;C;P;SS
com.bjango.istatmenus|iStat Menus|Bjango|AS:iStat Menus;P;LA:com.bjango.istatmenus.agent;LD:com.bjango.istatmenus.daemon;PH:com.bjango.istatmenus.installerhelper;CR;BH|helpers=com.bjango.istatmenus.installerhelper
com.coconut-flavour.coconutBattery|coconutBattery|coconut-flavour|AS:coconutBattery;C;P
com.crystalidea.macsfancontrol|Macs Fan Control|CrystalIDEA|C;P;PH:com.crystalidea.macsfancontrol.smcwrite;LD:com.crystalidea.macsfancontrol.smcwrite|helpers=com.crystalidea.macsfancontrol.smcwrite
com.apphousekitchen.aldente-pro|AlDente|AppHouseKitchen|C;P;PH:com.apphousekitchen.aldente-pro.helper;LD:com.apphousekitchen.aldente-pro.helper|helpers=com.apphousekitchen.aldente-pro.helper
com.daisydiskapp.DaisyDiskStandAlone|DaisyDisk|Software Ambience|AS:DaisyDisk;C;P;PH:com.daisydiskapp.DaisyDiskStandAlone.AdminHelper;LD:com.daisydiskapp.DaisyDiskStandAlone.AdminHelper|helpers=com.daisydiskapp.DaisyDiskStandAlone.AdminHelper
com.omnigroup.OmniDiskSweeper|OmniDiskSweeper|The Omni Group|C;P;SS;CR;RD
net.sourceforge.grandperspectiv|GrandPerspective|GrandPerspective|P;SS
com.bombich.ccc|Carbon Copy Cloner|Bombich Software|AS:com.bombich.ccc;C;P;SS;GS:com.bombich.ccc;PH:com.bombich.ccchelper;LD:com.bombich.ccchelper;HI:com.bombich.ccc.help*7.0|helpers=com.bombich.ccchelper
com.lukilabs.lukiapp|Craft|Luki Labs|CT;ASC;GC:3M4A5N2S36.com.lukilabs.lukiapp
com.reederapp.5.macOS|Reeder 5|Silvio Rizzi|CT;ASC;GC:2HBU5T4UN5.com.reederapp.5|exe=Reeder
com.ranchero.NetNewsWire-Evergreen|NetNewsWire|Ranchero Software|CT;ASC;GC:M8L2WTLA8W.group.com.ranchero.NetNewsWire-Evergreen|exe=NetNewsWire
net.kovidgoyal.calibre|calibre|Kovid Goyal|AS:calibre;LIB:Preferences/calibre;C;P;SS|exe=calibre
org.zotero.zotero|Zotero|Corporation for Digital Scholarship|AS:Zotero;C;P;SS|exe=zotero
com.readdle.PDFExpert-Mac|PDF Expert|Readdle|CT;ASC;GC:67HW2H8VB2.com.readdle.PDFExpert-Mac
net.sourceforge.skim-app.skim|Skim|Skim|AS:Skim;C;P;SS;RD
com.macitbetter.betterzip5|BetterZip 5|MacItBetter|AS:com.macitbetter.betterzip5;C;P;SS|exe=BetterZip 5
com.manytricks.Moom|Moom|Many Tricks|AS:Moom;C;P
com.dwarvesv.minimalbar|Hidden Bar|Dwarves Foundation|CT;ASC
com.jordanbaird.Ice|Ice|Jordan Baird|C;P
com.mowglii.ItsycalApp|Itsycal|Mowglii|C;P|exe=Itsycal
com.stclairsoft.DefaultFolderX5|Default Folder X|St. Clair Software|AS:com.stclairsoft.DefaultFolderX5;C;P|exe=Default Folder X
com.pilotmoon.popclip|PopClip|Pilotmoon Software|AS:PopClip;C;P
org.keepassxc.keepassxc|KeePassXC|KeePassXC|AS:keepassxc;C;P;SS
com.sonos.macController2|Sonos|Sonos|AS:Sonos;C;P;SS|exe=Sonos
com.openemu.OpenEmu|OpenEmu|OpenEmu|AS:OpenEmu;C;P;SS
org.dolphin-emu.dolphin|Dolphin|Dolphin Emulator Project|AS:Dolphin;P;SS
com.mojang.minecraftlauncher|Minecraft|Mojang|AS:minecraft;P;SS|exe=launcher
com.roblox.RobloxPlayer|Roblox|Roblox|AS:Roblox;C;P;L:Roblox|exe=RobloxPlayer
com.roblox.RobloxStudio|RobloxStudio|Roblox|C;P;SS
com.native-instruments.NativeAccess2|Native Access|Native Instruments|AS:Native Instruments/Native Access;C;P;SS|exe=Native Access
com.splice.Splice|Splice|Splice|AS:com.splice.Splice;C;P;SS
com.musescore.MuseScore4|MuseScore 4|MuseScore|AS:MuseScore/MuseScore4;C;P;SS|exe=mscore
com.cockos.reaper|REAPER|Cockos|AS:REAPER;P;SS|exe=REAPER
com.bitwig.BitwigStudio|Bitwig Studio|Bitwig|AS:Bitwig/Bitwig Studio;P;SS;L:Bitwig Studio|exe=BitwigStudio
com.amazon.music|Amazon Music|Amazon|AS:Amazon Music;C;P;SS
com.deezer.deezer-desktop|Deezer|Deezer|AS:deezer-desktop;C;P;SS
org.xbmc.kodi|Kodi|Kodi Foundation|AS:Kodi;P;SS
com.techsmith.camtasia2023|Camtasia 2023|TechSmith|AS:TechSmith/Camtasia 2023;C;P;SS|exe=Camtasia 2023
com.techsmith.snagit2024|Snagit 2024|TechSmith|AS:TechSmith/Snagit;C;P;SS|exe=Snagit 2024
pl.maketheweb.cleanshotx|CleanShot X|MakeTheWeb|AS:CleanShot;C;P;SS|exe=CleanShot X
com.wulkano.kap|Kap|Wulkano|AS:Kap;C;P;SS
cc.ffitch.shottr|Shottr|Max Ffitch|C;P;SS
io.github.keycastr|KeyCastr|KeyCastr|P;SS
com.charliemonroe.Downie-4|Downie|Charlie Monroe|AS:Downie;C;P;SS
com.charliemonroe.Permute-3|Permute 3|Charlie Monroe|C;P;SS|exe=Permute 3
com.vmware.horizon|VMware Horizon Client|Omnissa|AS:VMware Horizon View Client;C;P;SS
com.citrix.receiver.nomas|Citrix Workspace|Citrix|AS:Citrix Workspace;C;P;SS;LA:com.citrix.ReceiverHelper;GS:Citrix|exe=Citrix Workspace
com.cisco.webexmeetingsapp|Webex Meetings|Cisco|AS:Webex Meetings;C;P;SS;L:webexmeetings;AS:WebEx Folder;P:com.webex.meetingmanager;C:com.webex.meetingmanager;LA:com.webex.pluginagent|exe=Webex Meetings
org.gpgtools.gpgkeychain|GPG Keychain|GPGTools|C;P;SS
com.google.GoogleEarthPro|Google Earth Pro|Google|AS:Google Earth;C;P;SS|removed;exe=Google Earth
com.github.atom|Atom|GitHub|AS:Atom;C;C:com.github.atom.ShipIt;P;SS;H:.atom/|removed;exe=Atom
com.epicgames.UnrealEngine|Unreal Engine|Epic Games|AS:Unreal Engine;C;P;L:Unreal Engine|removed;exe=UnrealEditor
com.sublimetext.3|Sublime Text 3|Sublime HQ|AS:Sublime Text 3;C;P;SS|removed;exe=sublime_text
com.evernote.Skitch|Skitch|Evernote|CT;ASC;P|removed
com.microsoft.SkypeForBusiness|Skype for Business|Microsoft|AS:Skype for Business;C;P;SS|removed
com.getflywheel.lightning.local|Local|WP Engine|AS:Local;C;P;SS;L:local-lightning|exe=Local
com.jetbrains.AppCode|AppCode|JetBrains|AS:JetBrains/AppCode2023.1;C:JetBrains/AppCode2023.1;P;SS|removed;exe=appcode
com.microsoft.VisualStudio|Visual Studio|Microsoft|AS:VisualStudio;C;P;SS;L:VisualStudio|removed;exe=VisualStudio
com.adobe.flashplayer.installmanager|Adobe Flash Player Install Manager|Adobe|C;P;LIB:Preferences/Macromedia|removed
com.hipchat.HipChat|HipChat|Atlassian|AS:HipChat;C;P;SS|removed
com.brave.Browser.beta|Brave Browser Beta|Brave Software|AS:BraveSoftware/Brave-Browser-Beta;C:BraveSoftware/Brave-Browser-Beta;P;SS|exe=Brave Browser Beta
com.pushplaylabs.sidekick|Sidekick|Pushplay|AS:Sidekick;C:Sidekick;P;SS|exe=Sidekick
com.sindresorhus.Gifski|Gifski|Sindre Sorhus|CT;ASC
com.sindresorhus.Dato|Dato|Sindre Sorhus|CT;ASC;GC:YG56YK5RN5.com.sindresorhus.Dato
com.luckymarmot.Paw|RapidAPI|RapidAPI|CT;ASC;GC:84599RL58A.com.luckymarmot.Paw|exe=Paw
com.nssurge.surge-mac|Surge|Surge Networks|AS:com.nssurge.surge-mac;C;P;PH:com.nssurge.surge-mac.helper;LD:com.nssurge.surge-mac.helper|exe=Surge;helpers=com.nssurge.surge-mac.helper
com.electron.lark|Lark|ByteDance|AS:Lark;C;P;SS|exe=Lark
com.prect.NavicatPremium|Navicat Premium|PremiumSoft|AS:PremiumSoft CyberTech/Navicat CC/Navicat Premium;C;P;SS|exe=Navicat Premium
com.redis.RedisInsight-V2|Redis Insight|Redis|AS:RedisInsight;C;P;SS|exe=Redis Insight
org.gnucash.Gnucash|Gnucash|GnuCash|AS:Gnucash;P;SS;H:.local/share/gnucash/|exe=Gnucash
com.moneymoney-app.retail|MoneyMoney|MRH applications|CT;ASC
com.sparklabs.Viscosity|Viscosity|SparkLabs|AS:Viscosity;C;P;PH:com.sparklabs.ViscosityHelper;LD:com.sparklabs.ViscosityHelper|helpers=com.sparklabs.ViscosityHelper
com.electron.mockoon|Mockoon|Mockoon|AS:mockoon;P;SS|exe=Mockoon
io.balena.etcher|balenaEtcher|Balena|AS:balenaEtcher;C;C:io.balena.etcher.ShipIt;P;SS|exe=balenaEtcher
org.raspberrypi.imagingutility|Raspberry Pi Imager|Raspberry Pi|AS:Raspberry Pi;C;P;SS|exe=rpi-imager
cc.arduino.IDE2|Arduino IDE|Arduino|AS:arduino-ide;P;SS;H:.arduinoIDE/;H:.arduino15/|exe=Arduino IDE
com.ultimaker.cura|UltiMaker Cura|UltiMaker|AS:cura;C;P;SS|exe=UltiMaker-Cura
com.bambulab.bambu-studio|BambuStudio|Bambu Lab|AS:BambuStudio;C;P;SS|exe=BambuStudio
com.sketchup.SketchUp.2024|SketchUp 2024|Trimble|AS:SketchUp 2024;C;P;SS|folder=/Applications/SketchUp 2024;exe=SketchUp
org.kiwix.desktop|Kiwix|Kiwix|AS:kiwix-desktop;P;SS|exe=kiwix-desktop
net.ankiweb.dtop|Anki|Ankitects|AS:Anki2;P;SS|exe=anki
de.tutao.tutanota|Tuta Mail|Tutao|AS:tutanota-desktop;C;P;SS|exe=Tuta Mail
ch.protonmail.desktop|Proton Mail|Proton|AS:Proton Mail;C;P;SS|exe=Proton Mail
ch.protonvpn.mac|ProtonVPN|Proton|CT;ASC;GC:J6S6Q257EK.group.ch.protonvpn.mac;C;P|exe=ProtonVPN
com.yubico.yubioath|Yubico Authenticator|Yubico|CT;ASC;GC:LQA3CS5MM7.com.yubico
com.microsoft.CompanyPortalMac|Company Portal|Microsoft|AS:com.microsoft.CompanyPortalMac;C;P;L:Company Portal|exe=Company Portal
com.nextcloud.desktopclient|Nextcloud|Nextcloud|AS:Nextcloud;C;P;LIB:Preferences/Nextcloud;CT:com.nextcloud.desktopclient.FinderSyncExt|exe=nextcloud
com.github.xor-gate.syncthing-macosx|Syncthing|Syncthing|AS:Syncthing;C;P;SS|exe=Syncthing
com.DanPristupov.Fork|Fork|Dan Pristupov|AS:com.DanPristupov.Fork;C;P;SS;HS|exe=Fork
org.apache.netbeans|Apache NetBeans|Apache|AS:NetBeans;C:NetBeans;P;SS|exe=netbeans
org.pgadmin.pgadmin4|pgAdmin 4|pgAdmin Development Team|H:.pgadmin/;AS:pgadmin4;P;SS|exe=pgAdmin 4
com.oracle.workbench.MySQLWorkbench|MySQLWorkbench|Oracle|AS:MySQL/Workbench;P;SS|exe=MySQLWorkbench
com.jetbrains.rustrover|RustRover|JetBrains|AS:JetBrains/RustRover2024.3;C:JetBrains/RustRover2024.3;L:JetBrains/RustRover2024.3;P;SS|exe=rustrover
com.jetbrains.dataspell|DataSpell|JetBrains|AS:JetBrains/DataSpell2024.3;C:JetBrains/DataSpell2024.3;P;SS|exe=dataspell
com.macpaw.CleanMyMac4|CleanMyMac X|MacPaw|AS:CleanMyMac X;AS:CleanMyMac X Menu;C;P;PH:com.macpaw.CleanMyMac4.Agent;LD:com.macpaw.CleanMyMac4.Agent|exe=CleanMyMac X;helpers=com.macpaw.CleanMyMac4.Agent
com.setapp.DesktopClient|Setapp|MacPaw|AS:Setapp;C;P;LA:com.setapp.DesktopClient.SetappAgent|exe=Setapp
com.pcloud.pcloud.macos|pCloud Drive|pCloud|H:.pcloud/;C;P|exe=pCloud Drive
org.openvpn.client.app|OpenVPN Connect|OpenVPN|AS:OpenVPN Connect;P;SS;L:OpenVPN Connect|exe=OpenVPN Connect
com.descript.beachcube|Descript|Descript|AS:Descript;C;P;SS|exe=Descript
com.adobe.PremierePro.24|Adobe Premiere Pro 2024|Adobe|AS:Adobe/Premiere Pro;C:Adobe/Premiere Pro;P;SS;DR:Adobe Premiere Pro 2024|folder=/Applications/Adobe Premiere Pro 2024;exe=Adobe Premiere Pro 2024
com.mcneel.rhinoceros.8|Rhino 8|Robert McNeel & Associates|AS:McNeel/Rhinoceros;P;SS|exe=Rhinoceros
com.electron.kontena-lens|Lens|Mirantis|AS:Lens;C;P;SS;H:.k8slens/|exe=Lens
org.bitcoinfoundation.Bitcoin-Qt|Bitcoin Core|Bitcoin|AS:Bitcoin;P;SS|exe=Bitcoin-Qt
org.electrum.electrum|Electrum|Electrum Technologies|H:.electrum/;P;SS|exe=run_electrum
com.mathworks.matlab|MATLAB_R2024b|MathWorks|AS:MathWorks/MATLAB;P;SS;H:.matlab/|exe=MATLAB
com.mschrage.fig|Fig|Fig|AS:fig;C;P;H:.fig/|removed;exe=fig
org.mozilla.firefoxdeveloperedition|Firefox Developer Edition|Mozilla|P;SS|removed;exe=firefox
com.microsoft.teams|Microsoft Teams classic|Microsoft|AS:Microsoft/Teams;C;P;SS;DR:Teams|removed;exe=Teams
org.whispersystems.signal-desktop.beta|Signal Beta|Signal|AS:Signal Beta;P;SS|removed;exe=Signal Beta
)TABLE";
