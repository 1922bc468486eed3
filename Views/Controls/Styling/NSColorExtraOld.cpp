/*
 * Supplies a second, larger set of named colours and keeps no state, so the methods can be called
 * in any order. Some of them forward to NSColorExtra, and a change there shows here as well. The
 * rest hold their own numbers, and several names repeat the same numbers without sharing them, so
 * a change to one must be carried to its twins by hand. The file-category colours form families in
 * which each variant is the base stick colour shifted by a fixed step.
 */
#include "Views/Controls/Styling/NSColorExtraOld.h"

#include "Views/Controls/Styling/NSColorExtra.h"

namespace {

// Mixes two scales: the colour components run from 0 to 255, while alpha is a fraction from 0 to
// 1. Leaving alpha out gives an opaque colour. The unnamed namespace keeps this helper apart from
// the three-argument one of the same name in NSColorExtra.cpp.
Platform::Color components(int red, int green, int blue, double alpha = 1.0)
{
    return Platform::Color::fromRgb255(red, green, blue, alpha);
}

} // namespace

// Forwards, so that both palettes report the same colour space.
QColorSpace NSColorExtraOld::currentColorSpace()
{
    return NSColorExtra::currentColorSpace();
}

Platform::Color NSColorExtraOld::properColorWithRed(float red, float green, float blue, float alpha)
{
    return NSColorExtra::properColorWithRed(red, green, blue, alpha);
}

Platform::Color NSColorExtraOld::sizeLabelColor()
{
    return components(128, 132, 140);
}

// The same grey as dropFolderHereColor and dupViewAllFilesColor, each with its own copy of the
// numbers.
Platform::Color NSColorExtraOld::noDuplicatesTextColor()
{
    return components(150, 154, 162);
}

Platform::Color NSColorExtraOld::separatorColor()
{
    return components(222, 224, 230);
}

// Darker and bluer than separatorColor: red drops by 32 but blue by only 5.
Platform::Color NSColorExtraOld::separatorSelectedColor()
{
    return components(190, 205, 225);
}

Platform::Color NSColorExtraOld::evenRowColor()
{
    return components(247, 248, 250);
}

// heapRowSelected repeats these numbers, so change both to keep selected rows alike.
Platform::Color NSColorExtraOld::selectedRowColor()
{
    return components(220, 232, 248);
}

// Close to a neutral grey, with a spread of 6 between red and blue, where selectedRowColor has 28.
Platform::Color NSColorExtraOld::selectedRowColorInactive()
{
    return components(232, 234, 238);
}

// A pattern given by name, not components; lockedLineColor beside it is a plain colour.
Platform::Color NSColorExtraOld::lockedFillColor()
{
    return Platform::Color::pattern(QStringLiteral("bg_lock"));
}

Platform::Color NSColorExtraOld::lockedLineColor()
{
    return components(200, 200, 205);
}

// This and the two methods after it take their values from NSColorExtra; edit them there, as
// nothing is stored here.
Platform::Color NSColorExtraOld::commonBackgroundColor()
{
    return NSColorExtra::commonBackgroundColor();
}

Platform::Color NSColorExtraOld::commonTextColor()
{
    return NSColorExtra::commonTextColor();
}

Platform::Color NSColorExtraOld::categoryBackgroundColor()
{
    return NSColorExtra::categoryBackgroundColor();
}

Platform::Color NSColorExtraOld::commonViewBorderColor()
{
    return components(205, 208, 214);
}

// A lighter variant of commonViewBorderColor, raised by 20, 19 and 18.
Platform::Color NSColorExtraOld::commonViewBorderColor2()
{
    return components(225, 227, 232);
}

Platform::Color NSColorExtraOld::quickHintHeaderColor()
{
    return components(70, 76, 90);
}

Platform::Color NSColorExtraOld::quickHintBorderColor()
{
    return components(200, 204, 212);
}

Platform::Color NSColorExtraOld::quickHintSeparatorColor()
{
    return components(226, 228, 234);
}

Platform::Color NSColorExtraOld::quickHintUnderlineButtonColor()
{
    return components(46, 108, 182);
}

// The toolbar backgrounds, shadows and shadow separator forward to NSColorExtra, while the toolbar
// text colours further down are set in this file.
Platform::Color NSColorExtraOld::toolbarBackgroundColor()
{
    return NSColorExtra::toolbarBackgroundColor();
}

Platform::Color NSColorExtraOld::toolbarTopBackgroundColor()
{
    return NSColorExtra::toolbarTopBackgroundColor();
}

