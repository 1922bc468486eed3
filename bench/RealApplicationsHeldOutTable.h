#pragma once

// The held-out table: further widely used Mac applications and the files
// they leave, in the format of RealApplicationsTable.h, laid out on the
// same Mac. It is measured beside the tuning table and never tuned to:
// rules and knowledge-base records are changed while looking at the tuning
// table's misses only, and this table's totals decide whether a change
// holds on applications it was not made for. Written, like the other, from
// how these applications lay out their files; it holds each kind of place
// the other does, and vendors whose helpers, updaters and older products
// use other identifiers or domains, several products of one vendor, files
// named after an identifier in another application's folder, help-book
// caches, crash reports and team-prefixed containers.
inline const char* const RealApplicationsHeldOutTable = R"TABLE(
com.google.Chrome.beta|Google Chrome Beta|Google|AS:Google/Chrome Beta;C:Google/Chrome Beta;P;SS;HS;PL;DR:Google Chrome Beta|exe=Google Chrome Beta
com.microsoft.edgemac.Beta|Microsoft Edge Beta|Microsoft|AS:Microsoft Edge Beta;C:Microsoft Edge Beta;P;SS;HS;DG:Microsoft Edge Beta|exe=Microsoft Edge Beta
ru.yandex.desktop.yandex-browser|Yandex|Yandex|AS:Yandex/YandexBrowser;C:Yandex/YandexBrowser;P;SS;HS|exe=Yandex
app.zen-browser.zen|Zen|Zen|AS:zen;C:zen;P;SS;DR:zen|exe=zen
io.gitlab.librewolf-community|LibreWolf|LibreWolf|AS:librewolf;C:librewolf;P;SS|exe=librewolf
com.brave.Browser.nightly|Brave Browser Nightly|Brave Software|AS:BraveSoftware/Brave-Browser-Nightly;C:BraveSoftware/Brave-Browser-Nightly;P;SS|exe=Brave Browser Nightly
org.mozilla.firefoxdeveloperedition|Firefox Developer Edition|Mozilla|P;SS;RD|exe=firefox
com.jetbrains.intellij.ce|IntelliJ IDEA CE|JetBrains|AS:JetBrains/IdeaIC2024.3;C:JetBrains/IdeaIC2024.3;L:JetBrains/IdeaIC2024.3;P;SS|exe=idea
com.jetbrains.rustrover|RustRover|JetBrains|AS:JetBrains/RustRover2024.3;C:JetBrains/RustRover2024.3;L:JetBrains/RustRover2024.3;P;SS;DR:rustrover|exe=rustrover
com.jetbrains.dataspell|DataSpell|JetBrains|AS:JetBrains/DataSpell2024.3;C:JetBrains/DataSpell2024.3;P;SS|exe=dataspell
com.jetbrains.gateway|JetBrains Gateway|JetBrains|AS:JetBrains/JetBrainsGateway2024.3;C:JetBrains/JetBrainsGateway2024.3;L:JetBrains/JetBrainsGateway2024.3;P;SS|exe=gateway
com.DanPristupov.Fork|Fork|Dan Pristupov|AS:com.DanPristupov.Fork;C;P;SS;HS;DR:Fork|exe=Fork
com.syntevo.smartgit|SmartGit|syntevo|LIB:Preferences/SmartGit;P;SS|exe=SmartGit
com.krill.CodeRunner|CodeRunner|Krill|AS:CodeRunner;C;P;SS;HB:CodeRunner Help*4.3|exe=CodeRunner
com.panic.Prompt3|Prompt 3|Panic|CT;ASC;GC:VE8FC488U5.com.panic.Prompt3|exe=Prompt
at.eggerapps.Postico2|Postico 2|Egger Apps|AS:Postico 2;C;P;SS|exe=Postico 2
com.sequelpro.SequelPro|Sequel Pro|Sequel Pro|AS:Sequel Pro;C;P;SS;HB:Sequel Pro Help*1.1.2|exe=Sequel Pro
com.github.zadam.trilium|Trilium Notes|zadam|AS:trilium-data;P;SS;DR:trilium|exe=trilium
com.exafunction.windsurf|Windsurf|Codeium|AS:Windsurf;C;C:com.exafunction.windsurf.ShipIt;P;SS;H:.windsurf/;H:.codeium/;DR:Windsurf|exe=Windsurf
io.hoppscotch.desktop|Hoppscotch|Hoppscotch|AS:io.hoppscotch.desktop;C;P;SS|exe=Hoppscotch
com.gitbutler.app|GitButler|GitButler|AS:com.gitbutler.app;C;P;SS;L:com.gitbutler.app|exe=gitbutler-tauri
com.oracle.workbench.MySQLWorkbench|MySQLWorkbench|Oracle|AS:MySQL/Workbench;P;SS;DR:MySQLWorkbench|exe=MySQLWorkbench
org.pgadmin.pgadmin4|pgAdmin 4|pgAdmin Development Team|P;SS;H:.pgadmin/|exe=pgAdmin 4
com.zettlr.app|Zettlr|Zettlr|AS:zettlr;P;SS;RD|exe=Zettlr
com.github.marktext|MarkText|MarkText|AS:marktext;P;SS|exe=MarkText
net.cozic.joplin-desktop|Joplin|Joplin|AS:Joplin;P;SS;H:.config/joplin-desktop/|exe=Joplin
com.neovide.neovide|Neovide|Neovide|P;SS;H:.config/neovide/|exe=neovide
dev.pulsar-edit.pulsar|Pulsar|Pulsar|AS:Pulsar;C;P;SS;H:.pulsar/|exe=Pulsar
org.eclipse.platform.ide|Eclipse|Eclipse Foundation|P;SS;H:.eclipse/;H:.p2/|exe=eclipse
org.apache.netbeans|Apache NetBeans|Apache|AS:NetBeans;C:NetBeans;P;SS|exe=netbeans
tv.parsec.www|Parsec|Unity Technologies|P;SS;H:.parsec/|exe=parsec
com.microsoft.teams|Microsoft Teams classic|Microsoft|AS:Microsoft/Teams;C;C:com.microsoft.teams.ShipIt;P;SS;HS;L:Microsoft Teams|removed;exe=Teams
Cisco-Systems.Spark|Webex|Cisco|AS:Cisco Spark;C;P;SS;HS;L:SparkMacDesktop;DR:Webex|exe=Webex
com.logmein.GoToMeeting|GoTo Meeting|GoTo|AS:LogMeInInc/GoToMeeting;C;P;SS;LA:com.logmein.GoToMeeting.G2MUpdate;LA:com.logmein.GoToMeeting.G2MAIRUploader;P:com.citrixonline.GoToMeeting;C:com.citrixonline.GoToMeeting;L:com.logmein.GoToMeeting|exe=GoToMeeting
com.ringcentral.glip|RingCentral|RingCentral|AS:RingCentral;C;C:com.ringcentral.glip.ShipIt;P;SS|exe=RingCentral
org.zulip.zulip-electron|Zulip|Kandra Labs|AS:Zulip;C;C:org.zulip.zulip-electron.ShipIt;P;SS;P:com.electron.zulip;C:com.electron.zulip|exe=Zulip
chat.rocket|Rocket.Chat|Rocket.Chat|AS:Rocket.Chat;C;P;SS;P:com.electron.rocketchat;SS:com.electron.rocketchat|exe=Rocket.Chat
com.automattic.beeper.desktop|Beeper|Automattic|AS:BeeperTexts;C;C:com.automattic.beeper.desktop.ShipIt;P;SS;P:com.electron.beeper;DR:Beeper|exe=Beeper
com.facebook.archon|Messenger|Meta|CT;ASC|exe=Messenger
com.kakao.KakaoTalkMac|KakaoTalk|Kakao|CT;ASC|exe=KakaoTalk
it.bloop.airmail2|Airmail 5|Bloop|CT;ASC;GC:2E337YPCZY.it.bloop.airmail2|exe=Airmail 5
com.momenta.agenda.macos|Agenda|Momenta|CT;ASC|exe=Agenda
com.bloombuilt.dayone-mac|Day One|Automattic|CT;ASC;GC:5U8NS4GX82.com.bloombuilt.dayone-mac;GC:5U8NS4GX82.dayoneapp2|exe=Day One
com.automattic.SimplenoteMac|Simplenote|Automattic|CT;ASC|exe=Simplenote
com.omnigroup.OmniOutliner5|OmniOutliner 5|The Omni Group|CT;ASC;HB:com.omnigroup.OmniOutliner5.help*5.13|exe=OmniOutliner
com.omnigroup.OmniPlan4|OmniPlan 4|The Omni Group|CT;ASC;HB:com.omnigroup.OmniPlan4.help*4.9;HI:com.omnigroup.OmniPlan4.help*4.9|exe=OmniPlan
com.adobe.PremierePro.25|Adobe Premiere Pro 2025|Adobe|AS:Adobe/Premiere Pro;C;P;SS;DR:Adobe Premiere Pro 2025;CRP:Adobe Premiere Pro 2025|folder=/Applications/Adobe Premiere Pro 2025;exe=Adobe Premiere Pro 2025
com.adobe.AfterEffects|Adobe After Effects 2025|Adobe|AS:Adobe/After Effects;C;P;SS;DR:After Effects|folder=/Applications/Adobe After Effects 2025;exe=After Effects
com.adobe.InDesign|Adobe InDesign 2025|Adobe|AS:Adobe/InDesign;C:Adobe InDesign;LIB:Preferences/Adobe InDesign;P;SS|folder=/Applications/Adobe InDesign 2025;exe=Adobe InDesign 2025
com.adobe.acc.AdobeCreativeCloud|Creative Cloud|Adobe|C;P;SS;LA:com.adobe.ccxprocess;LD:com.adobe.acc.installer.v2;PH:com.adobe.acc.installer.v2;L:CreativeCloud|folder=/Applications/Utilities/Adobe Creative Cloud;exe=Creative Cloud
com.seriflabs.affinitypublisher2|Affinity Publisher 2|Serif|AS:Affinity Publisher 2;C;P;SS
com.rogueamoeba.audiohijack|Audio Hijack|Rogue Amoeba|AS:Audio Hijack;C;P;SS;DR:Audio Hijack;CRF:Audio Hijack|exe=Audio Hijack
com.rogueamoeba.Loopback|Loopback|Rogue Amoeba|AS:Loopback;C;P;SS|exe=Loopback
com.rogueamoeba.soundsource|SoundSource|Rogue Amoeba|AS:SoundSource;C;P|exe=SoundSource
com.rogueamoeba.farrago|Farrago|Rogue Amoeba|AS:Farrago;C;P;SS|exe=Farrago
com.pixelmatorteam.pixelmator|Pixelmator|Pixelmator Team|CT;ASC|exe=Pixelmator
com.captureone.captureone16|Capture One|Capture One|AS:Capture One;C;P;SS;DR:Capture One;CRF:Capture One|exe=Capture One
org.darktable|darktable|darktable|P;SS;H:.config/darktable/;H:.cache/darktable/;DR:darktable|exe=darktable
org.kde.krita|krita|KDE|AS:krita;C:krita;P;SS;DR:krita|exe=krita
org.shotcut.Shotcut|Shotcut|Meltytech|AS:Meltytech/Shotcut;P:com.meltytech.Shotcut;P;SS|exe=Shotcut
com.lemon.lvoverseas|CapCut|ByteDance|CT;ASC|exe=CapCut
com.descript.beachcube|Descript|Descript|AS:Descript;C;C:com.descript.beachcube.ShipIt;P;SS|exe=Descript
com.ecamm.EcammLive|Ecamm Live|Ecamm|AS:Ecamm Live;C;P;SS|exe=Ecamm Live
com.reincubate.macos.cam|Camo|Reincubate|AS:Camo;C;P;SS;PH:com.reincubate.macos.cam.PrivilegedHelper;LD:com.reincubate.macos.cam.PrivilegedHelper|exe=Camo;helpers=com.reincubate.macos.cam.PrivilegedHelper
com.elgato.CameraHub|Camera Hub|Elgato|AS:Elgato/Camera Hub;C;P;SS|exe=Camera Hub
com.elgato.WaveLink|Elgato Wave Link|Elgato|AS:Elgato/WaveLink;P;SS|exe=WaveLink
com.roon.Roon|Roon|Roon Labs|LIB:Roon;P;SS;DR:Roon|exe=Roon
com.firecore.infuse|Infuse 7|Firecore|CT;ASC|exe=Infuse 7
com.plexapp.plexmediaserver|Plex Media Server|Plex|AS:Plex Media Server;C:PlexMediaServer;P;L:Plex Media Server;DR:Plex Media Server|exe=Plex Media Server
com.image-line.flstudio|FL Studio 2024|Image-Line|GS:Image-Line;P;SS|exe=FL Studio 2024
com.presonus.studioone6|Studio One 6|PreSonus|AS:PreSonus/Studio One 6;P;SS|exe=Studio One 6
com.arturia.ArturiaSoftwareCenter|Arturia Software Center|Arturia|AS:Arturia;GS:Arturia;P;SS|exe=Arturia Software Center
com.macpaw.CleanMyMac4|CleanMyMac X|MacPaw|AS:CleanMyMac X;AS:CleanMyMac X Menu;C;P;P:com.macpaw.CleanMyMac4.HealthMonitor;LA:com.macpaw.CleanMyMac4.Updater;LA:com.macpaw.CleanMyMac4.HealthMonitor;PH:com.macpaw.CleanMyMac4.Agent;LD:com.macpaw.CleanMyMac4.Agent;GC:S8EX82NJP6.com.macpaw.CleanMyMac4;DG:CleanMyMac X|exe=CleanMyMac X;helpers=com.macpaw.CleanMyMac4.Agent
com.macpaw.CleanMyMac3|CleanMyMac 3|MacPaw|AS:CleanMyMac 3;C;P;LA:com.macpaw.CleanMyMac3.Scheduler|removed;exe=CleanMyMac 3
com.setapp.DesktopClient|Setapp|MacPaw|AS:Setapp;C;P;LA:com.setapp.DesktopClient.SetappAgent;C:com.setapp.DesktopClient.SetappAgent;DG:Setapp|exe=Setapp
com.noodlesoft.Hazel|Hazel|Noodlesoft|AS:Hazel;C:com.noodlesoft.HazelHelper;P;P:com.noodlesoft.HazelHelper;L:Hazel;HB:Hazel Help*6.0|exe=Hazel;inner=com.noodlesoft.HazelHelper@Contents/Library/LoginItems/HazelHelper.app
com.smileonmymac.textexpander|TextExpander|Smile|AS:TextExpander;C;P;P:com.smileonmymac.textexpander.helper;SS|exe=TextExpander;inner=com.smileonmymac.textexpander.helper@Contents/Library/LoginItems/TextExpander Helper.app
org.p0deje.Maccy|Maccy|Alex Rodionov|AS:Maccy;C;P|exe=Maccy
eu.exelban.Stats|Stats|Serhiy Mytrovtsiy|C;P;PH:eu.exelban.Stats.SMC.Helper;LD:eu.exelban.Stats.SMC.Helper|exe=Stats;helpers=eu.exelban.Stats.SMC.Helper
com.objective-see.KnockKnock|KnockKnock|Objective-See|C;P;SS|exe=KnockKnock
com.titanium.OnyX|OnyX|Titanium Software|C;P;SS|exe=OnyX
com.blacktree.Quicksilver|Quicksilver|Quicksilver|AS:Quicksilver;C:Quicksilver;P;SS|exe=Quicksilver
com.knollsoft.Hookshot|Rectangle Pro|Ryan Hanson|AS:Rectangle Pro;C;P;P:com.knollsoft.HookshotLauncher|exe=Rectangle Pro
net.rafaelconde.Hand-Mirror|Hand Mirror|Rafael Conde|CT;ASC;CT:net.rafaelconde.Hand-Mirror-LaunchAtLoginHelper|exe=Hand Mirror
com.sindresorhus.Lungo|Lungo|Sindre Sorhus|CT;ASC;CT:com.sindresorhus.Lungo-LaunchAtLoginHelper|exe=Lungo;inner=com.sindresorhus.Lungo-LaunchAtLoginHelper@Contents/Library/LoginItems/LaunchAtLoginHelper.app
me.guillaumeb.MonitorControl|MonitorControl|MonitorControl|C;P;P:me.guillaumeb.MonitorControlHelper|exe=MonitorControl
com.federicoterzi.espanso|Espanso|Federico Terzi|AS:espanso;C;P;LA:com.federicoterzi.espanso|exe=espanso
org.hammerspoon.Hammerspoon|Hammerspoon|Hammerspoon|C;P;SS;H:.hammerspoon/;DR:Hammerspoon|exe=Hammerspoon
pro.betterdisplay.BetterDisplay|BetterDisplay|waydabber|AS:BetterDisplay;C;P|exe=BetterDisplay
com.backblaze.Backblaze|Backblaze|Backblaze|GLIB:Backblaze.bzpkg;LD:com.backblaze.bzserv;GA:com.backblaze.bzbmenu;P;C:com.backblaze.bzbmenu|exe=Backblaze
com.malwarebytes.mbam.frontend.application|Malwarebytes|Malwarebytes|GS:Malwarebytes;LD:com.malwarebytes.mbam.rtprotection.daemon;LD:com.malwarebytes.mbam.settings.daemon;GA:com.malwarebytes.mbam.frontend.agent;P;SS;C|exe=Malwarebytes
com.pcloud.pcloud.macos|pCloud Drive|pCloud|C;P;H:.pcloud/|exe=pCloud Drive
mega.mac|MEGAsync|Mega|AS:Mega Limited/MEGAsync;C;P;LA:mega.mac.megaupdater|exe=MEGAclient
com.resilio.Sync|Resilio Sync|Resilio|AS:Resilio Sync;P|exe=Resilio Sync
com.privateinternetaccess.vpn|Private Internet Access|Kape|AS:com.privateinternetaccess.vpn;C;P;LD:com.privateinternetaccess.vpn.daemon|exe=Private Internet Access
com.surfshark.vpnclient.macos|Surfshark|Surfshark|CT;ASC;GC:YHUG37D8R3.com.surfshark.vpnclient.macos|exe=Surfshark
com.windscribe.gui.macos|Windscribe|Windscribe|AS:Windscribe;C;P;PH:com.windscribe.helper.macos;LD:com.windscribe.helper.macos|exe=Windscribe
com.paloaltonetworks.GlobalProtect.client|GlobalProtect|Palo Alto Networks|P;GA:com.paloaltonetworks.gp.pangpa;GA:com.paloaltonetworks.gp.pangps;GS:PaloAltoNetworks/GlobalProtect|exe=GlobalProtect
com.nordsec.nordpass|NordPass|Nord Security|AS:NordPass;C;P;SS;NMH:Google/Chrome;NMH:Mozilla|exe=NordPass
com.keepersecurity.passwordmanager|Keeper Password Manager|Keeper Security|AS:Keeper;C;P;SS;NMH:Google/Chrome;NMH:Microsoft Edge|exe=Keeper Password Manager
me.proton.pass.electron|Proton Pass|Proton|AS:Proton Pass;C;C:me.proton.pass.electron.ShipIt;P;SS;NMH:BraveSoftware/Brave-Browser|exe=Proton Pass
in.sinew.Enpass-Desktop|Enpass|Sinew Software|AS:in.sinew.Enpass-Desktop;C;P;SS;NMH:Vivaldi|exe=Enpass
com.logi.ghub|LGHUB|Logitech|AS:LGHUB;GS:LGHUB;P;LA:com.logi.ghub;LD:com.logi.ghub.updater|exe=lghub
com.caldis.Mos|Mos|Caldis|C;P;SS|exe=Mos
com.devon-technologies.think3|DEVONthink 3|DEVONtechnologies|AS:DEVONthink 3;C;P;SS;HB:DEVONthink 3 Help*3.9.8;HI:com.devon-technologies.think3.help*3.9.8;CRF:DEVONthink 3|exe=DEVONthink 3
com.flyingmeat.Acorn7|Acorn|Flying Meat|AS:Acorn;C;P;SS;HB:com.flyingmeat.Acorn7.help*7.4.5|exe=Acorn
com.eastgate.Tinderbox|Tinderbox 9|Eastgate|AS:Tinderbox;P;SS;HB:Tinderbox Help*9.7|exe=Tinderbox 9
com.c-command.SpamSieve|SpamSieve|C-Command|AS:SpamSieve;P;HB:SpamSieve Help*3.0.4|exe=SpamSieve
com.busymac.busycal3|BusyCal|BusyMac|CT;ASC;HB:BusyCal Help 2*2025.1;HI:BusyCal Help 2*2025.1|exe=BusyCal
com.hogbaysoftware.Bike|Bike|Hog Bay Software|CT;ASC;HB:com.hogbaysoftware.Bike.help*1.21|exe=Bike
com.toggl.daneel|Toggl Track|Toggl|CT;ASC;GC:B227VTMZ94.com.toggl.daneel;GC:B227VTMZ94.group.toggl|exe=Toggl Track
com.tapbots.Ivory|Ivory|Tapbots|CT;ASC;GC:XSA2BU8Y9A.com.tapbots.Ivory|exe=Ivory
com.tapbots.Tweetbot3Mac|Tweetbot 3|Tapbots|CT;ASC;GC:XSA2BU8Y9A.com.tapbots.Tweetbot3Mac|removed;exe=Tweetbot
recipes.mela.appkit|Mela|Silvio Rizzi|CT;ASC;GC:66MSZ8Y64M.recipes.mela;GC:66MSZ8Y64M.mela|exe=Mela
com.ideasoncanvas.mindnode.macos|MindNode|IdeasOnCanvas|CT;ASC;GC:XS2UZPYEYQ.com.ideasoncanvas.mindnode.macos;GC:XS2UZPYEYQ.com.mindnode|exe=MindNode
com.amazon.aiv.AIVApp|Prime Video|Amazon|CT;ASC|exe=Prime Video
net.battle.app|Battle.net|Blizzard|AS:Battle.net;AS:Blizzard Entertainment;P;SS;P:net.battle.Agent;US:Battle.net;DR:Battle.net|exe=Battle.net
com.gog.galaxy|GOG Galaxy|CD Projekt|AS:GOG.com/Galaxy;C;P;SS;GS:GOG.com/Galaxy;PH:com.gog.galaxy.ClientService;LD:com.gog.galaxy.ClientService|exe=GOG Galaxy;helpers=com.gog.galaxy.ClientService
net.pcsx2.pcsx2|PCSX2|PCSX2|AS:PCSX2;P;SS|exe=PCSX2
com.codeweavers.CrossOver|CrossOver|CodeWeavers|AS:CrossOver;C;P;SS;DR:CrossOver|exe=CrossOver
com.parallels.toolbox|Parallels Toolbox|Parallels|AS:com.parallels.toolbox;C;P|exe=Parallels Toolbox
com.realvnc.vncviewer|VNC Viewer|RealVNC|P;SS;H:.vnc/|exe=vncviewer
com.carriez.rustdesk|RustDesk|Purslane|AS:RustDesk;LIB:Preferences/com.carriez.RustDesk;P;SS;LD:com.carriez.RustDesk_service;GA:com.carriez.RustDesk_server;DR:RustDesk|exe=RustDesk
io.anytype.anytype|Anytype|Anytype|AS:anytype;C;P;SS|exe=Anytype
com.cron.electron|Notion Calendar|Notion Labs|AS:Notion Calendar;AS:Cron;C;C:com.cron.electron.ShipIt;P;SS;DR:Notion Calendar|exe=Notion Calendar
com.superhuman.electron|Superhuman|Superhuman|AS:Superhuman;C;C:com.superhuman.electron.ShipIt;P;SS;DR:Superhuman|exe=Superhuman
com.electron.exodus|Exodus|Exodus Movement|AS:Exodus;C;P;SS|exe=Exodus
com.ledger.live|Ledger Live|Ledger|AS:Ledger Live;C;C:com.ledger.live.ShipIt;P;SS|exe=Ledger Live
keybase.Electron|Keybase|Keybase|AS:Keybase;C:Keybase;P;SS;LA:keybase.service;LA:keybase.kbfs;LA:keybase.updater|exe=Keybase
org.stellarium.stellarium|Stellarium|Stellarium|AS:Stellarium;P;SS;DR:stellarium|exe=stellarium
org.qgis.qgis3|QGIS|QGIS|AS:QGIS/QGIS3;P;SS;DR:QGIS|exe=QGIS
com.wolfram.Mathematica|Mathematica|Wolfram|LIB:Mathematica;LIB:Wolfram;P;SS;HB:Mathematica Help*14.1|exe=Mathematica
TeXShop|TeXShop|Richard Koch|LIB:TeXShop;P;SS|exe=TeXShop
ai.krisp.krispMac|krisp|Krisp Technologies|AS:krisp;C;P;SS|exe=krisp
jan.ai.app|Jan|Homebrew Computer Company|AS:Jan;P;SS;H:jan/|exe=Jan
com.bluejeansnet.Blue|BlueJeans|Verizon|AS:BlueJeans;C;P;SS|removed;exe=BlueJeans
)TABLE";
