#pragma once

class RemoveFromNotificationInfoData;
class RemoverDisplayInfo;

// What a try of a review removed leaves the lists and the extension groups
// at once: the review's rows, the lists' items and the extensions' items are
// separate objects for one file.
class ListsAfterRemoval {
public:
    // The paths the job has removed so far; with the helper's request, the
    // applications it names as well (their bundles, in the Trash, are no
    // items of the lists).
    static void followTry(const RemoverDisplayInfo& job, const RemoveFromNotificationInfoData* request);
};