Platform::Color NSColorExtraOld::toolbarBottomBackgroundColor()
{
    return NSColorExtra::toolbarBottomBackgroundColor();
}

Platform::Color NSColorExtraOld::toolbarTopShadowColor()
{
    return NSColorExtra::toolbarTopShadowColor();
}

Platform::Color NSColorExtraOld::toolbarBottomShadowColor()
{
    return NSColorExtra::toolbarBottomShadowColor();
}

Platform::Color NSColorExtraOld::toolbarShadowSeparatorColor()
{
    return NSColorExtra::toolbarShadowSeparatorColor();
}

Platform::Color NSColorExtraOld::toolbarButtonsTextColor()
{
    return Platform::Color::white();
}

// White at half opacity, so what shows depends on the background: it is the enabled colour, white,
// faded by alpha and not a fixed grey.
Platform::Color NSColorExtraOld::toolbarButtonsDisabledTextColor()
{
    return components(255, 255, 255, 0.5);
}

Platform::Color NSColorExtraOld::toolbarHeapButtonTextColor()
{
    return components(60, 64, 72);
}

Platform::Color NSColorExtraOld::toolbarSizeTextColor()
{
    return components(100, 104, 112);
}

Platform::Color NSColorExtraOld::bottombarTopBackgroundColor()
{
    return components(240, 241, 245);
}

Platform::Color NSColorExtraOld::bottombarBottomBackgroundColor()
{
    return components(226, 228, 234);
}

// Lighter than the bar's top background (240, 241, 245), while the bottom shadow is darker than
// the bottom background (226, 228, 234). The two pairs need to be adjusted together to keep that
// relation.
Platform::Color NSColorExtraOld::bottombarTopShadowColor()
{
    return components(250, 250, 252);
}

Platform::Color NSColorExtraOld::bottombarBottomShadowColor()
{
    return components(200, 203, 210);
}

Platform::Color NSColorExtraOld::coverFlowBackgroundColor()
{
    return components(40, 42, 48);
}

Platform::Color NSColorExtraOld::coverFlowBorderColor()
{
    return components(70, 72, 80);
}

Platform::Color NSColorExtraOld::dropFolderHereColor()
{
    return components(150, 154, 162);
}

Platform::Color NSColorExtraOld::chooseFoldersToScanColor()
{
    return components(110, 114, 122);
}

// The lighter end of a pair: the bottom colour is lower by 18, 16 and 11.
Platform::Color NSColorExtraOld::welcomeScreenTopGradientColor()
{
    return components(250, 251, 253);
}

Platform::Color NSColorExtraOld::welcomeScreenBottomGradientColor()
{
    return components(232, 235, 242);
}

Platform::Color NSColorExtraOld::dupViewBorderColor()
{
    return components(210, 213, 220);
}

// The same blue as totalCircleColor, hintChartSelectedStickColor and NSColorExtra's
// welcomeButtonTextColor, repeated as numbers in each.
Platform::Color NSColorExtraOld::dupViewSelectedFilesColor()
{
    return components(70, 141, 214);
}

// Shares its red with badgeColor.
Platform::Color NSColorExtraOld::dupViewSelectedFilesRedColor()
{
    return components(228, 57, 23);
}

Platform::Color NSColorExtraOld::dupViewAllFilesColor()
{
    return components(150, 154, 162);
}

// The lighter end of a pair: the bottom colour is lower by 15, 40 and 30.
Platform::Color NSColorExtraOld::badgeSimilarTopColor()
{
    return components(255, 170, 60);
}

Platform::Color NSColorExtraOld::badgeSimilarBottomColor()
{
    return components(240, 130, 30);
}

Platform::Color NSColorExtraOld::badgeColor()
{
    return components(228, 57, 23);
}

// At alpha 0.1 the fill is barely visible, so the opaque border colours below carry most of the
// shape.
Platform::Color NSColorExtraOld::phantomStickColor()
{
    return components(120, 124, 132, 0.1);
}

Platform::Color NSColorExtraOld::phantomStickBorderColor()
{
    return components(170, 174, 182);
}

Platform::Color NSColorExtraOld::phantomStickInnerBorderColor()
{
    return components(220, 222, 228);
}

// First of the eight base category colours. The border, duplicates, bottom and selected variants
// further down are offsets from these, so a new base value calls for new variants too.
Platform::Color NSColorExtraOld::picturesStick()
{
    return components(232, 94, 110);
}

Platform::Color NSColorExtraOld::moviesStick()
{
    return components(240, 160, 70);
}

Platform::Color NSColorExtraOld::musicStick()
{
    return components(170, 110, 220);
}

Platform::Color NSColorExtraOld::documentsStick()
{
    return components(80, 150, 230);
}

Platform::Color NSColorExtraOld::archivesStick()
{
    return components(120, 190, 90);
}

Platform::Color NSColorExtraOld::othersStick()
{
    return components(150, 155, 165);
}

Platform::Color NSColorExtraOld::foldersStick()
{
    return components(90, 190, 200);
}

Platform::Color NSColorExtraOld::heapsStick()
{
    return components(210, 180, 80);
}

// Borders are the base colour less 40 in each component: pictures 232, 94, 110 becomes 192, 54,
// 70.
Platform::Color NSColorExtraOld::picturesStickBorder()
{
    return components(192, 54, 70);
}

Platform::Color NSColorExtraOld::moviesStickBorder()
{
    return components(200, 120, 30);
}

Platform::Color NSColorExtraOld::musicStickBorder()
{
    return components(130, 70, 180);
}

Platform::Color NSColorExtraOld::documentsStickBorder()
{
    return components(40, 110, 190);
}

Platform::Color NSColorExtraOld::archivesStickBorder()
{
    return components(80, 150, 50);
}

Platform::Color NSColorExtraOld::othersStickBorder()
{
    return components(110, 115, 125);
}

Platform::Color NSColorExtraOld::foldersStickBorder()
{
    return components(50, 150, 160);
}

Platform::Color NSColorExtraOld::heapsStickBorder()
{
    return components(170, 140, 40);
}

// Duplicates are the base colour plus 20 in each component: pictures 232, 94, 110 becomes 252,
// 114, 130.
Platform::Color NSColorExtraOld::picturesDuplicatesStick()
{
    return components(252, 114, 130);
}

// Red is capped here: 240 + 20 would be 260, beyond the 255 limit, while green and blue take the
// full step to 180 and 90.
Platform::Color NSColorExtraOld::moviesDuplicatesStick()
{
    return components(255, 180, 90);
}

Platform::Color NSColorExtraOld::musicDuplicatesStick()
{
    return components(190, 130, 240);
}

Platform::Color NSColorExtraOld::documentsDuplicatesStick()
{
    return components(100, 170, 250);
}

Platform::Color NSColorExtraOld::archivesDuplicatesStick()
{
    return components(140, 210, 110);
}

Platform::Color NSColorExtraOld::othersDuplicatesStick()
{
    return components(170, 175, 185);
}

Platform::Color NSColorExtraOld::foldersDuplicatesStick()
{
    return components(110, 210, 220);
}

Platform::Color NSColorExtraOld::heapsDuplicatesStick()
{
    return components(230, 200, 100);
}

// Bottom colours are the base less 20 in each component: pictures 232, 94, 110 becomes 212, 74,
// 90. That puts them halfway between the base and its border.
Platform::Color NSColorExtraOld::picturesBottomStick()
{
    return components(212, 74, 90);
}

Platform::Color NSColorExtraOld::moviesBottomStick()
{
    return components(220, 140, 50);
}

Platform::Color NSColorExtraOld::musicBottomStick()
{
    return components(150, 90, 200);
}

Platform::Color NSColorExtraOld::documentsBottomStick()
{
    return components(60, 130, 210);
}

Platform::Color NSColorExtraOld::archivesBottomStick()
{
    return components(100, 170, 70);
}

Platform::Color NSColorExtraOld::othersBottomStick()
{
    return components(130, 135, 145);
}

Platform::Color NSColorExtraOld::foldersBottomStick()
{
    return components(70, 170, 180);
}

Platform::Color NSColorExtraOld::heapsBottomStick()
{
    return components(190, 160, 60);
}

// The overview colours equal the base stick colours but are separate copies. There are seven of
// them, as heaps have no overview colour.
Platform::Color NSColorExtraOld::picturesOverview()
{
    return components(232, 94, 110);
}

Platform::Color NSColorExtraOld::moviesOverview()
{
    return components(240, 160, 70);
}

Platform::Color NSColorExtraOld::musicOverview()
{
    return components(170, 110, 220);
}

Platform::Color NSColorExtraOld::documentsOverview()
{
    return components(80, 150, 230);
}

Platform::Color NSColorExtraOld::archivesOverview()
{
    return components(120, 190, 90);
}

Platform::Color NSColorExtraOld::othersOverview()
{
    return components(150, 155, 165);
}

Platform::Color NSColorExtraOld::foldersOverview()
{
    return components(90, 190, 200);
}

// Selected overview colours are the normal ones less 30 in each component: pictures 232, 94, 110
// becomes 202, 64, 80.
Platform::Color NSColorExtraOld::picturesOverviewSelected()
{
    return components(202, 64, 80);
}

Platform::Color NSColorExtraOld::moviesOverviewSelected()
{
    return components(210, 130, 40);
}

Platform::Color NSColorExtraOld::musicOverviewSelected()
{
    return components(140, 80, 190);
}

Platform::Color NSColorExtraOld::documentsOverviewSelected()
{
    return components(50, 120, 200);
}

Platform::Color NSColorExtraOld::archivesOverviewSelected()
{
    return components(90, 160, 60);
}

Platform::Color NSColorExtraOld::othersOverviewSelected()
{
    return components(120, 125, 135);
}

Platform::Color NSColorExtraOld::foldersOverviewSelected()
{
    return components(60, 160, 170);
}

Platform::Color NSColorExtraOld::totalCircleColor()
{
    return components(70, 141, 214);
}

// Half-transparent white, with the same values as toolbarButtonsDisabledTextColor.
Platform::Color NSColorExtraOld::hintHeaderColor()
{
    return components(255, 255, 255, 0.5);
}

// Half-transparent, so content behind the hint shows through, while hintBorderColor is opaque.
Platform::Color NSColorExtraOld::hintBackgroundColor()
{
    return components(30, 32, 38, 0.5);
}

Platform::Color NSColorExtraOld::hintBorderColor()
{
    return components(90, 94, 102);
}

Platform::Color NSColorExtraOld::hintChartStickColor()
{
    return components(120, 170, 230);
}

Platform::Color NSColorExtraOld::hintChartSelectedStickColor()
{
    return components(70, 141, 214);
}

// hintChartStickColor less 30 in each component: 120, 170, 230 becomes 90, 140, 200.
Platform::Color NSColorExtraOld::hintChartStickBorderColor()
{
    return components(90, 140, 200);
}

// Not a uniform step like the unselected border: 70, 141, 214 drops by 30, 41 and 44.
Platform::Color NSColorExtraOld::hintChartSelectedStickBorderColor()
{
    return components(40, 100, 170);
}

Platform::Color NSColorExtraOld::hintChartAxisColor()
{
    return components(190, 194, 202);
}

Platform::Color NSColorExtraOld::chartSwitcherButtonColor()
{
    return components(110, 114, 122);
}

Platform::Color NSColorExtraOld::heapRow()
{
    return components(250, 250, 252);
}

Platform::Color NSColorExtraOld::heapRowBorder()
{
    return components(228, 230, 236);
}

Platform::Color NSColorExtraOld::heapRowFolderBackground()
{
    return components(244, 245, 250);
}

// Repeats the numbers of separatorColor.
Platform::Color NSColorExtraOld::heapRowFolderSeparator()
{
    return components(222, 224, 230);
}

Platform::Color NSColorExtraOld::heapRowFolderPathColor()
{
    return components(130, 134, 142);
}

Platform::Color NSColorExtraOld::heapRowSelected()
{
    return components(220, 232, 248);
}

// Lighter than heapRowSelected by 12, 8 and 4; the selected border is darker than it by 40, 32 and
// 20.
Platform::Color NSColorExtraOld::heapRowSelectedTop()
{
    return components(232, 240, 252);
}

Platform::Color NSColorExtraOld::heapRowSelectedBorder()
{
    return components(180, 200, 228);
}

Platform::Color NSColorExtraOld::otherRowColor()
{
    return components(255, 255, 255);
}

// The same numbers as the table header separators of NSColorExtra, which go through float division
// there, so an exact comparison may tell them apart.
Platform::Color NSColorExtraOld::otherRowBorderColor()
{
    return components(234, 235, 241);
}

// Same as heapsStick, and the circle's border is the same as heapsStickBorder, so the step of 40
// holds here too.
Platform::Color NSColorExtraOld::heapCircleColor()
{
    return components(210, 180, 80);
}

Platform::Color NSColorExtraOld::heapCircleBorderColor()
{
    return components(170, 140, 40);
}

// Same as moviesStick, with its border equal to moviesStickBorder. The numbers are copied, so
// recolouring movies leaves this pair as it was.
Platform::Color NSColorExtraOld::intersectionPartColor()
{
    return components(240, 160, 70);
}

Platform::Color NSColorExtraOld::intersectionPartBorderColor()
{
    return components(200, 120, 30);
}

Platform::Color NSColorExtraOld::rateDialogTitleColor()
{
    return components(77, 90, 184);
}
